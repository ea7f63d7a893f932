#include "files/help_topics.h"
#include "toolkit/collection.h"

#include <gtest/gtest.h>
#include <sstream>
#include "support/case_names.h"

namespace {

using Lines = std::vector<std::string>;

struct NumberCase {
    const char* line;
    uint16_t number;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << Quoted(c.line); }

class HelpTopicNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(HelpTopicNumberTest, ReadsTheFirstSixBytes) {
    EXPECT_EQ(HelpTopicNumber(GetParam().line), GetParam().number) << "\"" << GetParam().line << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpTopicNumberTest,
    ::testing::Values(NumberCase{"  4368  Communication settings", 4368},  // title from column 8
                      NumberCase{"4368 Communication settings", 0},        // title inside the first six columns
                      NumberCase{"4368", 4368}, NumberCase{"4368  ", 4368}, NumberCase{"  4368", 4368},
                      NumberCase{"004368", 4368}, NumberCase{"     0 Desktop", 0}, NumberCase{"", 0},
                      NumberCase{"Vornel help file", 0}, NumberCase{"65535", 65535},
                      NumberCase{"65536", 0},                        // does not fit 16 bits
                      NumberCase{"999999", 0}, NumberCase{"-1", 0},  // no negative contexts
                      NumberCase{"-0", 0}, NumberCase{"+12", 12}, NumberCase{"+", 0},
                      NumberCase{"12\t", 0},  // only blanks are trimmed
                      NumberCase{"  12 34", 0}, NumberCase{" 4368x", 0}, NumberCase{"0x10", 0}, NumberCase{"$1110", 0},
                      NumberCase{"\x01", 0}, NumberCase{"+-12", 0}, NumberCase{"--12", 0}),
    TPrintedCaseName());

struct CoverCase {
    uint16_t n;
    uint16_t ctx;
    bool covers;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << "topic " << c.n << " context " << c.ctx; }

class TopicCoversTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(TopicCoversTest, SixteenContextsFromN) {
    EXPECT_EQ(TopicCovers(GetParam().n, GetParam().ctx), GetParam().covers) << GetParam().n << " / " << GetParam().ctx;
}

INSTANTIATE_TEST_SUITE_P(Table, TopicCoversTest,
                         ::testing::Values(CoverCase{4368, 4368, true}, CoverCase{4368, 4383, true},
                                           CoverCase{4368, 4384, false}, CoverCase{4368, 4367, false},
                                           CoverCase{0, 0, true}, CoverCase{0, 15, true}, CoverCase{0, 16, false},
                                           CoverCase{65519, 65534, true},
                                           // n + 16 wraps past 65535 to a small number, so such a topic serves nothing.
                                           CoverCase{65520, 65535, false}, CoverCase{65530, 65531, false}),
                         TPrintedCaseName());

const std::string kHelpFile = "Vornel help file\n"
                              "This line is the desktop's text.\n"
                              "\x01\n"
                              "  4368  Communication settings\n"
                              "Set the port.\n"
                              "\n"
                              "  4400  looks like a header but is text\n"
                              "Baud rate too.\n"
                              "\x01 end of topic\n"
                              "  8208  Message box\n"
                              "Press OK.\n"
                              "Or Esc.";  // the last topic ends with the file, without a line end

Lines Read(const std::string& text, uint16_t ctx) {
    std::istringstream in(text);
    return ReadHelpTopic(in, ctx, [] { return false; });
}

struct TopicCase {
    uint16_t ctx;
    Lines lines;
};

void PrintTo(const TopicCase& c, std::ostream* os) { *os << "context 0x" << std::hex << c.ctx << std::dec; }

class ReadHelpTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(ReadHelpTopicTest, ReturnsTheFirstCoveringTopic) {
    EXPECT_EQ(Read(kHelpFile, GetParam().ctx), GetParam().lines) << "context " << GetParam().ctx;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadHelpTopicTest,
    ::testing::Values(
        TopicCase{4368, {"Set the port.", "", "  4400  looks like a header but is text", "Baud rate too."}},
        TopicCase{4383, {"Set the port.", "", "  4400  looks like a header but is text", "Baud rate too."}},
        // The first line of the file reads as 0 and serves contexts 0 to 15.
        TopicCase{0, {"This line is the desktop's text."}}, TopicCase{15, {"This line is the desktop's text."}},
        TopicCase{8210, {"Press OK.", "Or Esc."}}, TopicCase{4384, {}},
        // Lines of a topic that is skipped are header candidates too.
        TopicCase{4400, {"Baud rate too."}}),
    TPrintedCaseName());

TEST(ReadHelpTopicFileTest, CrLfLineEndsReadLikeLf) {
    std::string crlf;
    for (char c : kHelpFile) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(Read(crlf, 4368), Read(kHelpFile, 4368));
    EXPECT_EQ(Read(crlf, 8208), (Lines{"Press OK.", "Or Esc."}));
}

TEST(ReadHelpTopicFileTest, HeaderWithTitleInsideSixColumnsCountsAsZero) {
    const std::string text = "4368 Communication\nText of it.\n\x01\n";
    EXPECT_EQ(Read(text, 4368), Lines{});
    EXPECT_EQ(Read(text, 0), Lines{"Text of it."});
}

TEST(ReadHelpTopicFileTest, EmptyLinesAreText) {
    EXPECT_EQ(Read("    20\n\n\n\x01\n", 20), (Lines{"", ""}));
    EXPECT_EQ(Read("    20\n\nlast\n", 35), (Lines{"", "last"}));
}

TEST(ReadHelpTopicFileTest, CtrlAOnlyAsFirstByteEndsTheTopic) {
    EXPECT_EQ(Read("    20\na\x01"
                   "b\n\x01\nc\n",
                   20),
              Lines{"a\x01"
                    "b"});
}

TEST(ReadHelpTopicFileTest, LongLinesAreCutWithoutSplittingACharacter) {
    const std::string ascii(300, 'x');
    const std::string utf8 = std::string(254, 'y') + "\xC3\xA4" + "z";
    const Lines lines = Read("    20\n" + ascii + "\n" + utf8 + "\n", 20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], std::string(254, 'y'));
}

