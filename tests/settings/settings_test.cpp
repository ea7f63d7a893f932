/*
 * Checks which parts of the global Settings record and its companion flags a reset restores, for
 * the full set of groups, for single groups and for a combination. The usual path is to scramble
 * the record and the flags, call ResetSettings with a mask of groups, then compare the whole state
 * with an expected copy, so that a field changed by mistake is caught as well as one forgotten.
 * Because the state is global, the fixture puts it back before and after each test. The display
 * width is derived from the precision and is therefore followed too.
 */
#include "settings/settings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A record in which every field differs from its default, so a reset shows
// exactly which fields it touched.
TSettings Scrambled() {
    TSettings s;
    // No default has this value; it only has to survive the comparison or be replaced by the
    // reset.
    s.Calib.Kind = static_cast<TCalibrationKind>(7);
    s.Calib.LonLat = true;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) s.Calib.Matrix[r][c] = 2.5L + static_cast<long double>(r * 3 + c);
    s.Calib.ScaleX = 3;
    s.Calib.ScaleY = 4;
    s.Calib.OffsetX = 5;
    s.Calib.OffsetY = 6;
    s.Calib.CosA = 0.5L;
    s.Calib.SinA = 0.25L;
    s.LastRawX = 1234;
    s.LastRawY = 5678;
    s.North.Unset = false;
    s.North.Angle = 1.5L;
    s.Comm.Choices = {3, 2, 1, 1, 1};
    s.Comm.Port = 1;
    s.Comm.Baud = 1200;
    s.Comm.Parity = 'o';
    s.Comm.DataBits = 7;
    s.Comm.StopBits = 2;
    s.Format = dfMMBinary;
    s.FormatChoice = 3;
    s.CoordTypeChoice = 1;
    // The outer pair of braces is for the record's array, the next for its elements, the inner
    // ones for the X and Y texts of a point.
    s.KnownPoints = {{{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}}};
    s.Ascii.ButtonPos = 1;
    s.Ascii.Start = {2, 10};
    s.Ascii.Length = {7, 8};
    s.PrinterPort = 2;
    s.Precision = {12, 6, 11, 5};
    s.Hpgl.PaperSize = 9;
    s.Hpgl.MinX = "1";
    s.Hpgl.MinY = "2";
    s.Hpgl.MaxX = "3";
    s.Hpgl.MaxY = "4";
    s.Hpgl.DeleteClose = 1;
    s.Hpgl.Tolerance = "0.1";
    s.Hpgl.Rotate = 1;
    s.Hpgl.Scale = "2.0";
    s.Hpgl.OutputFile = "plot.hpgl";
    return s;
}

// A snapshot of the global flags that can be compared in one step. A flag added to the globals
// must be added here, in CurrentFlags and in Scramble, or the tests will not notice a change to
// it.
struct TFlags {
    bool NotConfigured, ConfigNotFound, UserConfigName, CommChosen;
    uint16_t ResetChoice, DisplayWidth;
    uint8_t DisplayAttr;
    bool operator==(const TFlags&) const = default;
};

TFlags CurrentFlags() {
    // The values are matched to the fields by position. The four bools stand side by side, so
    // swapping two of them would still compile.
    return {NotConfigured, ConfigNotFound, UserConfigName, CommChosen, ResetChoice, DisplayWidth, DisplayAttr};
}

// Scrambled record and flags that are all away from their start values.
void Scramble() {
    Settings = Scrambled();
    NotConfigured = false;
    ConfigNotFound = true;
    UserConfigName = true;
    CommChosen = true;
    ResetChoice = 0x7F;
    DisplayWidth = 99;
    DisplayAttr = 0x70;
}

class SettingsTest : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown keeps a test independent of what ran before it, and
    // leaves nothing scrambled for tests that follow in the same program.
    void SetUp() override { ResetSettingsState(); }
    void TearDown() override { ResetSettingsState(); }
};

