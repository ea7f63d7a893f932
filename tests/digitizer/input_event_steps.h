#pragma once
#include <ostream>
#include "digitizer/input_events.h"

// Input events as the tests write them, and a reading as a failed
// comparison shows it.

inline input_event Event(uint16_t type, uint16_t code, int32_t value) {
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}
inline input_event Abs(uint16_t code, int32_t value) { return Event(EV_ABS, code, value); }
inline input_event Key(uint16_t code, int32_t value) { return Event(EV_KEY, code, value); }
inline input_event Report() { return Event(EV_SYN, SYN_REPORT, 0); }
inline input_event Dropped() { return Event(EV_SYN, SYN_DROPPED, 0); }

// (x, y), and whether pressed.
inline void PrintTo(const TInputReading& r, std::ostream* os) {
    *os << "(" << r.X << ", " << r.Y << (r.Pressed ? ", pressed)" : ")");
}
