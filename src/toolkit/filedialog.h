#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include "toolkit/dialog.h"
#include "toolkit/filedialog_list.h"
#include "toolkit/filedialog_parts.h"
#include "toolkit/history.h"

// Which buttons the file dialog has, and whether it reads the directory.
constexpr uint16_t fdOkButton = 0x0001;       // "~O~K", cmFileOpen
constexpr uint16_t fdOpenButton = 0x0002;     // "O~p~en", cmFileOpen
constexpr uint16_t fdReplaceButton = 0x0004;  // "~R~eplace", cmFileReplace
constexpr uint16_t fdClearButton = 0x0008;    // "~C~lear", cmFileClear
constexpr uint16_t fdHelpButton = 0x0010;     // "Help", cmHelpKey
constexpr uint16_t fdNoLoadDir = 0x0100;      // the list stays empty

// The longest wildcard and name the dialog takes, in bytes: the longest
// path the system takes (PATH_MAX counts the closing NUL).
constexpr size_t fileNameLength = PATH_MAX - 1;

// Whether a full path can name a file: it has a name after its last '/',
// holds no NUL byte, and no part of it is longer than the 255 bytes a
// name may have.
bool ValidFileName(const std::string& path);

// The dialog that asks for a file: the name line with its label and
// history, the two-column list of the directory's files and directories,
// the buttons the options ask for (the first one is the default, then
// always "Cancel"), and the information pane. Confirming the name checks
// it: a wildcard becomes the list's wildcard (unless a file has that very
// name: a name holding '*' or '?' may name a file), a directory becomes the
// directory, a missing directory or a bad name is refused with a message;
// in these cases the dialog stays open. The parts stay reachable here, so
// a program's own dialog can work on them.
class TFileDialog : public TDialog {
public:
    TFileDialog(const std::string& wildCard, const std::string& title, const std::string& inputName, uint16_t options,
                uint8_t historyId);
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;
    // The name line's text as a full path: blanks around it removed, taken
    // in the dialog's directory unless it starts with '/', "." and ".."
    // resolved.
    void GetFileName(std::string& s);
    // Lists dir (made absolute, with a trailing '/') through wildCard.
    void ChangeDirectory(const std::string& dir, const std::string& wildCard);

    TFileInputLine* fileName;
    THistory* history;
    TFileList* fileList;
    TFileInfoPane* infoPane;
    std::string wildCard;
    std::string directory;  // always ends with '/'

private:
    bool CheckName();
    void Refuse(const char* message);
};
