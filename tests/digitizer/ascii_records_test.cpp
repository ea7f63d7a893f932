// The ASCII reader and the cutting of its lines into fields.
#include <optional>
#include "digitizer/records.h"
#include "sim_fixture.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// One row is a single delivery of bytes followed by several reads, so it also shows what a call
// leaves behind for the next.
struct TLineCase {
    const char* name;
    std::string received;
    // One entry per call: the line, or nothing for a false result.
    std::vector<std::optional<std::string>> calls;
};

void PrintTo(const TLineCase& c, std::ostream* os) { *os << c.name << ": " << Quoted(c.received); }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class AsciiReading : public SimulatedPCTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(AsciiReading, GivesTheLines) {
    const TLineCase& c = GetParam();
    OpenCom1();
    pc.Receive(Bytes(c.received));
    // Starts with a text so that a false result can be seen to empty the line: a failed call is
    // expected to leave an empty string, not the old content.
    std::string line = "left over";
    for (size_t i = 0; i < c.calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        bool ok = ReadAsciiRecord(line);
        ASSERT_EQ(ok, c.calls[i].has_value());
        EXPECT_EQ(line, c.calls[i].value_or(""));
    }
}

// The length limit lies between these two: 79 characters before the CR are a record, 80 are
// refused.
const std::string Chars80(80, 'x');
const std::string Chars79(79, 'y');

