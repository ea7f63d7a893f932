#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "settings/companion.h"
#include "settings/control_points.h"

// Everything the program remembers between runs, in one global record, with
// the run-time flags that say whether the digitizer setup is known.
//
// Strings hold UTF-8 text and are kept to the byte limits noted beside them
// (the configuration file stores them with that many bytes of room); writers
// cut with CutUtf8 (host/utf8.h). Extended reals are held as long double,
// which on x86-64 is the 80-bit extended format itself.

// Byte limits of the record's strings.
constexpr size_t KnownPointTextMax = 10;  // TKnownPointText::X, ::Y
constexpr size_t HpglTextMax = 10;        // THpglParams::MinX .. ::Scale
constexpr size_t FileNameMax = 79;        // THpglParams::OutputFile and every file name

// The tablet record formats. A byte in the configuration file may hold any
// value; the fixed underlying type keeps such a value representable.
enum TDataFormat : uint8_t {
    dfAscii = 0,
    dfLowResBinary = 1,
    dfHighResBinary = 2,
    dfMMBinary = 3,
    dfUIOFBinary = 4,
};

// Which transform maps raw readings to the map. A configuration file may
// hold other values, which create no digitizer object.
enum TCalibrationKind : uint8_t {
    ckProjective = 0,
    ckAxis = 1,
};

using TMatrix3 = std::array<std::array<long double, 3>, 3>;  // [row][column]

struct TCalibration {
    TCalibrationKind Kind = ckProjective;
    bool LonLat = false;
    // Projective transform, points as row vectors: (u, v, w) = (x, y, 1) * Matrix.
    TMatrix3 Matrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Axis transform.
    long double ScaleX = 1, ScaleY = 1;
    long double OffsetX = 0, OffsetY = 0;
    long double CosA = 1, SinA = 0;
    bool operator==(const TCalibration&) const = default;
};

struct TNorthCalibration {
    bool Unset = true;
    long double Angle = 0;
    bool operator==(const TNorthCalibration&) const = default;
};

// Radio-button indices of the communication dialog, in its order.
struct TCommChoices {
    uint16_t BaudChoice = 0;      // 0..3 = 9600, 4800, 2400, 1200 (other rates: Companion "comm.baud")
    uint16_t ParityChoice = 0;    // 0..2 = none, even, odd
    uint16_t PortChoice = 0;      // 0..3 = COM1..COM4
    uint16_t DataBitsChoice = 0;  // 0..1 = 8, 7
    uint16_t StopBitsChoice = 0;  // 0..1 = 1, 2
    bool operator==(const TCommChoices&) const = default;
};

struct TCommSettings {
    TCommChoices Choices;
    uint8_t Port = 0;       // 0..3 = COM1..COM4
    uint16_t Baud = 9600;   // a standard rate from 50 to 57600 (IsStandardBaudRate)
    char Parity = 'N';      // N (or I), E, O, M (mark), S (space), in either case
    uint16_t DataBits = 8;  // 5..8
    uint16_t StopBits = 1;  // 1, 2
    bool operator==(const TCommSettings&) const = default;
};

// The line settings the host can give a serial device: the standard rates
// from 50 to 57600 baud (115200 does not fit the setup file's 16-bit
// field), the parity letters the serial driver knows, 5 to 8 data bits.
bool IsStandardBaudRate(uint16_t baud);
bool IsUsableParity(char parity);

// Where the button character and the two numbers stand in an ASCII record;
// positions are 1-based. Index 0 of Start and Length is X, index 1 is Y.
struct TAsciiLayout {
    int16_t ButtonPos = 2;
    std::array<int16_t, 2> Start = {3, 9};
    std::array<int16_t, 2> Length = {6, 6};
    bool operator==(const TAsciiLayout&) const = default;
};

// The map coordinates typed for one known point, as text (at most
// KnownPointTextMax bytes each).
struct TKnownPointText {
    std::string X;
    std::string Y;
    bool operator==(const TKnownPointText&) const = default;
};

struct TOutputPrecision {
    uint16_t Width = 10;  // primary pair
    uint16_t Decimals = 2;
    uint16_t Width2 = 10;  // secondary pair
    uint16_t Decimals2 = 2;
    bool operator==(const TOutputPrecision&) const = default;
};

