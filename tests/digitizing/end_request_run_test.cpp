#include <gmock/gmock.h>
#include <csignal>
#include "digitizing/map_calibration.h"
#include "settings/config_file.h"
#include "tablet_run_fixture.h"
#include "toolkit/modal.h"

using ::testing::HasSubstr;

// After a termination request or a hang-up has ended a digitizing run, the
// exit steps follow as after Alt-X and save the setup with the position the
// tablet reached; a calibration ended so takes nothing half typed.
namespace {
class EndRequestRunTest : public TabletRunTest {
protected:
    // Runs until the request the script ends with, then the exit steps.
    void RunUntilTheRequest() {
        app.Run();
        fileOpenAfterTheRun = OutputFile.IsOpen();
        modalAfterTheRun = ModalTop();
        app.Done();
    }
    // The setup as its file holds it.
    TSettings Saved() {
        TSettings now = Settings;
        ResetSettingsState();
        EXPECT_TRUE(LoadConfig());
        TSettings saved = Settings;
        Settings = now;
        return saved;
    }
    // A step that no script after the request may reach.
    void ThenAfterTheRequest() {
        driver.Then([this] { stepAfterTheRequest = true; });
    }

    bool fileOpenAfterTheRun = true, stepAfterTheRequest = false;
    TView* modalAfterTheRun = nullptr;
};

const std::string crlf = "\r\n";
}

TEST_F(EndRequestRunTest, APointsRunEndedByARequestIsFollowedByTheExitSave) {
    bool fileOpenDuring = false;
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    Point(100, 200);
    Point(300, 400);
    driver.Then([&] { fileOpenDuring = OutputFile.IsOpen(); }).EndBySignal(SIGTERM);
    ThenAfterTheRequest();
    RunUntilTheRequest();
    EXPECT_TRUE(fileOpenDuring);
    EXPECT_FALSE(fileOpenAfterTheRun) << "the run closed its file";
    EXPECT_EQ(modalAfterTheRun, nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_EQ(FileText("points.dat"), Coords("100.00", "200.00") + crlf + Coords("300.00", "400.00") + crlf);
    TSettings saved = Saved();
    EXPECT_EQ(saved.LastRawX, 300) << "the exit steps saved the setup as it was at the end";
    EXPECT_EQ(saved.LastRawY, 400);
}

TEST_F(EndRequestRunTest, AMapCalibrationEndsWithoutTakingTheCoordinatesBeingTyped) {
    const TCalibration before = Settings.Calib;
    const TKnownPointText known = Settings.KnownPoints[0];
    std::string dialog;
    Command(cmCalibrateMap);
    driver.Key(kbF9);  // the coordinate type: X-Y
    Point(0, 0);
    driver.Type("12").Then([&] { dialog = Screen(); }).EndBySignal(SIGTERM);
    ThenAfterTheRequest();
    RunUntilTheRequest();
    EXPECT_THAT(dialog, HasSubstr("Map Coordinates"));
    EXPECT_EQ(modalAfterTheRun, nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
    TSettings saved = Saved();
    EXPECT_TRUE(saved.Calib == before);
    EXPECT_TRUE(saved.KnownPoints[0] == known) << saved.KnownPoints[0].X;
}
