/*
 * Runs CheckPrecision over a table of typed width and decimals texts and checks its verdict and
 * the numbers it hands back. Each row of the table becomes a test of its own, named after the row.
 * The two numbers matter only for accepted entries; rejected rows carry zeros there, which are not
 * compared. A verdict of Invalid is about text that is no number, OutOfRange about numbers that
 * break the limits.
 */
#include <gtest/gtest.h>
#include <ostream>
#include "settings/setup_dialogs.h"

namespace {
struct PrecisionCase {
    const char* name;
    const char* width;
    const char* decimals;
    TPrecisionCheck check;
    int acceptedWidth;
    int acceptedDecimals;
};

const char* CheckName(TPrecisionCheck c) {
    switch (c) {
    case TPrecisionCheck::Accepted:
        return "accepted";
    case TPrecisionCheck::Invalid:
        return "invalid";
    case TPrecisionCheck::OutOfRange:
        return "out of range";
    }
    // Reached only by a value outside the three enumerators, so a failure message still has text
    // to print.
    return "?";
}

// GoogleTest finds this overload by the argument's type, so it must stay in the namespace of
// PrecisionCase.
void PrintTo(const PrecisionCase& c, std::ostream* os) {
    *os << c.name << ": width \"" << c.width << "\", precision \"" << c.decimals << "\" -> " << CheckName(c.check);
    if (c.check == TPrecisionCheck::Accepted) *os << " as " << c.acceptedWidth << " with " << c.acceptedDecimals;
}

class PrecisionCheckTest : public ::testing::TestWithParam<PrecisionCase> {};
}

TEST_P(PrecisionCheckTest, JudgesTheTypedWidthAndPrecision) {
    const PrecisionCase& c = GetParam();
    // The start value -99 is no result in the table, so an output that was written to on rejection
    // shows up.
    int width = -99, decimals = -99;
    EXPECT_EQ(CheckPrecision(c.width, c.decimals, width, decimals), c.check);
    if (c.check == TPrecisionCheck::Accepted) {
        EXPECT_EQ(width, c.acceptedWidth);
        EXPECT_EQ(decimals, c.acceptedDecimals);
    } else {
        EXPECT_EQ(width, -99) << "a rejected entry gives no values";
        EXPECT_EQ(decimals, -99);
    }
}

// In these rows the width grows by two when the decimals are not below it: 10 and 10 give 12,
// while 1 and 0 stay at 1. The limits hold after growth, so 11 and 11 become 13 and fail, though
// 10 decimals alone are allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, PrecisionCheckTest,
    ::testing::Values(PrecisionCase{"Defaults", " 10", "  2", TPrecisionCheck::Accepted, 10, 2},
                      PrecisionCase{"TenAndTenGrowsToTwelve", "10", "10", TPrecisionCheck::Accepted, 12, 10},
                      PrecisionCase{"ThreeAndEightGrowsToFive", "3", "8", TPrecisionCheck::Accepted, 5, 8},
                      PrecisionCase{"TwelveAndElevenHasTooManyDecimals", "12", "11", TPrecisionCheck::OutOfRange, 0, 0},
                      PrecisionCase{"ElevenAndElevenGrowsPastTwelve", "11", "11", TPrecisionCheck::OutOfRange, 0, 0},
                      PrecisionCase{"ZeroAndZeroGrowsToTwo", "0", "0", TPrecisionCheck::Accepted, 2, 0},
                      PrecisionCase{"WidthOneWithoutDecimals", "1", "0", TPrecisionCheck::Accepted, 1, 0},
                      PrecisionCase{"WidthThirteen", "13", "2", TPrecisionCheck::OutOfRange, 0, 0},
                      PrecisionCase{"NegativeDecimals", "5", "-1", TPrecisionCheck::OutOfRange, 0, 0},
                      PrecisionCase{"LettersInWidth", "1a", "2", TPrecisionCheck::Invalid, 0, 0},
                      PrecisionCase{"LettersInPrecision", "10", "x", TPrecisionCheck::Invalid, 0, 0},
                      PrecisionCase{"InnerBlankInWidth", "1 0", "2", TPrecisionCheck::Invalid, 0, 0},
                      PrecisionCase{"EmptyPrecision", "10", "", TPrecisionCheck::Invalid, 0, 0},
                      PrecisionCase{"HexIsNotDecimal", "$A", "2", TPrecisionCheck::Invalid, 0, 0},
                      PrecisionCase{"InvalidBeatsOutOfRange", "99", "z", TPrecisionCheck::Invalid, 0, 0}),
    [](const ::testing::TestParamInfo<PrecisionCase>& testCase) { return std::string(testCase.param.name); });
