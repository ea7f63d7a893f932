#include <csignal>
#include "calibration/map_calibration.h"
#include "settings/config_file.h"
#include "tablet_run_fixture.h"
#include "toolkit/modal.h"

// A termination request or a hang-up in the middle of a calibration or a
// digitizing run ends it as the run's own end does (the file keeps every
// line written and is closed), and the exit steps that follow save the
// setup with the position the tablet reached.
namespace {
class EndRequestRunTest : public TabletRunTest {
protected:
    // Runs until the request the script ends with, then the exit steps.
    void RunUntilTheRequest() {
        driver.Then([this] { stepAfterTheRequest = false; });
        app.Run();
        runEnded = true;
        fileOpenAfterTheRun = OutputFile.IsOpen();
        modalAfterTheRun = ModalTop();
        app.Done();
    }
    // The raw position the saved setup holds, read back from its file.
    TSettings Saved() {
        TSettings now = Settings;
        ResetSettingsState();
        EXPECT_TRUE(LoadConfig());
        TSettings saved = Settings;
        Settings = now;
        return saved;
    }
    void ThenAfterTheRequest() {
        driver.Then([this] { stepAfterTheRequest = true; });
    }

    bool runEnded = false, fileOpenAfterTheRun = true, stepAfterTheRequest = false;
    TView* modalAfterTheRun = nullptr;
};

const std::string crlf = "\r\n";
}

TEST_F(EndRequestRunTest, APointsRunEndsWithItsFileClosedAndTheSetupSaved) {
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

TEST_F(EndRequestRunTest, AHangUpWhileTheWellsDataDialogIsOpenWritesNothingOfThatWell) {
    std::string dialog;
    Command(cmDigitizeWells);
    ChooseFile("wells.dat");
    Send(10, 20);
    driver.Type("W1").Key(kbF9);
    Send(30, 40);
    driver.Type("half typed").Then([&] { dialog = Screen(); }).EndBySignal(SIGHUP);
    ThenAfterTheRequest();
    RunUntilTheRequest();
    EXPECT_NE(dialog.find("Enter well name and/or other data:"), std::string::npos) << dialog;
    EXPECT_FALSE(fileOpenAfterTheRun);
    EXPECT_EQ(modalAfterTheRun, nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_EQ(FileText("wells.dat"), Coords("10.00", "20.00") + "  W1" + crlf);
}

TEST_F(EndRequestRunTest, ALinesRunWhileTheButtonIsHeldKeepsEveryLineAsEscWould) {
    Command(cmDigitizeLines);
    ChooseFile("lines.dat");
    Send(1, 2);
    Send(3, 4);
    driver.Key(kbEnter);
    Send(5, 6);
    driver.EndBySignal(SIGTERM);
    // What the tablet sends after the request is not recorded.
    driver.Then([&] { pc.Receive(Record(7, 8, true)); });
    ThenAfterTheRequest();
    RunUntilTheRequest();
    EXPECT_FALSE(fileOpenAfterTheRun);
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_EQ(FileText("lines.dat"), Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf + "ENDLINE" +
                                         crlf + Coords("5.00", "6.00") + crlf)
        << "the last segment stays without its ENDLINE, as after Esc";
    EXPECT_EQ(Saved().LastRawX, 5);
}

TEST_F(EndRequestRunTest, AnOutcropWhoseDataDialogIsOpenIsNotWritten) {
    Settings.North.Unset = false;
    Command(cmDigitizeOutcrops);
    ChooseFile("outcrops.dat");
    Point(100, 100);
    Point(90, 100);
    Point(110, 100);
    std::string dialog;
    driver.Then([&] { dialog = Screen(); }).EndBySignal(SIGHUP);
    ThenAfterTheRequest();
    RunUntilTheRequest();
    EXPECT_NE(dialog.find("Outcrop Data"), std::string::npos) << dialog;
    EXPECT_FALSE(fileOpenAfterTheRun);
    EXPECT_EQ(modalAfterTheRun, nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_EQ(FileText("outcrops.dat"), "");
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
    EXPECT_NE(dialog.find("Map Coordinates"), std::string::npos) << dialog;
    EXPECT_EQ(modalAfterTheRun, nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
    TSettings saved = Saved();
    EXPECT_TRUE(saved.Calib == before);
    EXPECT_TRUE(saved.KnownPoints[0] == known) << saved.KnownPoints[0].X;
}
