#pragma once
#include <string_view>

// Taking an ASCII record apart by character positions.

// The characters of Line from the 1-based Start, Length of them. A start
// below 1 counts as 1, a start past the end gives an empty text, a negative
// length counts as 0, and a length past the end stops at the end.
std::string_view AsciiField(std::string_view Line, int Start, int Length);

// The most significant digits a tablet's number may have: more than a
// tablet's counts ever need, and within what the coordinates can show.
constexpr int AsciiDigitsMax = 12;

// The number a record's field stands for: leading blanks, an optional sign,
// digits with an optional decimal point and fraction (".5" and "5." are
// numbers), and an optional exponent (E or e, optional sign, digits). False,
// with Value 0, when the field is no such number (an empty or blank field,
// anything after the number, a trailing blank included), is out of the
// range of a double (1e999 is no count, and no data file could hold it),
// or needs more than AsciiDigitsMax significant digits: such a record is
// noise on the line, not a position.
[[nodiscard]] bool AsciiNumber(std::string_view Text, long double& Value);

// The code of the character at the 1-based Position, or 0 when the position
// lies outside the line (which then reads as no press).
unsigned char AsciiButtonCode(std::string_view Line, int Position);
// A press is a button character with an odd code ('1', '3', not '0', '2').
bool AsciiButtonPressed(std::string_view Line, int Position);
