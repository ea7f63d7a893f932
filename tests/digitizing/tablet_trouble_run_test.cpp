// What a run does with what the tablet cannot give: records that are noise,
// positions the calibration has no map coordinates for, bytes the line lost.
#include <gmock/gmock.h>
#include "tablet_run_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
const std::string crlf = "\r\n";

class TabletTroubleRunTest : public TabletRunTest {
protected:
    // A calibration whose vanishing line is x = 10: w = x - 10 (x and y
    // are mapped to x / w and y / w).
    void VanishingLineAtTen() {
        driver.Then([] { Settings.Calib.Matrix = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -10}}}; });
    }
    // Steps: the tablet sends text as a record of its own.
    void SendText(const std::string& text) {
        driver.Then([this, text] { pc.Receive(std::vector<uint8_t>(text.begin(), text.end())); }).Idle();
    }
    std::string TopRight() const { return Region(56, 0, 24, 1); }
};
}

TEST_F(TabletTroubleRunTest, APointsRunRecordsNothingWhereThereIsNoMapPositionAndSaysWhy) {
    std::string prompt, top;
    VanishingLineAtTen();
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    Point(12, 5);
    Point(10, 5);
    driver.Then([&] {
        prompt = Screen();
        top = TopRight();
    });
    Point(14, 6);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("points.dat"), Coords("6.00", "2.50") + crlf + Coords("3.50", "1.50") + crlf)
        << "nothing for the press on the vanishing line, not the point before again";
    EXPECT_THAT(prompt, HasSubstr("No map position - not recorded."));
    EXPECT_EQ(top, " -- no map position --  ");
    EXPECT_EQ(speaker.beeps, 3) << "the refused press beeps too";
}

TEST_F(TabletTroubleRunTest, ALinesRunSkipsTheRecordsWithoutAPositionAndBeepsOnceForAStretchOfThem) {
    std::string prompt;
    VanishingLineAtTen();
    Command(cmDigitizeLines);
    ChooseFile("lines.dat");
    Send(12, 5);
    Send(10, 5);
    Send(10, 6);
    driver.Then([&] { prompt = Screen(); });
    Send(10, 7);
    Send(14, 6);
    driver.Key(kbEnter).Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("lines.dat"), Coords("6.00", "2.50") + crlf + Coords("3.50", "1.50") + crlf + "ENDLINE" + crlf);
    EXPECT_THAT(prompt, HasSubstr("No map position - not recorded."));
    EXPECT_EQ(speaker.beeps, 1) << "not one a record";
}

TEST_F(TabletTroubleRunTest, AWellPressWithoutAPositionAsksForNoDataAndTheNextPressDoes) {
    std::string afterRefused, afterGood;
    VanishingLineAtTen();
    Command(cmDigitizeWells);
    ChooseFile("wells.dat");
    Point(10, 5);
    driver.Then([&] { afterRefused = Screen(); });
    Point(12, 5);
    driver.Then([&] { afterGood = Screen(); }).Type("W1").Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(afterRefused, Not(HasSubstr("Enter well name and/or other data:")));
    EXPECT_THAT(afterRefused, HasSubstr("No map position - not recorded."));
    EXPECT_THAT(afterGood, HasSubstr("Enter well name and/or other data:"));
    EXPECT_EQ(FileText("wells.dat"), Coords("6.00", "2.50") + "  W1" + crlf);
}

// A calibration that gives no position somewhere can still be replaced:
// the map calibration takes the tablet's own positions.
TEST_F(TabletTroubleRunTest, TheMapCalibrationStillTakesAPointWhereTheOldOneGivesNoPosition) {
    VanishingLineAtTen();
    Command(cmCalibrateMap);
    driver.Key(kbF9);
    const long raw[4][2] = {{10, 5}, {110, 5}, {10, 105}, {110, 105}};
    const char* map[4][2] = {{"0", "0"}, {"100", "0"}, {"0", "100"}, {"100", "100"}};
    for (int k = 0; k < 4; ++k) {
        Point(raw[k][0], raw[k][1]);
        driver.Type(map[k][0]).Key(kbEnter).Type(map[k][1]).Key(kbF9);
    }
    driver.Key(kbF9);   // the fit of the Calibration window
    driver.Key(kbEsc);  // no north
    std::string top;
    Send(60, 55, false);
    driver.Then([&] { top = TopRight(); });
    Run();
    EXPECT_EQ(top, "      50.00       50.00 ");
}

TEST_F(TabletTroubleRunTest, NoiseRecordsInARunAreNeitherPointsNorPressesAndThePromptCountsThem) {
    std::string prompt, top;
    Command(cmDigitizeLines);
    ChooseFile("noise.dat");
    Send(1, 2);
    SendText("#1 abcde fghij\r");
    SendText("#1   nan   inf\r");
    SendText("#1  --500  200\r");
    SendText("#1            \r");
    driver.Then([&] {
        prompt = Screen();
        top = Row(0);
    });
    Send(3, 4);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("noise.dat"), Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf)
        << "no point at the tablet's origin";
    EXPECT_THAT(prompt, HasSubstr("4 unreadable records"));
    EXPECT_THAT(top, HasSubstr("4 unreadable")) << top;
    EXPECT_THAT(top, HasSubstr("1.00        2.00")) << "the position before the noise stays shown";
}

TEST_F(TabletTroubleRunTest, BytesTheLineLostAreShownInThePrompt) {
    std::string prompt;
    Command(cmDigitizePoints);
    ChooseFile("lost.dat");
    driver.Then([&] { pc.Uart(0x3F8).Losses = {120, true, 2}; }).Idle();
    driver.Then([&] { prompt = Screen(); });
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(prompt, HasSubstr("120 lost, 2 overruns")) << prompt;
}

// Outside a run nothing waits for the tablet: its going is shown where the
// coordinates were, without a box, and one F9 opens it again.
TEST_F(TabletTroubleRunTest, ATabletUnpluggedOutsideARunShowsOnTheTopLineAndOneF9BringsItBack) {
    std::string before, gone, back, moved, screenGone;
    driver.Key(kbF9);
    Send(3, 4, false);
    driver.Then([&] {
        before = TopRight();
        pc.Uart(0x3F8).ModemStatus = 0;
    });
    driver.Idle().Then([&] {
        gone = TopRight();
        screenGone = Screen();
        pc.Uart(0x3F8).ModemStatus = 0xB0;
    });
    driver.Key(kbF9).Then([&] { back = TopRight(); });
    Send(5, 6, false);
    driver.Then([&] { moved = TopRight(); });
    Run();
    EXPECT_EQ(before, "       3.00        4.00 ");
    EXPECT_EQ(gone, "Digitizer disconnected. ");
    EXPECT_THAT(screenGone, Not(HasSubstr("ERROR!"))) << "no box";
    EXPECT_EQ(back, "       3.00        4.00 ") << "the last position, from the tablet opened again";
    EXPECT_EQ(moved, "       5.00        6.00 ");
    EXPECT_FALSE(CoordsOff);
}
