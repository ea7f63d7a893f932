#pragma once
#include <chrono>
#include <cstdint>

// How much memory is left. The toolkit asks before it builds a dialog or a
// window; a test forces the answer to walk every out-of-memory path.
class TMemoryStatus {
public:
    virtual ~TMemoryStatus() = default;
    // True when less than the threshold is free.
    virtual bool LowMemory() = 0;
    // Free memory in bytes, as the free-memory view shows it.
    virtual uint64_t FreeBytes() = 0;
    void SetThreshold(uint32_t bytes) { threshold = bytes; }
    uint32_t Threshold() const { return threshold; }

protected:
    uint32_t threshold = 256 * 16;
};

// The host's figure: the memory the system reports as available.
class THostMemory : public TMemoryStatus {
public:
    bool LowMemory() override;
    uint64_t FreeBytes() override;

private:
    uint64_t figure = 0;
    std::chrono::steady_clock::time_point figureTime;
    bool haveFigure = false;
};

// A test's figure, with the low-memory answer forced.
class TForcedMemory : public TMemoryStatus {
public:
    bool LowMemory() override { return low; }
    uint64_t FreeBytes() override { return bytes; }
    bool low = false;
    uint64_t bytes = 400000;
};