TEST(ReadHelpTopicFileTest, LowMemoryCutsTheTopicAndEndsTheReading) {
    // Without the end of reading, "c" would start a new topic for context 0
    // and "d" would be added after it.
    std::istringstream in("x\na\nb\nc\nd\n\x01\n");
    int asked = 0;
    const Lines lines = ReadHelpTopic(in, 0, [&asked] { return ++asked > 2; });
    EXPECT_EQ(lines, (Lines{"a", "b"}));
    EXPECT_EQ(asked, 3);
}

TEST(ReadHelpTopicFileTest, ATopicRunningOnStopsAtTheLineStoresLimit) {
    // A topic that runs on to the end of a huge file: the reading stops
    // once the window's line store is full, not at the end of the file.
    // The file ends after ten times that, so a reading that misses the
    // topic's header, or reads past the limit, fails instead of hanging.
    size_t read = 0;
    auto endless = [&](std::string& line) {
        if (read > 10 * size_t(maxCollectionSize)) return false;
        line = read++ == 0 ? "    20" : "text";
        return true;
    };
    const Lines lines = ReadHelpTopic(endless, 20, [] { return false; });
    EXPECT_EQ(lines.size(), size_t(maxCollectionSize));
    EXPECT_EQ(read, size_t(maxCollectionSize) + 1);
}

TEST(ReadHelpTopicFileTest, ReadsFromAnyLineSource) {
    const Lines file = {"  4368", "one", "\x01", "  4384", "two"};
    size_t next = 0;
    auto source = [&](std::string& line) {
        if (next == file.size()) return false;
        line = file[next++];
        return true;
    };
    EXPECT_EQ(ReadHelpTopic(source, 4390, [] { return false; }), Lines{"two"});
    EXPECT_EQ(next, file.size());
}

}  // namespace
