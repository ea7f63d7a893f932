#include "host/memory.h"
#include <cstdio>
#include <cstring>

// When the system does not say, memory counts as plentiful.
uint64_t THostMemory::FreeBytes() {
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
    return uint64_t(kb) * 1024u;
}

bool THostMemory::LowMemory() { return FreeBytes() < threshold; }
