/*
 * Checks which glyph stands for a character, with and without UTF-8, from tables of characters and
 * expected results. Line and Char build the two kinds of result: one with a letter of the
 * line-drawing set and an ASCII substitute, one with a plain character and no such letter.
 */
#include <gtest/gtest.h>
#include "toolkit/driver/terminal_glyph.h"

namespace {
TGlyph Line(char acs, char ascii) { return TGlyph{char32_t(ascii), acs}; }
TGlyph Char(char32_t ch) { return TGlyph{ch, 0}; }

TEST(TerminalGlyph, Utf8DrawsCharactersAsTheyAre) {
    // The last four are codes rather than characters: 0x1A, 0x07 and 0x7F show their pictures from
    // the PC character set, and 0 shows as a blank.
    const struct {
        char32_t in;
        TGlyph out;
    } cases[] = {
        {U'A', Char(U'A')}, {U'░', Char(U'░')}, {U'═', Char(U'═')}, {U'é', Char(U'é')}, {U'€', Char(U'€')},
        {0x1A, Char(U'→')}, {0x07, Char(U'•')}, {0x7F, Char(U'⌂')}, {0, Char(U' ')},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalGlyph(c.in, true), c.out) << "U+" << std::hex << unsigned(c.in);
}

TEST(TerminalGlyph, WithoutUtf8LinesAndShadesUseTheLineDrawingSet) {
    // Single and double lines share one letter, as the set has no double ones: both '─' and '═'
    // give 'q', with '-' as the ASCII form.
    const struct {
        char32_t in;
        TGlyph out;
    } cases[] = {
        {U'─', Line('q', '-')}, {U'═', Line('q', '-')}, {U'│', Line('x', '|')}, {U'║', Line('x', '|')},
        {U'┌', Line('l', '+')}, {U'╔', Line('l', '+')}, {U'┐', Line('k', '+')}, {U'╗', Line('k', '+')},
        {U'└', Line('m', '+')}, {U'╚', Line('m', '+')}, {U'┘', Line('j', '+')}, {U'╝', Line('j', '+')},
        {U'├', Line('t', '+')}, {U'╟', Line('t', '+')}, {U'┤', Line('u', '+')}, {U'╣', Line('u', '+')},
        {U'┬', Line('w', '+')}, {U'╤', Line('w', '+')}, {U'┴', Line('v', '+')}, {U'╧', Line('v', '+')},
        {U'┼', Line('n', '+')}, {U'╬', Line('n', '+')}, {U'░', Line('a', '#')}, {U'▒', Line('a', '#')},
        {U'▓', Line('a', '#')}, {U'█', Line('0', '#')}, {U'▄', Line('0', '#')}, {U'▀', Line('0', '#')},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalGlyph(c.in, false), c.out) << "U+" << std::hex << unsigned(c.in);
}

TEST(TerminalGlyph, WithoutUtf8OtherCharactersBecomeAsciiLookAlikes) {
    // A code goes the way of its picture: 0x1A is '→' above and so '>' here. '€', which has no
    // look-alike, becomes '?'.
    const struct {
        char32_t in;
        char out;
    } cases[] = {
        {U'A', 'A'}, {U'~', '~'}, {U'→', '>'},          {U'←', '<'}, {U'↑', '^'}, {U'↓', 'v'}, {U'►', '>'},
        {U'◄', '<'}, {U'▲', '^'}, {U'▼', 'v'},          {U'½', '%'}, {U'°', 'o'}, {U'•', '*'}, {U'■', '#'},
        {U'≡', '='}, {U'±', '+'}, {U'é', 'e'},          {U'Ç', 'C'}, {U'ü', 'u'}, {U'Æ', 'A'}, {U'ß', 's'},
        {U'µ', 'u'}, {U'€', '?'}, {U'\U0001F600', '?'}, {0x1A, '>'}, {0x1B, '<'}, {0x07, '*'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalGlyph(c.in, false), Char(char32_t(c.out))) << "U+" << std::hex << unsigned(c.in);
}
}

namespace {
TEST(TerminalGlyph, WithoutUtf8BrailleShowsHowManyDotsACellHas) {
    // Only the number of dots counts, one bit each in the low byte: 0x47 has four bits set and
    // gives ':', as three do, while 0x09 has two and gives '.', as one does.
    const struct {
        char32_t in;
        char out;
    } cases[] = {
        {U'\u2800', ' '},  // no dots
        {U'\u2801', '.'},  // dot 1
        {U'\u2880', '.'},  // dot 8
        {U'\u2809', '.'},  // dots 1 and 4: a line across
        {U'\u2807', ':'},  // dots 1-3
        {U'\u2847', ':'},  // the left column: a line down
        {U'\u281F', '*'},  // five dots
        {U'\u28FF', '*'},  // all eight
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalGlyph(c.in, false), Char(char32_t(c.out))) << "U+" << std::hex << unsigned(c.in);
        EXPECT_EQ(TerminalGlyph(c.in, true), Char(c.in)) << "as it is in UTF-8";
    }
}
}
