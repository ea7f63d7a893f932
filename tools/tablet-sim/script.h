#pragma once
// The tablet driven by a script of timed commands, one a line:
//   move X Y       the puck goes to X, Y and the tablet reports it (no button)
//   press [B]      one record with button B (1 when not given)
//   release        one record with no button
//   stream N [B]   N records back to back, with button B held (none when not given)
//   text T         the characters T (what follows "text "), then CR: any
//                  line, a record or noise on the line, whatever the format
//   pause MS       nothing for MS milliseconds
//   wait-open      wait until the program opens its end
//   quit           stop (the end of the script stops too)
// Blank lines and lines starting with '#' are ignored.
#include <string>
#include "tablet-sim/tablet.h"

namespace tabletsim {

// Runs the script read from scriptFd (a file, or standard input that a
// program writes as it goes); returns the exit status (0, or 2 for a bad
// line, with a message in error). A byte becoming readable on stopFd, as
// the stop flag is set, ends it at once, also while it waits for a line.
int RunScript(TTablet& tablet, int scriptFd, int stopFd, const volatile bool* stop, std::string& error);

}  // namespace tabletsim
