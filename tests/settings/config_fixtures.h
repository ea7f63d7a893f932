#pragma once
// Configuration files written out by hand, field by field, in the file's
// order, and the settings they stand for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/settings.h"

class TFileBytes {
public:
    TFileBytes& Byte(uint8_t v) {
        bytes += static_cast<char>(v);
        return *this;
    }
    TFileBytes& Word(uint16_t v) { return Byte(uint8_t(v)).Byte(uint8_t(v >> 8)); }
    // A string field: length byte, text, zeros to the room.
    TFileBytes& Str(const std::string& s, size_t room) {
        Byte(static_cast<uint8_t>(s.size()));
        bytes += s;
        bytes.append(room - s.size(), '\0');
        return *this;
    }
    // Bytes written as hex pairs separated by blanks.
    TFileBytes& Hex(const char* hex) {
        for (const char* p = hex; *p;) {
            if (*p == ' ') {
                ++p;
                continue;
            }
            char pair[3] = {p[0], p[1], 0};
            Byte(static_cast<uint8_t>(std::strtoul(pair, nullptr, 16)));
            p += 2;
        }
        return *this;
    }
    std::string bytes;
};

// 80-bit values used in the fixtures.
inline constexpr const char* ExtOne = "00 00 00 00 00 00 00 80 FF 3F";
inline constexpr const char* ExtZero = "00 00 00 00 00 00 00 00 00 00";
inline constexpr const char* ExtHalf = "00 00 00 00 00 00 00 80 FE 3F";
inline constexpr const char* ExtMinusTwo = "00 00 00 00 00 00 00 80 00 C0";
inline constexpr const char* ExtTen = "00 00 00 00 00 00 00 A0 02 40";
inline constexpr const char* Ext9600 = "00 00 00 00 00 00 00 96 0C 40";
inline constexpr const char* ExtOneTenth = "CD CC CC CC CC CC CC CC FB 3F";

// Versions as 6-byte reals.
inline constexpr const char* Version201 = "82 3D 0A D7 A3 00";
inline constexpr const char* Version202 = "82 7B 14 AE 47 01";
inline constexpr const char* Version203 = "82 B8 1E 85 EB 01";
inline constexpr const char* Version204 = "82 F6 28 5C 8F 02";
inline constexpr const char* Version206 = "82 71 3D 0A D7 03";
// One step of the last fraction bit below what 2.02 and 2.04 store: just
// under the extended constants 2.02 and 2.04.
inline constexpr const char* VersionBelow202 = "82 7A 14 AE 47 01";
inline constexpr const char* VersionBelow204 = "82 F5 28 5C 8F 02";

// The file a save of the defaults gives.
inline std::string DefaultFile() {
    TFileBytes f;
    f.Byte(20);
    f.bytes += " VORNEL CONFIG FILE ";
    f.Hex(Version206);
    for (int i = 0; i < 5; ++i) f.Word(0);  // Comm.Choices
    f.Word(0).Word(0);                      // FormatChoice, CoordTypeChoice
    for (const char* t : {"0", "0", "10", "0", "0", "10", "10", "10"}) f.Str(t, 10);
    f.Hex(ExtOne).Hex(ExtZero);                 // CosA, SinA
    f.Word(2).Word(3).Word(9).Word(6).Word(6);  // ASCII layout
    f.Byte(1).Byte(0);                          // North.Unset, LonLat
    f.Hex(ExtZero);                             // North.Angle
    f.Word(10).Word(2);                         // Width, Decimals
    f.Hex(ExtZero).Hex(ExtZero);                // LastRawX, LastRawY
    f.Hex(ExtOne).Hex(ExtZero).Hex(ExtZero);    // Matrix row 0
    f.Hex(ExtZero).Hex(ExtOne).Hex(ExtZero);
    f.Hex(ExtZero).Hex(ExtZero).Hex(ExtOne);
    f.Byte(0).Byte(0).Word(9600).Byte('N').Word(8).Word(1).Word(0);  // Format .. PrinterPort
    f.Byte(0).Hex(ExtOne).Hex(ExtOne).Hex(ExtZero).Hex(ExtZero).Word(10).Word(2);
    f.Word(0).Str("10000.0", 10).Str("50000.0", 10).Str("10000.0", 10).Str("50000.0", 10);
    f.Word(0).Str("0.5", 10).Word(0).Str("1.0", 10).Str("HGPLFILE", 79);
    return f.bytes;
}

