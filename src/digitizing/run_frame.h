#pragma once
#include <cstdint>
#include <string>
#include "datafiles/data_kind.h"
#include "toolkit/owned_view.h"
#include "ui/note_window.h"

// The start and end every digitizing run shares.

// Refuses (with the not-configured note) while the digitizer is not set
// up, asks for the output file, opens it for appending (or creates it) and
// opens the tablet; the Map window then draws the run's lines as a file of
// the kind given. False, with the user told why, when the run cannot go.
[[nodiscard]] bool StartDigitizing(TDataKind kind);
// The output file dialog; true with OutputFileName set unless cancelled.
[[nodiscard]] bool SelectOutputFile();
// Closes the output file; "WARNING!" when the system reports an error.
void CloseRunFile();
// The end of a run: the note goes, the file is closed.
void EndDigitizing(TOwnedView<TNoteWindow> note);
