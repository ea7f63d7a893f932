// The five record readers fed through the simulated PC, in bursts, with
// ticks passing in between: a reader never waits nor lets time pass, it
// takes a record exactly when the buffer holds a whole one, an ASCII line
// never passes 80 characters nor holds a line end, a failed read leaves no
// line, a binary reading stays in its format's range, no more records come
// out than the bytes could make, the driver's ring buffer never counts
// more than it holds, and no whole record comes after a look that found
// none without the handler waking the program for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "simulated_tablet.h"

namespace {
struct TFormatLimits {
    size_t length;  // bytes of one record
    uint16_t maxX, maxY;
    uint8_t maxButton;
};

// The data bytes are combined as the formats have them: the MM and
// high-resolution formats take a data byte whole, so its bit 7 reaches the
// next field up.
constexpr TFormatLimits limits[5] = {
    {1, 0, 0, 0}, {5, 0x0FFF, 0x0FFF, 15}, {6, 0xFFFF, 0xFFFF, 31}, {5, 0x7FFF, 0x7FFF, 7}, {8, 0xFFFF, 0xFFFF, 31}};

struct TCounts {
    size_t received = 0, lineEnds = 0, records = 0;
};

void Check(int format, bool read, const std::string& line, const TDigitizerReading& r, TCounts& counts) {
    if (SerialDriver.ReceiveCount.load() > 256) std::abort();
    if (!read) {
        if (format == 0 && !line.empty()) std::abort();
        return;
    }
    ++counts.records;
    if (format == 0) {
        if (line.size() > AsciiLineMax) std::abort();
        if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos) std::abort();
        if (counts.records > counts.lineEnds) std::abort();
        return;
    }
    const TFormatLimits& l = limits[format];
    if (r.X > l.maxX || r.Y > l.maxY || r.Button > l.maxButton) std::abort();
    if (counts.records * l.length > counts.received) std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int format = data[0] % 5;
    TSimulatedTablet tablet;
    TCounts counts;
    std::string line;
    TDigitizerReading reading;
    // The wake count after the last look that found no whole record; -1
    // while the last look took one.
    int wakesAtLook = -1;
    auto readSome = [&](int times) {
        for (int i = 0; i < times; ++i) {
            int wakes = tablet.pc.ForegroundWakes();
            bool whole = RecordWaiting(format);
            if (whole && wakesAtLook >= 0 && wakes == wakesAtLook) std::abort();
            uint32_t tick = tablet.pc.BiosTickCount();
            uint16_t before = SerialDriver.ReceiveCount.load();
            bool read = TSimulatedTablet::Read(format, line, reading);
            if (tablet.pc.WaitCount() != 0 || tablet.pc.BiosTickCount() != tick) std::abort();
            // A binary record is taken exactly when it is whole; an ASCII
            // line too long to be one is taken too, as no line.
            if (format == 0 ? (read && !whole) : read != whole) std::abort();
            if (whole && SerialDriver.ReceiveCount.load() >= before) std::abort();
            Check(format, read, line, reading, counts);
            wakesAtLook = read || whole ? -1 : tablet.pc.ForegroundWakes();
            if (!read && !whole) break;
        }
    };
    for (size_t i = 1; i < size;) {
        uint8_t op = data[i++];
        if (op & 0x80) {
            tablet.pc.AdvanceTicks(op & 0x0F);
        } else if (op & 0x40) {
            readSome((op & 0x07) + 1);
        } else {
            size_t n = std::min<size_t>((op & 0x3F) + 1, size - i);
            std::vector<uint8_t> bytes(data + i, data + i + n);
            for (uint8_t b : bytes) counts.lineEnds += b == '\r';
            counts.received += n;
            tablet.pc.Receive(bytes);
            i += n;
        }
    }
    readSome(400);
    return 0;
}
