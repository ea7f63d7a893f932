#pragma once
// The tablet driven from the keyboard: arrow keys move the puck (shifted
// arrows by ten steps; + and - change the step), space or 1..4 press a
// button (one record with it), r sends a record with no button, s turns
// streaming on and off (records with no button, back to back), q quits.
// A status line shows the position and the mode.
#include <string>
#include "tablet-sim/tablet.h"

namespace tabletsim {

// Runs until q or the stop flag; returns the exit status (1 with a message
// in error when standard input is not a terminal).
int RunInteractive(TTablet& tablet, const std::string& description, const volatile bool* stop, std::string& error);

}  // namespace tabletsim
