#include "ui/setup_dialog.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/screen.h"
#include "ui/entry_dialog.h"
#include "ui/note_window.h"

namespace {
constexpr int tallScreenRows = 43;
constexpr int rowsFreeBelowNote = 2;

TNoteWindow* ShowNote(const TNoteLines& lines, uint8_t count) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk) return nullptr;
    TNoteWindow* w = NoteWindow(count, lines);
    w->options &= ~ofCenterY;
    w->origin.y = desk->size.y - w->size.y - rowsFreeBelowNote;
    desk->Insert(w);
    return w;
}
}

void PlaceSetupDialog(TView* dialog, int rowsBelow) {
    TDesktop* desk = TProgram::deskTop;
    if (!dialog || !desk || TheScreen().Height() >= tallScreenRows) return;
    dialog->options &= ~ofCenterY;
    dialog->origin.y = desk->origin.y + rowsBelow;
}

bool RunSetupDialog(TEntryDialog* dialog, const TNoteLines& lines, uint8_t count, TDataRecord& record) {
    TNoteWindow* note = ShowNote(lines, count);
    while (record.Size() < dialog->DataSize()) record.PutByte(0);
    dialog->SetData(record.Data());
    bool ok = dialog->ExecuteOkCancel();
    if (ok) {
        record = TDataRecord(dialog->DataSize());
        dialog->GetData(record.Data());
    }
    if (note) {
        if (note->owner) note->owner->Remove(note);
        delete note;
    }
    if (dialog->owner) dialog->owner->Remove(dialog);
    delete dialog;
    return ok;
}

uint16_t ChoiceInRange(uint16_t choice, uint16_t count) { return choice < count ? choice : 0; }
