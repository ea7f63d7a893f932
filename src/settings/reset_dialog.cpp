/*
 * Asks which groups of settings to reset and carries the reset out. ResetDialog repeats ResetOnce,
 * which shows the check boxes through AskResetChoice, puts the confirming questions and then calls
 * ResetSettings, until a round ends with Done. The global ResetChoice carries the ticked boxes
 * from one round to the next, so a user who is sent back finds them as they were left.
 */
#include "settings/setup_commands.h"

#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/record.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"
#include "ui/note_window.h"

namespace {

enum class TResetStep { Again, Done };

// Runs the dialog once; false when it was cancelled (or could not be built).
bool AskResetChoice() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 35, 14), "Reset Configuration", hcResetDialog);
    if (!d) return false;
    TNoteLines lines;
    lines[0] = "  Select which configuration parameters to reset.  ";
    TOwnedView<TNoteWindow> note = NoteWindow(1, lines);
    ShowNoteNearBottom(note.get());
    PlaceDialogTop(d.get(), 0);

    // Item i is bit i: the reset groups from rgCalibration upward.
    auto* boxes = new TCheckBoxes(TRect(3, 3, 32, 10),
                                  {"~C~alibration", "~N~orth calibration", "Communications ~s~ettings", "~D~ata format",
                                   "~P~rinter Port", "~O~utput Precision", "~H~PGL Parameters"});
    boxes->helpCtx = d->helpCtx;
    d->Insert(boxes);
    d->Insert(new TStaticText(TRect(10, 2, 26, 3), "Items to reset:"));

    TDataRecord record;
    record.PutWord(ResetChoice);
    d->SetData(record.Data());
    const bool ok = d->ExecuteOkCancel();
    if (ok) {
        TDataRecord back(d->DataSize());
        d->GetData(back.Data());
        size_t offset = 0;
        // Stored before the questions are asked, so a refused confirmation keeps the new ticks,
        // while a cancelled dialog leaves the old choice.
        ResetChoice = back.GetWord(offset);
    }
    return ok;
}

bool Confirmed(const char* question) { return NoticeBox("", question, cmYes, hcMessageBox); }

TResetStep ResetOnce() {
    if (!AskResetChoice()) return TResetStep::Done;
    // Once the digitizer is set up, losing its settings takes a second word.
    if (!NotConfigured) {
        // Both questions come before ResetSettings, so refusing the second one leaves the
        // communication settings untouched too.
        if ((ResetChoice & rgComm) && !Confirmed("Are you sure you want to reset communication settings?"))
            return TResetStep::Again;
        if ((ResetChoice & rgDataFormat) && !Confirmed("Are you sure you want to reset data format?"))
            return TResetStep::Again;
    }
    if (ResetChoice == 0) {
        const bool ok = NoticeBox("", "At least one item must be checked.", cmOK, hcMessageBox);
        // Accepting the notice brings the boxes back; dismissing it any other way ends the dialog.
        return ok ? TResetStep::Again : TResetStep::Done;
    }
    ResetSettings(ResetChoice);
    // Resetting the precision group changes DisplayWidth, so the redraw has to follow the reset.
    RefreshCoords();
    return TResetStep::Done;
}

}  // namespace

void ResetDialog() {
    while (ResetOnce() == TResetStep::Again) {}
}