// The data of the "Create HPGL Output" dialog. Texts at most HpglTextMax
// bytes, OutputFile at most FileNameMax bytes.
struct THpglParams {
    uint16_t PaperSize = 0;  // 0 A, 1 B, 2 C, 3 D, 4 E, 5 A0 .. 9 A4
    std::string MinX = "10000.0";
    std::string MinY = "50000.0";
    std::string MaxX = "10000.0";
    std::string MaxY = "50000.0";
    uint16_t DeleteClose = 0;  // 0 No, 1 Yes
    std::string Tolerance = "0.5";
    uint16_t Rotate = 0;  // 0 for 0 degrees, 1 for 90 degrees
    std::string Scale = "1.0";
    std::string OutputFile = "HGPLFILE";
    bool operator==(const THpglParams&) const = default;
};

// A value of the setup file that the program cannot use: a baud rate the
// host has no line speed for, a radio index past the last button, a string
// longer than its room, an extended value that is no finite number. The
// setting keeps the value it had; the file's own bytes are kept with it, so
// that a save writes them back as they were while that setting is not
// changed, and an older or newer program that can use them finds them.
struct TUnusedValue {
    std::string Key;     // the field: "Baud", "ParityChoice"
    std::string Name;    // the field in words, for the user: "baud rate"
    std::string Value;   // the stored value in words: "12345"
    uint16_t Group = 0;  // the reset group the field belongs to
    size_t Offset = 0;   // where the field stands in the file
    std::string Stored;  // the file's bytes of the field
    std::string InUse;   // the bytes a save of the setting in use gives
    bool operator==(const TUnusedValue&) const = default;
};

// The member initialisers are the defaults that ResetSettings restores.
struct TSettings {
    // rgCalibration
    TCalibration Calib;
    long double LastRawX = 0, LastRawY = 0;  // raw tablet position of the latest reading
    // The known points of the last map calibration, kept in the control
    // point file beside the setup file; a reset of the group takes them out
    // of use but keeps them for the next calibration to offer.
    TControlPoints ControlPoints;
    // rgNorth
    TNorthCalibration North;
    // rgComm
    TCommSettings Comm;
    TDataFormat Format = dfAscii;  // the active record format
    // rgDataFormat
    uint16_t FormatChoice = 0;
    uint16_t CoordTypeChoice = 0;  // 0 X-Y, 1 Lon-Lat
    // Known points 1..4 at indices 0..3.
    std::array<TKnownPointText, 4> KnownPoints = {{{"0", "0"}, {"10", "0"}, {"0", "10"}, {"10", "10"}}};
    TAsciiLayout Ascii;
    // rgPrinter
    uint16_t PrinterPort = 0;  // 0..3 = LPT1..LPT4
    // rgPrecision
    TOutputPrecision Precision;
    // rgHpgl
    THpglParams Hpgl;
    // What the setup file cannot hold, kept in its companion file; a reset
    // of a group forgets that group's keys.
    TCompanion Companion;
    // The loaded file's values that are not used; a reset of a group, or a
    // change of the setting, forgets them.
    std::vector<TUnusedValue> Unused;
    bool operator==(const TSettings&) const = default;
};

extern TSettings Settings;

// Reset groups: bits of the word given to ResetSettings.
constexpr uint16_t rgCalibration = 0x01;
constexpr uint16_t rgNorth = 0x02;
constexpr uint16_t rgComm = 0x04;
constexpr uint16_t rgDataFormat = 0x08;
constexpr uint16_t rgPrinter = 0x10;
constexpr uint16_t rgPrecision = 0x20;
constexpr uint16_t rgHpgl = 0x40;
constexpr uint16_t rgAll = 0xFFFF;

// Run-time state that belongs to the settings but is never stored.
extern bool NotConfigured;     // the digitizer has not been set up
extern bool ConfigNotFound;    // the last load did not find its file
extern bool UserConfigName;    // the configuration file name was chosen by the user
extern bool CommChosen;        // the communication dialog was confirmed in this run
extern uint16_t ResetChoice;   // reset dialog check boxes as last confirmed
extern uint16_t DisplayWidth;  // columns of the coordinate display
extern uint8_t DisplayAttr;    // text attribute of the coordinate display

// Restores the defaults of every group whose bit is set; bits above rgHpgl
// are ignored. Resetting rgComm or rgDataFormat makes the digitizer setup
// unknown again.
void ResetSettings(uint16_t groups);

// Forgets the unused stored value of a field (TUnusedValue::Key): the
// user chose a value of their own, which the next save writes.
void ForgetUnused(TSettings& s, std::string_view key);

// Recomputes DisplayWidth and DisplayAttr from the output precision.
void UpdateDisplayWidth();

// Puts the record and every flag above back as they are when the program
// starts (the defaults, NotConfigured true, the others cleared).
void ResetSettingsState();
