#pragma once
#include <string_view>

// Taking an ASCII record apart by character positions.

// The characters of Line from the 1-based Start, Length of them. A start
// below 1 counts as 1, a start past the end gives an empty text, a negative
// length counts as 0, and a length past the end stops at the end.
std::string_view AsciiField(std::string_view Line, int Start, int Length);

// The number a text stands for: leading blanks, an optional sign, digits
// with an optional decimal point and fraction (".5" and "5." are numbers),
// and an optional exponent (E or e, optional sign, digits). An empty text,
// anything after the number (a trailing blank included), or a value out of
// range gives 0 (TextToReal of host/number_text.h tells the difference).
long double AsciiNumber(std::string_view Text);

// The code of the character at the 1-based Position, or 0 when the position
// lies outside the line (which then reads as no press).
unsigned char AsciiButtonCode(std::string_view Line, int Position);
// A press is a button character with an odd code ('1', '3', not '0', '2').
bool AsciiButtonPressed(std::string_view Line, int Position);
