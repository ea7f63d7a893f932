/*
 * Converts each plot case that is expected to succeed, writes the result to disk and has the
 * external program hp2xx read it. The test then takes the drawn range from the program's log and
 * compares it with the chosen sheet and its margins. Without hp2xx the tests are skipped, not
 * failed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/support.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>
#include "plot_cases.h"

using ::testing::HasSubstr;

// The plots are read back by hp2xx, an HPGL reader of its own, which must
// take every command and find the drawing inside the chosen sheet.

namespace fs = std::filesystem;

namespace {
bool Hp2xxInstalled() { return std::system("command -v hp2xx >/dev/null 2>&1") == 0; }

std::vector<PlotCase> DonePlots() {
    std::vector<PlotCase> cases;
    for (auto& c : PlotCases())
        if (c.outcome == THpglOutcome::Done) cases.push_back(c);
    return cases;
}

class Hp2xxTest : public ::testing::TestWithParam<PlotCase> {
protected:
    // A skip here keeps the test body from running, but TearDown still runs; removing a folder
    // that was never made does nothing.
    void SetUp() override {
        if (!Hp2xxInstalled())
            GTEST_SKIP() << "hp2xx is not installed (Debian package hp2xx, which scripts/packages installs): "
                            "the plots were not read back by an HPGL reader";
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir = fs::temp_directory_path() / ("vornel-hp2xx-" + std::to_string(::getpid()));
};
}

TEST_P(Hp2xxTest, ReadsThePlotWhollyInsideTheSheet) {
    const PlotCase& c = GetParam();
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(c.params, c.yFirst, params, problem)) << problem;
    TMemoryByteSource source(c.lineFile);
    TStringPlotOutput plot;
    ASSERT_EQ(int(ConvertLineFile(source, params, plot).Outcome), int(THpglOutcome::Done));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before hp2xx opens it.
    std::ofstream(dir / "plot.hpgl", std::ios::binary) << plot.text;

    int status = -1;
    // Input comes from /dev/null so that the program cannot wait for a key, and its error output
    // joins the log searched below.
    std::string log = RunCommandOutput("hp2xx -m svg -f " + (dir / "plot.svg").string() + " " +
                                           (dir / "plot.hpgl").string() + " </dev/null 2>&1",
                                       status);
    // The status is in the form wait() gives, so the exit code counts only after WIFEXITED.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_THAT(log, HasSubstr("HPGL command(s) ignored: 0"));
    EXPECT_GT(fs::file_size(dir / "plot.svg"), 0u);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        log, m, std::regex(R"(Coordinate range: \(([-0-9.]+), ([-0-9.]+)\) \.\.\. \(([-0-9.]+), ([-0-9.]+)\))")))
        << log;
    double x0 = std::stod(m[1]), y0 = std::stod(m[2]), x1 = std::stod(m[3]), y1 = std::stod(m[4]);
    const TPaperSize& sheet = PaperSizes[c.params.PaperSize];
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, sheet.Width) << sheet.Name;
    EXPECT_LE(y1, sheet.Height) << sheet.Name;
    // Inside the margins too; hp2xx draws a dot as a line a hundredth of a
    // unit long.
    TPlotArea area = PlotArea(sheet);
    // Allowed at the right and top only: a dot exactly on the right margin is reported as ending
    // 0.01 beyond it.
    const double dot = 0.01;
    EXPECT_TRUE(x0 >= area.Left && y0 >= area.Bottom && x1 <= area.Right + dot && y1 <= area.Top + dot)
        << "drawn from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
}

INSTANTIATE_TEST_SUITE_P(Plots, Hp2xxTest, ::testing::ValuesIn(DonePlots()),
                         [](const ::testing::TestParamInfo<PlotCase>& testCase) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(testCase.param.name);
                         });
