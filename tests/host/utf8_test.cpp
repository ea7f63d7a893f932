#include "host/utf8.h"

#include <gtest/gtest.h>
#include "support/case_names.h"

namespace {

struct CutCase {
    const char* text;
    size_t maxBytes;
    const char* expected;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << Quoted(c.text) << " cut to " << c.maxBytes; }

class CutUtf8Test : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8Test, NeverSplitsACharacter) {
    const CutCase& c = GetParam();
    EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.expected);
}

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
                              2, "a\xC3"}  // a broken lead byte is one byte on its own
                      ),
    TPrintedCaseName());

TEST(UpperCaseTest, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("digi.def"), "DIGI.DEF");
    EXPECT_EQ(UpperCase("Ab-z09_{}"), "AB-Z09_{}");
    EXPECT_EQ(UpperCase("m\xC3\xA4p"), "M\xC3\xA4P");
}

TEST(TrimTest, RemovesBlanksOnly) {
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(TrimLeft("\tx"), "\tx");
    EXPECT_EQ(TrimRight("x\t"), "x\t");
    EXPECT_EQ(TrimLeft("   "), "");
    EXPECT_EQ(TrimRight("   "), "");
}

}  // namespace
