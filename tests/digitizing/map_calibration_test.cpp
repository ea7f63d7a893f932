/*
 * Plays the map calibration from start to end: the coordinate type, four points each pressed on
 * the tablet and then typed as map coordinates, the fit to accept, and the north line. Keys go to
 * whatever dialog or prompt is open when they are played, so a script must answer each one in that
 * order. The results are read from the coordinate display, the settings and the arrays DigPoints
 * and MapPoints after Run(). The last tests skip the dialogs and call CheckMapEntry directly with
 * a table of typed texts.
 */
#include <gmock/gmock.h>
#include <ostream>
#include "settings/config_format.h"
#include "digitizing/map_calibration.h"
#include "digitizing/tablet_run_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// The helpers only queue steps; a full calibration is XY, four times KnownPoint, AcceptFit and
// NoNorth. Leaving one out sends the following keys to the wrong dialog.
class MapCalibrationTest : public TabletRunTest {
protected:
    // Steps: the known point is digitized at raw (rx, ry) and its map
    // coordinates typed and accepted.
    void KnownPoint(long rx, long ry, const std::string& mx, const std::string& my) {
        Point(rx, ry);
        // Enter moves from the first coordinate to the second, and F9 accepts the dialog.
        driver.Type(mx).Key(kbEnter).Type(my).Key(kbF9);
    }
    // Steps: the "Calibrate" dialog accepted with X-Y coordinates.
    void XY() { driver.Key(kbF9); }
    // Steps: the fit in the "Calibration" window that follows the fourth
    // point is accepted.
    void AcceptFit() { driver.Key(kbF9); }
    // Steps: the north calibration that follows is cancelled.
    void NoNorth() { driver.Key(kbEsc); }
    // Steps: what the coordinate display shows for a record at raw (x, y).
    void DisplayAt(long x, long y, std::string& shown) {
        // The button is up, so the record moves the display without counting as a press. The text
        // is stored through the reference when the script is played, so the caller's string must
        // live until Run() returns.
        Send(x, y, false);
        driver.Then([this, &shown] { shown = Region(56, 0, 24, 1); });
    }
};
}

// A rectangle of the map drawn as a quadrilateral on the tablet (the map in
// perspective): every known point then shows its own map coordinates.
TEST_F(MapCalibrationTest, FourKnownPointsTieTheTabletToTheMapAndTheNorthPromptsFollow) {
    // Four decimals differ from the 2 the calibration should set, so both the change in the first
    // pair and its absence in the second can be seen.
    Settings.Precision = {10, 4, 10, 4};
    std::string dialog, north, atCorner, atOther;
    Command(cmCalibrateMap);
    driver.Then([&] { dialog = Screen(); });
    XY();
    // The bottom edge runs by (8000, 500) on the tablet and the top edge by (6500, 1000), while
    // both are 400 long on the map. The shape is no parallelogram, so only a projective transform
    // can meet all four points.
    KnownPoint(1000, 1000, "500", "200");
    KnownPoint(9000, 1500, "900", "200");
    KnownPoint(1500, 8000, "500", "600");
    KnownPoint(8000, 9000, "900", "600");
    AcceptFit();
    driver.Then([&] { north = Screen(); });
    NoNorth();
    DisplayAt(9000, 1500, atCorner);
    DisplayAt(8000, 9000, atOther);
    Run();
    EXPECT_THAT(dialog, HasSubstr("Coordinate Type"));
    EXPECT_THAT(dialog, HasSubstr("(•) X-Y Coordinates"));
    EXPECT_THAT(dialog, HasSubstr("You will be asked to digitize four known points on your map."));
    EXPECT_THAT(north, HasSubstr("Digitize SOUTH end of north-striking line..."));
    EXPECT_EQ(atCorner, "     900.00      200.00 ");
    EXPECT_EQ(atOther, "     900.00      600.00 ");
    EXPECT_EQ(Settings.Precision.Decimals, 2) << "X-Y coordinates show 2 decimals, whatever was set before";
    EXPECT_EQ(Settings.Precision.Decimals2, 4) << "the second pair stays";
    EXPECT_EQ(Settings.KnownPoints[1].X, "900");
}

