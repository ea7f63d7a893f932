#include "digitizer/records.h"
#include "digitizer/serial_driver.h"

namespace {
// One binary format: its record length, the bit its first byte must have,
// and what each byte adds to the reading.
struct TBinaryFormat {
    int Length;
    uint8_t StartBit;
    void (*Apply)(TDigitizerReading& r, int position, uint8_t b);
};

void ApplyLowRes(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0: r.Button = (b >> 2) & 0x0F; break;
    case 1: r.X = b & 0x3F; break;
    case 2: r.X |= uint16_t((b & 0x3F) << 6); break;
    case 3: r.Y = b & 0x3F; break;
    case 4: r.Y |= uint16_t((b & 0x3F) << 6); break;
    }
}

// The data bytes are combined whole: a byte with bit 7 set spills into the
// neighbouring bits, as the tablet's own format has it.
void ApplyHighRes(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0:
        r.Button = (b & 0x7C) >> 2;
        r.X = uint16_t((b & 0x03) << 14);
        break;
    case 1: r.X |= uint16_t(b << 7); break;
    case 2: r.X |= b; break;
    case 3: r.Y = uint16_t((b & 0x03) << 14); break;
    case 4: r.Y |= uint16_t(b << 7); break;
    case 5: r.Y |= b; break;
    }
}

void ApplyMM(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0: r.Button = b & 0x07; break;
    case 1: r.X = b; break;
    case 2: r.X |= uint16_t(b << 7); break;
    case 3: r.Y = b; break;
    case 4: r.Y |= uint16_t(b << 7); break;
    }
}

void ApplyUIOF(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0: break;
    case 1: r.Button = b & 0x1F; break;
    case 2: r.X = b & 0x3F; break;
    case 3: r.X |= uint16_t((b & 0x3F) << 6); break;
    case 4: r.X |= uint16_t((b & 0x0F) << 12); break;
    case 5: r.Y = b & 0x3F; break;
    case 6: r.Y |= uint16_t((b & 0x3F) << 6); break;
    case 7: r.Y |= uint16_t((b & 0x0F) << 12); break;
    }
}

constexpr TBinaryFormat LowRes{5, 0x40, ApplyLowRes};
constexpr TBinaryFormat HighRes{6, 0x80, ApplyHighRes};
constexpr TBinaryFormat MM{5, 0x80, ApplyMM};
constexpr TBinaryFormat UIOF{8, 0x40, ApplyUIOF};

bool ReadRecord(const TBinaryFormat& format, TDigitizerReading& reading) {
    reading = TDigitizerReading{};
    StartTimeout(ByteTimeoutTicks);
    int position = 0;
    while (position < format.Length) {
        uint8_t b;
        if (!AwaitSerialByte(b, position == 0)) return false;
        if (position == 0 && !(b & format.StartBit)) {
            // Still looking for a record's start: the user interface may
            // have its turn here too, or a stream of strange bytes would
            // keep it waiting.
            if (InputIsWaiting()) return false;
            continue;
        }
        format.Apply(reading, position, b);
        ++position;
    }
    return true;
}

constexpr uint8_t MMCommand[] = {0x40};
constexpr uint8_t UIOFCommand[] = {0x1B, 0x4D, 0x30};
}

bool ReadAsciiRecord(std::string& Line) {
    constexpr uint8_t CR = 13, LF = 10;
    Line.clear();
    StartTimeout(ByteTimeoutTicks);
    while (Line.size() < AsciiLineMax) {
        uint8_t b;
        if (!AwaitSerialByte(b, Line.empty())) {
            Line.clear();
            return false;
        }
        if (b == CR) return true;
        if (b == LF) {
            if (Line.empty() && InputIsWaiting()) return false;
            continue;
        }
        Line.push_back(char(b));
    }
    Line.clear();
    return false;
}

bool ReadLowResRecord(TDigitizerReading& Reading) { return ReadRecord(LowRes, Reading); }
bool ReadHighResRecord(TDigitizerReading& Reading) { return ReadRecord(HighRes, Reading); }
bool ReadMMRecord(TDigitizerReading& Reading) { return ReadRecord(MM, Reading); }
bool ReadUIOFRecord(TDigitizerReading& Reading) { return ReadRecord(UIOF, Reading); }

bool ReadBinaryRecord(int Format, TDigitizerReading& Reading) {
    switch (Format) {
    case 1: return ReadLowResRecord(Reading);
    case 2: return ReadHighResRecord(Reading);
    case 3: return ReadMMRecord(Reading);
    case 4: return ReadUIOFRecord(Reading);
    default: return false;
    }
}

std::span<const uint8_t> FormatCommandBytes(int Format) {
    switch (Format) {
    case 3: return MMCommand;
    case 4: return UIOFCommand;
    default: return {};
    }
}
