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
        std::filesystem::create_directories(dir / "bin");
        // A copy of its own, so that a configuration file left beside the
        // built program (where it looks when the current folder has none)
        // cannot change what the test sees.
        std::filesystem::copy_file(Binary(), Program());
        std::filesystem::copy_file(std::string(VORNEL_BINARY_DIR) + "/VORNEL.HLP", dir / "bin" / "VORNEL.HLP");
    }
    std::string Program() const { return (dir / "bin" / "vornel").string(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string InDir(const std::string& command) {
        return "cd " + TTmuxSession::Quote(dir.string()) + " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + command;
    }
    // Closes the About box, then the note that there is no configuration
    // file yet.
    static void PastTheStart(TTmuxSession& s) {
        ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
        s.Keys("Space");
        ASSERT_TRUE(s.WaitFor("The program has not been configured for your")) << s.Capture();
        s.Keys("Enter");
        ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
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
    TTmuxSession s(InDir(Program() + " x ?"));  // "?" after another argument is ignored
    PastTheStart(s);
    if (HasFatalFailure()) return;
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
    EXPECT_FALSE(std::filesystem::exists(dir / "VORNEL.DEF")) << "no configuration file is written";
    EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "VORNEL.DEF"));
}

TEST_F(ProgramTest, DosShellRefusesASecondCopyAndRedrawsWholeAfterExit) {
    TTmuxSession s(InDir("COMSPEC=/bin/sh PS1='shell$ ' " + Program()));
    PastTheStart(s);
    if (HasFatalFailure()) return;
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("Dos Shell"));
    s.Keys("d");
    ASSERT_TRUE(s.WaitFor("Type EXIT to return to Vornel...")) << s.Capture();
    s.Keys(TTmuxSession::Quote(Program()) + " Enter");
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
    TTmuxSession s(InDir(Program()));
    PastTheStart(s);
    if (HasFatalFailure()) return;
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("View A File..."));
    s.Keys("v");
    ASSERT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
    s.Keys("notes.txt Enter");
    ASSERT_TRUE(s.WaitFor("line one of the notes")) << s.Capture();
    EXPECT_TRUE(s.WaitFor("F5 Zoom"));
    s.Keys("F1");
    ASSERT_TRUE(s.WaitFor("Help")) << s.Capture();
    EXPECT_TRUE(s.WaitFor("The window shows a text file.")) << s.Capture();
    s.Keys("Escape");
    s.Pause();
    s.Keys("F3");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead());
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(ProgramTest, ASavedSetupIsLoadedAtTheNextStartWithoutTheNote) {
    {
        TTmuxSession s(InDir(Program()));
        PastTheStart(s);
        if (HasFatalFailure()) return;
        s.Keys("M-s");
        ASSERT_TRUE(s.WaitFor("Save Setup...")) << s.Capture();
        s.Keys("s");
        ASSERT_TRUE(s.WaitFor("Setup File Name")) << s.Capture();
        s.Keys("site Enter");
        s.Pause();
        s.Keys("M-x");
        ASSERT_TRUE(s.WaitDead()) << s.Capture();
        EXPECT_EQ(s.ExitStatus(), 0);
    }
    ASSERT_EQ(std::filesystem::file_size(dir / "site.DEF"), 493u);
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(dir / "site.DEF", longAgo);
    TTmuxSession s(InDir(Program() + " /c site.DEF"));
    ASSERT_TRUE(s.WaitFor("A quick and easy digitizing program")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Pause(300);
    EXPECT_EQ(s.Capture().find("has not been configured"), std::string::npos) << s.Capture();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_GT(std::filesystem::last_write_time(dir / "site.DEF"), longAgo) << "saved again at exit";
    EXPECT_EQ(std::filesystem::file_size(dir / "site.DEF"), 493u);
}
