#pragma once

class TView;
class TNoteWindow;

// Where the setup dialogs and their instruction notes stand on the desktop.

// Inserts a note window into the desktop near its bottom, with two desktop
// rows free below it, centred across; so it stays when the desktop changes
// size.
void ShowNoteNearBottom(TNoteWindow* note);

// On a screen of fewer than 43 rows a dialog is not centred vertically:
// its top edge goes to desktop row D + rowsDown, where D is the screen row
// of the desktop's own top edge (1 below the menu bar). It stays centred
// across. Call before the dialog is run.
void PlaceDialogTop(TView* dialog, int rowsDown);
