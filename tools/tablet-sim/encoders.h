#pragma once
// How a tablet puts a puck position and button into each of the five record
// formats (0 ASCII, 1 low-resolution, 2 high-resolution, 3 MM, 4 UIOF
// binary): the inverse of the program's readers. Format 5 is a USB
// tablet's input events (evdev_encoder.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "evdev_encoder.h"

namespace tabletsim {

enum TFormat { fmAscii = 0, fmLowRes = 1, fmHighRes = 2, fmMM = 3, fmUIOF = 4, fmEvdev = 5 };

// The smallest and the largest X or Y a format can carry (an ASCII field of
// six characters holds a minus sign and five digits), and the largest
// button code.
inline long MinCoordinate(int format) { return format == fmAscii ? -99999 : 0; }

inline uint32_t MaxCoordinate(int format) {
    switch (format) {
    case fmAscii:
        return 999999;
    case fmLowRes:
        return 0x0FFF;
    case fmMM:
        return 0x3FFF;
    case fmEvdev:
        return EvdevMax;
    default:
        return 0xFFFF;
    }
}

inline int MaxButton(int format) {
    switch (format) {
    case fmAscii:
        return 9;
    case fmLowRes:
        return 15;
    case fmMM:
        return 7;
    case fmEvdev:
        return EvdevMaxButton;
    default:
        return 31;
    }
}

// The ASCII record of the default layout: any character, the button
// character ('0' for none), X and Y right-aligned in six characters, CR LF.
// A value outside -99999 to 999999 keeps its last six characters' worth.
inline std::string EncodeAsciiLine(int button, long x, long y) {
    auto field = [](long v) { return v < -99999 ? -(-v % 100000) : v % 1000000; };
    char line[40];
    std::snprintf(line, sizeof line, "#%c%6ld%6ld\r\n", char('0' + button % 10), field(x), field(y));
    return line;
}

inline std::vector<uint8_t> EncodeRecord(int format, int button, long x, long y) {
    auto b = [](auto v) { return uint8_t(v); };
    if (format == fmAscii) {
        std::string line = EncodeAsciiLine(button, x, y);
        return {line.begin(), line.end()};
    }
    // The binary formats carry no sign.
    const uint32_t ux = uint32_t(x), uy = uint32_t(y);
    switch (format) {
    case fmLowRes:
        return {b(0x40 | (button & 0x0F) << 2), b(ux & 0x3F), b(ux >> 6 & 0x3F), b(uy & 0x3F), b(uy >> 6 & 0x3F)};
    case fmHighRes:
        return {b(0x80u | uint32_t(button & 0x1F) << 2 | (ux >> 14 & 0x03)),
                b(ux >> 7 & 0x7F),
                b(ux & 0x7F),
                b(uy >> 14 & 0x03),
                b(uy >> 7 & 0x7F),
                b(uy & 0x7F)};
    case fmMM:
        return {b(0x80 | (button & 0x07)), b(ux & 0x7F), b(ux >> 7 & 0x7F), b(uy & 0x7F), b(uy >> 7 & 0x7F)};
    case fmUIOF:
        return {0x40,         b(button & 0x1F),  b(ux & 0x3F),      b(ux >> 6 & 0x3F), b(ux >> 12 & 0x0F),
                b(uy & 0x3F), b(uy >> 6 & 0x3F), b(uy >> 12 & 0x0F)};
    default:
        return {};
    }
}

// Bits on the line for one byte: a start bit, the data bits, the parity bit
// if any, and the stop bits.
inline int BitsPerByte(int dataBits, char parity, int stopBits) {
    bool parityBit = parity != 'N' && parity != 'n' && parity != 'I' && parity != 'i';
    return 1 + dataBits + (parityBit ? 1 : 0) + stopBits;
}

}  // namespace tabletsim
