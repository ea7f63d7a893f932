#include "host/memory.h"
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
// The system's figure changes slowly; callers that ask before every line of
// a long file (the viewer, the help window) read it once per timer tick.
constexpr std::chrono::milliseconds figureLifetime{55};

uint32_t ReadAvailableBytes() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0xFFFFFFFFu;
    char line[128];
    unsigned long long kb = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) { found = true; break; }
    }
    std::fclose(f);
    if (!found) return 0xFFFFFFFFu;
    unsigned long long bytes = kb * 1024ull;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(bytes);
}
}

uint32_t THostMemory::FreeBytes() {
    auto now = std::chrono::steady_clock::now();
    if (!haveFigure || now - figureTime >= figureLifetime) {
        figure = ReadAvailableBytes();
        figureTime = now;
        haveFigure = true;
    }
    return figure;
}

bool THostMemory::LowMemory() { return FreeBytes() < threshold; }
