#pragma once

// What to draw for one screen cell's character.
struct TGlyph {
    char32_t ch = U' ';  // the character itself, or its ASCII look-alike
    char acs = 0;        // when set: the terminal's line-drawing character of this VT100 letter
    friend bool operator==(const TGlyph&, const TGlyph&) = default;
};

// Under a UTF-8 locale a character is drawn as it is (control characters as
// their code page 437 pictures). Otherwise box-drawing characters, shades and
// blocks use the terminal's line-drawing set, a braille cell one of ' ',
// '.', ':' and '*' by its number of dots (none, 1-2, 3-4, 5-8), and every
// other character outside ASCII an ASCII look-alike ('?' when there is
// none).
TGlyph TerminalGlyph(char32_t ch, bool utf8);
