/*
 * Runs the built program from outside and judges it by what a user would notice: the text on its
 * screen, its exit status and the files it leaves. Plain commands cover the usage text, tmux
 * sessions cover the screen, and a bare pseudo-terminal covers the refusals. The tmux tests share
 * one rhythm: send a key, wait for the text it should bring, then send the next, since a key sent
 * too early may reach the wrong menu or dialog. The Vornel they run is a copy in a folder made for
 * the test, and saved setup files are read back from that folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/support.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include "tmux_session.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// The program as built, run in place by the usage and terminal type tests; the tmux tests run the
// fixture's copy instead.
std::string Binary() { return std::string(VORNEL_BINARY_DIR) + "/vornel"; }

// The folder's name varies with the process id alone, so tests run one after another in the same
// process use the same path. TearDown must therefore leave nothing behind: copy_file throws when
// its target exists, and the next SetUp would fail. The programs sit in bin while the folder above
// it is the working directory, which keeps files written to the current folder apart from files
// written beside the program.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs; the folder has not been
        // made yet, so its loop does nothing and its check passes.
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        std::filesystem::create_directories(dir / "bin");
        // A copy of its own, so that a configuration file left beside the
        // built program (where it looks when the current folder has none)
        // cannot change what the test sees.
        std::filesystem::copy_file(Binary(), Program());
        std::filesystem::copy_file(std::string(VORNEL_BINARY_DIR) + "/VORNEL.HLP", dir / "bin" / "VORNEL.HLP");
    }
    std::string Program() const { return (dir / "bin" / "vornel").string(); }
    void TearDown() override {
        // A tablet-sim whose session has just closed may still be removing
        // its link while the folder goes, so a name can vanish under the
        // removal; a second pass finds the folder settled.
        std::error_code ec;
        // With an error code the removal does not throw, so a failed pass just leads to the next.
        // After three passes the check below fails the test with the last pass's message.
        for (int pass = 0; pass < 3 && std::filesystem::exists(dir); ++pass) std::filesystem::remove_all(dir, ec);
        EXPECT_FALSE(std::filesystem::exists(dir)) << ec.message();
    }
    // The command follows env directly, so it may begin with assignments of its own, as in
    // "VORNEL_COM1=... program". LC_ALL is removed because it would override LANG and could take
    // away UTF-8, and VORNEL_RESIDENT because the program refuses to start when it is set.
    std::string InDir(const std::string& command) {
        return "cd " + TTmuxSession::Quote(dir.string()) +
            " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + command;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-e2e-" + std::to_string(::getpid()));
};
}

TEST(Usage, SlashQuestionPrintsTheUsageAndExitsZero) {
    int status = -1;
    // The status is in the form wait() gives, hence WEXITSTATUS. The starting value -1 would read
    // as exit code 255, so a status left unset cannot pass for success.
    std::string out = RunCommandOutput(Binary() + " /?", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(out, HasSubstr("A quick and easy digitizing program for geologists."));
    EXPECT_THAT(out, HasSubstr("Usage:  VORNEL [options]"));
    EXPECT_THAT(out, HasSubstr("Options:  /C <filename>  User-defined configuration file"));
    EXPECT_THAT(out, HasSubstr("          /H or ?  this help screen"));
}

// As Linux programs do: the usage or the version, exit status 0, and no
// terminal needed (standard input and output are no terminal here, and
// TERM is unset).
TEST(Usage, HelpAndVersionNeedNoTerminal) {
    for (const char* help : {" --help", " -h"}) {
        int status = -1;
        const std::string out = RunCommandOutput("env -u TERM " + Binary() + help + " </dev/null 2>&1", status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << help;
        EXPECT_THAT(out, HasSubstr("Usage:  VORNEL [options]"));
        EXPECT_THAT(out, HasSubstr("          -h or --help  this help screen"));
    }
    int status = -1;
    const std::string out = RunCommandOutput("env -u TERM " + Binary() + " --version </dev/null 2>&1", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Error output is merged into the captured text, so comparing the whole string also proves
    // that no warning about the missing terminal is printed.
    EXPECT_EQ(out, "VORNEL 2.06\n");
}

TEST(Usage, ResidentCopyRefusesToStart) {
    int status = -1;
    // The variable alone brings the refusal, with no other copy running; the Dos Shell test below
    // meets the same message from inside a running program.
    std::string out = RunCommandOutput("VORNEL_RESIDENT=1 " + Binary(), status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "Program already resident!  Type EXIT to return...\n");
}

TEST_F(ProgramTest, StartsWithTheAboutBoxThenShowsTheMenuBarAndQuitsCleanlyWithAltX) {
    TTmuxSession s(InDir(Program() + " x ?"));  // "?" after another argument is ignored
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    // An ASSERT that fails inside a helper returns from that helper alone, so the test has to ask
    // whether one did.
    if (HasFatalFailure()) return;
    std::string screen = s.Capture();
    // Searching backwards from position 0 can match nowhere but at 0, so this tests that the
    // screen starts with the menu bar.
    EXPECT_EQ(screen.rfind(" File  Setup  Digitize  Window  Help", 0), 0u) << screen;
    EXPECT_THAT(screen, HasSubstr("F10 Menu"));
    EXPECT_THAT(screen, HasSubstr("▓▓▓▓"));
    s.Keys("F10");
    ASSERT_TRUE(s.WaitFor("File options...")) << s.Capture();
    s.Keys("Down");
    ASSERT_TRUE(s.WaitFor("View A File...")) << s.Capture();
    EXPECT_TRUE(s.WaitFor("View a file on screen.")) << "the hint follows the highlighted item";
    s.Keys("Right");
    ASSERT_TRUE(s.WaitFor("Calibrate")) << s.Capture();
    s.Keys("Escape");
    // A terminal sends Alt-X as Escape followed by x. The pause keeps a lone Escape from being
    // joined to the key behind it and read as an Alt key.
    s.Pause();
    s.Keys("Escape");
    s.Pause();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
    // Both places are checked: the working folder here and the folder of the program below.
    EXPECT_FALSE(std::filesystem::exists(dir / "VORNEL.DEF")) << "no configuration file is written";
    EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "VORNEL.DEF"));
}

TEST_F(ProgramTest, DosShellRefusesASecondCopyAndRedrawsWholeAfterExit) {
    // The shell started from the menu is fixed by COMSPEC, and its prompt by PS1, so that the test
    // has a known text to wait for.
    TTmuxSession s(InDir("COMSPEC=/bin/sh PS1='shell$ ' " + Program()));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    if (HasFatalFailure()) return;
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("Dos Shell"));
    s.Keys("d");
    ASSERT_TRUE(s.WaitFor("Type EXIT to return to Vornel...")) << s.Capture();
    // The shell's prompt starts a line of its own under the note.
    ASSERT_TRUE(s.WaitFor("shell$")) << s.Capture();
    // The line end directly before the prompt shows that it stands in the first column. The blank
    // that ends PS1 is left out of the comparison, so it does not matter whether the capture keeps
    // trailing blanks.
    EXPECT_THAT(s.Capture(), HasSubstr("Type EXIT to return to Vornel...\nshell$")) << s.Capture();
    // Keys takes a list of words, some plain text and some key names such as Enter; the quotes
    // keep the path one word of text.
    s.Keys(TTmuxSession::Quote(Program()) + " Enter");
    // InDir removed VORNEL_RESIDENT from the environment, so the refusal must come from what the
    // running program hands on to its shell.
    ASSERT_TRUE(s.WaitFor("Program already resident!  Type EXIT to return...")) << s.Capture();
    s.Keys("exit Enter");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_THAT(screen, Not(HasSubstr("Type EXIT"))) << "redrawn whole: " << screen;
    EXPECT_THAT(screen, HasSubstr("▓▓▓▓"));
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead());
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(ProgramTest, ViewAFileOpensAWindowAndF1ShowsHelp) {
    // The temporary stream is closed at the end of this statement, so the file is whole before the
    // program can open it.
    std::ofstream(dir / "notes.txt") << "line one of the notes\n";
    TTmuxSession s(InDir(Program()));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    if (HasFatalFailure()) return;
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("View A File..."));
    s.Keys("v");
    ASSERT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
    s.Keys("notes.txt Enter");
    ASSERT_TRUE(s.WaitFor("line one of the notes")) << s.Capture();
    EXPECT_TRUE(s.WaitFor("F5 Zoom"));
    s.Keys("F1");
    // The help window's own hint; the menu bar says "Help" all along.
    ASSERT_TRUE(s.WaitFor("Vornel Help Screen")) << s.Capture();
    // Help depends on where F1 is pressed: here it explains the viewer window, while in the open
    // File menu the same key brings the topic of the menu item.
    EXPECT_TRUE(s.WaitFor("The window shows a text file.")) << s.Capture();
    s.Keys("Escape");
    s.Pause();
    s.Keys("F3");
    // The viewer's status line offered F5 Zoom; the return of the F9 hint shows that F3 closed the
    // window.
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead());
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(ProgramTest, F9ShowsTheSimulatedTabletsPositionAndFollowsIt) {
    std::string sim = std::string(VORNEL_BINARY_DIR) + "/tablet-sim";
    if (!std::filesystem::exists(sim)) GTEST_SKIP() << "tablet-sim is not built";
    std::string link = (dir / "tablet").string();
    // The test writes the tablet's script as it goes, one move at a time.
    FILE* tablet = popen((TTmuxSession::Quote(sim) + " --format ascii --baud 9600 --link " + TTmuxSession::Quote(link) +
                          " --script - >/dev/null 2>&1")
                             .c_str(),
                         "w");
    ASSERT_NE(tablet, nullptr);
    // The pipe's stream is buffered, so without the flush a move would stay in the test's own
    // memory and the wait for the new position would run out.
    auto say = [tablet](const std::string& line) {
        std::fputs((line + "\n").c_str(), tablet);
        std::fflush(tablet);
    };
    // The link appears some time after the simulator starts, so it is looked for every 20 ms, at
    // most 250 times or about five seconds.
    for (int waited = 0; waited < 5000 && !std::filesystem::exists(link); waited += 20) TTmuxSession::Pause(20);
    ASSERT_TRUE(std::filesystem::exists(link)) << "tablet-sim made no link";
    {
        // The inner block ends the program's session before the simulator is told to quit, so the
        // port stays there for as long as the program may use it.
        TTmuxSession s(InDir("VORNEL_COM1=" + TTmuxSession::Quote(link) + " " + Program()));
        ASSERT_TRUE(s.PastTheStart()) << s.Capture();
        s.Keys("F9");
        // Both numbers are right-aligned in ten columns with two blanks between them. The second
        // 0.00 takes four cells, which leaves six blanks of padding plus two, eight in all; 456.00
        // below has six and 38.00 has seven.
        ASSERT_TRUE(s.WaitFor("0.00        0.00")) << "the display is on: " << s.Capture();
        say("move 123 456");
        EXPECT_TRUE(s.WaitFor("123.00      456.00")) << s.Capture();
        say("move 2047 38");
        EXPECT_TRUE(s.WaitFor("2047.00       38.00")) << "it follows the puck: " << s.Capture();
        s.Keys("M-x");
        ASSERT_TRUE(s.WaitDead());
        EXPECT_EQ(s.ExitStatus(), 0);
    }
    say("quit");
    // pclose waits for the command to end, which is why quit is sent first.
    pclose(tablet);
}

// Wide and combining characters take the cells the terminal gives them:
// the rows of a viewer stay aligned with its frame.
TEST_F(ProgramTest, WideAndCombiningCharactersKeepTheRowsAligned) {
    // The bytes CC 81 are the UTF-8 form of the combining acute accent, which joins the e before
    // it in one cell. The three lines are chosen for their different widths: 22, 10 and 16 cells.
    std::ofstream(dir / "地図データ.txt") << "日本語のテキスト行 end\ncafe\xCC\x81 noted\nplain ascii line\n";
    TTmuxSession s(InDir(Program()));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("View A File..."));
    s.Keys("v");
    ASSERT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
    ASSERT_TRUE(s.WaitFor("地図データ.txt")) << s.Capture();
    s.Keys(TTmuxSession::Quote("地図データ.txt") + " Enter");
    ASSERT_TRUE(s.WaitFor("plain ascii line")) << s.Capture();
    // The three rows are measured in this one capture, so a redraw between them cannot upset the
    // comparison.
    std::string screen = s.Capture();
    EXPECT_THAT(screen, HasSubstr("/地図データ.txt"));
    EXPECT_THAT(screen, HasSubstr("cafe\xCC\x81 noted"));
    // The blanks after each line up to the scroll bar: the CJK line is six
    // cells wider than the ASCII one (nine wide characters and " end"
    // against sixteen), and the combining mark takes no cell.
    auto blanksAfter = [&](const std::string& text) {
        // Positions and lengths here are in bytes, which is right for stepping over the text in
        // the capture. The blanks counted after it are one byte and one cell each, so their number
        // can be compared between rows.
        size_t at = screen.find(text);
        if (at == std::string::npos) return -1;
        size_t end = at + text.size(), n = 0;
        while (end + n < screen.size() && screen[end + n] == ' ') ++n;
        return int(n);
    };
    int cjk = blanksAfter("日本語のテキスト行 end"), ascii = blanksAfter("plain ascii line");
    int combined = blanksAfter("cafe\xCC\x81 noted");
    // A text that is not found gives -1. This check catches that for the CJK line, and for the
    // other two the differences below can no longer come out as 6.
    ASSERT_GT(cjk, 0) << screen;
    EXPECT_EQ(ascii - cjk, 6) << screen;
    // The accented line takes 10 cells, four for the word, one blank and five for "noted", against
    // 16 for the ASCII line. Counting the mark as a cell would give 5 here.
    EXPECT_EQ(combined - ascii, 6) << screen;
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead());
}

TEST_F(ProgramTest, ASavedSetupIsLoadedAtTheNextStartWithoutTheNote) {
    {
        TTmuxSession s(InDir(Program()));
        ASSERT_TRUE(s.PastTheStart()) << s.Capture();
        if (HasFatalFailure()) return;
        s.Keys("M-s");
        ASSERT_TRUE(s.WaitFor("Save Setup...")) << s.Capture();
        s.Keys("s");
        ASSERT_TRUE(s.WaitFor("Setup File Name")) << s.Capture();
        // The name is typed without an extension, and the file is then expected as site.DEF, so
        // the program has to add it.
        s.Keys("site Enter");
        s.Pause();
        s.Keys("M-x");
        ASSERT_TRUE(s.WaitDead()) << s.Capture();
        EXPECT_EQ(s.ExitStatus(), 0);
    }
    ASSERT_EQ(std::filesystem::file_size(dir / "site.DEF"), 493u);
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    // With the file set back a day, a second save shows as a newer time even if both runs end
    // within one tick of the file system's clock.
    std::filesystem::last_write_time(dir / "site.DEF", longAgo);
    TTmuxSession s(InDir(Program() + " /c site.DEF"));
    // The start is stepped through by hand, from the About box straight to the status line,
    // because the note about a missing configuration should not come between them.
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    // The absence of a text cannot be waited for, so the note gets 300 ms in which it could still
    // appear.
    s.Pause(300);
    EXPECT_THAT(s.Capture(), Not(HasSubstr("has not been configured"))) << s.Capture();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_GT(std::filesystem::last_write_time(dir / "site.DEF"), longAgo) << "saved again at exit";
    EXPECT_EQ(std::filesystem::file_size(dir / "site.DEF"), 493u);
}

namespace {
// Unsigned bytes let values such as 0xC0 compare as 192; a plain char may be signed and would then
// be negative.
std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    const std::string bytes = ReadWholeFile(p);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}

TEST_F(ProgramTest, ATabletSetUpInTheDialogsAndSavedIsReadInItsFormatAtTheNextStart) {
    // The script is written before the simulator's session starts, and both it and the link are
    // given by relative names, which InDir's change of folder resolves.
    std::ofstream(dir / "tablet.script") << "wait-open\npause 300\nmove 1234 5678\nstream 600\n";
    std::string sim = std::string(VORNEL_BINARY_DIR) + "/tablet-sim";
    // The simulator has a session of its own so that it outlives the first run of the program and
    // its screen can be added to a failure message.
    TTmuxSession tablet(
        InDir(TTmuxSession::Quote(sim) + " --link tablet --format highres --baud 4800 --script tablet.script"));
    // Both runs use this same command, so the saved file is what carries the choices from the
    // first to the second.
    std::string withPort = "VORNEL_COM2=" + TTmuxSession::Quote((dir / "tablet").string()) + " " + Program();
    {
        TTmuxSession s(InDir(withPort));
        ASSERT_TRUE(s.PastTheStart()) << "the note appears: " << s.Capture();
        ASSERT_TRUE(s.ChooseCom2()) << s.Capture();
        s.Keys("M-s");
        ASSERT_TRUE(s.WaitFor("Advanced Setup")) << s.Capture();
        s.Keys("a");
        ASSERT_TRUE(s.WaitFor("Data Format...")) << s.Capture();
        s.Keys("d");
        ASSERT_TRUE(s.WaitFor("Indicate type of data digitizer will send.")) << s.Capture();
        s.Keys("h");
        ASSERT_TRUE(s.WaitFor("(•) High Res Binary")) << s.Capture();
        s.Keys("Enter");
        // The status line shows that the dialog has closed; Alt-S sent before that could go to the
        // dialog instead of the menu bar.
        ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
        s.Keys("M-s");
        ASSERT_TRUE(s.WaitFor("Save Setup...")) << s.Capture();
        s.Keys("s");
        ASSERT_TRUE(s.WaitFor("Setup File Name")) << s.Capture();
        EXPECT_TRUE(s.WaitFor("VORNEL.DEF")) << "the current name is offered: " << s.Capture();
        // Accepting the offered VORNEL.DEF matters for the second start, which names no setup file
        // and has to find this one by itself.
        s.Keys("Enter");
        s.Pause();
        s.Keys("M-x");
        ASSERT_TRUE(s.WaitDead()) << s.Capture();
        EXPECT_EQ(s.ExitStatus(), 0);
    }
    // The choices and the line settings, as the file lays them out.
    std::vector<uint8_t> file = Bytes(dir / "VORNEL.DEF");
    // The size must hold before the ranges below are taken, as a shorter file would put their
    // iterators past its end.
    ASSERT_EQ(file.size(), 493u);
    // Six choices of two bytes each, low byte first, from offset 27: 1 for 4800 baud, 0 for no
    // parity, 1 for COM2, 0 and 0 for the data and stop bits, and 2 for High Res Binary.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 27, file.begin() + 39),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0}))
        << "4800, no parity, COM2, 8 data bits, 1 stop bit; High Res Binary";
    // Here the baud rate stands as a number, not as a choice: C0 12, low byte first, is 0x12C0, or
    // 4800.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 285, file.begin() + 294),
              (std::vector<uint8_t>{2, 1, 0xC0, 0x12, 'n', 8, 0, 1, 0}));

    TTmuxSession s(InDir(withPort));
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Pause(300);
    EXPECT_THAT(s.Capture(), Not(HasSubstr("has not been configured"))) << s.Capture();
    s.Keys("F9");
    // The position comes out right only if the saved port, speed and format were all put to use,
    // since the test changes no setting in this run.
    EXPECT_TRUE(s.WaitFor("1234.00     5678.00"))
        << "the tablet's position on the top line: " << s.Capture() << tablet.Capture();
    s.Keys("M-s");
    ASSERT_TRUE(s.WaitFor("Advanced Setup")) << s.Capture();
    s.Keys("a");
    ASSERT_TRUE(s.WaitFor("Comm Settings...")) << s.Capture();
    s.Keys("c");
    ASSERT_TRUE(s.WaitFor("Set parameters to match those of your digitizer.")) << s.Capture();
    // The dialog is opened again to see that the loaded file also sets the marks of its buttons.
    std::string comm = s.Capture();
    EXPECT_THAT(comm, HasSubstr("(•) 4800"));
    EXPECT_THAT(comm, HasSubstr("(•) COM2"));
    s.Keys("Escape");
    s.Pause();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(ProgramTest, F1InTheOpenFileMenuShowsTheTopicOfViewAFile) {
    TTmuxSession s(InDir(Program()));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    s.Keys("F10");
    ASSERT_TRUE(s.WaitFor("File options...")) << s.Capture();
    s.Keys("Enter");
    ASSERT_TRUE(s.WaitFor("View a file on screen.")) << s.Capture();
    s.Keys("F1");
    ASSERT_TRUE(s.WaitFor("Choose a text file in the file dialog")) << "topic 1296: " << s.Capture();
    EXPECT_THAT(s.Capture(), HasSubstr("Vornel Help Screen")) << s.Capture();
    s.Keys("Escape");
    // The hint of the highlighted item returns, so Escape closed the help window and left the menu
    // beneath it open.
    ASSERT_TRUE(s.WaitFor("View a file on screen.")) << "back in the open menu: " << s.Capture();
    s.Pause();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
}

namespace {
// scripts/demo as a newcomer starts it, in a terminal of the given size
// (outside any tmux), with the test's copy of the programs of this build.
class DemoTest : public ProgramTest {
protected:
    std::string DemoCommand() {
        // The fixture has already put the program and its help file in bin; the demo also needs
        // the simulator there. The copy would throw the second time, so a test may ask for the
        // command once.
        std::filesystem::copy_file(std::string(VORNEL_BINARY_DIR) + "/tablet-sim", dir / "bin" / "tablet-sim");
        return "env -u TMUX -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 VORNEL_DEMO_PROGRAMS=" +
            TTmuxSession::Quote((dir / "bin").string()) + " " +
            TTmuxSession::Quote(std::string(VORNEL_SOURCE_DIR) + "/scripts/demo");
    }
};

// Row 0 is the top line, and a row below the last one gives an empty string. For row 1 of "a\nb"
// the loop steps past the line end to position 2 and the result is "b".
std::string Line(const std::string& screen, int row) {
    size_t at = 0;
    for (int i = 0; i < row && at != std::string::npos; ++i) {
        at = screen.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    // On a last line without a line end the length comes out far too large, and substr cuts it off
    // at the end of the text.
    return screen.substr(at, screen.find('\n', at) - at);
}
}

TEST_F(DemoTest, InAnEightyByTwentyFourTerminalVornelGetsTheWholeScreen) {
    TTmuxSession s(DemoCommand(), 80, 24);
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_EQ(Line(screen, 0).rfind(" File  Setup  Digitize  Window  Help", 0), 0u) << screen;
    EXPECT_EQ(Line(screen, 23).rfind(" F10 Menu  F9 Coords on/off", 0), 0u)
        << "the status line is the last row: " << screen;
    EXPECT_THAT(screen, Not(HasSubstr("Vornel needs")));
    // The tablet has a window of its own; F12 goes there and back.
    s.Keys("F12");
    ASSERT_TRUE(s.WaitFor("F12 switches between Vornel and the tablet.")) << s.Capture();
    ASSERT_TRUE(s.WaitFor("100,100 step 10 ascii")) << s.Capture();
    s.Keys("F12");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Keys("F9");
    ASSERT_TRUE(s.WaitFor("0.00        0.00")) << "the coordinates replace the clock: " << s.Capture();
    s.Keys("F12");
    // The word "open" was not part of the earlier wait, and F9 in Vornel is what brings it:
    // showing coordinates opens the port.
    ASSERT_TRUE(s.WaitFor("step 10 ascii stream off open")) << "Vornel opened the tablet: " << s.Capture();
    s.Keys("Right Right Up");
    // Two steps right and one up, ten counts each, take the puck from 100,100 to 120,110.
    ASSERT_TRUE(s.WaitFor("120,110 step 10")) << s.Capture();
    s.Keys("F12");
    ASSERT_TRUE(s.WaitFor("120.00      110.00")) << "Vornel shows the tablet's position: " << s.Capture();
    s.Keys("M-x");
    // Leaving Vornel must end the whole demo, the tablet's window included, or the session would
    // live on and this wait would fail.
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(DemoTest, InATallTerminalTheTabletShowsBelowVornel) {
    TTmuxSession s(DemoCommand(), 90, 40);
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_EQ(Line(screen, 0).rfind(" File  Setup  Digitize  Window  Help", 0), 0u) << screen;
    // Of the 40 rows Vornel has 0 to 32, row 33 lies between the two, and the tablet's part starts
    // at row 34.
    EXPECT_EQ(Line(screen, 32).rfind(" F10 Menu", 0), 0u) << "Vornel takes the rows the tablet leaves: " << screen;
    EXPECT_EQ(Line(screen, 34), "F12 switches between Vornel and the tablet.") << screen;
    EXPECT_THAT(screen, HasSubstr("100,100 step 10 ascii"));
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
}

namespace {
// Runs a shell command on a pseudo-terminal of its own, so that it has a
// terminal to refuse, and gives back what it wrote there and its exit code
// (-1 when it had to be stopped after 10 s).
std::string RunOnTerminal(const std::string& command, int& exitCode) {
    int master = -1;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 24;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    // The exit code is left as the caller set it; the test starts with -2, so this case cannot
    // pass for the expected 1.
    if (pid < 0) return "forkpty failed";
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit ends the child without running the
        // test program's exit handlers or writing out its buffered output a second time.
        _exit(127);
    }
    std::string out;
    bool ended = false;
    // Only silent polls count towards the limit, 100 ms each, so a hundred of them make the ten
    // seconds; time spent reading output is not counted.
    for (int waited = 0; waited < 10000 && !ended;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            waited += 100;
            continue;
        }
        char buf[512];
        ssize_t n = read(master, buf, sizeof buf);
        // On Linux, reading a pseudo-terminal whose other side has closed fails with an error
        // instead of returning 0, so both results count as the end.
        if (n <= 0) ended = true;  // the other side closed: the program is ending
        else out.append(buf, size_t(n));
    }
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    // The child is waited for in either case, after the kill too, so that no dead process is left
    // behind.
    waitpid(pid, &status, 0);
    // A program that was ended by a signal also gives -1, as it has no exit code of its own.
    exitCode = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(master);
    return out;
}

// A terminal type the program cannot draw on, and what its refusal names.
struct TTerminalTypeCase {
    const char* name;
    // An empty value sets TERM to an empty string, which the program is expected to report as not
    // set.
    const char* term;
    const char* named;
};

// Googletest finds this function through the namespace of its argument, so it has to stay beside
// the type. Without it a failing case would be shown as raw bytes.
void PrintTo(const TTerminalTypeCase& c, std::ostream* os) { *os << "TERM=" << c.term; }

class TerminalTypeTest : public ::testing::TestWithParam<TTerminalTypeCase> {};
}

TEST_P(TerminalTypeTest, AnUnusableTerminalIsRefusedInOneLineWithExitCodeOne) {
    int exitCode = -2;
    std::string shown = RunOnTerminal("env -u VORNEL_RESIDENT LANG=C.UTF-8 TERM=" + std::string(GetParam().term) + " " +
                                          TTmuxSession::Quote(Binary()),
                                      exitCode);
    EXPECT_EQ(exitCode, 1) << shown;
    EXPECT_EQ(shown.rfind("vornel: ", 0), 0u) << "nothing drawn before it: " << shown;
    // The terminal turns a line end into CR LF, which still leaves the LF as the last byte. Empty
    // output would slip through here, as both sides would be npos, but the check above catches it.
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "one line: " << shown;
    EXPECT_THAT(shown, HasSubstr(GetParam().named));
}

INSTANTIATE_TEST_SUITE_P(Program, TerminalTypeTest,
                         ::testing::Values(TTerminalTypeCase{"Dumb", "dumb", "no cursor addressing"},
                                           TTerminalTypeCase{"Unknown", "no-such-terminal", "\"no-such-terminal\""},
                                           TTerminalTypeCase{"Unset", "", "TERM is not set"}),
                         [](const ::testing::TestParamInfo<TTerminalTypeCase>& testCase) {
                             // Test names may hold just letters, digits and underscores, so
                             // "no-such-terminal" could not serve as one.
                             return testCase.param.name;
                         });
