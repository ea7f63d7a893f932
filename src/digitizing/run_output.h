#pragma once
#include <string>
#include "digitizing/output_file.h"

// The output file of the digitizing run in progress.
extern std::string OutputFileName;  // also the hint of the run's prompt
extern TOutputFile OutputFile;

// Opens OutputFileName for appending, or creates it when there is no such
// file; false when neither can be done (an existing file is never emptied).
[[nodiscard]] bool OpenOutputFile();
// False when the system reported an error on closing. A failure still
// pending from writes without report is told first.
[[nodiscard]] bool CloseOutputFile();

// Writes text as one line. With report, a failure of this write, or one
// left pending by earlier writes without report, is told to the
// application (cmOutputError: "OUTPUT ERROR!", "Disk possibly full.").
// Without report a failure stays pending: the following writes without
// report are skipped until the next reporting one, which is tried again
// and tells it. True when the line was written and no failure was pending.
bool WriteOutputLine(const std::string& text, bool report);
// Puts what the run wrote on the disk; a failure is told like a write's.
void FlushOutputFile();

// Closes the file and forgets the run's state, as at program start.
void ResetRunOutput();