TEST_F(MapCalibrationTest, ALongitudeLatitudeCalibrationShowsSixDecimalsAndSaysLongitude) {
    Settings.Precision = {10, 3, 10, 3};
    std::string entry, shown;
    Command(cmCalibrateMap);
    // Down moves the choice from X-Y to Lon-Lat before the dialog is accepted.
    driver.Key(kbDown).Key(kbF9);
    Point(0, 0);
    driver.Then([&] { entry = Screen(); }).Type("-105.5").Key(kbEnter).Type("40.25").Key(kbF9);
    KnownPoint(1000, 0, "-104.5", "40.25");
    KnownPoint(0, 1000, "-105.5", "41.25");
    KnownPoint(1000, 1000, "-104.5", "41.25");
    AcceptFit();
    NoNorth();
    // Raw (500, 500) is the middle of the tablet square, so half a degree is added to each corner
    // value: -105.5 becomes -105.0 and 40.25 becomes 40.75. The longitude takes 11 columns and
    // uses up the blank that otherwise stands ahead of a 10 wide value.
    DisplayAt(500, 500, shown);
    Run();
    EXPECT_THAT(entry, HasSubstr("   Enter Longitude:"));
    EXPECT_THAT(entry, HasSubstr("    Enter Latitude:"));
    EXPECT_THAT(entry, HasSubstr("First known point:"));
    EXPECT_TRUE(Settings.Calib.LonLat);
    EXPECT_EQ(Settings.CoordTypeChoice, 1);
    EXPECT_EQ(Settings.Precision.Decimals, 6);
    EXPECT_EQ(Settings.Precision.Width, 10) << "the widths stay";
    EXPECT_EQ(shown, "-105.000000   40.750000 ") << "six decimals, wider than the width";
}

TEST_F(MapCalibrationTest, CancellingAtTheThirdPointAsksForTheSecondAgainWithItsTexts) {
    std::string back, again, atNewSecond, atOldSecond;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "0", "0");
    // The second point first taken at the wrong place on the map.
    KnownPoint(500, 0, "1000", "0");
    // Esc at the third prompt goes back one point and does not leave the calibration.
    driver.Key(kbEsc).Then([&] { back = Screen(); });
    // Taken again where it belongs, its texts accepted as offered.
    Point(1000, 0);
    driver.Then([&] { again = Screen(); }).Key(kbF9);
    // The third and fourth points go round the square here instead of row by row. Any order will
    // do as long as tablet and map follow the same one.
    KnownPoint(1000, 1000, "1000", "1000");
    KnownPoint(0, 1000, "0", "1000");
    AcceptFit();
    NoNorth();
    DisplayAt(1000, 0, atNewSecond);
    // With the second point retaken, 1000 raw units span 1000 on the map and raw 500 shows 500.00.
    // Had the first try stayed in the fit, this spot would show 1000.00.
    DisplayAt(500, 0, atOldSecond);
    Run();
    EXPECT_THAT(back, HasSubstr("Digitize second known point..."));
    EXPECT_THAT(again, HasSubstr("Second known point:"));
    EXPECT_THAT(again, HasSubstr("Enter X coordinate:    1000 ")) << "the texts typed before\n" << again;
    EXPECT_THAT(again, HasSubstr("Enter Y coordinate:    0 "));
    EXPECT_EQ(atNewSecond, "    1000.00        0.00 ") << "the point taken again replaced the first try";
    EXPECT_EQ(atOldSecond, "     500.00        0.00 ");
}

