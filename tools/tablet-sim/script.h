#pragma once
// The tablet driven by a script of timed commands, one a line:
//   move X Y       the puck goes to X, Y and the tablet reports it (no button)
//   press [B]      one record with button B (1 when not given)
//   release        one record with no button
//   stream N [B [DX DY]]  N records back to back, with button B held (none
//                  when not given), the puck moving by DX, DY before each
//   pause MS       nothing for MS milliseconds
//   wait-open      wait until the program opens its end
//   quit           stop (the end of the script stops too)
// Blank lines and lines starting with '#' are ignored.
#include <istream>
#include <string>
#include "tablet-sim/tablet.h"

namespace tabletsim {

// Runs the script; returns the exit status (0, or 2 for a bad line, with a
// message in error).
int RunScript(TTablet& tablet, std::istream& script, const volatile bool* stop, std::string& error);

}  // namespace tabletsim
