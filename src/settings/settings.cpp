/*
 * Holds the global settings record with its run-time flags, and puts chosen groups or the whole of
 * it back to the defaults. ResetSettings works through a mask group by group, then applies the
 * same mask to the companion data and the unused values so that they follow their groups.
 * ResetSettingsState replaces the entire record and sets the flags back as well.
 */
#include "settings/settings.h"

#include "settings/config_file.h"

#include <algorithm>
#include <iterator>
#include <string_view>

TSettings Settings;

bool NotConfigured = true;
bool ConfigNotFound = false;
bool UserConfigName = false;
bool CommChosen = false;
uint16_t ResetChoice = rgCalibration | rgNorth;
uint16_t DisplayWidth = 24;
uint8_t DisplayAttr = 3;

namespace {

// The attribute of the coordinate display: cyan on black.
constexpr uint8_t CoordDisplayAttr = 0x03;

// Each group takes its defaults from a default-built record, so the defaults
// are written down once, in the record's declaration.
const TSettings& Defaults() {
    static const TSettings defaults;
    return defaults;
}

void ResetCalibration(TSettings& s) {
    s.Calib = Defaults().Calib;
    s.LastRawX = 0;
    s.LastRawY = 0;
    // The coordinates stay and only the flag is cleared, whereas ResetSettingsState empties the
    // list.
    for (TControlPoint& p : s.ControlPoints) p.InUse = false;
}

void ResetComm(TSettings& s) {
    s.Comm = Defaults().Comm;
    s.Format = dfAscii;
    CommChosen = false;
    // While this is set, ResetOnce resets communication settings and data format without asking
    // first.
    NotConfigured = true;
}

void ResetDataFormat(TSettings& s) {
    s.FormatChoice = 0;
    s.CoordTypeChoice = 0;
    s.KnownPoints = Defaults().KnownPoints;
    s.Ascii = Defaults().Ascii;
    NotConfigured = true;
}

}  // namespace

void ResetSettings(uint16_t groups) {
    if (groups & rgCalibration) ResetCalibration(Settings);
    if (groups & rgNorth) Settings.North = Defaults().North;
    if (groups & rgComm) ResetComm(Settings);
    if (groups & rgDataFormat) ResetDataFormat(Settings);
    if (groups & rgPrinter) Settings.PrinterPort = 0;
    if (groups & rgPrecision) {
        Settings.Precision = Defaults().Precision;
        // DisplayWidth is derived from Precision, so it is recomputed after the assignment.
        UpdateDisplayWidth();
    }
    if (groups & rgHpgl) Settings.Hpgl = Defaults().Hpgl;
    Settings.Companion.ResetGroups(groups);
    // One shared bit is enough to drop a value; one with Group 0 matches no mask, not even rgAll.
    std::erase_if(Settings.Unused, [&](const TUnusedValue& u) { return (u.Group & groups) != 0; });
}

void ForgetUnused(TSettings& s, std::string_view key) {
    std::erase_if(s.Unused, [&](const TUnusedValue& u) { return u.Key == key; });
}

bool IsStandardBaudRate(uint16_t baud) {
    static constexpr uint16_t rates[] = {50,   75,   110,  134,  150,  200,   300,   600,
                                         1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600};
    return std::find(std::begin(rates), std::end(rates), baud) != std::end(rates);
}

bool IsUsableParity(char parity) {
    return parity != '\0' && std::string_view("NIEOMSnieoms").find(parity) != std::string_view::npos;
}

void UpdateDisplayWidth() {
    DisplayAttr = CoordDisplayAttr;
    // The default precision gives 10 + 10 + 4 = 24, the value DisplayWidth starts with.
    DisplayWidth = static_cast<uint16_t>(Settings.Precision.Width + Settings.Precision.Width2 + 4);
}

void ResetSettingsState() {
    Settings = Defaults();
    NotConfigured = true;
    ConfigNotFound = false;
    UserConfigName = false;
    CommChosen = false;
    ResetChoice = rgCalibration | rgNorth;
    // Reads Settings.Precision, so it must come after the record is replaced.
    UpdateDisplayWidth();
    ResetConfigFileState();
}