// A CR ends the line and an LF is dropped wherever it stands, so CR LF and LF CR both give one
// record. In Exactly80Fails the first call uses up the 80 characters and returns false; the CR
// still waiting then makes an empty record, and the third call finds nothing. With tail after the
// 80 characters, that second record is tail.
INSTANTIATE_TEST_SUITE_P(
    Table, AsciiReading,
    ::testing::Values(
        TLineCase{"CrLf", "#1   123   456\r\n#0     1     2\r\n", {"#1   123   456", "#0     1     2", std::nullopt}},
        TLineCase{"LfCr", "#1   123   456\n\r#0     1     2\n\r", {"#1   123   456", "#0     1     2", std::nullopt}},
        TLineCase{"LoneCr", "\r", {"", std::nullopt}}, TLineCase{"LfInsideDropped", "ab\ncd\r", {"abcd"}},
        TLineCase{"ControlCharactersKept", "a\x01\x1B\tb\r", {"a\x01\x1B\tb"}},
        TLineCase{"Exactly80Fails", Chars80 + "\r", {std::nullopt, "", std::nullopt}},
        TLineCase{"TheRestIsTheNextLine", Chars80 + "tail\r", {std::nullopt, "tail"}},
        TLineCase{"Under80Accepted", Chars79 + "\r", {Chars79}},
        TLineCase{"SilenceInsideALine", "abc", {std::nullopt, std::nullopt}}, TLineCase{"Silence", "", {std::nullopt}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SimulatedPCTest, AnAsciiLineCutShortIsDroppedFiveTicksAfterItsLastByte) {
    OpenCom1();
    pc.SetTicks(10);
    pc.ReceiveAt(12, Bytes("#1"));
    // The limit therefore runs from tick 13, not 12: 13 + 5 = 18. Counted from the last kept
    // character the drop would come at 17, inside the loop below.
    pc.ReceiveAt(13, Bytes("\n"));  // a byte, though dropped: the silence starts again
    std::string line;
    for (; pc.BiosTickCount() < 18; pc.AdvanceTicks(1)) {
        EXPECT_FALSE(ReadAsciiRecord(line));
        // A read that finds no complete line leaves its bytes in the receive buffer: 2 from tick
        // 12, and 3 from tick 13, because the LF is counted until it is taken out.
        EXPECT_EQ(SerialDriver.ReceiveCount,
                  pc.BiosTickCount() < 12       ? 0
                      : pc.BiosTickCount() < 13 ? 2
                                                : 3)
            << "tick " << pc.BiosTickCount();
    }
    EXPECT_FALSE(ReadAsciiRecord(line));
    EXPECT_EQ(SerialDriver.ReceiveCount, 0) << "dropped at tick 18";
    // What comes after is a line of its own.
    pc.Receive(Bytes("23\r"));
    // Had the old bytes stayed, this record would be #123.
    ASSERT_TRUE(ReadAsciiRecord(line));
    EXPECT_EQ(line, "23");
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_F(SimulatedPCTest, LineEndsFedByteByByteGiveOneRecordEach) {
    OpenCom1();
    std::vector<std::string> lines;
    std::string line;
    // The records come at the CRs: after the first one #1, after the second #2, and the last, with
    // just a dropped LF before it, ends an empty line. The LF after a CR adds no record of its
    // own.
    for (char c : std::string("#1\n\r\n#2\r\n\r")) {
        pc.Receive({uint8_t(c)});
        if (ReadAsciiRecord(line)) lines.push_back(line);
        // One tick between bytes stays below the five ticks of silence after which a started line
        // is dropped.
        pc.AdvanceTicks(1);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"#1", "#2", ""}));
}

// Cutting and converting with the default layout: button at 2, X at 3 for 6,
// Y at 9 for 6. A field that is not a number is told so (and reads 0).
struct TFieldCase {
    std::string line;
    bool xReadable;
    long double x;
    bool yReadable;
    long double y;
    // In the table the characters 1 and 3 count as pressed, 0 and 2 as not.
    bool pressed;
    // The character code at the button position, such as 0x31 for the digit 1, or 0 when the line
    // is too short to have one.
    unsigned char code;
};

void PrintTo(const TFieldCase& c, std::ostream* os) { *os << Quoted(c.line); }

class DefaultLayout : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(DefaultLayout, GivesPositionAndButton) {
    const TFieldCase& c = GetParam();
    // Neither number starts at 0, so the 0 expected for an unreadable field proves that
    // AsciiNumber has written it.
    long double x = -1, y = -1;
    EXPECT_EQ(AsciiNumber(AsciiField(c.line, 3, 6), x), c.xReadable);
    EXPECT_EQ(AsciiNumber(AsciiField(c.line, 9, 6), y), c.yReadable);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(AsciiButtonPressed(c.line, 2), c.pressed);
    EXPECT_EQ(AsciiButtonCode(c.line, 2), c.code);
}

// X is cut from columns 3 to 8 and Y from 9 to 14. In the row with a comma, X is still a clean
// 123, but the Y field is cut as a comma, two blanks and 456, and fails. The row that ends after
// 123 has 8 characters, so its Y field is empty and unreadable.
INSTANTIATE_TEST_SUITE_P(Table, DefaultLayout,
                         ::testing::Values(TFieldCase{"#1   123   456", true, 123, true, 456, true, 0x31},
                                           TFieldCase{"#2   123   456", true, 123, true, 456, false, 0x32},
                                           TFieldCase{"#3   123   456", true, 123, true, 456, true, 0x33},
                                           TFieldCase{"#0   123   456", true, 123, true, 456, false, 0x30},
                                           TFieldCase{"#1   123,  456", true, 123, false, 0, true, 0x31},
                                           TFieldCase{"#1 -12.5   4e2", true, -12.5L, true, 400, true, 0x31},
                                           TFieldCase{"#1   123", true, 123, false, 0, true, 0x31},
                                           TFieldCase{"#1 abcde fghij", false, 0, false, 0, true, 0x31},
                                           TFieldCase{"#", false, 0, false, 0, false, 0},
                                           TFieldCase{"", false, 0, false, 0, false, 0}),
                         TPrintedCaseName());

// The start counts from 1, so 3 for 2 in abcdef gives cd.
struct TCutCase {
    int start, length;
    std::string expected;
};

void PrintTo(const TCutCase& c, std::ostream* os) { *os << "from " << c.start << " for " << c.length; }

class FieldCutting : public ::testing::TestWithParam<TCutCase> {};

TEST_P(FieldCutting, FollowsTheRules) {
    const TCutCase& c = GetParam();
    EXPECT_EQ(AsciiField("abcdef", c.start, c.length), c.expected);
}

// A start of -7 is raised to 1 before the length is applied, so a length of 3 still gives three
// characters, abc. At the other end the field is just shorter: 4 for 10 gives def, without blanks
// to fill it.
INSTANTIATE_TEST_SUITE_P(Table, FieldCutting,
                         ::testing::Values(TCutCase{3, 2, "cd"}, TCutCase{1, 6, "abcdef"},
                                           TCutCase{0, 2, "ab"},  // a start below 1 counts as 1
                                           TCutCase{-7, 3, "abc"}, TCutCase{6, 1, "f"},
                                           TCutCase{7, 1, ""},                            // past the end
                                           TCutCase{100, 5, ""}, TCutCase{4, 10, "def"},  // stops at the end
                                           TCutCase{2, 0, ""}, TCutCase{2, -3, ""}),
                         TPrintedCaseName());  // a negative length counts as 0

struct TNumberCase {
    std::string text;
    bool readable;
    long double value;
};

void PrintTo(const TNumberCase& c, std::ostream* os) { *os << Quoted(c.text); }

class NumberText : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(NumberText, ConvertsOrTellsItIsNoNumber) {
    // Set to -1 to show that a refused text sets the value to 0 and does not leave it alone.
    long double value = -1;
    EXPECT_EQ(AsciiNumber(GetParam().text, value), GetParam().readable) << "text \"" << GetParam().text << '"';
    EXPECT_EQ(value, GetParam().value) << "text \"" << GetParam().text << '"';
}

// Leading blanks are accepted but a trailing blank or a tab is not, as a right-aligned field has
// none. The digit limit looks at significant digits, not length: 1500000000000000 has two and
// passes, 1234567.890123 has thirteen and fails. The range is that of a double, whose largest
// value is about 1.797e308, so 1.7e308 passes and 1.8e308 is refused even where a long double
// could hold it.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberText,
    ::testing::Values(
        TNumberCase{"123", true, 123}, TNumberCase{"   123", true, 123}, TNumberCase{"-12.5", true, -12.5L},
        TNumberCase{"+7", true, 7}, TNumberCase{".5", true, 0.5L}, TNumberCase{"5.", true, 5},
        TNumberCase{"-.25", true, -0.25L}, TNumberCase{"1e3", true, 1000}, TNumberCase{"1E+3", true, 1000},
        TNumberCase{"25e-1", true, 2.5L}, TNumberCase{"0.1", true, 0.1L}, TNumberCase{"007", true, 7},
        TNumberCase{"1e308", true, 1e308L}, TNumberCase{"-1.7e308", true, -1.7e308L},
        // Twelve significant digits at the most; zeros before the
        // first digit and after the last one do not count.
        TNumberCase{"123456789012", true, 123456789012.0L}, TNumberCase{"1234567.89012", true, 1234567.89012L},
        TNumberCase{"0.000123456789012", true, 0.000123456789012L}, TNumberCase{"1500000000000000", true, 1.5e15L},
        TNumberCase{"12.3400000000000", true, 12.34L}, TNumberCase{"1234567890123", false, 0},
        TNumberCase{"1234567.890123", false, 0}, TNumberCase{"-0.1234567890123e5", false, 0},
        // Not numbers.
        TNumberCase{"", false, 0}, TNumberCase{"    ", false, 0}, TNumberCase{"123 ", false, 0},
        TNumberCase{"12a", false, 0}, TNumberCase{"1,5", false, 0}, TNumberCase{",  456", false, 0},
        TNumberCase{".", false, 0}, TNumberCase{"-", false, 0}, TNumberCase{"+-1", false, 0},
        TNumberCase{"--500", false, 0}, TNumberCase{"e5", false, 0}, TNumberCase{"1e", false, 0},
        TNumberCase{"1e+", false, 0}, TNumberCase{"1.2.3", false, 0}, TNumberCase{"\t12", false, 0},
        TNumberCase{"0x10", false, 0}, TNumberCase{"inf", false, 0}, TNumberCase{"nan", false, 0},
        TNumberCase{"abcde", false, 0},
        // Out of the range of a double, or even of a 10-byte real.
        TNumberCase{"1e999", false, 0}, TNumberCase{"-1e999", false, 0}, TNumberCase{"1.8e308", false, 0},
        TNumberCase{"1e4000", false, 0}, TNumberCase{"1e999999", false, 0}, TNumberCase{"1e5000", false, 0},
        TNumberCase{"-1e5000", false, 0}),
    TPrintedCaseName());

TEST(ButtonPosition, OutsideTheLineIsNoPress) {
    // The line has two characters, so 3 is the first position past its end, and 0 and -1 lie
    // before its start. Such positions must give code 0 and no press without touching the string.
    for (int position : {-1, 0, 3, 81, 1000}) {
        EXPECT_EQ(AsciiButtonCode("#1", position), 0) << position;
        EXPECT_FALSE(AsciiButtonPressed("#1", position)) << position;
    }
    // Positions count from 1, so the last character of the line is still inside it.
    EXPECT_TRUE(AsciiButtonPressed("#1", 2));
    EXPECT_TRUE(AsciiButtonPressed("1", 1));
}
}