TEST_F(MapCalibrationTest, CancellingTheSecondPromptAfterTheThirdAsksForTheFirst) {
    std::string first;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "1", "2");
    KnownPoint(100, 0, "3", "4");
    // The first Esc goes from the third prompt to the second, the next to the first, and the last
    // leaves the calibration.
    driver.Key(kbEsc).Key(kbEsc).Then([&] { first = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(first, HasSubstr("Digitize first known point..."));
    // The typed texts outlive the cancelled calibration, unlike the transform.
    EXPECT_EQ(Settings.KnownPoints[1].X, "3");
    EXPECT_EQ(Settings.KnownPoints[1].Y, "4");
    EXPECT_EQ(Settings.Calib, TCalibration{}) << "the transform changes only once all four points are in";
}

// A prompt counts the spacing from its own opening, however long the user
// took over the dialog before it.
TEST_F(MapCalibrationTest, APressSoonAfterThePromptOpensIsIgnoredHoweverLongAgoTheLastPoint) {
    std::string early, spaced;
    Command(cmCalibrateMap);
    XY();
    Point(0, 0);
    // The 30 ticks pass with the dialog open. Were the spacing counted from the last point, they
    // would already make the early press below count.
    driver.Type("1").Key(kbEnter).Type("2").Ticks(30).Key(kbF9);
    // One tick short of the spacing, the press at 100 is ignored; after one more tick the press at
    // 200 is taken.
    driver.Ticks(PointSpacingTicks - 1);
    Send(100, 0);
    driver.Then([&] { early = Screen(); }).Ticks(1);
    Send(200, 0);
    // Three cancels unwind the coordinate dialog, the second prompt and the first prompt.
    driver.Then([&] { spaced = Screen(); }).Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(early, HasSubstr("Digitize second known point..."));
    EXPECT_THAT(spaced, HasSubstr("Second known point:"));
    EXPECT_EQ(DigPoints[1].X, 200) << "the spaced press was taken";
    // One beep for the first point and one for the spaced press; the ignored press makes no sound.
    EXPECT_EQ(speaker.beeps, 2);
}

TEST_F(MapCalibrationTest, CancellingTheMapCoordinatesAsksForTheSamePointAgain) {
    std::string prompt;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "1", "2");
    Point(50, 50);
    // The first Esc closes only the coordinate dialog and drops the press at 50, 50. The other two
    // leave by way of the first prompt.
    driver.Key(kbEsc).Then([&] { prompt = Screen(); }).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(prompt, HasSubstr("Digitize second known point..."));
}

TEST_F(MapCalibrationTest, AnInvalidEntryReopensTheDialogWithTheTextsJustTyped) {
    std::string error, reopened, next;
    Command(cmCalibrateMap);
    XY();
    Point(0, 0);
    driver.Type("12,5").Key(kbEnter).Type("7").Key(kbF9);
    // This Enter closes the error box, after which the same dialog opens again.
    driver.Then([&] { error = Screen(); }).Key(kbEnter);
    // Typing replaces the offered text as a whole, so X becomes 12.5 and not a mix with 12,5. Y is
    // not touched and keeps its 7.
    driver.Then([&] { reopened = Screen(); }).Type("12.5").Key(kbF9);
    driver.Then([&] { next = Screen(); }).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("ERROR!"));
    EXPECT_THAT(error, HasSubstr("Invalid input data."));
    EXPECT_THAT(reopened, HasSubstr("First known point:"));
    EXPECT_THAT(reopened, HasSubstr("Enter X coordinate:    12,5 "));
    EXPECT_THAT(reopened, HasSubstr("Enter Y coordinate:    7 "));
    EXPECT_THAT(reopened, Not(HasSubstr("Invalid input data.")));
    EXPECT_THAT(next, HasSubstr("Digitize second known point...")) << "corrected, the next point\n" << next;
    // KnownPoints holds the texts as typed and MapPoints the numbers converted from them, both
    // counted from 0.
    EXPECT_EQ(Settings.KnownPoints[0].X, "12.5");
    EXPECT_EQ(MapPoints[0].X, 12.5L);
    EXPECT_EQ(MapPoints[0].Y, 7);
}

TEST_F(MapCalibrationTest, ThreePointsOnALineRestartAtTheFirstPointWithTheTextsTypedBefore) {
    std::string error, restart, offered, shown;
    bool unchanged = false;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "0", "0");
    KnownPoint(100, 100, "10", "0");
    // The third point completes a diagonal with the first two on the tablet, but the refusal comes
    // only after the fourth is in.
    KnownPoint(200, 200, "0", "10");
    KnownPoint(300, 0, "10", "10");
    driver
        .Then([&] {
            // Read while the error box is still open, before the restart could change anything.
            error = Screen();
            unchanged = Settings.Calib == TCalibration{};
        })
        .Key(kbEnter);
    driver.Then([&] { restart = Screen(); });
    // All four again, off the line, each dialog accepted as it is offered.
    Point(0, 0);
    driver.Key(kbF9);
    Point(100, 0);
    // F9 alone accepts the offered texts, so the map values are still 0, 0 then 10, 0 then 0, 10
    // then 10, 10; only the tablet positions are new.
    driver.Then([&] { offered = Screen(); }).Key(kbF9);
    Point(0, 100);
    driver.Key(kbF9);
    Point(100, 100);
    driver.Key(kbF9);
    AcceptFit();
    NoNorth();
    // The tablet square of 100 now stands for a map square of 10, so raw 50 shows as 5.00.
    DisplayAt(50, 50, shown);
    Run();
    EXPECT_THAT(error, HasSubstr("Three or more points lie on a straight line."));
    EXPECT_TRUE(unchanged) << "the failed transform left the one in force";
    EXPECT_THAT(restart, HasSubstr("Digitize first known point..."));
    EXPECT_THAT(offered, HasSubstr("Enter X coordinate:    10 "));
    EXPECT_THAT(offered, HasSubstr("Enter Y coordinate:    0 "));
    EXPECT_EQ(shown, "       5.00        5.00 ");
}

