#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

// The byte layout of the configuration file, encoded and decoded field by
// field. The file has grown twice: files of 2.01 end after the printer
// port, files of 2.02 and 2.03 after the second precision pair, and files
// of 2.04 on hold the HPGL parameters too.

constexpr size_t ConfigFileSize = 493;  // written by this version
constexpr size_t ConfigSizeBefore202 = 296;
constexpr size_t ConfigSizeBefore204 = 341;

// The configuration file's header, 20 bytes with a blank at each end,
// stored with its length byte.
constexpr std::string_view ConfigHeader = " VORNEL CONFIG FILE ";
// The program's version, 2.06, as the file stores it (a 6-byte real).
constexpr std::array<uint8_t, 6> ProgramVersionBytes = {0x82, 0x71, 0x3D, 0x0A, 0xD7, 0x03};

enum class TConfigDecode {
    Complete,     // every field the file's version holds was read
    WrongHeader,  // the header is not the program's; nothing was changed
    Cut,          // the file ends before its version's last field
};

// Whether the bytes agree with the header as far as they go. A file too
// short for the whole header that already differs from it is no
// configuration file at all, rather than one cut short.
bool BeginsLikeConfigFile(std::string_view bytes);

// Reads a file's bytes into s. Fields are read in file order, each only
// when all its bytes are there: at a cut the fields before it have their
// new values, the cut field and everything after it keep what they had,
// and nothing is supplied for missing groups. A stored value the program
// cannot use (a radio index past the last choice, a baud rate the host
// has no standard line speed for, a parity letter the serial driver does
// not know, data bits outside 5 to 8, stop bits other than 1 or 2, a width
// or number of decimals outside the precision dialog's limits, a Boolean
// other than 0 or 1, a string whose length byte passes its room, an
// extended value that is not a finite number) is not taken either: that
// field keeps its value, the reading goes on, and a complete reading notes
// it in s.Unused with its bytes, so that EncodeConfig writes them back.
// The calibration kind, the record format and the ASCII layout take any
// stored value, which the program knows how to treat. A complete file
// older than 2.02 gets the defaults of the axis-transform terms and a
// second precision pair equal to the first; one older than 2.04 gets the
// HPGL defaults.
TConfigDecode DecodeConfig(std::string_view bytes, TSettings& s);

// The current layout, ConfigFileSize bytes. A string longer than its room
// is not stored cut: the field stores its default value instead. A field
// noted in s.Unused whose setting still gives the bytes it gave at the
// reading gets the file's stored bytes back.
std::string EncodeConfig(const TSettings& s);

// True when the HPGL output file name fits its room in the file.
bool HpglFileNameFits(const TSettings& s);
