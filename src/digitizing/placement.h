#pragma once
#include <initializer_list>
#include <string>

class TView;
class TNoteWindow;

// Where the calibrations and the digitizing runs put their windows on the
// desktop. Each places a view that is not yet inserted, and sets its
// origin only (a window smaller than the least one the user may make
// keeps its size).

// A screen of this many rows has room to centre a prompt over its notes.
constexpr int tallScreenRows = 43;

// Centred on the desktop on a tall screen; otherwise centred across, with
// its top row rowsBelow rows under the desktop's own origin row.
void PlaceNearTop(TView* view, int rowsBelow);
// Centred across, its top row the desktop's height less its own height
// and two rows.
void PlaceAtBottom(TView* view);
// Where a prompt goes: near the top, three rows down.
void PlacePrompt(TView* prompt);

// A note window with the lines (one to twelve) at the bottom of the
// desktop, shown at once; RemoveNote takes it away and destroys it.
TNoteWindow* ShowBottomNote(std::initializer_list<std::string> lines);
void RemoveNote(TNoteWindow* note);
