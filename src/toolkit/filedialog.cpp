/*
 * Builds the file dialog and decides whether the typed name may end it. Valid hands the confirming
 * commands to CheckName, which makes the text a full path and then accepts it, lists another
 * directory or refuses it. ChangeDirectory sets the directory and wildcard and has the list read
 * them; the list's broadcasts then update the name line and the information pane. A double click
 * in the list is posted again as cmFileOpen.
 */
#include "toolkit/filedialog.h"
#include <climits>
#include "host/file_paths.h"
#include "host/utf8.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/msgbox.h"
#include "toolkit/scrollbar.h"
#include "toolkit/text.h"

namespace {
constexpr const char* invalidDirectory = "Invalid drive or directory.";
constexpr const char* invalidFileName = "Invalid file name.";
constexpr size_t maxTitleLength = 255;
constexpr size_t maxNameBytes = 255;

// The table's order, not the option bits, gives the order on screen: with fdOpenButton and
// fdOkButton both set, Open comes first and is the default.
constexpr TButtonKind buttonKinds[] = {
    {fdOpenButton, "O~p~en", cmFileOpen},
    {fdOkButton, "~O~K", cmFileOpen},
    {fdReplaceButton, "~R~eplace", cmFileReplace},
    {fdClearButton, "~C~lear", cmFileClear},
};

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}
}

bool ValidFileName(const std::string& path) {
    if (path.find('\0') != std::string::npos || path.size() >= size_t(PATH_MAX)) return false;
    if (path.empty() || path.back() == '/') return false;
    size_t start = 0;
    // For "/etc/hosts" this measures "", "etc" and "hosts"; start then becomes 11, past the length
    // of 10, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start > maxNameBytes) return false;
        start = end + 1;
    }
    return true;
}

TFileDialog::TFileDialog(const std::string& aWildCard, const std::string& aTitle, const std::string& inputName,
                         uint16_t aOptions, uint8_t historyId)
    : TDialog(TRect(15, 1, 64, 20), CutUtf8(aTitle, maxTitleLength)) {
    options |= ofCentered;
    std::string wild = CutUtf8(aWildCard, fileNameLength);
    std::string label = CutUtf8(inputName, maxTitleLength);

    fileName = new TFileInputLine(TRect(3, 3, 31, 4), fileNameLength);
    fileName->SetText(wild);
    Insert(fileName);
    Insert(new TLabel(TRect(2, 2, 3 + int(CStrLen(label)), 3), label, fileName));
    history = new THistory(TRect(31, 3, 34, 4), fileName, historyId);
    Insert(history);
    auto* bar = new TScrollBar(TRect(3, 14, 34, 15));
    Insert(bar);
    fileList = new TFileList(TRect(3, 6, 34, 14), bar);
    Insert(fileList);
    Insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", fileList));

    int y = 3;
    // Buttons are two rows high and start three rows apart, at rows 3, 6, 9 and so on, which
    // leaves a blank row between them.
    auto addButton = [&](const char* text, uint16_t command, uint8_t flags) {
        Insert(new TButton(TRect(35, y, 46, y + 2), text, command, flags));
        y += 3;
    };
    bool first = true;
    for (const TButtonKind& k : buttonKinds) {
        if (!(aOptions & k.option)) continue;
        addButton(k.text, k.command, first ? bfDefault : bfNormal);
        first = false;
    }
    addButton("Cancel", cmCancel, bfNormal);
    if (aOptions & fdHelpButton) addButton("Help", cmHelpKey, bfNormal);

    infoPane = new TFileInfoPane(TRect(1, 16, 48, 18));
    Insert(infoPane);
    // The focus is settled before the directory is read, because the name line takes over the
    // focused entry's name whenever it is not selected.
    SelectNext(false);

    // A wildcard may carry its directory ("/etc/*.conf", "data/*.txt").
    TPathParts parts = SplitPath(wild);
    wildCard = parts.Name + parts.Ext;
    directory = CurrentDirectory();
    if (aOptions & fdNoLoadDir) {
        directory =
            WithSlash(NormalizePath(parts.Dir.empty() || parts.Dir[0] != '/' ? directory + parts.Dir : parts.Dir));
    } else {
        ChangeDirectory(parts.Dir, wildCard);
    }
}

void TFileDialog::ChangeDirectory(const std::string& dir, const std::string& aWildCard) {
    std::string d = dir.empty() || dir[0] != '/' ? directory + dir : dir;
    directory = WithSlash(NormalizePath(d));
    // Directory and wildcard must both be set before the list is read: its cmFileFocused broadcast
    // makes the name line and the pane fetch them from the dialog. CheckName may pass the member
    // wildCard itself, and then this assignment changes nothing.
    wildCard = aWildCard;
    fileList->ReadDirectory(directory, wildCard);
    infoPane->DrawView();
}

void TFileDialog::GetFileName(std::string& s) {
    std::string typed = TrimRight(TrimLeft(fileName->Text()));
    // In "/srv/data/", "../b.txt" becomes "/srv/b.txt". An empty line gives the directory itself,
    // which CheckName lists again instead of accepting.
    if (typed.empty() || typed[0] != '/') typed = directory + typed;
    s = NormalizePath(typed);
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evCommand) {
        EndModalOn(event, {cmFileOpen, cmFileReplace, cmFileClear});
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        // The name line already shows the entry: opening checks it as typed.
        TEvent e;
        e.what = evCommand;
        e.message.command = cmFileOpen;
        PutEvent(e);
        ClearEvent(event);
    }
}

void TFileDialog::Refuse(const char* message) {
    MessageBox(message, mfError | mfOKButton);
    fileName->Select();
}

// True only for a name that may end the dialog. The file need not exist, but its directory must,
// so a new name passes.
bool TFileDialog::CheckName() {
    std::string name;
    GetFileName(name);
    TPathParts parts = SplitPath(name);
    std::string base = parts.Name + parts.Ext;
    if (IsWild(base) && !PathExists(name)) {
        if (!IsDirectory(parts.Dir)) {
            Refuse(invalidDirectory);
            return false;
        }
        // The list is selected first so that the name line gives up the focus and follows the new
        // listing; while selected it would keep the typed text.
        fileList->Select();
        ChangeDirectory(parts.Dir, CutUtf8(base, fileNameLength));
        return false;
    }
    if (IsDirectory(name)) {
        fileList->Select();
        ChangeDirectory(name, wildCard);
        return false;
    }
    if (!IsDirectory(parts.Dir)) {
        Refuse(invalidDirectory);
        return false;
    }
    if (!ValidFileName(name)) {
        Refuse(invalidFileName);
        return false;
    }
    return true;
}

// Clear needs no name; the other ending commands take the typed one.
bool TFileDialog::Valid(uint16_t command) {
    if (command == cmValid) return true;
    if (!TDialog::Valid(command)) return false;
    if (command != cmFileOpen && command != cmFileReplace && command != cmOK) return true;
    // This is more than a query: it can open a message box, move the focus and change the listing.
    return CheckName();
}
