#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "support/support.h"
#include "terminating_signals.h"
#include "tmux_session.h"

using ::testing::HasSubstr;
using ::testing::Not;

// The real program in a terminal (a tmux pane) started from a shell, as a
// user starts it: whatever signal ends it, or stops it, the shell gets its
// terminal back as it was - the same line settings, the normal screen, no
// mouse reporting - and closing the terminal ends the program as Alt-X
// does, saving the setup.
namespace {
namespace fs = std::filesystem;

// Waits for a file the shell writes, whole once it ends in a line end.
bool WaitForFile(const fs::path& p, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 50) {
        std::string text = ReadWholeFile(p);
        if (!text.empty() && text.back() == '\n') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// What the terminal itself says of its state: the alternate screen, mouse
// reporting of any kind, its extended form, the cursor's visibility.
std::string TerminalState(TTmuxSession& s) {
    return s.PaneValue("alternate #{alternate_on} mouse #{mouse_any_flag} sgr #{mouse_sgr_flag} cursor #{cursor_flag}");
}
const std::string normalState = "alternate 0 mouse 0 sgr 0 cursor 1\n";
const std::string programState = "alternate 1 mouse 1 sgr 1 cursor ";

class SignalsInATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        fs::create_directories(dir / "bin");
        // A copy of its own, so that no configuration file beside the built
        // program is found.
        fs::copy_file(std::string(VORNEL_BINARY_DIR) + "/vornel", dir / "bin" / "vornel");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The pane's command: the shell running the script (or reading what is
    // typed, without one), in the test's folder, with the program's name in
    // $VORNEL.
    std::string InDir(const std::string& script) {
        if (!script.empty()) std::ofstream(dir / "script.sh") << script;
        return "cd " + TTmuxSession::Quote(dir.string()) +
            " && exec env -u VORNEL_RESIDENT -u LC_ALL -u NO_COLOR LANG=C.UTF-8 TERM=xterm-256color"
            // A sanitizer's own fault handlers would report the sent
            // signal instead of letting it end the program.
            " ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0"
            " VORNEL=" +
            TTmuxSession::Quote((dir / "bin" / "vornel").string()) + " " + shell + (script.empty() ? "" : " script.sh");
    }
    int Pid() {
        if (!WaitForFile(dir / "pid")) return -1;
        return std::stoi(ReadWholeFile(dir / "pid"));
    }
    // Past the About box and the first start's note to the menu bar.
    bool PastTheStart(TTmuxSession& s) {
        if (!s.WaitFor("A quick and easy digitizing program", 10000)) return false;
        s.Keys("Space");
        if (!s.WaitFor("The program has not been configured for your")) return false;
        s.Keys("Enter");
        return s.WaitFor("F9 Coords on/off");
    }

    std::string shell = "sh";
    fs::path dir = fs::temp_directory_path() / ("vornel-tty-" + std::to_string(::getpid()) + "-" + TestName());
    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        return name;
    }
};

class EachSignalInATerminal : public SignalsInATerminal, public ::testing::WithParamInterface<TSignalRun> {};

// The shell notes the terminal's line settings before and after the
// program, and the program's exit status.
const char* const aroundTheProgram = "stty -g > before\n"
                                     "sh -c 'echo $$ > pid; exec \"$0\"' \"$VORNEL\"\n"
                                     "code=$?\n"
                                     "stty -g > after\n"
                                     "echo $code > status\n"
                                     "exec sleep 600\n";
}

TEST_P(EachSignalInATerminal, GivesTheShellItsTerminalBackAsItWas) {
    const TSignalRun& c = GetParam();
    TTmuxSession s(InDir(aroundTheProgram));
    ASSERT_TRUE(PastTheStart(s)) << s.Capture();
    s.Keys("F10");
    ASSERT_TRUE(s.WaitFor("File options...")) << "a menu is open: " << s.Capture();
    EXPECT_EQ(TerminalState(s).rfind(programState, 0), 0u) << TerminalState(s);
    int pid = Pid();
    ASSERT_GT(pid, 0);
    kill(pid, c.number);
    if (c.ending == TEnding::notAtAll) {
        TTmuxSession::Pause(300);
        EXPECT_FALSE(fs::exists(dir / "status")) << "the program goes on";
        s.Keys("Escape");
        TTmuxSession::Pause();
        s.Keys("M-x");
    }
    ASSERT_TRUE(WaitForFile(dir / "status")) << "the program did not end: " << s.Capture();
    int expected = c.ending == TEnding::notAtAll ? 0 : 128 + c.number;
    EXPECT_EQ(std::stoi(ReadWholeFile(dir / "status")), expected);
    EXPECT_EQ(ReadWholeFile(dir / "after"), ReadWholeFile(dir / "before")) << "the line settings";
    EXPECT_EQ(TerminalState(s), normalState);
    std::string shown = s.Capture();
    EXPECT_THAT(shown, Not(HasSubstr("F10 Menu"))) << "the shell's own screen is back:\n" << shown;
}

