#pragma once

// The local time of day, as the clock view shows it.
struct TTimeOfDay {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

class TClockSource {
public:
    virtual ~TClockSource() = default;
    virtual TTimeOfDay Now() = 0;
    // Milliseconds until Now gives the next second (at least 1).
    virtual int MillisecondsToNextSecond() = 0;
};

class TLocalClock : public TClockSource {
public:
    TTimeOfDay Now() override;
    int MillisecondsToNextSecond() override;
};

// A clock that a test sets by hand; its time moves only when the test sets
// it, and the program looks at it once a second as at the real one.
class TFixedClock : public TClockSource {
public:
    TTimeOfDay Now() override { return time; }
    int MillisecondsToNextSecond() override { return 1000; }
    TTimeOfDay time;
};
