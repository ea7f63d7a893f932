/*
 * Tests the reading of coordinate files at three levels: ReadNumber on a single text, ClassifyLine
 * on a single line, and TLineFileReader on a stream of bytes. The first two are driven by tables
 * of cases; the reader gets whole files through ReadAll, among them lines far too long to keep.
 * One test changes the number locale of the whole process and puts it back before it checks
 * anything.
 */
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include "support/case_names.h"
#include <ostream>
#include <vector>
#include "datafiles/line_file.h"

namespace {
// The value is compared only when isNumber is true; rows for texts that are refused carry 0 there.
struct NumberCase {
    const char* name;
    const char* text;
    bool isNumber;
    long double value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name << " " << Quoted(c.text); }

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};
}

TEST_P(ReadNumberTest, ReadsWhatTheRunsWriteAndNothingElse) {
    const NumberCase& c = GetParam();
    auto v = ReadNumber(c.text);
    ASSERT_EQ(v.has_value(), c.isNumber);
    if (c.isNumber) {
        // The comparison is exact. The table's 123.45 is a double widened to long double, so
        // ReadNumber has to give the same rounded double; a result kept in higher precision would
        // differ.
        EXPECT_EQ(*v, c.value);
    }
}

// Blanks around a number are accepted, blanks inside it are not. Hex, nan, inf and 1e400 are
// refused although strtod would take them in some way. The name of a row becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadNumberTest,
    ::testing::Values(NumberCase{"FixedPoint", "123.45", true, 123.45}, NumberCase{"Integer", "42", true, 42},
                      NumberCase{"Negative", "-7.5", true, -7.5}, NumberCase{"PlusSign", "+7.5", true, 7.5},
                      NumberCase{"Blanks", "   10000.0  ", true, 10000}, NumberCase{"Exponent", "1.5E3", true, 1500},
                      NumberCase{"SmallExponent", "25e-1", true, 2.5}, NumberCase{"SignedExponent", "1E+2", true, 100},
                      NumberCase{"LeadingPoint", ".5", true, 0.5}, NumberCase{"TrailingPoint", "5.", true, 5},
                      NumberCase{"Empty", "", false, 0}, NumberCase{"OnlyBlanks", "   ", false, 0},
                      NumberCase{"Comma", "12,5", false, 0}, NumberCase{"TrailingText", "12abc", false, 0},
                      NumberCase{"Hex", "0x10", false, 0}, NumberCase{"NaN", "nan", false, 0},
                      NumberCase{"NaNUpper", "NaN", false, 0}, NumberCase{"Inf", "inf", false, 0},
                      NumberCase{"MinusInfinity", "-infinity", false, 0}, NumberCase{"BeyondDouble", "1e400", false, 0},
                      NumberCase{"TwoSigns", "+-1", false, 0}, NumberCase{"LoneSign", "-", false, 0},
                      NumberCase{"LoneExponent", "1e", false, 0}, NumberCase{"InnerBlank", "1 2", false, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& testCase) { return std::string(testCase.param.name); });

