#pragma once
#include <ostream>
#include "digitizer/input_events.h"

// A reading as a failed comparison shows it: (x, y) and whether pressed.
inline void PrintTo(const TInputReading& r, std::ostream* os) {
    *os << "(" << r.X << ", " << r.Y << (r.Pressed ? ", pressed)" : ")");
}
