#pragma once
#include <cstdint>
#include <functional>
#include "toolkit/owned_view.h"
#include "toolkit/record.h"
#include "ui/message_box.h"

class TEntryDialog;

// Runs a data-entry dialog that holds its controls: its instruction lines
// stand in a note window near the bottom of the desktop while it runs; the
// record goes into the dialog first and, when the run ends with OK, comes
// back from it. The note window and the dialog are gone afterwards. True
// for OK. After an OK run, whileNoteShows (when given) looks at the record
// with the note still on the desktop, so that a message about the entry
// stands above the instruction it concerns.
[[nodiscard]] bool RunSetupDialog(TOwnedView<TEntryDialog> dialog, const TNoteLines& lines, uint8_t count,
                                  TDataRecord& record,
                                  const std::function<void(const TDataRecord&)>& whileNoteShows = {});

// A radio-button index as a dialog of `count` items may show it: one beyond
// the items (from a damaged configuration file) shows the first item.
uint16_t ChoiceInRange(uint16_t choice, uint16_t count);
