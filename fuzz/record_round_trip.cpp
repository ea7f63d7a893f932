// Records made by tablet-sim's encoder, each after a few bytes that no
// record may begin with, read back by the program's readers: every record
// gives back exactly the button and position that were encoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "digitizer/ascii_fields.h"
#include "settings/settings.h"
#include "simulated_tablet.h"
#include "tablet-sim/encoders.h"

namespace {
uint32_t Take3(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// A byte the reader of the format skips before a record: line feeds for
// ASCII, bytes without the start bit for the binary formats.
uint8_t Filler(int format, uint8_t b) {
    switch (format) {
    case tabletsim::fmAscii:
        return '\n';
    case tabletsim::fmLowRes:
    case tabletsim::fmUIOF:
        return b & ~0x40;
    default:
        return b & 0x7F;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t recordBytes = 9;
    ResetSettingsState();  // the default ASCII layout: button 2, X 3..8, Y 9..14
    const TAsciiLayout& layout = Settings.Ascii;
    TSimulatedTablet tablet;
    for (size_t i = 0; i + recordBytes <= size;) {
        const uint8_t* p = data + i;
        int format = p[0] % 5;
        int button = p[1] % (tabletsim::MaxButton(format) + 1);
        uint32_t x = Take3(p + 2) % (tabletsim::MaxCoordinate(format) + 1);
        uint32_t y = Take3(p + 5) % (tabletsim::MaxCoordinate(format) + 1);
        size_t fillers = p[8] % 8;
        i += recordBytes;
        std::vector<uint8_t> bytes;
        for (size_t k = 0; k < fillers && i < size; ++k) bytes.push_back(Filler(format, data[i++]));
        std::vector<uint8_t> record = tabletsim::EncodeRecord(format, button, x, y);
        bytes.insert(bytes.end(), record.begin(), record.end());
        tablet.pc.Receive(bytes);

        std::string line;
        TDigitizerReading reading;
        if (!TSimulatedTablet::Read(format, line, reading)) std::abort();
        if (format == tabletsim::fmAscii) {
            long double readX, readY;
            if (!AsciiNumber(AsciiField(line, layout.Start[0], layout.Length[0]), readX) || readX != x) std::abort();
            if (!AsciiNumber(AsciiField(line, layout.Start[1], layout.Length[1]), readY) || readY != y) std::abort();
            if (AsciiButtonCode(line, layout.ButtonPos) != '0' + button) std::abort();
        } else {
            TDigitizerReading expected;
            expected.Button = uint8_t(button);
            expected.X = uint16_t(x);
            expected.Y = uint16_t(y);
            if (!(reading == expected)) std::abort();
        }
    }
    return 0;
}
