/*
 * Places views vertically by clearing ofCenterY and setting origin.y, without touching the other
 * centring options.
 */
#include "ui/dialog_placement.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "ui/note_window.h"

namespace {
constexpr int tallScreenRows = 43;
}

void ShowNoteNearBottom(TNoteWindow* note) {
    TDesktop* desk = TProgram::deskTop;
    if (!note || !desk) return;
    note->options &= ~ofCenterY;
    // On a desktop 23 rows high, a note of 6 rows starts at row 15, leaving rows 21 and 22 free.
    note->origin.y = desk->size.y - note->size.y - 2;
    // It moves with the desktop's bottom edge, so the two rows stay free.
    note->growMode = gfGrowLoY | gfGrowHiY;
    desk->Insert(note);
}

void PlaceDialogTop(TView* dialog, int rowsDown) {
    TDesktop* desk = TProgram::deskTop;
    if (!dialog || !desk || !TProgram::application || TProgram::application->size.y >= tallScreenRows) return;
    dialog->options &= ~ofCenterY;
    dialog->origin.y = desk->origin.y + rowsDown;
}
