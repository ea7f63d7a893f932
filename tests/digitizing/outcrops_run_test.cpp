/*
 * Checks outcrop digitizing from the three presses of a symbol to the line in the data file. The
 * centre and the two ends of the strike line are followed by the dialog for dip, elevation and
 * other data; F9 accepts it and the next centre is asked for, until Esc at that prompt ends the
 * run. The dip direction comes from the strike line and the north angle in Settings: the azimuth
 * from the first end to the second, less 90 degrees, brought into one turn.
 */
#include <gmock/gmock.h>
#include "calibration/angles.h"
#include "tablet_run_fixture.h"

using ::testing::HasSubstr;

namespace {
class OutcropsRunTest : public TabletRunTest {
protected:
    // North must be set here, or the run would open with the north prompts and take the first
    // points for them. With angle 0 north is straight up the tablet, so azimuths can be read off
    // the points.
    OutcropsRunTest() {
        Settings.North.Unset = false;
        Settings.North.Angle = 0;
    }
    // Steps: the centre and the two ends of the strike line.
    void Outcrop(long cx, long cy, long ax, long ay, long bx, long by) {
        // The order is that of the prompts: centre, counter-clockwise end, clockwise end. Swapping
        // the ends turns the dip direction by half a turn: (100, 100) to (100, 500) gives 270, the
        // way back 90.
        Point(cx, cy);
        Point(ax, ay);
        Point(bx, by);
    }
};

const std::string crlf = "\r\n";
}

TEST_F(OutcropsRunTest, OneOutcropIsThreePointsAndTheDialogAndOneLine) {
    std::string centre, ccw, cw, dialog;
    Command(cmDigitizeOutcrops);
    ChooseFile("outcrops.dat");
    driver.Then([&] { centre = Screen(); });
    Point(123, 456);
    driver.Then([&] { ccw = Screen(); });
    Point(100, 100);
    driver.Then([&] { cw = Screen(); });
    Point(100, 500);
    driver.Then([&] { dialog = Screen(); })
        .Type("35")
        .Key(kbEnter)
        .Type("1250")
        .Key(kbEnter)
        .Type("red sandstone")
        .Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(centre, HasSubstr("Digitizing outcrops..."));
    EXPECT_THAT(centre, HasSubstr("Digitize centre of outcrop symbol: → ├"));
    EXPECT_THAT(ccw, HasSubstr("Digitize strike line CCW to dip direction: → ─┴─"));
    EXPECT_THAT(cw, HasSubstr("Digitize strike line CW to dip direction: ─┴─ ←"));
    EXPECT_THAT(dialog, HasSubstr("Outcrop Data"));
    EXPECT_THAT(dialog, HasSubstr("Position:    " + Coords("123.00", "456.00")));
    EXPECT_THAT(dialog, HasSubstr("Dip Direction:  270"));
    // Position, elevation in 12, dip direction in 5, dip in 3, two blanks, other.
    EXPECT_EQ(FileText("outcrops.dat"), "    123.00      456.00        1250  270 35  red sandstone" + crlf);
    EXPECT_EQ(speaker.beeps, 3);
}

TEST_F(OutcropsRunTest, TheNextOutcropsDialogOffersTheValuesTypedBefore) {
    Command(cmDigitizeOutcrops);
    ChooseFile("two.dat");
    Outcrop(1, 1, 100, 100, 500, 500);
    driver.Type("5").Key(kbEnter).Type("300").Key(kbEnter).Type("shale").Key(kbF9);
    // The strike line runs straight down, azimuth 180, so the dip direction is 90. F9 alone
    // accepts the offered dip 5, elevation 300 and shale.
    Outcrop(2, 2, 100, 500, 100, 100);
    driver.Key(kbF9);
    Outcrop(3, 3, 100, 100, 500, 100);
    // Typing replaces the offered dip 5 instead of adding to it.
    driver.Type("123456").Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("two.dat"),
              Coords("1.00", "1.00") + "         300  315  5  shale" + crlf + Coords("2.00", "2.00") +
                  "         300   90  5  shale" + crlf + Coords("3.00", "3.00") + "         300    0123456  shale" +
                  crlf)
        << "a dip of 6 characters is written whole and pushes the rest to the right";
}

TEST_F(OutcropsRunTest, CancellingAPromptAsksForThePreviousPointAgainAndTheCentresPromptEndsTheRun) {
    std::string afterCancel;
    Command(cmDigitizeOutcrops);
    ChooseFile("back.dat");
    Point(7, 7);
    Point(100, 100);
    // Cancel at the clockwise end: the counter-clockwise end again.
    driver.Key(kbEsc).Then([&] { afterCancel = Screen(); });
    Point(100, 500);
    Point(500, 500);
    driver.Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(afterCancel, HasSubstr("Digitize strike line CCW to dip direction:"));
    // The strike line (100, 500) -> (500, 500) runs along X: dip direction 0.
    EXPECT_EQ(FileText("back.dat"), Coords("7.00", "7.00") + std::string(12, ' ') + "    0   " + "  " + crlf);
}

