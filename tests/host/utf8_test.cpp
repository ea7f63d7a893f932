/*
 * Checks the UTF-8 helpers byte by byte: cutting a text to a byte limit, reading and appending one
 * character, telling an unfinished sequence from a broken one, and dropping a split character at
 * the end. The table tests pair an input with its expected result, and a PrintTo for each row type
 * shows the input readably. One rule runs through the tables: bytes that form no character count
 * singly and are kept, while a well-formed start is held to be part of a character.
 */
#include "host/utf8.h"

#include <gtest/gtest.h>
#include "support/case_names.h"

namespace {

// The limit counts bytes, not characters. The text ends at its first zero byte, so a row cannot
// hold one.
struct CutCase {
    const char* text;
    size_t maxBytes;
    const char* expected;
};

// GoogleTest finds PrintTo through the argument's type, so it has to stay in the namespace of
// CutCase. The limit is printed too because the same text appears under several limits.
void PrintTo(const CutCase& c, std::ostream* os) { *os << Quoted(c.text) << " cut to " << c.maxBytes; }

class CutUtf8Test : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8Test, NeverSplitsACharacter) {
    const CutCase& c = GetParam();
    EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.expected);
}

// Literals are broken off after some hex escapes because an escape takes in every hex digit that
// follows: "\xA4b" would be read as one number, not as the byte A4 and a b. Compare the euro sign
// with the overlong form at a limit of 1: the first gives nothing, as a whole character would be
// split, while the second gives its first byte.
INSTANTIATE_TEST_SUITE_P(
    Table, CutUtf8Test,
    ::testing::Values(CutCase{"abc", 5, "abc"}, CutCase{"abcdef", 3, "abc"},
                      CutCase{"north basin", 5, "north"},  // the whole limit, whatever follows
                      CutCase{"\xC3\xA4 x", 2, "\xC3\xA4"}, CutCase{"", 0, ""}, CutCase{"abc", 0, ""},
                      CutCase{"a\xC3\xA4"
                              "b",
                              2, "a"},  // ä would be cut after its first byte
                      CutCase{"a\xC3\xA4"
                              "b",
                              3, "a\xC3\xA4"},
                      CutCase{"\xE2\x82\xAC"
                              "x",
                              1, ""},  // euro sign, 3 bytes
                      CutCase{"\xE2\x82\xAC"
                              "x",
                              2, ""},
                      CutCase{"\xE2\x82\xAC"
                              "x",
                              3, "\xE2\x82\xAC"},
                      CutCase{"\xF0\x9F\x98\x80", 3, ""},              // 4-byte character
                      CutCase{"ab\x80\x80\x80\x80", 4, "ab\x80\x80"},  // stray continuation bytes count singly
                      CutCase{"a\xC3"
                              "bc",
                              2, "a\xC3"},  // a broken lead byte is one byte on its own
                      // Whole in form but no character: each byte stands alone, as shown.
                      CutCase{"\xED\xA0\x80", 2, "\xED\xA0"},         // a surrogate
                      CutCase{"\xE0\x80\xAF", 1, "\xE0"},             // an overlong '/'
                      CutCase{"\xF4\x90\x80\x80", 3, "\xF4\x90\x80"}  // past U+10FFFF
                      ),
    TPrintedCaseName());

struct ReadCase {
    const char* bytes;
    char32_t code;  // the character, or the first byte when it is none
    size_t length;
    bool valid;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << Quoted(c.bytes); }

class ReadUtf8CharTest : public ::testing::TestWithParam<ReadCase> {};

// The edges of every well-formed range, and just past them.
TEST_P(ReadUtf8CharTest, TakesOnlyWellFormedSequences) {
    const ReadCase& c = GetParam();
    const TUtf8Char got = ReadUtf8Char(c.bytes);
    EXPECT_EQ(got.Valid, c.valid);
    EXPECT_EQ(got.Length, c.length);
    EXPECT_EQ(got.Code, c.code);
}