// The defaults are spelled out as literals instead of being compared with TSettings{}, since a
// default changed in the type itself would then pass unseen.
TEST_F(SettingsTest, DefaultsAreThoseOfTheTables) {
    Scramble();
    ResetSettings(rgAll);
    const TSettings& s = Settings;
    EXPECT_EQ(s.Calib.Kind, ckProjective);
    EXPECT_FALSE(s.Calib.LonLat);
    EXPECT_EQ(s.LastRawX, 0.0L);
    EXPECT_EQ(s.LastRawY, 0.0L);
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) EXPECT_EQ(s.Calib.Matrix[r][c], r == c ? 1.0L : 0.0L) << r << "," << c;
    EXPECT_EQ(s.Calib.ScaleX, 1.0L);
    EXPECT_EQ(s.Calib.ScaleY, 1.0L);
    EXPECT_EQ(s.Calib.OffsetX, 0.0L);
    EXPECT_EQ(s.Calib.OffsetY, 0.0L);
    EXPECT_EQ(s.Calib.CosA, 1.0L);
    EXPECT_EQ(s.Calib.SinA, 0.0L);
    EXPECT_TRUE(s.North.Unset);
    EXPECT_EQ(s.North.Angle, 0.0L);
    EXPECT_EQ(s.Comm.Choices, (TCommChoices{0, 0, 0, 0, 0}));
    EXPECT_EQ(s.Comm.Port, 0);
    EXPECT_EQ(s.Comm.Baud, 9600);
    EXPECT_EQ(s.Comm.Parity, 'N');
    EXPECT_EQ(s.Comm.DataBits, 8);
    EXPECT_EQ(s.Comm.StopBits, 1);
    EXPECT_EQ(s.Format, dfAscii);
    EXPECT_EQ(s.FormatChoice, 0);
    EXPECT_EQ(s.CoordTypeChoice, 0);
    const char* known[4][2] = {{"0", "0"}, {"10", "0"}, {"0", "10"}, {"10", "10"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.KnownPoints[i].X, known[i][0]) << "point " << i + 1;
        EXPECT_EQ(s.KnownPoints[i].Y, known[i][1]) << "point " << i + 1;
    }
    EXPECT_EQ(s.Ascii.ButtonPos, 2);
    EXPECT_EQ(s.Ascii.Start, (std::array<int16_t, 2>{3, 9}));
    EXPECT_EQ(s.Ascii.Length, (std::array<int16_t, 2>{6, 6}));
    EXPECT_EQ(s.PrinterPort, 0);
    EXPECT_EQ(s.Precision, (TOutputPrecision{10, 2, 10, 2}));
    EXPECT_EQ(s.Hpgl.PaperSize, 0);
    EXPECT_EQ(s.Hpgl.MinX, "10000.0");
    EXPECT_EQ(s.Hpgl.MinY, "50000.0");
    EXPECT_EQ(s.Hpgl.MaxX, "10000.0");
    EXPECT_EQ(s.Hpgl.MaxY, "50000.0");
    EXPECT_EQ(s.Hpgl.DeleteClose, 0);
    EXPECT_EQ(s.Hpgl.Tolerance, "0.5");
    EXPECT_EQ(s.Hpgl.Rotate, 0);
    EXPECT_EQ(s.Hpgl.Scale, "1.0");
    EXPECT_EQ(s.Hpgl.OutputFile, "HGPLFILE");
}

// ConfigNotFound, UserConfigName and ResetChoice keep their scrambled values even under rgAll. The
// display width and attribute are recomputed, because the precision is among the groups reset.
TEST_F(SettingsTest, ResetAllSetsNotConfiguredAndLeavesTheOtherFlagsButCommChosen) {
    Scramble();
    ResetSettings(rgAll);
    EXPECT_EQ(Settings, TSettings{});
    EXPECT_TRUE(NotConfigured);
    EXPECT_FALSE(CommChosen);
    EXPECT_TRUE(ConfigNotFound);
    EXPECT_TRUE(UserConfigName);
    EXPECT_EQ(ResetChoice, 0x7F);
    EXPECT_EQ(DisplayWidth, 24);
    EXPECT_EQ(DisplayAttr, 3);
}

TEST_F(SettingsTest, ResetWithoutGroupsChangesNothing) {
    // The group bits are the low seven: 0x0080 and 0xFF80 set only bits above them and must act
    // like 0. The scrambled width of 99 must stay as well; recomputed from the widths 12 and 11 it
    // would become 27.
    for (uint16_t groups : {uint16_t{0}, uint16_t{0x0080}, uint16_t{0xFF80}}) {
        Scramble();
        TFlags flags = CurrentFlags();
        ResetSettings(groups);
        EXPECT_EQ(Settings, Scrambled()) << "groups " << groups;
        EXPECT_EQ(CurrentFlags(), flags) << "groups " << groups;
    }
}

// One reset group: what it restores in the record and in the flags.
struct GroupCase {
    const char* name;
    uint16_t group;
    std::function<void(TSettings&)> restore;  // the fields the group owns, to their defaults
    bool setsNotConfigured;
    bool clearsCommChosen;
    bool updatesDisplay;
};

// The stream is set back to decimal after the group, so that numbers printed later are not in
// hexadecimal. Without this overload the std::function member would leave GoogleTest printing raw
// bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name << " (group 0x" << std::hex << c.group << std::dec << ")";
}

class ResetGroupTest : public SettingsTest, public ::testing::WithParamInterface<GroupCase> {};

// The expected record starts out scrambled like the real one, and restore then puts back just the
// fields the group owns. Comparing whole records finds both a field left scrambled and a field of
// another group that was reset.
TEST_P(ResetGroupTest, TouchesOnlyItsOwnFields) {
    const GroupCase& g = GetParam();
    Scramble();
    TFlags before = CurrentFlags();
    ResetSettings(g.group);

    TSettings expected = Scrambled();
    g.restore(expected);
    EXPECT_EQ(Settings, expected);

    TFlags flags = before;
    if (g.setsNotConfigured) flags.NotConfigured = true;
    if (g.clearsCommChosen) flags.CommChosen = false;
    // The precision group alone takes this path. Its default widths of 10 and 10 give 10 + 10 + 4
    // = 24.
    if (g.updatesDisplay) {
        flags.DisplayWidth = 24;
        flags.DisplayAttr = 3;
    }
    EXPECT_EQ(CurrentFlags(), flags);
}

