#include "digitizer/records.h"
#include "digitizer/input_choice.h"
#include "digitizer/input_device.h"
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
    case 0:
        r.Button = (b >> 2) & 0x0F;
        break;
    case 1:
        r.X = b & 0x3F;
        break;
    case 2:
        r.X |= uint16_t((b & 0x3F) << 6);
        break;
    case 3:
        r.Y = b & 0x3F;
        break;
    case 4:
        r.Y |= uint16_t((b & 0x3F) << 6);
        break;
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
    case 1:
        r.X |= uint16_t(b << 7);
        break;
    case 2:
        r.X |= b;
        break;
    case 3:
        r.Y = uint16_t((b & 0x03) << 14);
        break;
    case 4:
        r.Y |= uint16_t(b << 7);
        break;
    case 5:
        r.Y |= b;
        break;
    }
}

void ApplyMM(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0:
        r.Button = b & 0x07;
        break;
    case 1:
        r.X = b;
        break;
    case 2:
        r.X |= uint16_t(b << 7);
        break;
    case 3:
        r.Y = b;
        break;
    case 4:
        r.Y |= uint16_t(b << 7);
        break;
    }
}

void ApplyUIOF(TDigitizerReading& r, int position, uint8_t b) {
    switch (position) {
    case 0:
        break;
    case 1:
        r.Button = b & 0x1F;
        break;
    case 2:
        r.X = b & 0x3F;
        break;
    case 3:
        r.X |= uint16_t((b & 0x3F) << 6);
        break;
    case 4:
        r.X |= uint16_t((b & 0x0F) << 12);
        break;
    case 5:
        r.Y = b & 0x3F;
        break;
    case 6:
        r.Y |= uint16_t((b & 0x3F) << 6);
        break;
    case 7:
        r.Y |= uint16_t((b & 0x0F) << 12);
        break;
    }
}

constexpr TBinaryFormat LowRes{5, 0x40, ApplyLowRes};
constexpr TBinaryFormat HighRes{6, 0x80, ApplyHighRes};
constexpr TBinaryFormat MM{5, 0x80, ApplyMM};
constexpr TBinaryFormat UIOF{8, 0x40, ApplyUIOF};

const TBinaryFormat* BinaryFormat(int Format) {
    switch (Format) {
    case 1:
        return &LowRes;
    case 2:
        return &HighRes;
    case 3:
        return &MM;
    case 4:
        return &UIOF;
    default:
        return nullptr;
    }
}

constexpr uint8_t CR = 13, LF = 10;

// Where the next record lies among the unread bytes: first Skip bytes that
// no record can use, then Length bytes of the record, which is Whole or
// still arriving. One still arriving cannot be whole before Needed bytes
// follow the skipped ones, unless EndByte (-1: none) comes first.
struct TRecordSpan {
    uint16_t Skip = 0;
    uint16_t Length = 0;
    bool Whole = false;
    uint16_t Needed = 0;
    int16_t EndByte = -1;
};

// A binary record starts at the first byte that passes the start test.
TRecordSpan FindBinaryRecord(const TBinaryFormat& format) {
    TRecordSpan span;
    uint8_t b;
    while (SerialPeekByte(span.Skip, b) && !(b & format.StartBit)) ++span.Skip;
    while (span.Length < format.Length && SerialPeekByte(uint16_t(span.Skip + span.Length), b)) ++span.Length;
    span.Whole = span.Length == format.Length;
    span.Needed = uint16_t(format.Length);
    return span;
}

// A line ends at its CR, or after 80 characters without one; LF counts
// for nothing wherever it comes.
TRecordSpan FindAsciiLine() {
    TRecordSpan span;
    uint8_t b;
    while (SerialPeekByte(span.Skip, b) && b == LF) ++span.Skip;
    size_t stored = 0;
    while (!span.Whole && SerialPeekByte(uint16_t(span.Skip + span.Length), b)) {
        ++span.Length;
        span.Whole = b == CR || (b != LF && ++stored == AsciiLineMax);
    }
    span.Needed = uint16_t(span.Length + (AsciiLineMax - stored));
    span.EndByte = CR;
    return span;
}

// The program sleeps until the record still arriving may be whole, the
// Skip bytes before it counted when they are still in the buffer.
void AwaitRecord(const TRecordSpan& span, uint16_t skipLeft) {
    SerialWakeWhen(uint16_t(skipLeft + span.Needed), span.EndByte);
}

void DropBytes(uint16_t n) {
    uint8_t b;
    for (uint16_t i = 0; i < n && SerialGetByte(b); ++i) {}
}

// Drops the bytes before the record at once, and tells whether the record
// is whole. One still arriving stays in the buffer, so nothing waits for its
// rest; once the line has been silent past the timeout after its newest
// byte it is dropped, and what the tablet sends of it later is skipped like
// any stray byte.
bool RecordReady(const TRecordSpan& span) {
    DropBytes(span.Skip);
    if (span.Whole) return true;
    if (span.Length > 0 && SilentFor(ByteTimeoutTicks)) {
        DropBytes(span.Length);
        // Whatever comes next is looked at afresh.
        SerialWakeWhen(1);
        return false;
    }
    AwaitRecord(span, 0);
    return false;
}

bool ReadRecord(const TBinaryFormat& format, TDigitizerReading& reading) {
    reading = TDigitizerReading{};
    if (!RecordReady(FindBinaryRecord(format))) return false;
    for (int position = 0; position < format.Length; ++position) {
        uint8_t b = 0;
        (void)SerialGetByte(b);  // the whole record is there
        format.Apply(reading, position, b);
    }
    return true;
}

constexpr uint8_t MMCommand[] = {0x40};
constexpr uint8_t UIOFCommand[] = {0x1B, 0x4D, 0x30};
}

bool ReadAsciiRecord(std::string& Line) {
    Line.clear();
    TRecordSpan span = FindAsciiLine();
    if (!RecordReady(span)) return false;
    for (uint16_t i = 0; i < span.Length; ++i) {
        uint8_t b = 0;
        (void)SerialGetByte(b);  // the whole record is there
        if (b == CR) return true;
        if (b != LF) Line.push_back(char(b));
    }
    // Eighty characters without a CR: no line, and what follows up to the
    // next CR is a record of its own.
    Line.clear();
    return false;
}

bool ReadLowResRecord(TDigitizerReading& Reading) { return ReadRecord(LowRes, Reading); }
bool ReadHighResRecord(TDigitizerReading& Reading) { return ReadRecord(HighRes, Reading); }
bool ReadMMRecord(TDigitizerReading& Reading) { return ReadRecord(MM, Reading); }
bool ReadUIOFRecord(TDigitizerReading& Reading) { return ReadRecord(UIOF, Reading); }

bool ReadBinaryRecord(int Format, TDigitizerReading& Reading) {
    const TBinaryFormat* format = BinaryFormat(Format);
    return format && ReadRecord(*format, Reading);
}

bool RecordWaiting(int Format) {
    if (Format == dfInputDevice) return TabletInput.ReadingWaiting();
    const TBinaryFormat* format = BinaryFormat(Format);
    if (Format != 0 && !format) return false;
    TRecordSpan span = format ? FindBinaryRecord(*format) : FindAsciiLine();
    if (!span.Whole) AwaitRecord(span, span.Skip);
    return span.Whole;
}

std::span<const uint8_t> FormatCommandBytes(int Format) {
    switch (Format) {
    case 3:
        return MMCommand;
    case 4:
        return UIOFCommand;
    default:
        return {};
    }
}
