#pragma once
#include <string>

// The output file of the digitizing run in progress, shown as the hint of
// the runs' help contexts; empty while no run is going.
extern std::string RunOutputFileName;
