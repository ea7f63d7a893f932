/*
 * Runs an entry dialog while its note stands on the desktop, and carries a record in and, after
 * OK, out again.
 */
#include "ui/setup_dialog.h"
#include "ui/dialog_placement.h"
#include "ui/entry_dialog.h"
#include "ui/note_window.h"

bool RunSetupDialog(TOwnedView<TEntryDialog> dialog, const TNoteLines& lines, uint8_t count, TDataRecord& record,
                    const std::function<void(const TDataRecord&)>& whileNoteShows) {
    TOwnedView<TNoteWindow> note = NoteWindow(count, lines);
    ShowNoteNearBottom(note.get());
    while (record.Size() < dialog->DataSize()) record.PutByte(0);
    dialog->SetData(record.Data());
    bool ok = dialog->ExecuteOkCancel();
    if (ok) {
        // After OK the record is as long as the dialog's data; after Cancel it keeps its values
        // but may have gained the zero padding.
        record = TDataRecord(dialog->DataSize());
        dialog->GetData(record.Data());
        if (whileNoteShows) whileNoteShows(record);
    }
    return ok;
}

uint16_t ChoiceInRange(uint16_t choice, uint16_t count) { return choice < count ? choice : 0; }
