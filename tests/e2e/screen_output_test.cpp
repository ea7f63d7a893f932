// The real program's screen output. A terminal that stops reading (a
// stalled connection, a paused terminal) holds up only the screen: in a
// lines run with the simulated tablet streaming at 9600 baud every record
// is written to the file while the terminal takes nothing for ten seconds,
// and the last screen shows once it reads again. And the screen needs no
// file of its own: the program starts and draws under a file-size limit.
#include <gmock/gmock.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include "program_on_pty.h"
#include "support/terminal_emulator.h"
#include "tablet_log.h"
#include "tablet_session.h"
#include "tmux_session.h"

using ::testing::HasSubstr;

namespace {
namespace fs = std::filesystem;

// What the program's terminal shows, from every byte it was sent.
std::string Shown(const std::string& output) {
    TTerminalEmulator term(80, 25);
    term.Feed(output);
    std::string all;
    for (int y = 0; y < term.Rows(); ++y) all += term.RowText(y) + "\n";
    return all;
}
}

TEST(StalledTerminal, ALinesRunLosesNoRecordWhileTheTerminalReadsNothingForTenSeconds) {
    if (!fs::exists(Binary())) GTEST_SKIP() << "the program is not built";
    fs::path dir = fs::temp_directory_path() / ("vornel-stalled-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::optional<tablet_session::TScriptedTablet> held;
        tablet_session::TScriptedTablet& tablet = held.emplace(dir / "tablet", dir / "tablet.log");
        ASSERT_TRUE(tablet.Ready());
        TProgramOnPty run(dir, {{"VORNEL_COM1", (dir / "tablet").string()}});
        ASSERT_TRUE(run.Started());
        auto waitFor = [&](const std::string& text) {
            for (int i = 0; i < 100; ++i) {
                if (Shown(run.output).find(text) != std::string::npos) return true;
                run.ReadFor(50);
            }
            return false;
        };
        ASSERT_TRUE(waitFor("A quick and easy digitizing program")) << Shown(run.output);
        run.Type(" ");
        ASSERT_TRUE(waitFor("has not been configured")) << Shown(run.output);
        run.Type("\r");
        ASSERT_TRUE(waitFor("F9 Coords on/off")) << Shown(run.output);
        // The communication settings confirmed as they are, so that runs
        // may start; then Digitize > Lines into lines.dat.
        run.Type("\x1bs");
        ASSERT_TRUE(waitFor("Advanced Setup")) << Shown(run.output);
        run.Type("a");
        ASSERT_TRUE(waitFor("Comm Settings...")) << Shown(run.output);
        run.Type("c");
        ASSERT_TRUE(waitFor("Set parameters to match those of your digitizer.")) << Shown(run.output);
        run.Type("\r");
        ASSERT_TRUE(waitFor("F9 Coords on/off")) << Shown(run.output);
        run.Type("\x1b"
                 "d");
        ASSERT_TRUE(waitFor("Well Locations...")) << Shown(run.output);
        run.Type("l");
        ASSERT_TRUE(waitFor("Select output file:")) << Shown(run.output);
        run.Type("lines.dat\r");
        ASSERT_TRUE(waitFor("Digitizing lines...")) << Shown(run.output);

        // About twelve seconds of records with the button held, at 9600
        // baud, the puck moving one count a record, so that every record
        // changes the screen; the terminal takes nothing for the first ten.
        tablet.Say("stream 700 1 1 1");
        ASSERT_GT(run.FillTerminal(), 0u);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        auto lines = tablet_session::FileLines(dir / "lines.dat");
        for (int i = 0; i < 100 && lines.size() < 700; ++i) {
            run.ReadFor(100);
            lines = tablet_session::FileLines(dir / "lines.dat");
        }
        ASSERT_EQ(lines.size(), 700u) << "every record is a line of the file";
        for (size_t i = 0; i < lines.size(); ++i) {
            char want[32];
            std::snprintf(want, sizeof want, "%10.2f  %10.2f", 101.0 + double(i), 101.0 + double(i));
            ASSERT_EQ(lines[i], want) << "record " << i << ", in order";
        }
        std::string last = tablet_session::Trim(lines.back());
        run.ReadFor(300);
        EXPECT_THAT(Shown(run.output), HasSubstr(last)) << "the terminal shows the last point, " << last << ":\n"
                                                        << Shown(run.output);
        run.Type("\x1b");
        run.ReadFor(300);
        held.reset();  // the tablet quits and says how many it sent
        long sent = RecordsSent(dir / "tablet.log");
        EXPECT_EQ(sent, 700) << "the tablet's count";
        run.Type("\x1bx");
        EXPECT_TRUE(run.WaitEnd()) << Shown(run.output);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    }
    fs::remove_all(dir);
}

TEST(ScreenOutput, TheProgramStartsAndDrawsUnderASmallFileSizeLimit) {
    if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(Binary())) GTEST_SKIP() << "the program is not built";
    fs::path dir = fs::temp_directory_path() / ("vornel-fsize-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // One block of 1 KiB: far less than one screen's bytes.
        TTmuxSession s("cd " + TTmuxSession::Quote(dir.string()) +
                       " && ulimit -f 1 && exec env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " +
                       Binary());
        ASSERT_TRUE(s.PastTheStart()) << s.Capture();
        s.Keys("F10");
        ASSERT_TRUE(s.WaitFor("File options...")) << s.Capture();
        s.Keys("Enter");
        EXPECT_TRUE(s.WaitFor("View A File...")) << s.Capture();
        s.Keys("Escape");
        s.Pause();
        s.Keys("Escape");
        s.Pause();
        s.Keys("M-x");
        EXPECT_TRUE(s.WaitDead()) << s.Capture();
        EXPECT_EQ(s.ExitStatus(), 0);
    }
    fs::remove_all(dir);
}
