// Text laid out in screen cells as a terminal shows it: wide characters in
// two cells, combining marks on the cell of the character before them.
#include <gtest/gtest.h>
#include <ostream>
#include "toolkit/drawbuffer.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"

namespace {
struct WidthCase {
    const char* name;
    const char* text;
    size_t cells;
    const char* shown = nullptr;  // the text the cells show, when not the text itself
};
// GoogleTest calls this to describe the case in a failure message; it finds it through the
// argument's namespace.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

class TextWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TextWidthTest, CountsTheCellsATerminalGivesTheText) {
    const WidthCase& c = GetParam();
    // A mark with nothing before it gets a blank to sit on, and an invalid byte becomes a glyph,
    // so those cases name the text expected back.
    EXPECT_EQ(TextWidth(c.text), c.cells);
    // The cells give back the very text they were made from.
    EXPECT_EQ(EncodeUtf8(CellText(c.text)), c.shown ? c.shown : c.text);
}

// Some strings are split in two because a hex escape takes in every hex digit that follows:
// "\xFFb" would be read as one escape, not as a byte and the letter b.
const WidthCase widthCases[] = {
    {"Ascii", "plain.txt", 9},
    {"Latin", "résumé", 6},
    {"Kanji", "地図", 4},
    {"KanaAndAscii", "データ.txt", 10},
    {"Hangul", "지도", 4},
    {"FullWidthLetters", "ＡＢ", 4},
    {"CombiningAcute", "cafe\xCC\x81", 4},
    {"TwoMarksOnOneLetter",
     "a\xCC\x81\xCC\xA3"
     "b",
     2},
    {"MarkOnAWideCharacter", "地\xE3\x82\x99", 2},
    {"MarkWithNothingBefore", "\xCC\x81x", 2, " \xCC\x81x"},
    {"InvalidBytesAsGlyphs",
     "a\xFF"
     "b",
     3, "a\u00A0b"},
};
// Test names may hold just letters, digits and underscores, which is why the cases carry a name
// apart from their text.
INSTANTIATE_TEST_SUITE_P(Texts, TextWidthTest, ::testing::ValuesIn(widthCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CellTextTest, AWideCharacterIsFollowedByItsTail) {
    std::u32string cells = CellText("地a");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], U'地');
    EXPECT_TRUE(IsWideCell(cells[0]));
    EXPECT_EQ(cells[1], WideCharTail);
    EXPECT_EQ(cells[2], U'a');
    EXPECT_FALSE(IsWideCell(cells[2]));
    EXPECT_EQ(EncodeUtf8(cells[1]), "") << "a tail has no text of its own";
}

// A cell holds a single code, so a letter with its mark gets one that stands for the pair. The
// same pair must give the same code in another string, or equal cells would compare as different.
TEST(CellTextTest, AMarkMakesOneCellOfItsCluster) {
    std::u32string a = CellText("e\xCC\x81"), b = CellText("xe\xCC\x81");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0], b[1]) << "one cluster, one code";
    EXPECT_EQ(CellChars(a[0]), (std::u32string{U'e', 0x301}));
    EXPECT_EQ(EncodeUtf8(a[0]), "e\xCC\x81");
}

TEST(CellTextTest, SlicesAndTailsNeverKeepHalfAWideCharacter) {
    // The cells are a, 地, its tail and b. A cut after two cells falls inside the wide character,
    // and a blank takes the place of its half.
    EXPECT_EQ(CellSlice("a地b", 0, 2), "a ");
    EXPECT_EQ(CellSlice("a地b", 2), " b");
    EXPECT_EQ(CellSlice("a地b", 1, 2), "地");
    EXPECT_EQ(CellSlice("a地b", 9), "");
    EXPECT_EQ(KeepTail("/maps/地図データ.txt", 11), "…データ.txt") << "11 cells: … and 10";
    // The ellipsis takes one cell, the blank one and "ータ.txt" eight, which makes the ten allowed.
    EXPECT_EQ(KeepTail("/maps/地図データ.txt", 10), "… ータ.txt") << "half of デ is a blank";
    EXPECT_EQ(TextWidth(KeepTail("/maps/地図データ.txt", 10)), 10u);
}

TEST(CellTextTest, DrawingLeavesNoHalfCharacterAtTheEnd) {
    TDrawBuffer b(4);
    EXPECT_EQ(b.MoveStr(0, "ab地", 0x07), 4u);
    EXPECT_EQ(b[2].ch, U'地');
    EXPECT_EQ(b[3].ch, WideCharTail);
    b.MoveChar(0, U'.', 0x07, 4);
    // The limit of two cells leaves one after the letter; a blank fills it, and cell 3 keeps its
    // dot.
    EXPECT_EQ(b.MoveStr(1, "a地", 0x07, 2), 2u);
    EXPECT_EQ(b[2].ch, U' ') << "only one cell left for the wide character";
    EXPECT_EQ(b[3].ch, U'.');
    // The text between the tildes takes the high byte of the colour pair, 0x07, and the rest would
    // take 0x01.
    b.MoveCStr(2, "~地~", 0x0701);
    EXPECT_EQ(b[2].ch, U'地');
    EXPECT_EQ(b[3].ch, WideCharTail);
    EXPECT_EQ(b[3].attr, 0x07) << "both halves in the marked colour";
}

TEST(CellTextTest, WrappingKeepsBothCellsOfAWideCharacterOnOneRow) {
    // Five characters of two cells make ten, yet rows of five cells hold just two characters each,
    // so three rows are needed.
    std::vector<TTextLine> lines = WrapText(CellText("地図データ"), 5, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(EncodeUtf8(lines[0].text), "地図");
    EXPECT_EQ(EncodeUtf8(lines[1].text), "デー");
    EXPECT_EQ(EncodeUtf8(lines[2].text), "タ");
}
}
