#include "host/clock.h"
#include <ctime>

// Read with the same clock as the wait for the next second: time() may
// take a coarser one that turns over a few milliseconds later, and the
// view, woken just after the turn, would show the second before for a
// whole second more.
TTimeOfDay TLocalClock::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t t = now.tv_sec;
    std::tm tm{};
    localtime_r(&t, &tm);
    TTimeOfDay d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

// A millisecond more makes sure the second has turned over.
int TLocalClock::MillisecondsToNextSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int(1000 - now.tv_nsec / 1000000) + 1;
}
