#include <csignal>
#include <sys/resource.h>
#include "tablet_run_fixture.h"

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

TEST_F(OutputFailureTest, ALinesRunSkipsLinesAfterAFailureUntilEnterTellsItThenGoesOn) {
    bool boxBeforeEnter = true, boxAtEnter = false;
    std::string atFailure;
    Command(cmDigitizeLines);
    ChooseFile("full.dat");
    RoomFor(2 * lineBytes + 10);
    Send(1, 1);
    Send(2, 2);
    // Only 10 bytes of this line fit.
    Send(3, 3);
    driver.Then([&] { atFailure = FileText("full.dat"); });
    RoomAgain();
    // The failure is pending: this line is not written though there is room.
    Send(4, 4);
    driver.Then([&] { boxBeforeEnter = ErrorShown(); }).Key(kbEnter);
    driver.Then([&] { boxAtEnter = ErrorShown(); }).Key(kbEnter);
    // Told: the lines that follow are written again.
    Send(5, 5);
    driver.Key(kbEsc);
    Run();
    const std::string p1 = Coords("1.00", "1.00") + crlf, p2 = Coords("2.00", "2.00") + crlf;
    EXPECT_EQ(atFailure, p1 + p2) << "the part of the line that fitted was taken back";
    EXPECT_FALSE(boxBeforeEnter) << "coordinate lines tell nothing";
    EXPECT_TRUE(boxAtEnter);
    EXPECT_EQ(FileText("full.dat"), p1 + p2 + "ENDLINE" + crlf + Coords("5.00", "5.00") + crlf)
        << "the segment is still closed apart from the next one";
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

// The lines traced after a failure are not written; a run ended with Esc
// before the next Enter must still say so, or the user leaves believing
// the traced lines are in the file.
TEST_F(OutputFailureTest, ALinesRunEndedBeforeTheNextEnterStillTellsTheFailure) {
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
    EXPECT_EQ(FileText("full.dat"), Coords("1.00", "1.00") + crlf);
}
