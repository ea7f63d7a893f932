#include "host/ticks.h"
#include <chrono>
#include <cmath>

static int64_t NowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

TMonotonicTicks::TMonotonicTicks() : startNs(NowNs()) {}

uint32_t TMonotonicTicks::Ticks() {
    double seconds = double(NowNs() - startNs) / 1e9;
    return uint32_t(uint64_t(seconds * TicksPerSecond));
}

int TMonotonicTicks::MillisecondsToNextTick() {
    double seconds = double(NowNs() - startNs) / 1e9;
    double ticks = seconds * TicksPerSecond;
    double next = std::floor(ticks) + 1.0;
    int ms = int(std::ceil((next - ticks) / TicksPerSecond * 1000.0));
    return ms < 1 ? 1 : ms;
}
