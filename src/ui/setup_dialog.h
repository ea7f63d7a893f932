#pragma once
#include <cstdint>
#include "toolkit/record.h"
#include "ui/message_box.h"

class TEntryDialog;

// Runs a data-entry dialog that holds its controls: its instruction lines
// stand in a note window near the bottom of the desktop while it runs; the
// record goes into the dialog first and, when the run ends with OK, comes
// back from it. The note window and the dialog are gone afterwards. True
// for OK.
bool RunSetupDialog(TEntryDialog* dialog, const TNoteLines& lines, uint8_t count, TDataRecord& record);

// A radio-button index as a dialog of `count` items may show it: one beyond
// the items (from a damaged configuration file) shows the first item.
uint16_t ChoiceInRange(uint16_t choice, uint16_t count);
