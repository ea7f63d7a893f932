#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include "tmux_session.h"

namespace {
std::string Binary() { return std::string(VORNEL_BINARY_DIR) + "/vornel"; }

std::string RunCapture(const std::string& command, int& status) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        status = pclose(p);
    }
    return out;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string InDir(const std::string& command) {
        return "cd " + TTmuxSession::Quote(dir.string()) + " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + command;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-e2e-" + std::to_string(::getpid()));
};
}

TEST(Usage, SlashQuestionPrintsTheUsageAndExitsZero) {
    int status = -1;
    std::string out = RunCapture(Binary() + " /?", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("A quick and easy digitizing program for geologists."), std::string::npos) << out;
    EXPECT_NE(out.find("Usage:  VORNEL [options]"), std::string::npos) << out;
    EXPECT_NE(out.find("Options:  /C <filename>  User-defined configuration file"), std::string::npos);
    EXPECT_NE(out.find("          /H or ?  this help screen"), std::string::npos);
}

TEST(Usage, ResidentCopyRefusesToStart) {
    int status = -1;
    std::string out = RunCapture("VORNEL_RESIDENT=1 " + Binary(), status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "Program already resident!  Type EXIT to return...\n");
}

TEST_F(ProgramTest, StartsWithTheAboutBoxThenShowsTheMenuBarAndQuitsCleanlyWithAltX) {
    TTmuxSession s(InDir(Binary() + " x ?"));  // "?" after another argument is ignored
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_EQ(screen.rfind(" File  Setup  Digitize  Window  Help", 0), 0u) << screen;
    EXPECT_NE(screen.find("F10 Menu"), std::string::npos);
    EXPECT_NE(screen.find("▓▓▓▓"), std::string::npos);
    s.Keys("F10");
    ASSERT_TRUE(s.WaitFor("File options...")) << s.Capture();
    s.Keys("Down");
    ASSERT_TRUE(s.WaitFor("View A File...")) << s.Capture();
    EXPECT_TRUE(s.WaitFor("View a file on screen.")) << "the hint follows the highlighted item";
    s.Keys("Right");
    ASSERT_TRUE(s.WaitFor("Calibrate")) << s.Capture();
    s.Keys("Escape");
    s.Pause();
    s.Keys("Escape");
    s.Pause();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no configuration file is written";
}

TEST_F(ProgramTest, DosShellRefusesASecondCopyAndRedrawsWholeAfterExit) {
    TTmuxSession s(InDir("COMSPEC=/bin/sh PS1='shell$ ' " + Binary()));
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off"));
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("Dos Shell"));
    s.Keys("d");
    ASSERT_TRUE(s.WaitFor("Type EXIT to return to Vornel...")) << s.Capture();
    s.Keys(TTmuxSession::Quote(Binary()) + " Enter");
    ASSERT_TRUE(s.WaitFor("Program already resident!  Type EXIT to return...")) << s.Capture();
    s.Keys("exit Enter");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_EQ(screen.find("Type EXIT"), std::string::npos) << "redrawn whole: " << screen;
    EXPECT_NE(screen.find("▓▓▓▓"), std::string::npos);
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead());
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(ProgramTest, ViewAFileOpensAWindowAndF1ShowsHelp) {
    std::ofstream(dir / "notes.txt") << "line one of the notes\n";
    std::filesystem::copy_file(std::string(VORNEL_BINARY_DIR) + "/VORNEL.HLP", dir / "VORNEL.HLP");
    TTmuxSession s(InDir(Binary()));
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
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
    EXPECT_TRUE(s.WaitFor("The window shows a text file.")) << s.Capture();
    s.Keys("Escape");
    s.Pause();
    s.Keys("F3");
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
    FILE* tablet = popen((TTmuxSession::Quote(sim) + " --format ascii --baud 9600 --link " +
                          TTmuxSession::Quote(link) + " --script - >/dev/null 2>&1").c_str(), "w");
    ASSERT_NE(tablet, nullptr);
    auto say = [tablet](const std::string& line) {
        std::fputs((line + "\n").c_str(), tablet);
        std::fflush(tablet);
    };
    for (int waited = 0; waited < 5000 && !std::filesystem::exists(link); waited += 20) TTmuxSession::Pause(20);
    ASSERT_TRUE(std::filesystem::exists(link)) << "tablet-sim made no link";
    {
        TTmuxSession s(InDir("VORNEL_COM1=" + TTmuxSession::Quote(link) + " " + Binary()));
        ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
        s.Keys("Space");
        ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
        s.Keys("F9");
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
    pclose(tablet);
}
