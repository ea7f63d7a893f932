#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Byte-level text helpers for UTF-8 strings. Fixed byte limits of names and
// texts are kept by cutting, and a cut never leaves half a character behind.
//
// The one reading of UTF-8 in the program: the terminal's keys, names and
// paths, the texts drawn and their widths all take a character where this
// says there is one. Only a well-formed sequence is a character (the
// shortest form of a value up to U+10FFFF that is not a UTF-16 surrogate);
// every other byte counts alone.

// One character at the front of a text.
struct TUtf8Char {
    char32_t Code = 0;   // the character; for a byte that starts none, the byte
    size_t Length = 0;   // the bytes it takes: 1 for a byte that starts none
    bool Valid = false;  // a character, not a byte on its own
};

// The character that a text (not empty) starts with. A byte that cannot
// start a character, and the first byte of a sequence that is cut short,
// broken off by a byte that does not belong to it, overlong, a surrogate or
// past U+10FFFF, is read alone and not valid, so that reading goes on with
// the byte after it.
TUtf8Char ReadUtf8Char(std::string_view s);

// The bytes a sequence takes that starts with lead: 1 for ASCII, 2 to 4 for
// the lead of a longer one, 0 for a byte that cannot start a character.
size_t Utf8SequenceLength(unsigned char lead);

// True for the bytes after the lead of a sequence (10xxxxxx).
bool IsUtf8Continuation(unsigned char b);

// True when s (not empty) is the start of a well-formed sequence that more
// bytes would complete.
bool Utf8Incomplete(std::string_view s);

// c (up to U+10FFFF) as UTF-8 at the end of out.
void AppendUtf8(char32_t c, std::string& out);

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
