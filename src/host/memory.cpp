#include "host/memory.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include "host/file_holders.h"

namespace {
// The system's figure changes slowly; callers that ask before every line of
// a long file (the viewer, the help window) read it once per timer tick.
constexpr std::chrono::milliseconds figureLifetime{55};

// When the system does not say, memory counts as plentiful.
uint64_t ReadAvailableBytes() {
    const TUniqueFile f(std::fopen("/proc/meminfo", "r"));
    if (!f) return 0xFFFFFFFFu;
    char line[128];
    unsigned long long kb = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f.Get())) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            found = true;
            break;
        }
    }
    if (!found) return 0xFFFFFFFFu;
    return uint64_t(kb) * 1024u;
}
}

uint64_t THostMemory::FreeBytes() {
    auto now = std::chrono::steady_clock::now();
    if (!haveFigure || now - figureTime >= figureLifetime) {
        figure = ReadAvailableBytes();
        figureTime = now;
        haveFigure = true;
    }
    return figure;
}

bool THostMemory::LowMemory() { return FreeBytes() < threshold; }
