#pragma once
#include <cstdint>

// The BIOS timer tick count: 18.2065 ticks a second, counted from the start
// of the program. It never restarts at midnight, so every deadline armed
// against it expires within its length.
class TTickSource {
public:
    virtual ~TTickSource() = default;
    virtual uint32_t Ticks() = 0;
    // Milliseconds until the count next changes (at least 1); the event loop
    // sleeps this long at most when nothing else wakes it.
    virtual int MillisecondsToNextTick() = 0;
};

constexpr double TicksPerSecond = 1193180.0 / 65536.0;

// The host's tick count, taken from the monotonic clock.
class TMonotonicTicks : public TTickSource {
public:
    TMonotonicTicks();
    uint32_t Ticks() override;
    int MillisecondsToNextTick() override;

private:
    int64_t startNs;
};

// A clock that a test advances by hand.
class THandClock : public TTickSource {
public:
    uint32_t Ticks() override { return now; }
    int MillisecondsToNextTick() override { return 55; }
    void Advance(uint32_t n) { now += n; }
    void Set(uint32_t t) { now = t; }

private:
    uint32_t now = 0;
};
