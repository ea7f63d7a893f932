// The input-event reader over any bytes: records of struct input_event of
// any type, code and value, cut anywhere, with events dropped by the
// kernel, with and without the device's state to read again. It never
// keeps more readings than its room and counts the rest lost, gives no
// more readings than SYN_REPORTs came, each one inside the axes' ranges,
// and bytes fed in pieces give what the same bytes fed whole give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "digitizer/input_events.h"

namespace {
int32_t Take4(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::vector<TInputReading> Run(const uint8_t* bytes, size_t n, TAxisRange x, TAxisRange y, bool withState, size_t piece,
                               unsigned long& lost) {
    TInputEventReader reader;
    reader.SetRanges(x, y);
    reader.ReadState = [withState, x, y](TInputState& s) {
        if (!withState) return false;
        s.X = x.Min;
        s.Y = y.Max;
        s.Keys.set(BTN_TOUCH);
        return true;
    };
    std::vector<TInputReading> readings;
    for (size_t at = 0; at < n; at += piece) {
        reader.Feed(bytes + at, std::min(piece, n - at));
        if (reader.Waiting() > TInputEventReader::Capacity) std::abort();
        TInputReading r;
        // Taken now and then, as the loop takes them.
        if (at % 7 == 0)
            while (reader.Next(r)) readings.push_back(r);
    }
    TInputReading r;
    while (reader.Next(r)) readings.push_back(r);
    lost = reader.Lost();
    return readings;
}

size_t Reports(const uint8_t* bytes, size_t n) {
    size_t count = 0;
    for (size_t at = 0; at + sizeof(input_event) <= n; at += sizeof(input_event)) {
        input_event e;
        std::memcpy(&e, bytes + at, sizeof e);
        if (e.type == EV_SYN && e.code == SYN_REPORT) ++count;
    }
    return count;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 18) return 0;
    TAxisRange x{Take4(data), Take4(data + 4)}, y{Take4(data + 8), Take4(data + 12)};
    if (data[16] & 1) x = {0, 0};
    if (data[16] & 2) y = {0, 0};
    bool withState = data[16] & 4;
    size_t piece = 1 + data[17] % 64;
    const uint8_t* bytes = data + 18;
    size_t n = size - 18;
    unsigned long lostWhole = 0, lostPieces = 0;
    std::vector<TInputReading> whole = Run(bytes, n, x, y, withState, n == 0 ? 1 : n, lostWhole);
    std::vector<TInputReading> pieces = Run(bytes, n, x, y, withState, piece, lostPieces);
    if (whole.size() + lostWhole > Reports(bytes, n)) std::abort();
    for (const TInputReading& r : pieces) {
        if (x.Known() && (r.X < x.Min || r.X > x.Max)) std::abort();
        if (y.Known() && (r.Y < y.Min || r.Y > y.Max)) std::abort();
    }
    // Taken in pieces the readings are the same, unless the whole feed ran
    // out of room where the pieces, taken as they came, did not.
    if (lostWhole == 0 && lostPieces == 0 && pieces != whole) std::abort();
    return 0;
}
