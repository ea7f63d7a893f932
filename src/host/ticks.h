#pragma once
#include <cstdint>

// The BIOS timer tick count: 18.2065 ticks a second, counted from the start
// of the program. It never restarts at midnight, so every deadline armed
// against it expires within its length.
class TTickSource {
public:
    virtual ~TTickSource() = default;
    virtual uint32_t Ticks() = 0;
    // Milliseconds until the count next changes (at least 1); a wait for
    // a device inside a pass sleeps this long at most.
    virtual int MillisecondsToNextTick() = 0;
    // Milliseconds since the start, on the same clock as the ticks.
    virtual int64_t Milliseconds() = 0;
    // Milliseconds until the count reaches tick (0 once it has): the event
    // loop sleeps until then when that is the next thing due.
    virtual int MillisecondsToTick(uint32_t tick) = 0;
};

constexpr double TicksPerSecond = 1193180.0 / 65536.0;

// The host's tick count, taken from the monotonic clock.
class TMonotonicTicks : public TTickSource {
public:
    TMonotonicTicks();
    uint32_t Ticks() override;
    int MillisecondsToNextTick() override;
    int64_t Milliseconds() override;
    int MillisecondsToTick(uint32_t tick) override;

private:
    int64_t startNs;
};

// A clock that a test advances by hand. Milliseconds may also pass on it
// without the count changing (as in a short wait of the event loop): only
// the test moves the count.
class THandClock : public TTickSource {
public:
    uint32_t Ticks() override { return now; }
    int MillisecondsToNextTick() override { return 55; }
    int64_t Milliseconds() override;
    int MillisecondsToTick(uint32_t tick) override;
    void Advance(uint32_t n) { now += n; }
    void Set(uint32_t t) { now = t; }
    void AdvanceMilliseconds(int ms) { extraMs += ms; }

private:
    uint32_t now = 0;
    int64_t extraMs = 0;
};
