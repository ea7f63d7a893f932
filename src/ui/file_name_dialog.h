#pragma once
#include <cstdint>
#include <string>
#include "toolkit/filedialog.h"
#include "toolkit/owned_view.h"

// The program's file-name dialog: the toolkit's file dialog with the
// program's rules for the name it hands back.
class TFileNameDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
    // The full name for what was typed, completed from the wildcard.
    void GetFileName(std::string& s);
};

// A new file-name dialog, or none when it cannot be built.
TOwnedView<TFileNameDialog> FileNameDialog(const std::string& wildCard, const std::string& title,
                                           const std::string& inputName, uint16_t options, uint8_t historyId);

// Asks for a file name in the file-name dialog with hcFileDialog; false when
// the user cancelled or memory was short (the warning has then been shown).
[[nodiscard]] bool ChooseFileName(const std::string& wildCard, const std::string& title, const std::string& inputName,
                                  uint8_t historyId, std::string& name);