TEST_F(OutcropsRunTest, ACancelledDialogWritesNothingAndTheNextOutcropBegins) {
    Command(cmDigitizeOutcrops);
    ChooseFile("skip.dat");
    Outcrop(1, 1, 100, 100, 100, 500);
    // Esc in the dialog drops the whole outcrop, its three points too, but does not end the run.
    driver.Type("9").Key(kbEsc);
    Outcrop(2, 2, 100, 100, 100, 500);
    driver.Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("skip.dat"), Coords("2.00", "2.00") + std::string(12, ' ') + "  270   " + "  " + crlf)
        << "the cancelled dialog's dip was not kept";
}

TEST_F(OutcropsRunTest, ADirectionJustBelowAFullTurnIsWrittenAs360) {
    // B lies 143.24 counts right of A for every count up: the tablet
    // azimuth of the strike line is 89.6 degrees, the dip direction 359.6.
    Command(cmDigitizeOutcrops);
    ChooseFile("turn.dat");
    // The direction is rounded to whole degrees after it was brought into one turn, so 359.6
    // becomes 360 and is not turned back to 0. An exact 0 is still written as 0.
    Outcrop(0, 0, 1000, 1000, 1000 + 14324, 1000 + 100);
    driver.Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("turn.dat"), Coords("0.00", "0.00") + std::string(12, ' ') + "  360   " + "  " + crlf);
}

TEST_F(OutcropsRunTest, TheDipDirectionFollowsTheNorthAngle) {
    Settings.North.Angle = Pi / 2;  // north to the tablet's left
    Command(cmDigitizeOutcrops);
    ChooseFile("north.dat");
    // Up the tablet is 90 degrees clockwise from a north that points left, so the azimuth is 90
    // and the dip direction 0, not 270.
    Outcrop(0, 0, 100, 100, 100, 500);
    driver.Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("north.dat"), Coords("0.00", "0.00") + std::string(12, ' ') + "    0   " + "  " + crlf);
}

TEST_F(OutcropsRunTest, WithNorthUnsetTheRunBeginsWithTheNorthPromptsAndGoesOnWhenTheyAreCancelled) {
    Settings.North.Unset = true;
    // The angle counts even while Unset is true: it is kept through the cancelled prompts and
    // shows in the dip direction written below.
    Settings.North.Angle = 0.25L;
    std::string first;
    Command(cmDigitizeOutcrops);
    ChooseFile("unset.dat");
    driver.Then([&] { first = Screen(); });
    Point(100, 100);
    // Cancel at the north end, then at the south end.
    driver.Key(kbEsc).Key(kbEsc);
    Outcrop(0, 0, 100, 100, 100, 500);
    driver.Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_THAT(first, HasSubstr("Calibrate North..."));
    EXPECT_THAT(first, HasSubstr("Digitize SOUTH end of north-striking line..."));
    EXPECT_TRUE(Settings.North.Unset);
    EXPECT_EQ(Settings.North.Angle, 0.25L);
    // 270 degrees turned by 0.25 radians (14.32 degrees): 284.
    EXPECT_EQ(FileText("unset.dat"), Coords("0.00", "0.00") + std::string(12, ' ') + "  284   " + "  " + crlf);
}

TEST_F(OutcropsRunTest, AnElevationOf10AndOtherDataOf128CharactersAreTakenWholeAndNoMore) {
    Command(cmDigitizeOutcrops);
    ChooseFile("long.dat");
    Outcrop(0, 0, 100, 100, 100, 500);
    // Each field is typed too long: the dip keeps 6 of 7 characters, the elevation 10 of 11, the
    // other data 128 of 130. The dip overruns its column of 3 and stands right against the 270.
    driver.Type("1234567").Key(kbEnter).Type("12345678901").Key(kbEnter).Type(std::string(130, 'o')).Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("long.dat"),
              Coords("0.00", "0.00") + "  1234567890  270123456  " + std::string(128, 'o') + crlf);
}

// Only the centre is written in map coordinates: it needs a map position,
// the strike line's ends are taken as tablet positions wherever they are.
TEST_F(OutcropsRunTest, TheCentreNeedsAMapPositionAndTheStrikeLinesEndsDoNot) {
    std::string refused;
    // With this matrix a point (x, y) maps to x / (x - 1000) and y / (x - 1000). At x = 1000 the
    // divisor is 0 and there is no map position; (1200, 456) gives 1200 / 200 = 6.00 and 456 / 200
    // = 2.28.
    driver.Then([] { Settings.Calib.Matrix = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -1000}}}; });
    Command(cmDigitizeOutcrops);
    ChooseFile("outcrops.dat");
    Point(1000, 456);
    driver.Then([&] { refused = Screen(); });
    Point(1200, 456);
    // The strike line's ends, one of them on the vanishing line x = 1000.
    Point(1000, 100);
    Point(1000, 500);
    driver.Type("35").Key(kbEnter).Type("1250").Key(kbEnter).Type("sand").Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(refused, HasSubstr("No map position - not recorded."));
    EXPECT_EQ(FileText("outcrops.dat"), "      6.00        2.28        1250  270 35  sand" + crlf)
        << "the press after the refused one is the centre";
    EXPECT_EQ(speaker.beeps, 4) << "the refused press too";
}
