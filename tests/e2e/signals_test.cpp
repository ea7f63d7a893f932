/*
 * Sends signals to the program on a pseudo-terminal and checks both how it ends and what state it
 * leaves the terminal in. A run goes past the start and into an open menu, gets its signal, and is
 * then compared with the line settings noted in the run object. A separate test takes the terminal
 * away altogether, which leaves the end of the program as the thing to check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include "program_on_pty.h"
#include "terminating_signals.h"

using ::testing::HasSubstr;

// The real program on a pseudo-terminal of the test's own: whatever signal
// ends it, the terminal is left as the program found it.
namespace {
const char mouseOff[] = "\x1b[?1006l";
// Leaves the alternate screen, which brings back what the terminal showed before the program.
const char leaveScreen[] = "\x1b[?1049l";
const char aboutText[] = "A quick and easy digitizing program";

class SignalToTheProgram : public ::testing::TestWithParam<TSignalRun> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The case's name is part of the path, so cases do not share a folder even within one process.
    // GetParam can be used here because googletest sets the parameter before it builds the
    // fixture.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("vornel-signal-" + std::to_string(::getpid()) + "-" + GetParam().name);
};
}

TEST_P(SignalToTheProgram, LeavesTheTerminalAsItWas) {
    const TSignalRun& c = GetParam();
    TProgramOnPty run(dir);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil(aboutText)) << run.output;
    // Past the About box, with a menu open: a run inside the program's run.
    run.Type(" ");
    ASSERT_TRUE(run.ReadUntil("has not been configured")) << "the note at the start";
    run.Type("\r");
    ASSERT_TRUE(run.ReadUntil("VORNEL 2.06")) << "the status line's banner";
    run.Type("\x1b[21~");  // F10
    ASSERT_TRUE(run.ReadUntil("File options...")) << "the menu's hint";
    run.Send(c.number);
    if (c.ending == TEnding::notAtAll) {
        // A signal that wrongly ends the program gets 100 ms to do so before Alt-X could hide it
        // behind a normal exit.
        usleep(100000);
        run.Type("\x1b"
                 "x");  // still there: Alt-X ends it
    }
    ASSERT_TRUE(run.WaitEnd()) << "the program did not end";
    switch (c.ending) {
    case TEnding::bySignal:
        // Here the program must die of the signal itself, so that its parent sees the true cause;
        // in the next case it exits by itself with the code a shell would report.
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), c.number);
        break;
    case TEnding::exitStatus:
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 128 + c.number);
        break;
    case TEnding::notAtAll:
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        break;
    }
    std::string after = run.AfterSignal();
    EXPECT_THAT(after, HasSubstr(mouseOff)) << "mouse reporting off";
    EXPECT_THAT(after, HasSubstr(leaveScreen)) << "the program's screen left";
    EXPECT_EQ(run.modesAfter.c_lflag, run.modes.c_lflag) << "line editing, echo and signal keys back";
    // These flags cover such things as turning a line feed into CR LF on output; if they were left
    // changed, the shell's lines would no longer start at the left edge.
    EXPECT_EQ(run.modesAfter.c_iflag, run.modes.c_iflag);
    EXPECT_EQ(run.modesAfter.c_oflag, run.modes.c_oflag);
    EXPECT_EQ(run.modesAfter.c_cflag, run.modes.c_cflag);
}

INSTANTIATE_TEST_SUITE_P(Each, SignalToTheProgram, ::testing::ValuesIn(TerminatingSignals()), SignalRunName);

TEST(TerminalGone, ClosingTheTerminalEndsTheProgramAsAHangUp) {
    if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-hangup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TProgramOnPty run(dir);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.ReadUntil(aboutText)) << run.output;
        run.HangUp();
        // With the terminal closed there is no output or line setting to compare, so the exit
        // status is the evidence left.
        ASSERT_TRUE(run.WaitEndWithoutTerminal()) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        // SIGHUP is 1, so the code is 129, and it comes from an exit of the program's own, not
        // from death by the signal.
        EXPECT_EQ(WEXITSTATUS(run.status), 128 + SIGHUP);
    }
    std::filesystem::remove_all(dir);
}
