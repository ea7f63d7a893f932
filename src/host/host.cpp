/*
 * Host() hands out one shared, changeable table of pointers to services that live here as statics.
 */
#include "host/host.h"

namespace {
TMonotonicTicks hostTicks;
TLocalClock hostClock;
THostMemory hostMemory;
THostSpeaker hostSpeaker;
THostShell hostShell;
THostPrinterPorts hostPrinters;
THostFileDevice hostFiles;
THost current{&hostTicks, &hostClock, &hostMemory, &hostSpeaker, &hostShell, &hostPrinters, &hostFiles};
}

THost& Host() { return current; }

void ResetHost() {
    // Only the pointers go back; a changed memory threshold stays.
    current = THost{&hostTicks, &hostClock, &hostMemory, &hostSpeaker, &hostShell, &hostPrinters, &hostFiles};
}