const TSettings kDefaults{};

// Two rows are easy to get wrong. Comm sets the active Format back to ASCII but leaves
// FormatChoice, while DataFormat resets FormatChoice and leaves Format. These two groups are also
// the ones that set NotConfigured.
INSTANTIATE_TEST_SUITE_P(
    Groups, ResetGroupTest,
    ::testing::Values(GroupCase{"Calibration", rgCalibration,
                                [](TSettings& s) {
                                    s.Calib = kDefaults.Calib;
                                    s.LastRawX = 0;
                                    s.LastRawY = 0;
                                },
                                false, false, false},
                      GroupCase{"North", rgNorth, [](TSettings& s) { s.North = kDefaults.North; }, false, false, false},
                      GroupCase{"Comm", rgComm,
                                [](TSettings& s) {
                                    s.Comm = kDefaults.Comm;
                                    s.Format = dfAscii;
                                },
                                true, true, false},
                      GroupCase{"DataFormat", rgDataFormat,
                                [](TSettings& s) {
                                    s.FormatChoice = 0;
                                    s.CoordTypeChoice = 0;
                                    s.KnownPoints = kDefaults.KnownPoints;
                                    s.Ascii = kDefaults.Ascii;
                                },
                                true, false, false},
                      GroupCase{"Printer", rgPrinter, [](TSettings& s) { s.PrinterPort = 0; }, false, false, false},
                      GroupCase{"Precision", rgPrecision, [](TSettings& s) { s.Precision = kDefaults.Precision; },
                                false, false, true},
                      GroupCase{"Hpgl", rgHpgl, [](TSettings& s) { s.Hpgl = kDefaults.Hpgl; }, false, false, false}),
    [](const ::testing::TestParamInfo<GroupCase>& testCase) { return std::string(testCase.param.name); });

// Format is what is in use and FormatChoice what the dialog shows, and this reset touches only the
// latter. CoordTypeChoice and Calib.LonLat come apart in the same way: the choice goes to 0, the
// flag stays true.
TEST_F(SettingsTest, DataFormatResetKeepsTheActiveFormatAndLonLat) {
    Settings.Format = dfHighResBinary;
    Settings.FormatChoice = 2;
    Settings.Calib.LonLat = true;
    Settings.CoordTypeChoice = 1;
    ResetSettings(rgDataFormat);
    EXPECT_EQ(Settings.FormatChoice, 0);
    EXPECT_EQ(Settings.Format, dfHighResBinary);
    EXPECT_EQ(Settings.CoordTypeChoice, 0);
    EXPECT_TRUE(Settings.Calib.LonLat);
}

TEST_F(SettingsTest, CommResetDecodesAsciiButKeepsTheDialogChoice) {
    Settings.Format = dfUIOFBinary;
    Settings.FormatChoice = 4;
    ResetSettings(rgComm);
    EXPECT_EQ(Settings.Format, dfAscii);
    EXPECT_EQ(Settings.FormatChoice, 4);
}

TEST_F(SettingsTest, CombinedGroupsResetTogether) {
    Scramble();
    ResetSettings(rgCalibration | rgNorth | rgPrinter);
    TSettings expected = Scrambled();
    expected.Calib = kDefaults.Calib;
    expected.LastRawX = expected.LastRawY = 0;
    expected.North = kDefaults.North;
    expected.PrinterPort = 0;
    EXPECT_EQ(Settings, expected);
    // Scramble cleared the flag, and none of these three groups sets it again.
    EXPECT_FALSE(NotConfigured);
}

TEST_F(SettingsTest, DisplayWidthFollowsThePrecision) {
    // The width is the sum of both precision widths plus 4: 10 + 10 + 4 = 24, then 12 + 12 + 4 =
    // 28 and 12 + 15 + 4 = 31. The last case uses unequal widths to show that the second is read
    // on its own and not taken from the first.
    EXPECT_EQ(DisplayWidth, 24);
    EXPECT_EQ(DisplayAttr, 3);
    // The precision dialog sets both pairs to the same width.
    Settings.Precision.Width = 12;
    Settings.Precision.Width2 = 12;
    UpdateDisplayWidth();
    EXPECT_EQ(DisplayWidth, 28);
    Settings.Precision.Width2 = 15;
    UpdateDisplayWidth();
    EXPECT_EQ(DisplayWidth, 31);
    ResetSettings(rgPrecision);
    EXPECT_EQ(DisplayWidth, 24);
}

// Unlike ResetSettings(rgAll), this also restores ConfigNotFound, UserConfigName and ResetChoice.
TEST_F(SettingsTest, StartStateRestoresEveryFlag) {
    Scramble();
    ResetSettingsState();
    EXPECT_EQ(Settings, TSettings{});
    EXPECT_EQ(CurrentFlags(), (TFlags{true, false, false, false, 3, 24, 3}));
}

}  // namespace
