/*
 * Turns line files held in memory into plot text held in memory and checks the outcome, the counts
 * and the text. The dialog's parameters first go through ReadPlotParams, and the TPlotParams it
 * fills is passed to ConvertLineFile with a byte source and an output. The table of cases runs
 * through Convert; the later tests put in a source that trickles or fails, or an output that
 * refuses bytes, so that input pieces and I/O errors are covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "hpgl/hpgl_conversion.h"
#include "hpgl/plot_params.h"
#include "plot_cases.h"

using ::testing::HasSubstr;

namespace {
class ConversionTest : public ::testing::TestWithParam<PlotCase> {};

// Parameters that do not read are reported with EXPECT, because ASSERT needs a function that
// returns void. The output's text is copied into plot whatever the outcome, so a caller can also
// check that nothing was written.
THpglResult Convert(const std::string& lineFile, const THpglParams& hpgl, bool yFirst, std::string& plot) {
    TPlotParams params;
    std::string problem;
    EXPECT_TRUE(ReadPlotParams(hpgl, yFirst, params, problem)) << problem;
    TMemoryByteSource source(lineFile);
    TStringPlotOutput output;
    THpglResult result = ConvertLineFile(source, params, output);
    plot = output.text;
    return result;
}
}

TEST_P(ConversionTest, GivesThePlotWorkedOutByHand) {
    const PlotCase& c = GetParam();
    std::string plot;
    THpglResult result = Convert(c.lineFile, c.params, c.yFirst, plot);
    EXPECT_EQ(int(result.Outcome), int(c.outcome));
    EXPECT_EQ(result.Skipped, c.skipped);
    // The text is compared in full only for a finished plot; a NothingInWindow case is judged by
    // its outcome and its skipped count.
    if (c.outcome == THpglOutcome::Done) {
        EXPECT_EQ(plot, c.expected);
        EXPECT_GT(result.Plotted, 0u);
    }
    if (c.outcome == THpglOutcome::NoCoordinates) {
        EXPECT_EQ(plot, "") << "nothing is written";
    }
}

INSTANTIATE_TEST_SUITE_P(LineFiles, ConversionTest, ::testing::ValuesIn(PlotCases()),
                         [](const ::testing::TestParamInfo<PlotCase>& testCase) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores, so a new case must be named that way.
                             return std::string(testCase.param.name);
                         });

TEST(Conversion, CountsThePointsItPlots) {
    std::string plot;
    EXPECT_EQ(Convert(SquareWithDot(), A4FromData(), false, plot).Plotted, 6u) << "five corners and the dot";
}

// A source that hands its bytes over a few at a time, so that lines and
// line ends fall across the reader's refills.
class TDribbleSource : public TByteSource {
public:
    explicit TDribbleSource(std::string bytes) : bytes(std::move(bytes)) {}
    ssize_t Read(char* buffer, size_t size) override {
        // Starting from 0 the pieces are 1, 2, 1, 2 bytes and so on, as long as size allows:
        // position 0 gives 1, position 1 gives 2, position 3 gives 1 again. At the end the
        // remaining length makes n 0, which tells the reader that the file is over.
        size_t n = std::min({size, bytes.size() - pos, 1 + pos % 3});
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        return ssize_t(n);
    }
    bool Rewind() override {
        pos = 0;
        return true;
    }
    std::string bytes;
    size_t pos = 0;
};

TEST(Conversion, TheSamePlotWhateverPiecesTheFileArrivesIn) {
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    TDribbleSource source(SquareWithDot("\r\n"));
    TStringPlotOutput output;
    EXPECT_EQ(int(ConvertLineFile(source, params, output).Outcome), int(THpglOutcome::Done));
    EXPECT_EQ(output.text, SquarePlot());
}

// A source whose bytes stop with a read error part way.
class TFailingSource : public TByteSource {
public:
    ssize_t Read(char* buffer, size_t size) override {
        // The first read delivers two whole points, enough for a plot, so taking the -1 for the
        // end of the file would give Done.
        if (given) return -1;
        given = true;
        std::string s = "0 0\n100 100\n";
        size_t n = std::min(size, s.size());
        std::copy_n(s.data(), n, buffer);
        return ssize_t(n);
    }
    bool Rewind() override {
        // A pass after a rewind gets the same points and then the same error.
        given = false;
        return true;
    }
    bool given = false;
};

TEST(Conversion, AReadErrorIsAFailureNotAShortPlot) {
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    TFailingSource source;
    TStringPlotOutput output;
    EXPECT_EQ(int(ConvertLineFile(source, params, output).Outcome), int(THpglOutcome::ReadFailed));
}

// An output that takes only so many bytes, as a full disk does.
class TFullOutput : public TPlotOutput {
public:
    bool Write(std::string_view bytes) override {
        // Refused bytes count as well, so once the total passes 100 every later write that follows
        // is refused too.
        taken += bytes.size();
        return taken <= 100;
    }
    size_t taken = 0;
};

TEST(Conversion, AWriteErrorIsAFailure) {
    std::string file;
    // No points are deleted and each takes at least 8 characters, as in "400,400,", so the plot
    // runs to 160,000 bytes or more, far past the limit.
    for (int i = 0; i < 20000; ++i) file += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    TMemoryByteSource source(file);
    TFullOutput output;
    EXPECT_EQ(int(ConvertLineFile(source, params, output).Outcome), int(THpglOutcome::WriteFailed));
}

TEST(Conversion, ASegmentOfManyPointsIsOneStroke) {
    std::string file;
    for (int i = 0; i <= 1000; ++i) file += std::to_string(i) + " 0\n";
    // The points 0 to 1000 make 1001, and this one makes 1002. It also gives the window a height
    // of 10, so the width still decides the scale: 7600 / 1000 against 11080 / 10.
    file += "0 10\nENDLINE\n";
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    TMemoryByteSource source(file);
    TStringPlotOutput output;
    THpglResult result = ConvertLineFile(source, params, output);
    EXPECT_EQ(result.Plotted, 1002u);
    // 7.6 units per map unit; the last point goes back to the left edge.
    EXPECT_EQ(output.text.substr(0, 27), "IN;\r\nSP1;\r\nPU 400,400;\r\nPD ");
    EXPECT_THAT(output.text, HasSubstr(",8000,400,400,476;\r\nPU;\r\nSP0;\r\n"))
        << output.text.substr(output.text.size() - 60);
    EXPECT_THAT(output.text, HasSubstr("PD 408,400,415,400,423,400,")) << "2: 407.6, 415.2, 422.8";
}
