/*
 * Checks the text FormatNumber makes of a value, a width and a number of decimals. One table
 * covers rounding, padding, the limit of twelve characters and values that are no finite number; a
 * last test joins two results into a coordinate text.
 */
#include <gtest/gtest.h>
#include <limits>
#include "digitizer/number_format.h"
#include "support/case_names.h"

namespace {
struct TFormatCase {
    // The type matters for values near a half: what is rounded is the stored number, not the
    // decimal one written in the table.
    long double value;
    // Neither has to be sensible: a negative width pads nothing, and negative decimals count as
    // none.
    int width, decimals;
    std::string expected;
};

void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << double(c.value) << " in " << c.width << " with " << c.decimals;
}

class NumberFormat : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(NumberFormat, Formats) {
    const TFormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.expected)
        << "value " << double(c.value) << " width " << c.width << " decimals " << c.decimals;
}

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// With two decimals 1234567890.125 would take thirteen characters, so one decimal goes and
// 1234567890.1 fits in twelve. Its negative is still thirteen long with one decimal and loses
// both. 999999999999.5 rounds up to thirteen digits, and with no decimals left to drop it becomes
// asterisks.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormat,
    ::testing::Values(
        TFormatCase{123, 10, 2, "    123.00"}, TFormatCase{456, 10, 2, "    456.00"},
        TFormatCase{-123.456L, 10, 2, "   -123.46"},
        TFormatCase{0.125L, 6, 2, "  0.13"},  // a half rounds away from zero
        TFormatCase{-0.125L, 6, 2, " -0.13"}, TFormatCase{2.5L, 3, 0, "  3"}, TFormatCase{-2.5L, 3, 0, " -3"},
        TFormatCase{1.005L, 1, 2, "1.00"},  // just below a half: the stored value is 1.00499...
        TFormatCase{9.999L, 1, 2, "10.00"}, TFormatCase{99.5L, 1, 0, "100"}, TFormatCase{123.456L, 10, 0, "       123"},
        TFormatCase{0.4L, 4, 0, "   0"}, TFormatCase{-0.001L, 6, 2, "  0.00"},   // nothing left to be negative
        TFormatCase{-0.004L, 1, 2, "0.00"}, TFormatCase{-0.005L, 1, 2, "0.00"},  // stored as -0.00499...
        TFormatCase{-0.0051L, 1, 2, "-0.01"}, TFormatCase{1.115L, 1, 2, "1.12"}, TFormatCase{0, 10, 2, "      0.00"},
        TFormatCase{0.5L, 1, 3, "0.500"}, TFormatCase{1234567.891L, 4, 2, "1234567.89"},  // never cut to the width
        TFormatCase{-1234567.891L, 0, 2, "-1234567.89"}, TFormatCase{7, -3, 1, "7.0"},
        TFormatCase{7, 12, 1, "         7.0"}, TFormatCase{7, 20, 1, "         7.0"},  // padded to twelve at most
        TFormatCase{7, 3, -2, "  7"},
        // Past twelve characters: decimals go first, then asterisks.
        TFormatCase{123456789.125L, 10, 2, "123456789.13"}, TFormatCase{1234567890.125L, 10, 2, "1234567890.1"},
        TFormatCase{-1234567890.125L, 10, 2, "-1234567890"}, TFormatCase{999999999999.4L, 10, 2, "999999999999"},
        TFormatCase{999999999999.5L, 10, 2, "************"}, TFormatCase{-99999999999.4L, 10, 2, "-99999999999"},
        TFormatCase{-99999999999.5L, 10, 2, "************"}, TFormatCase{1e300L, 10, 2, "************"},
        TFormatCase{0.123456789012345L, 1, 15, "0.1234567890"}, TFormatCase{Inf, 10, 2, "************"},
        TFormatCase{-Inf, 10, 2, "************"}, TFormatCase{NaN, 10, 2, "************"}),
    TPrintedCaseName());

TEST(NumberFormat, TwoDefaultNumbersMakeTheCoordinateText) {
    std::string text = FormatNumber(123, 10, 2) + "  " + FormatNumber(456, 10, 2);
    EXPECT_EQ(text, "    123.00      456.00");
    // Ten characters, two spaces and ten again: the text keeps this length as long as both numbers
    // fit their width.
    EXPECT_EQ(text.size(), 22u);
}
}
