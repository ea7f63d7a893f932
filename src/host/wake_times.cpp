/*
 * Keeps the single earliest wake moment asked for and turns it into a timeout for the caller's
 * sleep.
 */
#include "host/wake_times.h"
#include <algorithm>
#include <optional>
#include "host/host.h"

namespace {
// The earliest moment asked for, in the tick source's milliseconds.
std::optional<int64_t> earliest;

void WakeAt(int64_t ms) { earliest = earliest ? std::min(*earliest, ms) : ms; }
}

void WakeAtTick(uint32_t tick) {
    TTickSource& ticks = *Host().ticks;
    WakeAt(ticks.Milliseconds() + ticks.MillisecondsToTick(tick));
}

void WakeInMilliseconds(int ms) { WakeAt(Host().ticks->Milliseconds() + std::max(ms, 0)); }

int WakeTimeout() {
    if (!earliest) return -1;
    // A moment at 1250 looked up at 1100 gives 150; one already past gives 0, since -1 means that
    // nothing was asked for.
    return int(std::clamp<int64_t>(*earliest - Host().ticks->Milliseconds(), 0, INT32_MAX));
}

int TakeWakeTimeout() {
    int timeout = WakeTimeout();
    earliest.reset();
    return timeout;
}