namespace {
// Makes a locale with a decimal comma current for numbers: an installed one,
// or one compiled for the test into dir. False when there is none to have.
bool UseDecimalCommaLocale(const std::filesystem::path& dir) {
    // setlocale returns null for a locale that is not installed and leaves the current one as it
    // was, so the next name can be tried.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
    std::filesystem::create_directories(dir);
    std::string make = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return false;
    // LOCPATH tells the C library where to look for compiled locales, so it has to be set before
    // the setlocale call below.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}
}

TEST(ReadNumber, TheLocaleHasNoSay) {
    // The process number in the name keeps test runs that go on at the same time out of each
    // other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("vornel-locale-" + std::to_string(::getpid()));
    bool comma = UseDecimalCommaLocale(dir);
    char* end = nullptr;
    // Serves as a control: with a decimal comma in force this gives 2.5, while the C locale would
    // stop at the comma and give 2. Without it the test could pass with no comma locale active.
    double c = std::strtod("2,5", &end);  // read the locale's way
    auto point = ReadNumber("2.5");
    auto withComma = ReadNumber("2,5");
    // The locale and LOCPATH belong to the whole process, and a skip or a failed ASSERT leaves the
    // function at once. Restoring comes first, after the three conversions are done, so that later
    // tests do not run with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    // When an installed locale was found the directory was never made; remove_all takes a missing
    // path without an error.
    std::filesystem::remove_all(dir);
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed, and localedef cannot make one";
    ASSERT_EQ(c, 2.5) << "the locale reads a decimal comma";
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(*point, 2.5);
    EXPECT_FALSE(withComma.has_value());
}

namespace {
struct LineCase {
    const char* name;
    std::string text;
    bool yFirst;
    // True when text is just the beginning of a longer line, the rest of which was not kept.
    bool textFollows;
    TLineKind kind;
    // Compared only for a line of coordinates; the other rows carry zeros.
    long double x, y;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name << " " << Quoted(c.text.substr(0, 80)) << (c.yFirst ? " Y first" : "")
        << (c.textFollows ? " (more text follows)" : "");
}

class ClassifyLineTest : public ::testing::TestWithParam<LineCase> {};
}

TEST_P(ClassifyLineTest, TellsWhatTheLineIs) {
    const LineCase& c = GetParam();
    TLineFileLine line = ClassifyLine(c.text, c.yFirst, c.textFollows);
    ASSERT_EQ(int(line.Kind), int(c.kind));
    if (c.kind == TLineKind::Coordinates) {
        EXPECT_EQ(line.X, c.x);
        EXPECT_EQ(line.Y, c.y);
    }
}

// With yFirst the first number goes to Y, so 123 456 gives X 456 and Y 123. Of a cut line, 1 2
// could go on as 1 25, so it is refused, while in 1 2 333 the blank after the 2 proves that number
// whole. In the same way cut blanks may have text after them, and a cut ENDLINE may be the start
// of ENDLINE 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClassifyLineTest,
    ::testing::Values(
        LineCase{"PointsLine", "    123.00      456.00", false, false, TLineKind::Coordinates, 123, 456},
        LineCase{"AxisTransformWritesYFirst", "    123.00      456.00", true, false, TLineKind::Coordinates, 456, 123},
        LineCase{"ContourLine", "    123.00      456.00  250", false, false, TLineKind::Coordinates, 123, 456},
        LineCase{"WellLineWithText", "    123.00      456.00  Well 7, dry", false, false, TLineKind::Coordinates, 123,
                 456},
        LineCase{"Tabs", "1\t2", false, false, TLineKind::Coordinates, 1, 2},
        LineCase{"EndLine", "ENDLINE", false, false, TLineKind::EndLine, 0, 0},
        LineCase{"EndLineWithBlanks", "  ENDLINE ", false, false, TLineKind::EndLine, 0, 0},
        LineCase{"EndLineLowerCase", "endline", false, false, TLineKind::Other, 0, 0},
        LineCase{"EndLineAndMore", "ENDLINE 2", false, false, TLineKind::Other, 0, 0},
        LineCase{"Empty", "", false, false, TLineKind::Blank, 0, 0},
        LineCase{"Blanks", "  \t ", false, false, TLineKind::Blank, 0, 0},
        LineCase{"OneNumber", "123.00", false, false, TLineKind::Other, 0, 0},
        LineCase{"SecondNotANumber", "123.00 abc", false, false, TLineKind::Other, 0, 0},
        LineCase{"FirstNotANumber", "abc 123.00", false, false, TLineKind::Other, 0, 0},
        LineCase{"NaN", "nan 1", false, false, TLineKind::Other, 0, 0},
        LineCase{"CarriageReturnInside", "1\r2", false, false, TLineKind::Other, 0, 0},
        // A line too long to keep whole: what was kept decides only when it
        // holds both fields whole.
        LineCase{"CutAfterBothFields", "1 2 333", false, true, TLineKind::Coordinates, 1, 2},
        LineCase{"CutInTheSecondField", "1 2", false, true, TLineKind::Other, 0, 0},
        LineCase{"CutAfterBlanks", "   ", false, true, TLineKind::Other, 0, 0},
        LineCase{"CutEndLine", "ENDLINE", false, true, TLineKind::Other, 0, 0}),
    [](const ::testing::TestParamInfo<LineCase>& testCase) { return std::string(testCase.param.name); });

