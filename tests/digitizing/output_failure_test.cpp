#include <gmock/gmock.h>
#include <csignal>
#include <sys/resource.h>
#include "host/host.h"
#include "tablet_run_fixture.h"
#include "toolkit/driver/terminal_signals.h"

using ::testing::HasSubstr;
using ::testing::Not;

// A disk that fills in the middle of a run and has room again later, made
// with the limit on the size of the files this process writes: a write
// that crosses it is cut short, one beyond it fails. The file never keeps
// half a line, and the failure is told as the run's kind of line says.
namespace {
class OutputFailureTest : public TabletRunTest {
protected:
    OutputFailureTest() {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~OutputFailureTest() override {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    // Steps: the disk has room for bytes more bytes of the files, or
    // for any number again.
    void RoomFor(rlim_t bytes) {
        driver.Then([this, bytes] {
            rlimit l = saved;
            l.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &l);
        });
    }
    void RoomAgain() {
        driver.Then([this] { setrlimit(RLIMIT_FSIZE, &saved); });
    }
    bool ErrorShown() const { return Find("OUTPUT ERROR!").x >= 0 && Find("Disk possibly full.").x >= 0; }

    rlimit saved{};
    void (*oldHandler)(int) = SIG_DFL;
};

const std::string crlf = "\r\n";
const size_t lineBytes = 24;  // 22 characters of coordinates and CR LF
}

// A box would stop the tracing: the prompt says at once that lines wait in
// memory, the next lines are written after them once there is room, and
// Enter tells the failure as a box.
TEST_F(OutputFailureTest, ALinesRunKeepsTheLinesAfterAFailureAndWritesThemInOrderOnceThereIsRoom) {
    bool boxBeforeEnter = true, boxAtEnter = false;
    std::string atFailure, promptAtFailure, promptHeld, promptAfter;
    Command(cmDigitizeLines);
    ChooseFile("full.dat");
    RoomFor(2 * lineBytes + 10);
    Send(1, 1);
    Send(2, 2);
    // Only 10 bytes of this line fit.
    Send(3, 3);
    driver.Then([&] {
        atFailure = FileText("full.dat");
        promptAtFailure = Screen();
    });
    Send(4, 4);
    driver.Then([&] { promptHeld = Screen(); });
    RoomAgain();
    Send(5, 5);
    driver.Then([&] {
        promptAfter = Screen();
        boxBeforeEnter = ErrorShown();
    });
    driver.Key(kbEnter);
    driver.Then([&] { boxAtEnter = ErrorShown(); }).Key(kbEnter);
    Send(6, 6);
    driver.Key(kbEsc);
    Run();
    const std::string p1 = Coords("1.00", "1.00") + crlf, p2 = Coords("2.00", "2.00") + crlf;
    EXPECT_EQ(atFailure, p1 + p2) << "the part of the line that fitted was taken back";
    EXPECT_THAT(promptAtFailure, HasSubstr("Write failed: 1 line held"));
    EXPECT_THAT(promptHeld, HasSubstr("Write failed: 2 lines held"));
    EXPECT_THAT(promptAfter, Not(HasSubstr("Write failed"))) << "all of them are in the file now";
    EXPECT_FALSE(boxBeforeEnter) << "coordinate lines tell nothing in a box";
    EXPECT_TRUE(boxAtEnter);
    EXPECT_EQ(FileText("full.dat"),
              p1 + p2 + Coords("3.00", "3.00") + crlf + Coords("4.00", "4.00") + crlf + Coords("5.00", "5.00") + crlf +
                  "ENDLINE" + crlf + Coords("6.00", "6.00") + crlf)
        << "nothing lost, nothing out of order";
}

// One write error of the disk (the kind a device reports and then gets
// over) in the middle of a contour run loses no line.
TEST_F(OutputFailureTest, AWriteErrorInjectedOnceInAContourRunLosesNoLine) {
    TFaultyFileDevice device;
    Host().files = &device;
    bool box = false;
    Command(cmDigitizeContours);
    ChooseFile("contour.dat");
    driver.Type("100").Key(kbEnter).Key(kbEnter);
    Send(1, 1);
    driver.Then([&] { device.failWrites = 1; });
    Send(2, 2);
    Send(3, 3);
    driver.Key(kbEnter).Then([&] { box = ErrorShown(); }).Key(kbEnter);
    driver.Key(kbEsc);
    Run();
    ResetHost();
    EXPECT_TRUE(box) << "the failure is told at the segment's end";
    EXPECT_EQ(device.syncs, 2) << "the segment, all of it written by then, still went to the disk at Enter";
    EXPECT_EQ(FileText("contour.dat"),
              Coords("1.00", "1.00") + "  100" + crlf + Coords("2.00", "2.00") + "  100" + crlf +
                  Coords("3.00", "3.00") + "  100" + crlf + "ENDLINE" + crlf);
}

TEST_F(OutputFailureTest, APointsRunTellsTheFailedPointAndWritesTheNextOneOnceThereIsRoom) {
    bool box = false;
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    RoomFor(lineBytes + 5);
    Point(1, 1);
    Point(2, 2);
    driver.Then([&] { box = ErrorShown(); }).Key(kbEnter);
    RoomAgain();
    Point(3, 3);
    driver.Key(kbEsc);
    Run();
    EXPECT_TRUE(box);
    EXPECT_EQ(FileText("points.dat"), Coords("1.00", "1.00") + crlf + Coords("3.00", "3.00") + crlf);
    EXPECT_EQ(speaker.beeps, 3) << "the failed point was taken as a press";
}

// A run ended with Esc before the next Enter must still tell the failure,
// or the user leaves believing nothing went wrong; the lines held are
// written at the end once there is room.
TEST_F(OutputFailureTest, ALinesRunEndedBeforeTheNextEnterStillTellsTheFailureAndWritesWhatWasHeld) {
    bool boxAtEnd = false;
    Command(cmDigitizeLines);
    ChooseFile("full.dat");
    RoomFor(lineBytes + 10);
    Send(1, 1);
    Send(2, 2);
    RoomAgain();
    driver.Key(kbEsc);
    driver.Then([&] { boxAtEnd = ErrorShown(); }).Key(kbEnter);
    Run();
    EXPECT_TRUE(boxAtEnd) << "the failure was never told";
    EXPECT_EQ(FileText("full.dat"), Coords("1.00", "1.00") + crlf + Coords("2.00", "2.00") + crlf);
}

// ulimit -f: the process is not ended by the limit's signal, the write
// fails as on a full disk, and the file keeps only whole lines.
TEST_F(OutputFailureTest, APointsRunAtTheFileSizeLimitTellsTheFailureAndKeepsWholeLines) {
    std::signal(SIGXFSZ, SIG_DFL);
    TerminalSignals::Install(nullptr, nullptr);
    bool box = false;
    WriteFile("limit.dat", "    100.00      100.00\r\n");
    Command(cmDigitizePoints);
    ChooseFile("limit.dat");
    RoomFor(2 * lineBytes + 5);
    Point(1, 1);
    Point(2, 2);
    driver.Then([&] { box = ErrorShown(); }).Key(kbEnter);
    driver.Key(kbEsc);
    Run();
    TerminalSignals::Uninstall();
    EXPECT_TRUE(box);
    EXPECT_EQ(FileText("limit.dat"), Coords("100.00", "100.00") + crlf + Coords("1.00", "1.00") + crlf);
}

// Enter asks for the segment to be on the disk and may wait for it; no
// other line of a lines run waits for the disk.
TEST_F(OutputFailureTest, OnlyEnterSyncsALinesRunAndASyncThatFailsIsTold) {
    TFaultyFileDevice device;
    Host().files = &device;
    int syncsWhileTracing = -1, syncsAtEnter = -1;
    bool boxAtSecondEnter = false;
    Command(cmDigitizeLines);
    ChooseFile("synced.dat");
    Send(1, 1);
    Send(2, 2);
    Send(3, 3);
    driver.Then([&] { syncsWhileTracing = device.syncs; }).Key(kbEnter);
    driver.Then([&] {
        syncsAtEnter = device.syncs;
        device.failSyncs = 1;
    });
    Send(4, 4);
    driver.Key(kbEnter).Then([&] { boxAtSecondEnter = ErrorShown(); }).Key(kbEnter);
    driver.Key(kbEsc);
    Run();
    ResetHost();
    EXPECT_EQ(syncsWhileTracing, 0);
    EXPECT_EQ(syncsAtEnter, 1);
    EXPECT_TRUE(boxAtSecondEnter) << "the lines were written, but the disk lost them";
    EXPECT_EQ(device.syncs, 3) << "the second Enter's and the close's";
}

TEST_F(OutputFailureTest, APointsRunWritesWithoutSyncingAndASyncFailingAtItsEndIsTheClosingError) {
    TFaultyFileDevice device;
    Host().files = &device;
    int syncsBeforeTheEnd = -1;
    std::string atTheEnd;
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    Point(1, 1);
    Point(2, 2);
    driver.Then([&] {
        syncsBeforeTheEnd = device.syncs;
        device.failSyncs = 1;
    });
    driver.Key(kbEsc).Then([&] { atTheEnd = Screen(); }).Key(kbEnter);
    Run();
    ResetHost();
    EXPECT_EQ(syncsBeforeTheEnd, 0);
    EXPECT_THAT(atTheEnd, HasSubstr("WARNING!"));
    EXPECT_THAT(atTheEnd, HasSubstr("Error closing file"));
    EXPECT_EQ(FileText("points.dat"), Coords("1.00", "1.00") + crlf + Coords("2.00", "2.00") + crlf);
}
