#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 inside the program.
std::u32string DecodeUtf8(std::string_view s);  // invalid bytes become their code page 437 glyph
std::string EncodeUtf8(char32_t c);             // also a cell's text (see below)
std::string EncodeUtf8(std::u32string_view s);

// The screen holds one cell per column, as the terminal shows text: a wide
// character (CJK, full-width forms) takes two cells, the second holding
// WideCharTail, and a combining mark joins the cell of the character before
// it, which then holds a cluster code standing for both. EncodeUtf8 gives
// a cell's text back (nothing for a tail), so CellText(EncodeUtf8(cells))
// is the same cells again.
constexpr char32_t WideCharTail = 0x110000;
std::u32string CellText(std::string_view utf8);
std::u32string CellText(std::u32string_view chars);
bool IsWideCell(char32_t cell);           // the first cell of a wide character
std::u32string CellChars(char32_t cell);  // the characters a cell shows
// The cells from..from+count of a text, as UTF-8; a wide character cut at
// either end becomes a blank.
std::string CellSlice(std::string_view utf8, size_t from, size_t count = SIZE_MAX);
size_t TextWidth(std::string_view s);  // cells needed to show s
size_t CStrLen(std::string_view s);    // cells needed, not counting '~' marks
char HotKey(std::string_view s);       // the upper-case letter after the first '~', 0 for none
char32_t Cp437ToUnicode(uint8_t byte);

// Names are bytes: a file name need not be UTF-8. Text that must give back
// the very bytes it was made from (a name being edited) holds each byte that
// is not part of a UTF-8 character as a kept byte, U+DC00 plus the byte, a
// code no UTF-8 text can hold; it is shown as the byte's code page 437 glyph.
std::u32string DecodeKeepingBytes(std::string_view s);
std::string EncodeKeepingBytes(std::u32string_view s);
char32_t ShownGlyph(char32_t c);  // a kept byte's glyph; other characters unchanged

// s as it fits in the given number of cells: whole when it fits, else "…"
// and its end, so a path keeps its file name.
std::string KeepTail(std::string_view s, size_t cells);
