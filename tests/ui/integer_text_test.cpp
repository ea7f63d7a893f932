/*
 * Runs a table of texts through IntegerText and checks both results of each call: whether the text
 * is accepted, and what is left in the int16_t it fills. Each IntegerCase row becomes a test of
 * its own, with the row's name as suffix and PrintTo's line as its description in a failure. Names
 * must therefore differ and hold only letters, digits or underscores.
 */
#include <gtest/gtest.h>
#include <ostream>
#include "ui/integer_text.h"

namespace {
struct IntegerCase {
    const char* name;
    const char* text;
    bool hexAllowed;
    bool valid;
    // Counts only when valid is true; for an invalid text the test compares with 777 instead.
    int value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntegerCase.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.text << "\"" << (c.hexAllowed ? " (hex allowed)" : "") << " -> "
        << (c.valid ? std::to_string(c.value) : std::string("invalid"));
}

class IntegerTextTest : public ::testing::TestWithParam<IntegerCase> {};
}

TEST_P(IntegerTextTest, ReadsTheFieldAsTheDialogsDo) {
    const IntegerCase& c = GetParam();
    // No row expects 777, so it tells a value left alone from one that was written, even a written
    // 0.
    int16_t value = 777;
    EXPECT_EQ(IntegerText(c.text, c.hexAllowed, value), c.valid);
    EXPECT_EQ(value, c.valid ? c.value : 777) << "an invalid text leaves the value alone";
}

// The range rows stand on both sides of the int16_t limits: 32767 passes and 32768 fails, and
// $8000, also 32768, must fail rather than wrap to -32768.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerTextTest,
    ::testing::Values(
        IntegerCase{"Plain", "12", false, true, 12}, IntegerCase{"LeadingBlanks", "  2", false, true, 2},
        IntegerCase{"Zero", "0", false, true, 0}, IntegerCase{"Negative", "-5", false, true, -5},
        IntegerCase{"Plus", "+7", false, true, 7}, IntegerCase{"Empty", "", false, false, 0},
        IntegerCase{"OnlyBlanks", "   ", false, false, 0}, IntegerCase{"TrailingBlank", "5 ", false, false, 0},
        IntegerCase{"InnerBlank", "1 2", false, false, 0}, IntegerCase{"Letters", "ab", false, false, 0},
        IntegerCase{"DigitThenLetter", "1a", false, false, 0}, IntegerCase{"SignAlone", "-", false, false, 0},
        IntegerCase{"SignThenBlank", "- 5", false, false, 0}, IntegerCase{"DecimalPoint", "1.5", false, false, 0},
        IntegerCase{"HexWhereNotAllowed", "$1F", false, false, 0}, IntegerCase{"Hex", "$1F", true, true, 31},
        IntegerCase{"HexLowerCase", "$ff", true, true, 255}, IntegerCase{"HexAfterBlanks", " $A", true, true, 10},
        IntegerCase{"DollarAlone", "$", true, false, 0}, IntegerCase{"HexBadDigit", "$1G", true, false, 0},
        IntegerCase{"SignedHex", "-$1F", true, false, 0}, IntegerCase{"DecimalWithHexAllowed", "-5", true, true, -5},
        IntegerCase{"Largest", "32767", false, true, 32767}, IntegerCase{"Smallest", "-32768", false, true, -32768},
        IntegerCase{"TooLarge", "32768", false, false, 0},
        IntegerCase{"FarTooLarge", "99999999999999999999", false, false, 0},
        IntegerCase{"HexTooLarge", "$8000", true, false, 0}, IntegerCase{"TwoSigns", "--5", false, false, 0},
        IntegerCase{"PlusThenMinus", "+-5", false, false, 0}, IntegerCase{"HexThenSign", "$-1", true, false, 0},
        IntegerCase{"HexWithPrefix", "$0x1F", true, false, 0}, IntegerCase{"LeadingZeros", "007", false, true, 7}),
    [](const ::testing::TestParamInfo<IntegerCase>& testCase) { return std::string(testCase.param.name); });
