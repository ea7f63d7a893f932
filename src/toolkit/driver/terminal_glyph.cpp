#include "toolkit/driver/terminal_glyph.h"
#include <bit>
#include <cstdint>
#include "toolkit/text.h"

namespace {
// The lines a box-drawing character has, single or double alike.
constexpr uint8_t up = 1, down = 2, left = 4, right = 8;

// Weight and doubling are dropped here: the VT100 set has one style of line, so only the
// directions in which lines leave the centre matter. U'╔' and U'┌' both hold down | right, which
// is 2 | 8 = 10, and so share the letter 'l'.
struct TBox {
    char32_t ch;
    uint8_t lines;
};
constexpr TBox boxes[] = {
    {U'─', left | right},
    {U'━', left | right},
    {U'═', left | right},
    {U'│', up | down},
    {U'┃', up | down},
    {U'║', up | down},
    {U'┌', down | right},
    {U'┏', down | right},
    {U'╔', down | right},
    {U'╒', down | right},
    {U'╓', down | right},
    {U'┐', down | left},
    {U'┓', down | left},
    {U'╗', down | left},
    {U'╕', down | left},
    {U'╖', down | left},
    {U'└', up | right},
    {U'┗', up | right},
    {U'╚', up | right},
    {U'╘', up | right},
    {U'╙', up | right},
    {U'┘', up | left},
    {U'┛', up | left},
    {U'╝', up | left},
    {U'╛', up | left},
    {U'╜', up | left},
    {U'├', up | down | right},
    {U'┣', up | down | right},
    {U'╠', up | down | right},
    {U'╞', up | down | right},
    {U'╟', up | down | right},
    {U'┤', up | down | left},
    {U'┫', up | down | left},
    {U'╣', up | down | left},
    {U'╡', up | down | left},
    {U'╢', up | down | left},
    {U'┬', down | left | right},
    {U'┳', down | left | right},
    {U'╦', down | left | right},
    {U'╤', down | left | right},
    {U'╥', down | left | right},
    {U'┴', up | left | right},
    {U'┻', up | left | right},
    {U'╩', up | left | right},
    {U'╧', up | left | right},
    {U'╨', up | left | right},
    {U'┼', up | down | left | right},
    {U'╋', up | down | left | right},
    {U'╬', up | down | left | right},
    {U'╪', up | down | left | right},
    {U'╫', up | down | left | right},
};

// VT100 line-drawing letters by the lines they draw.
char LineLetter(uint8_t lines) {
    switch (lines) {
    case left | right:
        return 'q';
    case up | down:
        return 'x';
    case down | right:
        return 'l';
    case down | left:
        return 'k';
    case up | right:
        return 'm';
    case up | left:
        return 'j';
    case up | down | right:
        return 't';
    case up | down | left:
        return 'u';
    case down | left | right:
        return 'w';
    case up | left | right:
        return 'v';
    // All four directions, the one combination in the table not named above: a crossing.
    default:
        return 'n';
    }
}

struct TLookAlike {
    char32_t ch;
    char ascii;
};
// Searched before the Latin-1 range, so a character found in both takes its answer from here.
constexpr TLookAlike lookAlikes[] = {
    {U'←', '<'},      {U'◄', '<'}, {U'→', '>'}, {U'►', '>'}, {U'↑', '^'}, {U'▲', '^'}, {U'↓', 'v'}, {U'▼', 'v'},
    {U'↕', '|'},      {U'↨', '|'}, {U'↔', '-'}, {U'½', '%'}, {U'¼', '%'}, {U'°', 'o'}, {U'∙', '.'}, {U'·', '.'},
    {U'•', '*'},      {U'■', '#'}, {U'□', '#'}, {U'▬', '-'}, {U'◘', '#'}, {U'○', 'o'}, {U'◙', '#'}, {U'☺', 'o'},
    {U'☻', 'o'},      {U'♥', '*'}, {U'♦', '*'}, {U'♣', '*'}, {U'♠', '*'}, {U'♂', 'o'}, {U'♀', 'o'}, {U'♪', 'd'},
    {U'♫', 'd'},      {U'☼', '*'}, {U'‼', '!'}, {U'¶', 'P'}, {U'§', 'S'}, {U'∟', 'L'}, {U'⌂', '^'}, {U'√', 'v'},
    {U'≡', '='},      {U'±', '+'}, {U'≥', '>'}, {U'≤', '<'}, {U'⌠', '('}, {U'⌡', ')'}, {U'÷', '/'}, {U'≈', '~'},
    {U'ⁿ', 'n'},      {U'²', '2'}, {U'¢', 'c'}, {U'£', 'L'}, {U'¥', 'Y'}, {U'₧', 'P'}, {U'ƒ', 'f'}, {U'ª', 'a'},
    {U'º', 'o'},      {U'¿', '?'}, {U'⌐', '-'}, {U'¬', '-'}, {U'¡', '!'}, {U'«', '<'}, {U'»', '>'}, {U'α', 'a'},
    {U'ß', 's'},      {U'Γ', 'G'}, {U'π', 'n'}, {U'Σ', 'E'}, {U'σ', 's'}, {U'µ', 'u'}, {U'τ', 't'}, {U'Φ', 'O'},
    {U'Θ', 'O'},      {U'Ω', 'O'}, {U'δ', 'd'}, {U'∞', '8'}, {U'φ', 'o'}, {U'ε', 'e'}, {U'∩', 'n'}, {U'×', 'x'},
    {U'\u00A0', ' '},
};

// A braille cell by how much of it is inked: blank, a few dots, about
// half, mostly full.
char BrailleLookAlike(char32_t ch) {
    // The low eight bits of a braille code point stand for one dot each, so counting the set bits
    // counts the dots: U+2807 gives 7, three bits, and so ':'. The caller must have checked the
    // range U+2800..U+28FF.
    int dots = std::popcount(unsigned(ch - 0x2800));
    return dots == 0 ? ' ' : dots <= 2 ? '.' : dots <= 4 ? ':' : '*';
}

// Latin-1 letters U+00C0..U+00FF without their accents.
constexpr char latin1Letters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
}