TEST_F(MapCalibrationTest, TheSameMapValuesForAllFourPointsAreRefusedLikeALine) {
    std::string error;
    Command(cmCalibrateMap);
    XY();
    // The four tablet points form a proper square; it is the map side that shrinks to one point,
    // and that is refused too.
    KnownPoint(0, 0, "5", "5");
    KnownPoint(100, 0, "5", "5");
    KnownPoint(0, 100, "5", "5");
    KnownPoint(100, 100, "5", "5");
    driver.Then([&] { error = Screen(); }).Key(kbEnter).Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("Three or more points lie on a straight line."));
}

// The map corners typed in a crossed order: an exact fit through them
// exists, but its vanishing line runs through the map, so the calibration
// could not give the map between the points sound positions.
TEST_F(MapCalibrationTest, ACrossedOrderIsRefusedLikeALineAndAllFourPointsAreAskedAgain) {
    std::string error, restart;
    bool unchanged = false;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "0", "0");
    KnownPoint(1000, 0, "10", "0");
    // The map values of the third and fourth points are swapped against the tablet. The exact fit
    // then divides by 1 - 2y/1000, which is zero at raw y = 500, right across the middle of the
    // square.
    KnownPoint(0, 1000, "10", "10");
    KnownPoint(1000, 1000, "0", "10");
    driver
        .Then([&] {
            error = Screen();
            unchanged = Settings.Calib == TCalibration{};
        })
        .Key(kbEnter);
    driver.Then([&] { restart = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("Three or more points lie on a straight line."));
    EXPECT_TRUE(unchanged) << "the refused fit left the one in force";
    EXPECT_THAT(restart, HasSubstr("Digitize first known point...")) << "all four points again";
}

// Read before the program ends, so that it is the save of the calibration
// and not the exit save.
TEST_F(MapCalibrationTest, AnAcceptedCalibrationIsOnTheDiskBeforeNorthIsAskedFor) {
    TSettings onDisk;
    // Starts at a failure, so the test cannot pass if the reading step is never played.
    TConfigDecode decoded = TConfigDecode::WrongHeader;
    Command(cmCalibrateMap);
    XY();
    KnownPoint(0, 0, "500", "200");
    KnownPoint(1000, 0, "900", "200");
    KnownPoint(0, 1000, "500", "600");
    KnownPoint(1000, 1000, "900", "600");
    AcceptFit();
    // Played after the fit is accepted and while the north prompt is open, so the file must
    // already hold the new calibration at this point.
    driver.Then([&] { decoded = DecodeConfig(FileText(ConfigFileName), onDisk); });
    NoNorth();
    Run();
    // An assertion that stops the test, since onDisk means nothing unless the whole file was
    // decoded.
    ASSERT_EQ(decoded, TConfigDecode::Complete);
    EXPECT_EQ(onDisk.Calib.Matrix, Settings.Calib.Matrix);
    // Also rules out that both sides merely hold the default matrix.
    EXPECT_NE(onDisk.Calib.Matrix, TCalibration{}.Matrix);
}

TEST_F(MapCalibrationTest, CancellingTheFirstPromptKeepsTheTransformButNotTheCoordinateType) {
    Settings.Precision.Decimals = 3;
    Command(cmCalibrateMap);
    // Lon-Lat is chosen and accepted, then the first prompt is cancelled.
    driver.Key(kbDown).Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_EQ(Settings.CoordTypeChoice, 1);
    EXPECT_TRUE(Settings.Calib.LonLat);
    // The default transform with only the longitude-latitude flag set: the choice of type takes
    // effect at once, before a point is digitized.
    EXPECT_EQ(Settings.Calib, (TCalibration{ckProjective, true}));
    // The six decimals of a longitude-latitude calibration do not come with the choice of type
    // alone.
    EXPECT_EQ(Settings.Precision.Decimals, 3);
}

