#pragma once
#include <cstdint>
#include "toolkit/record.h"
#include "ui/message_box.h"

class TEntryDialog;
class TView;

// How the setup dialogs stand on the desktop and run with their
// instruction lines.

// On a screen of fewer than 43 rows a setup dialog is not centred up and
// down: its top goes to desktop row D + rowsBelow, D being the screen row of
// the desktop's own top edge (1 below the menu bar). It stays centred
// across.
void PlaceSetupDialog(TView* dialog, int rowsBelow);

// Runs a data-entry dialog that holds its controls: its instruction lines
// stand in a note window near the bottom of the desktop (two desktop rows
// free below it, centred across) while it runs; the record goes into the
// dialog first and, when the run ends with OK, comes back from it. The
// note window and the dialog are gone afterwards. True for OK.
bool RunSetupDialog(TEntryDialog* dialog, const TNoteLines& lines, uint8_t count, TDataRecord& record);

// A radio-button index as a dialog of `count` items may show it: one beyond
// the items (from a damaged configuration file) shows the first item.
uint16_t ChoiceInRange(uint16_t choice, uint16_t count);