INSTANTIATE_TEST_SUITE_P(Tmux, EachSignalInATerminal, ::testing::ValuesIn(TerminatingSignals()), SignalRunName);

// A stop request (kill -TSTP, as a shell's suspend key sends it) gives the
// shell the terminal as it was; "fg" brings the program back on its whole
// screen, and it answers keys again.
TEST_F(SignalsInATerminal, AStoppedProgramGivesTheTerminalBackAndRedrawsWhenContinued) {
    shell = "PS1='$ ' sh -i";
    TTmuxSession s(InDir(""));
    ASSERT_TRUE(s.WaitFor("$")) << s.Capture();
    s.Keys(TTmuxSession::Quote("stty -g > before; sh -c 'echo $$ > pid; exec \"$0\"' \"$VORNEL\"") + " Enter");
    ASSERT_TRUE(PastTheStart(s)) << s.Capture();
    int pid = Pid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTSTP);
    ASSERT_TRUE(s.WaitFor("Stopped")) << s.Capture();
    EXPECT_EQ(TerminalState(s), normalState);
    s.Keys(TTmuxSession::Quote("stty -g > during") + " Enter");
    ASSERT_TRUE(WaitForFile(dir / "during")) << s.Capture();
    EXPECT_EQ(ReadWholeFile(dir / "during"), ReadWholeFile(dir / "before")) << "the line settings while stopped";
    s.Keys("clear Enter");
    TTmuxSession::Pause(300);
    s.Keys("fg Enter");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << "the whole screen is drawn again: " << s.Capture();
    std::string shown = s.Capture();
    EXPECT_EQ(shown.rfind(" File  Setup  Digitize  Window  Help", 0), 0u) << shown;
    EXPECT_THAT(shown, Not(HasSubstr("Stopped")));
    EXPECT_EQ(TerminalState(s).rfind(programState, 0), 0u) << TerminalState(s);
    s.Keys("F10");
    EXPECT_TRUE(s.WaitFor("File options...")) << "keys are read again: " << s.Capture();
    s.Keys("Escape");
    TTmuxSession::Pause();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitFor("$ ")) << s.Capture();
    s.Keys(TTmuxSession::Quote("stty -g > after") + " Enter");
    ASSERT_TRUE(WaitForFile(dir / "after")) << s.Capture();
    EXPECT_EQ(ReadWholeFile(dir / "after"), ReadWholeFile(dir / "before"));
    EXPECT_EQ(TerminalState(s), normalState);
}

// Closing the terminal window with the program in a dialog, after the
// tablet's port was chosen in the communication dialog: the exit steps run
// as after Alt-X, and the setup is saved.
TEST_F(SignalsInATerminal, ClosingTheTerminalSavesTheSetupAsAltXDoes) {
    TTmuxSession s(InDir("trap : HUP\n\"$VORNEL\"\necho $? > status\n"));
    ASSERT_TRUE(PastTheStart(s)) << "the note appears: " << s.Capture();
    ASSERT_TRUE(s.ChooseCom2()) << s.Capture();
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("View A File...")) << s.Capture();
    s.Keys("v");
    ASSERT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
    EXPECT_FALSE(fs::exists(dir / "VORNEL.DEF")) << "nothing is saved before the end";
    s.CloseTerminal();
    ASSERT_TRUE(WaitForFile(dir / "status")) << "the program did not end";
    EXPECT_EQ(ReadWholeFile(dir / "status"), std::to_string(128 + SIGHUP) + "\n");
    std::string file = ReadWholeFile(dir / "VORNEL.DEF");
    ASSERT_EQ(file.size(), 493u);
    EXPECT_EQ(file.substr(1, 20), " VORNEL CONFIG FILE ");
    // Baud, parity, port, data bits, stop bits and format choices, a word each.
    EXPECT_EQ(file.substr(27, 12), std::string("\x01\0\0\0\x01\0\0\0\0\0\0\0", 12))
        << "4800, no parity, COM2, 8 data bits, 1 stop bit; ASCII";
}
