#include "host/ticks.h"
#include <chrono>
#include <cmath>

static int64_t NowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
constexpr double msPerTick = 1000.0 / TicksPerSecond;

// The milliseconds from a moment at `seconds` since the start until the
// tick count reaches `target` (counted without the 32-bit wrap); at least
// 1 while it has not, rounded up so that the count has surely changed.
int MillisecondsUntil(double seconds, uint64_t target) {
    double ms = (double(target) / TicksPerSecond - seconds) * 1000.0;
    if (ms <= 0) return 0;
    return int(std::ceil(ms)) + 1;
}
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

int64_t TMonotonicTicks::Milliseconds() { return (NowNs() - startNs) / 1000000; }

int TMonotonicTicks::MillisecondsToTick(uint32_t tick) {
    double seconds = double(NowNs() - startNs) / 1e9;
    uint64_t count = uint64_t(seconds * TicksPerSecond);
    // The signed difference keeps "later" true across the count's wrap.
    int32_t ahead = int32_t(tick - uint32_t(count));
    if (ahead <= 0) return 0;
    return MillisecondsUntil(seconds, count + uint64_t(ahead));
}

int64_t THandClock::Milliseconds() { return int64_t(double(now) * msPerTick) + extraMs; }

int THandClock::MillisecondsToTick(uint32_t tick) {
    int32_t ahead = int32_t(tick - now);
    if (ahead <= 0) return 0;
    return int(std::ceil(double(ahead) * msPerTick));
}
