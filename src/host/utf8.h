#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Byte-level text helpers for UTF-8 strings. Fixed byte limits of names and
// texts are kept by cutting, and a cut never leaves half a character behind.

// The longest prefix of s of at most maxBytes bytes that does not end inside
// a multi-byte character. Bytes that are not valid UTF-8 count as one
// character each.
std::string CutUtf8(std::string_view s, size_t maxBytes);

// s, the start of a longer text cut after its last byte, without the first
// bytes of a character the cut split.
std::string DropSplitCharacter(std::string_view s);

// s with a-z turned into A-Z; every other byte (also non-ASCII) unchanged.
std::string UpperCase(std::string_view s);

// s without its leading / trailing blanks (' ' only).
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// A line of a text file without its leading and trailing blanks and tabs
// and the CR of a CR LF line end.
std::string_view TrimLine(std::string_view s);
