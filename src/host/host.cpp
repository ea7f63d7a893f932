#include "host/host.h"

namespace {
TMonotonicTicks hostTicks;
TLocalClock hostClock;
THostMemory hostMemory;
THostSpeaker hostSpeaker;
THost current{&hostTicks, &hostClock, &hostMemory, &hostSpeaker};
}

THost& Host() { return current; }

void ResetHost() { current = THost{&hostTicks, &hostClock, &hostMemory, &hostSpeaker}; }
