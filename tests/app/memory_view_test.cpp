/*
 * Checks how an amount of free memory is written in a given number of columns. Each case goes
 * through one parameterized test that compares the text with the expected one. The figure stays in
 * bytes while it fits and otherwise moves to K, M or G, in steps of 1024.
 */
#include <gtest/gtest.h>
#include <ostream>
#include "app/memory_view.h"

namespace {
struct TFigureCase {
    const char* name;
    uint64_t bytes;
    int width;
    const char* shown;
};

void PrintTo(const TFigureCase& c, std::ostream* os) { *os << c.bytes << " bytes in " << c.width << " columns"; }

class FreeMemoryFigureTest : public ::testing::TestWithParam<TFigureCase> {};
}

TEST_P(FreeMemoryFigureTest, TheFigureTakesTheSmallestUnitThatFits) {
    EXPECT_EQ(FreeMemoryText(GetParam().bytes, GetParam().width), GetParam().shown);
}

// The unit's letter counts towards the width, and fractions are cut off: 1048575 has 7 digits, too
// many for 6 columns, and 1048575 / 1024 = 1023.99 gives "1023K".
INSTANTIATE_TEST_SUITE_P(MemoryView, FreeMemoryFigureTest,
                         ::testing::Values(TFigureCase{"Nothing", 0, 10, "0"},
                                           TFigureCase{"Bytes", 123456, 10, "123456"},
                                           TFigureCase{"FourGiBInBytes", 4294967296ull, 10, "4294967296"},
                                           TFigureCase{"LargestInBytes", 9999999999ull, 10, "9999999999"},
                                           TFigureCase{"KiloRoundedDown", 10000000000ull, 10, "9765625K"},
                                           TFigureCase{"SixteenGiB", 17179869184ull, 10, "16777216K"},
                                           TFigureCase{"Mega", 10240000000000ull, 10, "9765625M"},
                                           TFigureCase{"Giga", 10737418240000000ull, 10, "10000000G"},
                                           TFigureCase{"NarrowViewKilo", 1048575, 6, "1023K"},
                                           TFigureCase{"NarrowViewWholeKilo", 1048576, 6, "1024K"},
                                           TFigureCase{"NarrowViewMega", 1024ull * 1048576, 5, "1024M"}),
                         [](const ::testing::TestParamInfo<TFigureCase>& testCase) { return testCase.param.name; });
