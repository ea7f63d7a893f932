#include "host/memory.h"
#include <cstdio>
#include <cstring>

uint32_t THostMemory::FreeBytes() {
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

bool THostMemory::LowMemory() { return FreeBytes() < threshold; }
