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
};

class TLocalClock : public TClockSource {
public:
    TTimeOfDay Now() override;
};

// A clock that a test sets by hand.
class TFixedClock : public TClockSource {
public:
    TTimeOfDay Now() override { return time; }
    TTimeOfDay time;
};
