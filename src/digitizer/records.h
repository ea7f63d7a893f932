#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "digitizer/ascii_fields.h"

// The tablet's five record formats. A format is given as its settings value:
// 0 ASCII, 1 low-resolution, 2 high-resolution, 3 MM and 4 UIOF binary.

// One decoded binary record.
struct TDigitizerReading {
    uint8_t Button = 0;  // 0: no button pressed
    uint16_t X = 0;
    uint16_t Y = 0;
    bool operator==(const TDigitizerReading&) const = default;
};

constexpr size_t AsciiLineMax = 80;

// Each reader takes one record from the serial driver's received bytes when
// the buffer holds the whole of it, and returns false at once otherwise:
// nothing waits for bytes that have not come. Bytes that cannot begin a
// record are dropped as they are seen; a record still arriving stays in the
// buffer until its last byte comes, or is dropped (false, its bytes lost)
// once the line has been silent for longer than the 4-tick timeout after
// its newest byte. Each look that finds no whole record tells the serial
// driver when one could first be whole (so many bytes, or the CR of a
// line); until then the received bytes do not wake the program.

// One line ended by CR, LF dropped wherever it comes, at most 80 characters
// (the CR not counted). Eighty characters without a CR: false, with an empty
// Line; what follows up to the next CR comes as the next record.
[[nodiscard]] bool ReadAsciiRecord(std::string& Line);
// Binary records: bytes are skipped until one passes the format's start
// test; the bytes after it are taken as data whatever their value.
[[nodiscard]] bool ReadLowResRecord(TDigitizerReading& Reading);   // 5 bytes, 12-bit X and Y
[[nodiscard]] bool ReadHighResRecord(TDigitizerReading& Reading);  // 6 bytes, 16-bit X and Y
[[nodiscard]] bool ReadMMRecord(TDigitizerReading& Reading);       // 5 bytes, 14-bit X and Y
[[nodiscard]] bool ReadUIOFRecord(TDigitizerReading& Reading);     // 8 bytes, 16-bit X and Y
// The binary reader of a format (1..4); false for any other format.
[[nodiscard]] bool ReadBinaryRecord(int Format, TDigitizerReading& Reading);
// The buffer holds a whole record of the format (0..4), or an ASCII line
// too long to be one: its reader would take it now. For the input device
// (format 5), a reading has come.
bool RecordWaiting(int Format);

// The bytes the tablet is sent right after the port is opened: 0x40 for
// the MM format, ESC "M" "0" for UIOF, none for the others.
std::span<const uint8_t> FormatCommandBytes(int Format);
