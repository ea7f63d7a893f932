#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 inside the program; the screen holds one character a cell.
std::u32string DecodeUtf8(std::string_view s);       // invalid bytes become their code page 437 glyph
std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(std::u32string_view s);
size_t TextWidth(std::string_view s);                 // cells needed to show s
size_t CStrLen(std::string_view s);                   // cells needed, not counting '~' marks
char HotKey(std::string_view s);                      // the upper-case letter after the first '~', 0 for none
char32_t Cp437ToUnicode(uint8_t byte);
