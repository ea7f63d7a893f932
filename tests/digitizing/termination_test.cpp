/*
 * Each case queues a script that starts a run, names its output file and leaves it half done, and
 * a signal then ends the program. The steps only add to the driver's script and nothing plays
 * until app.Run(), so what the file holds is compared after that call returns.
 */
#include <csignal>
#include <functional>
#include <ostream>
#include "tablet_run_fixture.h"
#include "toolkit/modal.h"

// A termination request or a hang-up in the middle of a run ends the run as
// a cancel would: its file is closed with every line recorded so far and
// nothing more, whatever stood open (a prompt, a data dialog).
namespace {
// Declared early because the case struct names the fixture in its steps, while the fixture needs
// the case struct as its parameter type.
class TerminationTest;

struct TTerminationCase {
    const char* name;
    int signal;
    uint16_t command;
    const char* file;
    std::function<void(TerminationTest&)> steps;  // up to the signal
    std::string expected;                         // the file afterwards
};

void PrintTo(const TTerminationCase& c, std::ostream* os) {
    *os << c.name << " (" << (c.signal == SIGHUP ? "SIGHUP" : "SIGTERM") << ")";
}

class TerminationTest : public TabletRunTest, public ::testing::WithParamInterface<TTerminationCase> {
public:
    using TabletRunTest::Point;
    using TabletRunTest::Send;
    // The steps are lambdas outside the class and cannot reach the protected driver, hence this
    // accessor and the public using lines.
    THeadlessDriver& Script() { return driver; }
};

// Must stay above the cases: they build their expected texts from it during static initialization,
// which follows the order of definition.
const std::string crlf = "\r\n";

const TTerminationCase cases[] = {
    {"PointsPrompt", SIGTERM, cmDigitizePoints, "points.dat",
     [](TerminationTest& t) {
         t.Point(1, 2);
         t.Point(3, 4);
     },
     Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf},
    {"WellDataDialog", SIGHUP, cmDigitizeWells, "wells.dat",
     [](TerminationTest& t) {
         t.Send(1, 1);
         t.Script().Type("first").Key(kbF9);
         t.Send(5, 6);
         // Typed but not confirmed, so neither this text nor the position 5, 6 reaches the file.
         t.Script().Type("never written");
     },
     Coords("1.00", "1.00") + "  first" + crlf},
    {"LinesInASegment", SIGTERM, cmDigitizeLines, "lines.dat",
     [](TerminationTest& t) {
         t.Send(1, 1);
         t.Send(2, 2);
         t.Script().Key(kbEnter);
         // This point belongs to a segment that no Enter has ended, so the file stops after it
         // without a second ENDLINE.
         t.Send(3, 3);
     },
     Coords("1.00", "1.00") + crlf + Coords("2.00", "2.00") + crlf + "ENDLINE" + crlf + Coords("3.00", "3.00") + crlf},
    {"ContourElevationDialog", SIGHUP, cmDigitizeContours, "contours.dat",
     [](TerminationTest& t) { t.Script().Type("250"); }, ""},
    {"OutcropStrikeLine", SIGTERM, cmDigitizeOutcrops, "outcrops.dat",
     [](TerminationTest& t) {
         t.Point(0, 0);
         t.Point(100, 100);
         t.Point(100, 500);
         t.Script().Type("10").Key(kbF9);
         // The three presses and the 10 above complete one line. These two presses begin another
         // that the signal cuts short, so 7, 7 is not in the file.
         t.Point(7, 7);
         t.Point(100, 100);
     },
     Coords("0.00", "0.00") + std::string(12, ' ') + "  270 10  " + crlf},
};
}

TEST_P(TerminationTest, EndsTheRunAndClosesItsFileWithEveryLineRecorded) {
    const TTerminationCase& c = GetParam();
    Settings.North.Unset = false;
    bool openBefore = false, stepAfter = false;
    Command(c.command);
    ChooseFile(c.file);
    c.steps(*this);
    driver.Then([&] { openBefore = OutputFile.IsOpen(); }).EndBySignal(c.signal).Then([&] { stepAfter = true; });
    // Not the fixture's Run(), which would queue Alt-X: here the signal has to be what ends the
    // program.
    app.Run();
    // Without this check, a run that never opened its file would pass the closed-file check below.
    EXPECT_TRUE(openBefore);
    EXPECT_FALSE(stepAfter) << "the program ended at the request";
    EXPECT_EQ(ModalTop(), nullptr) << "every prompt and dialog ended";
    EXPECT_FALSE(OutputFile.IsOpen()) << "the run closed its file";
    EXPECT_EQ(FileText(c.file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, TerminationTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<TTerminationCase>& testCase) {
                             return testCase.param.name;
                         });