// The valid rows sit where the encoding grows by a byte, 0x7F to 0x80, 0x7FF to 0x800 and 0xFFFF
// to 0x10000, at both sides of the surrogates, 0xD7FF and 0xE000, and at the last code point. An
// invalid row expects length 1 whatever the lead byte promises, so a caller that steps on by
// Length passes one bad byte and tries again at the next.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadUtf8CharTest,
    ::testing::Values(ReadCase{"A", U'A', 1, true}, ReadCase{"\x7F", 0x7F, 1, true},
                      ReadCase{"\xC2\x80", 0x80, 2, true}, ReadCase{"\xDF\xBF", 0x7FF, 2, true},
                      ReadCase{"\xE0\xA0\x80", 0x800, 3, true}, ReadCase{"\xED\x9F\xBF", 0xD7FF, 3, true},
                      ReadCase{"\xEE\x80\x80", 0xE000, 3, true}, ReadCase{"\xEF\xBF\xBF", 0xFFFF, 3, true},
                      ReadCase{"\xF0\x90\x80\x80", 0x10000, 4, true}, ReadCase{"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
                      ReadCase{"\xC3\xA4rest", U'\u00E4', 2, true},  // only the character is taken
                      ReadCase{"\x80", 0x80, 1, false},              // a continuation byte alone
                      ReadCase{"\xBF\xBF", 0xBF, 1, false}, ReadCase{"\xC0\x80", 0xC0, 1, false},  // overlong forms
                      ReadCase{"\xC1\xBF", 0xC1, 1, false}, ReadCase{"\xE0\x9F\xBF", 0xE0, 1, false},
                      ReadCase{"\xF0\x8F\xBF\xBF", 0xF0, 1, false},
                      ReadCase{"\xED\xA0\x80", 0xED, 1, false},  // surrogates
                      ReadCase{"\xED\xBF\xBF", 0xED, 1, false},
                      ReadCase{"\xF4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
                      ReadCase{"\xF5\x80\x80\x80", 0xF5, 1, false}, ReadCase{"\xFF", 0xFF, 1, false},
                      ReadCase{"\xE2\x82", 0xE2, 1, false},   // cut short
                      ReadCase{"\xE2\x82x", 0xE2, 1, false},  // broken off
                      ReadCase{"\xF0\x9F\x98", 0xF0, 1, false}),
    TPrintedCaseName());

// Every character comes back from its encoding, in as many bytes as its
// value needs.
TEST(AppendUtf8Test, EveryCharacterReadsBackWhole) {
    // Counted instead of checked one by one, so that a fault in a whole range gives one failure
    // and not up to a million.
    size_t mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are no characters; the table above has the reader refuse their encoded form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // A fresh string each time, since AppendUtf8 adds to what is there and the reader looks
        // only at the front.
        std::string bytes;
        AppendUtf8(c, bytes);
        const TUtf8Char back = ReadUtf8Char(bytes);
        const size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (!back.Valid || back.Code != c || back.Length != length || bytes.size() != length) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

// True only while further bytes could still complete a character. E2 82 can become the euro sign
// with AC, but after ED a second byte of A0 is already out of range, so waiting for a third would
// be in vain.
TEST(Utf8IncompleteTest, AWellFormedStartAsksForMore) {
    EXPECT_TRUE(Utf8Incomplete("\xC3"));
    EXPECT_TRUE(Utf8Incomplete("\xE2\x82"));
    EXPECT_TRUE(Utf8Incomplete("\xF0\x9F\x98"));
    EXPECT_FALSE(Utf8Incomplete("a"));
    EXPECT_FALSE(Utf8Incomplete("\xC3\xA4")) << "whole";
    EXPECT_FALSE(Utf8Incomplete("\x80"));
    EXPECT_FALSE(Utf8Incomplete("\xED\xA0")) << "no byte makes a surrogate a character";
    EXPECT_FALSE(Utf8Incomplete("\xE0\x80")) << "nor an overlong form";
    EXPECT_FALSE(Utf8Incomplete("\xE2x"));
}

struct DropCase {
    const char* text;
    const char* expected;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << Quoted(c.text); }

class DropSplitCharacterTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropSplitCharacterTest, DropsOnlyTheStartOfACharacterTheCutSplit) {
    const DropCase& c = GetParam();
    EXPECT_EQ(DropSplitCharacter(c.text), c.expected);
}

// In the last row E2 breaks off the sequence F0 9F began. Those two are then stray bytes and stay,
// and only E2, which could still have become a character, is dropped.
INSTANTIATE_TEST_SUITE_P(Table, DropSplitCharacterTest,
                         ::testing::Values(DropCase{"abc", "abc"}, DropCase{"", ""}, DropCase{"ab\xC3", "ab"},
                                           DropCase{"a\xE2\x82", "a"}, DropCase{"a\xF0\x9F\x98", "a"},
                                           DropCase{"a\xC3\xA4", "a\xC3\xA4"},          // whole
                                           DropCase{"a\xE2\x82\xAC", "a\xE2\x82\xAC"},  // whole
                                           DropCase{"a\x80", "a\x80"},                  // a stray byte is kept as it is
                                           DropCase{"a\xED\xA0", "a\xED\xA0"},     // no character would have followed
                                           DropCase{"\xF0\x9F\xE2", "\xF0\x9F"}),  // only the last start is split
                         TPrintedCaseName());

// The brace comes directly after z in ASCII, so a range check one too wide would change it. The
// bytes of ä are above ASCII and have to pass through unchanged.
TEST(UpperCaseTest, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("digi.def"), "DIGI.DEF");
    EXPECT_EQ(UpperCase("Ab-z09_{}"), "AB-Z09_{}");
    EXPECT_EQ(UpperCase("m\xC3\xA4p"), "M\xC3\xA4P");
}

// Only the space counts as a blank: a tab stays and also stops the trimming. A text of nothing but
// spaces becomes empty.
TEST(TrimTest, RemovesBlanksOnly) {
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(TrimLeft("\tx"), "\tx");
    EXPECT_EQ(TrimRight("x\t"), "x\t");
    EXPECT_EQ(TrimLeft("   "), "");
    EXPECT_EQ(TrimRight("   "), "");
}

}  // namespace
