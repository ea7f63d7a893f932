/*
 * Runs the file dialog and turns the typed text into a full name, using the dialog's own directory
 * and wildcard. ChooseFileName reports both a failed allocation and a cancel as false, and leaves
 * name unchanged in either case.
 */
#include "ui/file_name_dialog.h"
#include <new>
#include "host/host.h"
#include "toolkit/history.h"
#include "toolkit/inputline.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/file_names.h"
#include "ui/message_box.h"

void TFileNameDialog::GetFileName(std::string& s) { s = ExpandTypedName(fileName->Text(), directory, wildCard); }

TOwnedView<TFileNameDialog> FileNameDialog(const std::string& wildCard, const std::string& title,
                                           const std::string& inputName, uint16_t options, uint8_t historyId) {
    // A failed allocation of the dialog object gives null here instead of an exception, which
    // ChooseFileName answers with the warning.
    TOwnedView<TFileNameDialog> d(new (std::nothrow) TFileNameDialog(wildCard, title, inputName, options, historyId));
    if (!d) return nullptr;
    d->options |= ofCentered;
    if (d->history) d->history->helpCtx = hcHistoryList;
    return d;
}

bool ChooseFileName(const std::string& wildCard, const std::string& title, const std::string& inputName,
                    uint8_t historyId, std::string& name) {
    TOwnedView<TFileNameDialog> d = FileNameDialog(wildCard, title, inputName, fdOkButton, historyId);
    if (!d) {
        if (AppServices()) AppServices()->OutOfMemory();
        return false;
    }
    d->helpCtx = hcFileDialog;
    // Without a desktop this returns cmCancel, so the caller gets false.
    uint16_t result = ExecOnDesktop(d.get());
    if (result != cmCancel) d->GetFileName(name);
    return result != cmCancel;
}
