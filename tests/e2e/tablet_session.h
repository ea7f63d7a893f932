#pragma once
// A session of the built program in tmux with tablet-sim on COM1, in a
// folder of the test's own: the tablet driven by script, the screen read
// back, the files written read line by line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "support/support.h"
#include "tmux_session.h"

namespace tablet_session {
namespace fs = std::filesystem;

// The tablet, driven line by line through its script input.
class TScriptedTablet {
public:
    // An ASCII tablet on a pseudo-terminal linked at link, or, with linkOption
    // "--fifo", one of another format writing to a FIFO made there.
    TScriptedTablet(const fs::path& link, const fs::path& log, const std::string& format = "ascii",
                    const std::string& linkOption = "--link") {
        std::string command = "exec " + std::string(VORNEL_BINARY_DIR) + "/tablet-sim --format " + format + " " +
            linkOption + " " + TTmuxSession::Quote(link.string()) + " --script - >" +
            TTmuxSession::Quote(log.string()) + " 2>&1";
        in = popen(command.c_str(), "w");
        for (int i = 0; i < 100 && !fs::exists(fs::symlink_status(link)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~TScriptedTablet() {
        if (!in) return;
        Say("quit");
        pclose(in);
    }
    bool Ready() const { return in != nullptr; }
    void Say(const std::string& line) {
        std::fputs((line + "\n").c_str(), in);
        std::fflush(in);
    }
    // The puck goes to (x, y) and its button is pressed there.
    void PressAt(long x, long y) {
        Say("move " + std::to_string(x) + " " + std::to_string(y));
        Say("press");
    }

private:
    FILE* in = nullptr;
};

inline std::vector<std::string> FileLines(const fs::path& path) {
    const std::string text = ReadWholeFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size()) lines.push_back("NOT ENDED BY CR LF: " + text.substr(start));
    return lines;
}

inline std::vector<double> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    double v;
    while (in >> v) values.push_back(v);
    return values;
}

inline std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The prompt's coordinate line: the row under its title, inside the frame.
inline std::string PromptLine(const std::string& screen, const std::string& title) {
    std::istringstream in(screen);
    std::string row;
    for (int below = -1; std::getline(in, row);) {
        if (below < 0 && row.find(title) != std::string::npos) below = 0;
        else if (below >= 0 && ++below == 2) {
            size_t left = row.find("║"), right = row.rfind("║");
            if (left == std::string::npos || right == left) return "";
            return Trim(row.substr(left + 3, right - left - 3));
        }
    }
    return "";
}

class TTabletSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        fs::create_directories(dir / "bin");
        fs::copy_file(std::string(VORNEL_BINARY_DIR) + "/vornel", dir / "bin" / "vornel");
        fs::copy_file(std::string(VORNEL_BINARY_DIR) + "/VORNEL.HLP", dir / "bin" / "VORNEL.HLP");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The program with the tablet's link named by the variable: COM1's, or
    // VORNEL_INPUT for a tablet read as an input device.
    std::string Command(const std::string& variable = "VORNEL_COM1") const {
        return "cd " + TTmuxSession::Quote(dir.string()) +
            " && exec env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + variable + "=" +
            TTmuxSession::Quote((dir / "tablet").string()) + " " + (dir / "bin" / "vornel").string();
    }
    // A press that the prompt counts: more than 10 ticks after the last.
    void SpacedPress(TScriptedTablet& tablet, long x, long y) {
        TTmuxSession::Pause(800);
        tablet.PressAt(x, y);
        TTmuxSession::Pause(300);
    }
    // Waits for text, failing the test with the screen when it does not come.
    void Expect(TTmuxSession& s, const std::string& text) {
        ASSERT_TRUE(s.WaitFor(text)) << "waiting for \"" << text << "\"\n" << s.Capture();
    }
    // Waits until text has left the screen.
    void ExpectGone(TTmuxSession& s, const std::string& text) {
        for (int waited = 0; waited < 10000 && s.Capture().find(text) != std::string::npos; waited += 50)
            TTmuxSession::Pause(50);
        ASSERT_THAT(s.Capture(), ::testing::Not(::testing::HasSubstr(text))) << "still shown: \"" << text << "\"\n"
                                                                             << s.Capture();
    }
    // Waits until a run has written n lines to its file: each record a run
    // takes is written at once, so this is the moment it was taken.
    void ExpectFileLines(TTmuxSession& s, const fs::path& path, size_t n) {
        for (int waited = 0; waited < 10000 && FileLines(path).size() < n; waited += 50) TTmuxSession::Pause(50);
        ASSERT_EQ(FileLines(path).size(), n) << path << "\n" << s.Capture();
    }
    // What the prompt shows once the run has written its n-th line: the
    // screen may follow the file by a moment, so this waits for the two to
    // agree and returns what was shown.
    std::string ShownOnceWritten(TTmuxSession& s, const std::string& title, const fs::path& path, size_t n) {
        ExpectFileLines(s, path, n);
        std::vector<std::string> lines = FileLines(path);
        std::string written = lines.empty() ? "" : Trim(lines.back());
        for (int waited = 0; waited < 5000 && PromptLine(s.Capture(), title) != written; waited += 50)
            TTmuxSession::Pause(50);
        return PromptLine(s.Capture(), title);
    }
    // Past the About box and the first start's note, then a setup saved:
    // the tablet counts as set up from then on.
    void StartSetUp(TTmuxSession& s) {
        Expect(s, "A quick and easy digitizing program");
        s.Keys("Space");
        Expect(s, "The program has not been configured for your");
        s.Keys("Enter");
        Expect(s, "F9 Coords on/off");
        s.Keys("M-s");
        Expect(s, "Save Setup...");
        s.Keys("s");
        Expect(s, "Setup File Name");
        s.Keys("site Enter");
        // Saved when the file is there (it is renamed into place whole) and
        // the dialog has left the screen; a loaded machine may take a while.
        for (int waited = 0; waited < 10000 && !fs::exists(dir / "site.DEF"); waited += 50) TTmuxSession::Pause(50);
        ASSERT_TRUE(fs::exists(dir / "site.DEF")) << "the setup was not saved\n" << s.Capture();
        ExpectGone(s, "Setup File Name");
    }
    // Opens Setup > Calibrate > Calibrate Map... and takes X-Y coordinates.
    void StartMapCalibration(TTmuxSession& s) {
        s.Keys("M-s");
        Expect(s, "Save Setup...");
        s.Keys("c");
        Expect(s, "Calibrate Map...");
        s.Keys("m");
        Expect(s, "Coordinate Type");
        s.Keys("F9");
    }
    // Setup > Calibrate > Calibrate Map with X-Y coordinates: the four known
    // points pressed at the tablet and their map coordinates typed (whole
    // numbers, not below 0), and the fit of the Calibration window taken
    // as it is.
    void CalibrateMap(TTmuxSession& s, TScriptedTablet& tablet, const std::array<std::array<long, 2>, 4>& raw,
                      const std::array<std::array<long, 2>, 4>& map) {
        StartMapCalibration(s);
        const char* names[] = {"first", "second", "third", "fourth"};
        for (size_t k = 0; k < 4; ++k) {
            Expect(s, std::string("Digitize ") + names[k] + " known point...");
            SpacedPress(tablet, raw[k][0], raw[k][1]);
            Expect(s, "Map Coordinates");
            s.Keys(std::to_string(map[k][0]) + " Enter " + std::to_string(map[k][1]) + " F9");
        }
        Expect(s, "4 points in use");
        s.Keys("F9");
    }
    // Opens a Digitize menu item and answers its file dialog.
    void StartRun(TTmuxSession& s, const std::string& keys, const std::string& file) {
        s.Keys("M-d");
        Expect(s, "Well Locations...");
        s.Keys(keys);
        Expect(s, "Select output file:");
        s.Keys(file + " Enter");
    }

    fs::path dir = fs::temp_directory_path() / ("vornel-session-" + std::to_string(::getpid()));
};
}  // namespace tablet_session
