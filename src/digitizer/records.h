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

// Each reader assembles one record from the serial driver's received bytes,
// re-arming the 4-tick timeout at every byte, and returns false when the line
// stays silent past the timeout (the bytes taken so far are lost), or when,
// before a record has begun, the user interface has input waiting.

// One line ended by CR, LF dropped wherever it comes, at most 80 characters
// (the CR not counted). Eighty characters without a CR: false, with an empty
// Line; what follows up to the next CR comes as the next record.
bool ReadAsciiRecord(std::string& Line);
// Binary records: bytes are skipped until one passes the format's start
// test; the bytes after it are taken as data whatever their value.
bool ReadLowResRecord(TDigitizerReading& Reading);   // 5 bytes, 12-bit X and Y
bool ReadHighResRecord(TDigitizerReading& Reading);  // 6 bytes, 16-bit X and Y
bool ReadMMRecord(TDigitizerReading& Reading);       // 5 bytes, 14-bit X and Y
bool ReadUIOFRecord(TDigitizerReading& Reading);     // 8 bytes, 16-bit X and Y
// The binary reader of a format (1..4); false for any other format.
bool ReadBinaryRecord(int Format, TDigitizerReading& Reading);

// The bytes the tablet is sent right after the port is opened: 0x40 for
// the MM format, ESC "M" "0" for UIOF, none for the others.
std::span<const uint8_t> FormatCommandBytes(int Format);
