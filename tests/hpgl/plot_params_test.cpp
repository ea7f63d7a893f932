/*
 * Checks how HP-GL plot settings, held as text, become numeric plot parameters, and what the table
 * of paper sizes holds. Each row of the case table changes a default THpglParams and gives the
 * exact problem text expected from ReadPlotParams; the parameterized test applies the change and
 * checks both that text and the returned flag. Two plain tests cover what the rows cannot express:
 * the flags and numbers read from good extents, and the sheets with the drawing area derived from
 * one of them.
 */
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include "hpgl/plot_params.h"

namespace {
// A case holds a change to the defaults, not a full set of values, so a row shows just what it is
// about. The "Defaults" row changes nothing: if it fails, the other rows prove little.
struct ParamCase {
    const char* name;
    std::function<void(THpglParams&)> change;
    const char* problem;  // "" when the parameters are good
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParamCase. The case stores only a function, so the change is applied to fresh defaults to have
// values to print.
void PrintTo(const ParamCase& c, std::ostream* os) {
    THpglParams p;
    c.change(p);
    *os << c.name << ": paper " << p.PaperSize << ", extents \"" << p.MinX << "\" \"" << p.MinY << "\" \"" << p.MaxX
        << "\" \"" << p.MaxY << "\", delete " << p.DeleteClose << " \"" << p.Tolerance << "\", rotate " << p.Rotate
        << ", scale \"" << p.Scale << "\"";
}

class ReadPlotParamsTest : public ::testing::TestWithParam<ParamCase> {};
}

TEST_P(ReadPlotParamsTest, NamesTheFieldThatIsWrong) {
    const ParamCase& c = GetParam();
    THpglParams hpgl;
    c.change(hpgl);
    TPlotParams params;
    std::string problem;
    bool ok = ReadPlotParams(hpgl, false, params, problem);
    // One side is a std::string, so this compares characters, not pointers. Good parameters must
    // leave the text empty.
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(ok, std::string(c.problem).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReadPlotParamsTest,
    ::testing::Values(
        ParamCase{"Defaults", [](THpglParams&) {}, ""},
        ParamCase{"MinXText", [](THpglParams& p) { p.MinX = "ten"; }, "Minimum X coordinate is not a number."},
        ParamCase{"MinYEmpty", [](THpglParams& p) { p.MinY = ""; }, "Minimum Y coordinate is not a number."},
        ParamCase{"MaxXComma", [](THpglParams& p) { p.MaxX = "1,5"; }, "Maximum X coordinate is not a number."},
        ParamCase{"MaxYNaN", [](THpglParams& p) { p.MaxY = "nan"; }, "Maximum Y coordinate is not a number."},
        ParamCase{"MaxXBelowMinX",
                  [](THpglParams& p) {
                      // Y runs from 0 to 5, which is in order, so X, with 5 below 10, is the one
                      // thing to report.
                      p.MinX = "10";
                      p.MaxX = "5";
                      p.MinY = "0";
                      p.MaxY = "5";
                  },
                  "Maximum X coordinate is below the minimum."},
        ParamCase{"MaxYBelowMinY",
                  [](THpglParams& p) {
                      p.MinX = "0";
                      p.MaxX = "5";
                      p.MinY = "10";
                      p.MaxY = "5";
                  },
                  "Maximum Y coordinate is below the minimum."},
        ParamCase{"ZeroHeightWindowIsAllowed",
                  [](THpglParams& p) {
                      // Equal is not below: 3 to 3 passes. X differs, so this is a real window of
                      // no height, not the equal extents that stand for the data window.
                      p.MinX = "0";
                      p.MaxX = "5";
                      p.MinY = "3";
                      p.MaxY = "3";
                  },
                  ""},
        ParamCase{"ToleranceReadOnlyWhenDeleting", [](THpglParams& p) { p.Tolerance = "x"; }, ""},
        ParamCase{"ToleranceText",
                  [](THpglParams& p) {
                      // Deleting must be switched on for the tolerance to be read; the row above
                      // passes the same "x" with it left at its default.
                      p.DeleteClose = 1;
                      p.Tolerance = "x";
                  },
                  "Tolerance is not a number."},
        ParamCase{"ToleranceZero",
                  [](THpglParams& p) {
                      p.DeleteClose = 1;
                      p.Tolerance = "0";
                  },
                  ""},
        ParamCase{"ToleranceMinusZero",
                  [](THpglParams& p) {
                      // Minus zero compares equal to zero, so it counts as good although it is
                      // written with a minus sign.
                      p.DeleteClose = 1;
                      p.Tolerance = "-0";
                  },
                  ""},
        ParamCase{"ToleranceNegative",
                  [](THpglParams& p) {
                      p.DeleteClose = 1;
                      p.Tolerance = "-0.1";
                  },
                  "Tolerance is below zero."},
        ParamCase{"ScaleText", [](THpglParams& p) { p.Scale = "double"; }, "Scale X/Y is not a number."},
        ParamCase{"ScaleZero", [](THpglParams& p) { p.Scale = "0"; }, "Scale X/Y is not above zero."},
        ParamCase{"ScaleNegative", [](THpglParams& p) { p.Scale = "-2"; }, "Scale X/Y is not above zero."},
        ParamCase{"PaperBeyondA4", [](THpglParams& p) { p.PaperSize = 10; }, "Paper Size is not one of the ten sizes."},
        ParamCase{"RotateBeyond90", [](THpglParams& p) { p.Rotate = 2; }, "Rotate is neither 0° nor 90°."}),
    [](const ::testing::TestParamInfo<ParamCase>& testCase) { return std::string(testCase.param.name); });

TEST(ReadPlotParams, EqualExtentsMeanTheDataWindowEvenWrittenDifferently) {
    THpglParams hpgl;
    // Both pairs are equal as numbers but not as text: 10000.0 is 1e4, and the leading blank of "
    // 50000" does not count. A comparison of the strings would miss this.
    hpgl.MinX = "10000.0";
    hpgl.MaxX = "1e4";
    hpgl.MinY = " 50000";
    hpgl.MaxY = "50000.00";
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(hpgl, true, params, problem)) << problem;
    EXPECT_TRUE(params.WindowFromData);
    EXPECT_TRUE(params.YFirst);
    // X is still equal, so one differing pair is enough for a window of its own. The same params
    // object is used again, so the second call must also clear the flag the first one set.
    hpgl.MaxY = "50001";
    ASSERT_TRUE(ReadPlotParams(hpgl, false, params, problem)) << problem;
    EXPECT_FALSE(params.WindowFromData);
    EXPECT_EQ(params.MaxY, 50001);
}

TEST(PaperSizes, TheTenSheetsInPlotterUnits) {
    // 40 units to the millimetre.
    const std::pair<const char*, std::pair<int, int>> sheets[] = {
        {"A", {8636, 11176}},   {"B", {11176, 17272}},  {"C", {17272, 22352}},  {"D", {22352, 34544}},
        {"E", {34544, 44704}},  {"A0", {33640, 47560}}, {"A1", {23760, 33640}}, {"A2", {16800, 23760}},
        {"A3", {11880, 16800}}, {"A4", {8400, 11880}},
    };
    // Compared index by index, so the order of the table counts too: a PaperSize is a position in
    // it, and 10 is the first past the end.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_STREQ(PaperSizes[i].Name, sheets[i].first);
        EXPECT_EQ(PaperSizes[i].Width, sheets[i].second.first) << sheets[i].first;
        EXPECT_EQ(PaperSizes[i].Height, sheets[i].second.second) << sheets[i].first;
    }
    // A margin of 400 units, 10 mm, on each side: 8400 - 400 = 8000 across and 11880 - 400 = 11480
    // up.
    TPlotArea a4 = PlotArea(PaperSizes[9]);
    EXPECT_EQ(a4.Left, 400);
    EXPECT_EQ(a4.Bottom, 400);
    EXPECT_EQ(a4.Right, 8000);
    EXPECT_EQ(a4.Top, 11480);
}