namespace {
// The callers set failed to true beforehand, so a false they see afterwards comes from the reader.
std::vector<TLineFileLine> ReadAll(const std::string& bytes, bool& failed) {
    TMemoryByteSource source(bytes);
    TLineFileReader reader(source, false);
    std::vector<TLineFileLine> lines;
    TLineFileLine line;
    while (reader.Next(line)) lines.push_back(line);
    failed = reader.Failed();
    return lines;
}
}

TEST(LineFileReader, AVeryLongLineIsOneSkippedLineAndTheNextIsReadWhole) {
    // The 300000 characters must count as one line of kind Other; were the rest of it taken for
    // new lines, there would be more than two.
    std::string bytes = std::string(300000, 'x') + "\n1 2\n";
    bool failed = true;
    auto lines = ReadAll(bytes, failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(int(lines[0].Kind), int(TLineKind::Other));
    EXPECT_EQ(int(lines[1].Kind), int(TLineKind::Coordinates));
    EXPECT_EQ(lines[1].Y, 2);
}

TEST(LineFileReader, LongLinesOfBlanksOrTextAfterTheNumbers) {
    // In the third line the second number fills characters 253 to 262 and must lie across the
    // point where the reader stops keeping bytes. If that limit is changed, the 250 blanks have to
    // change with it.
    std::string bytes = "5 6" + std::string(100000, ' ') + "\r\n" +   // blanks only after the numbers
        "7 8 " + std::string(100000, '9') + "\n" +                    // a long elevation
        std::string(250, ' ') + "1 " + std::string(10, '2') + "\n" +  // a number across the cut
        std::string(1000, ' ') + "\n" +                               // a long blank line
        std::string(1000, ' ') + "ENDLINE\n";
    bool failed = true;
    auto lines = ReadAll(bytes, failed);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(int(lines[0].Kind), int(TLineKind::Coordinates));
    EXPECT_EQ(lines[0].X, 5);
    EXPECT_EQ(int(lines[1].Kind), int(TLineKind::Coordinates));
    EXPECT_EQ(lines[1].Y, 8);
    EXPECT_EQ(int(lines[2].Kind), int(TLineKind::Other)) << "the second number is not known whole";
    // ClassifyLine alone calls cut blanks Other. The line is Blank here because the part not kept
    // holds nothing but blanks either, so the reader has to take account of what it drops.
    EXPECT_EQ(int(lines[3].Kind), int(TLineKind::Blank));
    EXPECT_EQ(int(lines[4].Kind), int(TLineKind::Other)) << "ENDLINE past the kept bytes is not read";
}

TEST(LineFileReader, LineEndsOfBothKindsAndAMissingLastOne) {
    bool failed = true;
    auto lines = ReadAll("1 2\r\n3 4\n\r\n5 6", failed);
    // The last line has no line end and still counts, while the line end after 3 4 does not start
    // an extra line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Y, 2);
    EXPECT_EQ(lines[1].X, 3);
    EXPECT_EQ(int(lines[2].Kind), int(TLineKind::Blank));
    EXPECT_EQ(lines[3].X, 5);
    EXPECT_EQ(lines[3].Y, 6);
}

TEST(LineFileReader, AnEmptySourceHasNoLines) {
    bool failed = true;
    // No bytes give no line at all, not one blank line, and that is an end, not a failure.
    EXPECT_TRUE(ReadAll("", failed).empty());
    EXPECT_FALSE(failed);
}
