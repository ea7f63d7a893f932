#include "host/clock.h"
#include <ctime>

TTimeOfDay TLocalClock::Now() {
    std::time_t t = std::time(nullptr);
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

// The second turns over on the system's clock, which time() reads; a
// millisecond more makes sure it has.
int TLocalClock::MillisecondsToNextSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int(1000 - now.tv_nsec / 1000000) + 1;
}
