#pragma once
// The tablet driven from the keyboard: arrow keys move the puck (shifted
// arrows by ten steps; + and - change the step), space or 1..4 send a
// record with that button (in the ASCII format only the odd ones, 1 and 3,
// are presses: the others move the puck), r sends a record with no button,
// h holds button 1, s turns streaming on and off (records back to back),
// q quits. A status line shows the position and the mode.
#include <string>
#include "tablet-sim/tablet.h"

namespace tabletsim {

// Runs until q or the stop flag; returns the exit status (1 with a message
// in error when standard input is not a terminal).
int RunInteractive(TTablet& tablet, const std::string& description, const volatile bool* stop, std::string& error);

}  // namespace tabletsim