TGlyph TerminalGlyph(char32_t ch, bool utf8) {
    TGlyph g;
    // NUL is a blank cell; other control codes become their pictures, which outside UTF-8 still go
    // through the tables below. Code 0x18, for one, becomes an up arrow and then '^'.
    if (ch < 0x20 || ch == 0x7F) ch = ch ? Cp437ToUnicode(uint8_t(ch)) : U' ';
    if (ch < 0x80 || utf8) {
        g.ch = ch;
        return g;
    }
    for (const TBox& b : boxes)
        if (b.ch == ch) {
            g.acs = LineLetter(b.lines);
            // The fallback for a terminal without this letter: straight lines keep their
            // direction, while corners, tees and crossings all become '+'.
            g.ch = b.lines == (left | right) ? U'-' : b.lines == (up | down) ? U'|' : U'+';
            return g;
        }
    switch (ch) {
    case U'░':
    case U'▒':
    case U'▓':
        g.acs = 'a';
        g.ch = U'#';
        return g;
    case U'█':
    case U'▄':
    case U'▀':
    case U'▌':
    case U'▐':
        g.acs = '0';
        g.ch = U'#';
        return g;
    default:
        break;
    }
    if (ch >= 0x2800 && ch <= 0x28FF) {
        g.ch = char32_t(BrailleLookAlike(ch));
        return g;
    }
    for (const TLookAlike& l : lookAlikes)
        if (l.ch == ch) {
            g.ch = char32_t(l.ascii);
            return g;
        }
    if (ch >= 0xC0 && ch <= 0xFF) {
        // The string has one letter for each of the 64 code points, in order, so the offset is the
        // index: U+00C9 gives 9, an 'E'. A letter added or removed would shift those after it.
        g.ch = char32_t(latin1Letters[ch - 0xC0]);
        return g;
    }
    g.ch = U'?';
    return g;
}
