/*
 * Checks how north is set from two tablet presses, the south end of a line and then its north end.
 * The tests queue keys, presses and looks at the screen for Run to play, and compare the results
 * after it. The angle is read from Settings, where 0 points up the tablet and angles grow
 * counter-clockwise. Cancelling, early presses, a tablet that does not open and the saved
 * configuration are covered too.
 */
#include "calibration/angles.h"
#include "digitizing/tablet_run_fixture.h"
#include "settings/config_format.h"

namespace {
class NorthCalibrationTest : public TabletRunTest {};
}

TEST_F(NorthCalibrationTest, TheSouthAndNorthEndsGiveTheAngleOfNorth) {
    std::string south, note, north;
    Command(cmCalibrateNorth);
    driver.Then([&] {
        south = Screen();
        note = Notes();
    });
    Point(100, 500);
    driver.Then([&] { north = Screen(); });
    Point(100, 100);
    Run();
    EXPECT_NE(south.find("Calibrate North..."), std::string::npos) << south;
    EXPECT_NE(south.find("Digitize SOUTH end of north-striking line..."), std::string::npos) << south;
    EXPECT_EQ(note,
              "        Digitize two points on a line parallel to north.\n"
              "  This is optional and is only needed for digitizing outcrops.  \n");
    EXPECT_NE(north.find("Digitize NORTH end of north-striking line..."), std::string::npos) << north;
    // North straight down the tablet.
    EXPECT_NEAR(double(Settings.North.Angle), double(Pi), 1e-15);
    EXPECT_FALSE(Settings.North.Unset);
    EXPECT_EQ(speaker.beeps, 2);
    EXPECT_EQ(Find("parallel to north").x, -1) << "the note went with the prompts";
    EXPECT_EQ(Notes(), "");
}

TEST_F(NorthCalibrationTest, CancellingAtTheNorthEndAsksForTheSouthEndAgain) {
    std::string again;
    Command(cmCalibrateNorth);
    Point(100, 100);
    // Esc drops the south end already taken, so two more presses are needed. From (100, 100) to
    // (500, 100) north points right, a quarter turn clockwise, hence minus Pi / 2.
    driver.Key(kbEsc).Then([&] { again = Screen(); });
    Point(100, 100);
    Point(500, 100);
    Run();
    EXPECT_NE(again.find("Digitize SOUTH end of north-striking line..."), std::string::npos) << again;
    EXPECT_NEAR(double(Settings.North.Angle), -double(Pi) / 2, 1e-15);
}

TEST_F(NorthCalibrationTest, CancellingBothPromptsLeavesNorthAsItWas) {
    // Set while Unset is still true: a cancelled calibration may touch neither of the two.
    Settings.North.Angle = 0.5L;
    Command(cmCalibrateNorth);
    Point(100, 100);
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(Settings.North.Unset);
    EXPECT_EQ(Settings.North.Angle, 0.5L);
}

TEST_F(NorthCalibrationTest, PressesCloserThanTenTicksAreOneEnd) {
    Command(cmCalibrateNorth);
    Point(100, 100);
    driver.Ticks(3);
    // Three ticks after the south end, so this is not the north end. Taken as one it would give
    // minus Pi / 4.
    Send(900, 900);
    Point(-300, 100);
    Run();
    EXPECT_NEAR(double(Settings.North.Angle), double(Pi) / 2, 1e-15);
    EXPECT_EQ(speaker.beeps, 2);
}

TEST_F(NorthCalibrationTest, ATabletThatCannotBeOpenedIsReportedAndNothingChanges) {
    pc.SetBiosComBase(0, 0);
    std::string shown;
    Command(cmCalibrateNorth);
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_NE(shown.find("Could not initialize."), std::string::npos) << shown;
    EXPECT_TRUE(Settings.North.Unset);
    EXPECT_EQ(Find("parallel to north").x, -1);
}

// Read before the program ends, so that it is the save of the calibration
// and not the exit save.
TEST_F(NorthCalibrationTest, AnAcceptedNorthIsOnTheDiskAtOnceAndACancelledOneWritesNothing) {
    TSettings onDisk;
    TConfigDecode decoded = TConfigDecode::WrongHeader;
    // A start value that makes the comparison fail if the step that reads the file was not played.
    std::string cancelled = "unread";
    Command(cmCalibrateNorth);
    Point(100, 100);
    driver.Key(kbEsc).Key(kbEsc).Then([&] {
        cancelled = FileText(ConfigFileName);
        Command(cmCalibrateNorth);
    });
    Point(100, 100);
    Point(500, 100);
    driver.Then([&] { decoded = DecodeConfig(FileText(ConfigFileName), onDisk); });
    // Taken before Run, while none of the queued steps has been played.
    const std::string before = FileText(ConfigFileName);
    Run();
    EXPECT_EQ(cancelled, before) << "a cancelled calibration changes nothing on the disk";
    ASSERT_EQ(decoded, TConfigDecode::Complete);
    EXPECT_FALSE(onDisk.North.Unset);
    EXPECT_EQ(onDisk.North.Angle, Settings.North.Angle);
}
