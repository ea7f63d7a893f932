#pragma once
#include <initializer_list>
#include <string>
#include "toolkit/owned_view.h"
#include "ui/note_window.h"

// Where the calibrations and the digitizing runs put their windows on the
// desktop (the setup dialogs' rules, ui/dialog_placement.h).

// A prompt, not yet inserted: centred on the desktop, or, on a screen of
// fewer than 43 rows, centred across with its top three rows under the
// desktop's own top row.
void PlacePrompt(TView* prompt);
// A note window with the lines (one to twelve) near the bottom of the
// desktop, shown at once; it goes when its holder does.
TOwnedView<TNoteWindow> ShowBottomNote(std::initializer_list<std::string> lines);
