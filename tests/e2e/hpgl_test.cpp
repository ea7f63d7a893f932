#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "tmux_session.h"

// The HPGL command in a real terminal: from the File menu, a line file of
// two strokes becomes a plot on A4.

namespace fs = std::filesystem;

namespace {
std::string Binary() { return std::string(VORNEL_BINARY_DIR) + "/vornel"; }

class HpglProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        // A copy of its own, so that no configuration file left beside the
        // built program changes what it does.
        fs::create_directories(dir / "bin");
        fs::copy_file(Binary(), Program());
    }
    std::string Program() const { return (dir / "bin" / "vornel").string(); }
    void TearDown() override { fs::remove_all(dir); }
    std::string InDir(const std::string& command) {
        return "cd " + TTmuxSession::Quote(dir.string()) +
               " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + command;
    }
    fs::path dir = fs::temp_directory_path() / ("vornel-e2e-hpgl-" + std::to_string(::getpid()));
};
}

TEST_F(HpglProgramTest, ConvertToHpglPlotsTheStrokesOfALineFileOnA4) {
    // As a lines run writes it with the default precision: two strokes.
    std::ofstream(dir / "roads.lin", std::ios::binary) << "    100.00      200.00\r\n"
                                                          "    300.00      200.00\r\n"
                                                          "    300.00      400.00\r\n"
                                                          "ENDLINE\r\n"
                                                          "    150.00      250.00\r\n"
                                                          "    250.00      350.00\r\n"
                                                          "ENDLINE\r\n";
    TTmuxSession s(InDir(Program()));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    s.Keys("M-f");
    ASSERT_TRUE(s.WaitFor("Convert To HPGL...")) << s.Capture();
    s.Keys("Down Down");
    ASSERT_TRUE(s.WaitFor("Convert a file of digitized lines to HPGL.")) << s.Capture();
    s.Keys("Enter");
    ASSERT_TRUE(s.WaitFor("Select data file:")) << s.Capture();
    s.Keys("roads.lin Enter");
    ASSERT_TRUE(s.WaitFor("Create HPGL Output")) << s.Capture();
    for (int i = 0; i < 9; ++i) s.Keys("Down");  // paper size A4
    ASSERT_TRUE(s.WaitFor("(•) A4")) << s.Capture();
    s.Pause();
    s.Keys("M-f");
    s.Pause();
    s.Keys("roads.plt");
    ASSERT_TRUE(s.WaitFor("Output File:  roads.plt")) << s.Capture();
    s.Keys("F9");
    ASSERT_TRUE(s.WaitFor("Conversion to HPGL complete.")) << s.Capture();
    s.Keys("Space");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);

    std::ifstream in(dir / "roads.plt", std::ios::binary);
    std::stringstream plot;
    plot << in.rdbuf();
    // 200 x 200 map units in 7600 x 11080 units of plot area: 38 units per
    // map unit from (400, 400).
    EXPECT_EQ(plot.str(),
              "IN;\r\nSP1;\r\n"
              "PU 400,400;\r\nPD 8000,400,8000,8000;\r\n"
              "PU 2300,2300;\r\nPD 6100,6100;\r\n"
              "PU;\r\nSP0;\r\n");
}