TEST_F(MapCalibrationTest, CancellingTheCoordinateTypeDialogChangesNothing) {
    bool prompt = true;
    Command(cmCalibrateMap);
    // Down has already moved the mark to Lon-Lat when Esc discards the dialog, so the setting must
    // still be 0.
    driver.Key(kbDown).Key(kbEsc).Then([&] { prompt = Find("Calibrate...").x >= 0; });
    Run();
    EXPECT_FALSE(prompt);
    EXPECT_EQ(Settings.CoordTypeChoice, 0);
    EXPECT_TRUE(CoordsOff) << "the tablet was not opened";
}

TEST_F(MapCalibrationTest, WithoutTheDigitizerSetUpOnlyTheNoteIsShown) {
    NotConfigured = true;
    std::string shown;
    Command(cmCalibrateMap);
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("NOTE:"));
    EXPECT_THAT(shown, Not(HasSubstr("Coordinate Type")));
}

TEST_F(MapCalibrationTest, TheCalibrateDialogStandsTwoRowsBelowTheDesktopsTopOverItsNote) {
    std::string picture;
    Command(cmCalibrateMap);
    // Rows 4 to 12 are both included, nine lines in all. The dialog is 40 columns wide with 20 of
    // desktop on either side.
    driver.Then([&] { picture = Rows(4, 12); }).Key(kbEsc);
    Run();
    EXPECT_EQ(picture,
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═[■]═════════ Calibrate ══════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                                      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║           Coordinate Type            ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║       (•) X-Y Coordinates            ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║       ( ) Lon-Lat Coordinates        ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                                      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║           Ok    ▄     Cancel  ▄      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║        ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚══════════════════════════════════════╝▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓");
}

namespace {
// A text typed for a map coordinate, and what it converts to.
struct TEntryCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    const char* name;
    const char* text;
    bool valid;
    // For a refused text this is 0, the number the failed conversion must leave behind.
    long double value;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TEntryCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const TEntryCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

class MapEntryTest : public TabletRunTest, public ::testing::WithParamInterface<TEntryCase> {};

// Blanks may lead but not follow or stand inside. The standard strtold would take nan, inf and
// 0x1A, and would stop quietly at the comma in 12,5, so these rows hold the entry to plain decimal
// numbers.
const TEntryCase entryCases[] = {
    {"Integer", "250", true, 250},
    {"LeadingSpaces", "  12.5", true, 12.5L},
    {"Sign", "-3", true, -3},
    {"PlusSign", "+7", true, 7},
    {"NoIntegerPart", ".5", true, 0.5L},
    {"NoFraction", "5.", true, 5},
    {"Exponent", "1e3", true, 1000},
    {"SignedExponent", "25E-1", true, 2.5L},
    {"Empty", "", false, 0},
    {"Comma", "12,5", false, 0},
    {"TrailingSpace", "5 ", false, 0},
    {"Letters", "abc", false, 0},
    {"LoneExponent", "1e", false, 0},
    {"LonePoint", ".", false, 0},
    {"NotANumber", "nan", false, 0},
    {"Infinity", "inf", false, 0},
    {"Hexadecimal", "0x1A", false, 0},
    {"BeyondTheLargestReal", "1e99999", false, 0},
    {"InnerSpace", "1 000", false, 0},
};
}

TEST_P(MapEntryTest, ConvertsACompleteNumberAndNothingElse) {
    const TEntryCase& c = GetParam();
    Settings.KnownPoints[1] = {c.text, "4"};
    // The 99s differ from every expected value, so a conversion that leaves the old number in
    // place is noticed.
    MapPoints[1] = {99, 99, 0};
    // The counter runs from 1, so 2 selects the entries at index 1.
    PointCounter = 2;
    std::string shown;
    // CheckMapEntry shows the error box itself and returns only once it is closed, so the Enter
    // must be queued before the call. A valid text opens no box and gets no steps.
    if (!c.valid) driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    EXPECT_EQ(CheckMapEntry(), c.valid);
    EXPECT_EQ(MapPoints[1].X, c.value) << "a failed conversion gives 0";
    // Y is converted even when X has failed, so one bad text does not leave the other number
    // stale.
    EXPECT_EQ(MapPoints[1].Y, 4) << "both conversions take place";
    if (!c.valid) {
        EXPECT_THAT(shown, HasSubstr("Invalid input data."));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, MapEntryTest, ::testing::ValuesIn(entryCases),
                         [](const ::testing::TestParamInfo<TEntryCase>& testCase) { return testCase.param.name; });