// A setup in which every field differs from its default, as a file of the
// given version; cut to size bytes.
inline std::string SiteFile(const char* version = Version206, size_t size = 493) {
    TFileBytes f;
    f.Byte(20);
    f.bytes += " VORNEL CONFIG FILE ";
    f.Hex(version);
    f.Word(2).Word(1).Word(1).Word(1).Word(1);  // 2400, even, COM2, 7, 2
    f.Word(2).Word(1);                          // high-res binary, lon-lat
    for (const char* t : {"-105.5", "40.25", "-104", "40.25", "-105.5", "39", "-104", "39"}) f.Str(t, 10);
    f.Hex(ExtHalf).Hex(ExtMinusTwo);                  // CosA, SinA
    f.Word(1).Word(5).Word(12).Word(7).Word(0xFFFE);  // ASCII layout, Y length -2
    f.Byte(0).Byte(1);                                // North set, LonLat
    f.Hex(ExtTen);                                    // North.Angle
    f.Word(12).Word(6);
    f.Hex(Ext9600).Hex(ExtOneTenth);  // LastRawX, LastRawY
    f.Hex(ExtOne).Hex(ExtHalf).Hex(ExtMinusTwo);
    f.Hex(ExtTen).Hex(Ext9600).Hex(ExtOneTenth);
    f.Hex(ExtZero).Hex(ExtTen).Hex(ExtHalf);
    f.Byte(2).Byte(1).Word(2400).Byte('e').Word(7).Word(2).Word(2);
    f.Byte(1).Hex(ExtTen).Hex(ExtHalf).Hex(ExtMinusTwo).Hex(Ext9600).Word(11).Word(5);
    f.Word(9).Str("1.5", 10).Str("2.5", 10).Str("3.5", 10).Str("4.5", 10);
    f.Word(1).Str("0.25", 10).Word(1).Str("2.0", 10).Str("plot.hpg", 79);
    f.bytes.resize(size);
    return f.bytes;
}

// The settings SiteFile stands for.
inline TSettings SiteSettings() {
    TSettings s;
    s.Comm.Choices = {2, 1, 1, 1, 1};
    s.FormatChoice = 2;
    s.CoordTypeChoice = 1;
    s.KnownPoints = {{{"-105.5", "40.25"}, {"-104", "40.25"}, {"-105.5", "39"}, {"-104", "39"}}};
    s.Calib.CosA = 0.5L;
    s.Calib.SinA = -2;
    s.Ascii.ButtonPos = 1;
    s.Ascii.Start = {5, 12};
    s.Ascii.Length = {7, -2};
    s.North.Unset = false;
    s.Calib.LonLat = true;
    s.North.Angle = 10;
    s.Precision.Width = 12;
    s.Precision.Decimals = 6;
    s.LastRawX = 9600;
    s.LastRawY = 0.1L;
    s.Calib.Matrix = {{{1, 0.5L, -2}, {10, 9600, 0.1L}, {0, 10, 0.5L}}};
    s.Format = dfHighResBinary;
    s.Comm.Port = 1;
    s.Comm.Baud = 2400;
    s.Comm.Parity = 'e';
    s.Comm.DataBits = 7;
    s.Comm.StopBits = 2;
    s.PrinterPort = 2;
    s.Calib.Kind = ckAxis;
    s.Calib.ScaleX = 10;
    s.Calib.ScaleY = 0.5L;
    s.Calib.OffsetX = -2;
    s.Calib.OffsetY = 9600;
    s.Precision.Width2 = 11;
    s.Precision.Decimals2 = 5;
    s.Hpgl = {9, "1.5", "2.5", "3.5", "4.5", 1, "0.25", 1, "2.0", "plot.hpg"};
    return s;
}
