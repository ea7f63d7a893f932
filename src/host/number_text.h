#pragma once
#include <string>
#include <string_view>

// Reading a number from a text without regard to the locale: the tablet's
// ASCII records, the map coordinates the user types and the data files all
// write their numbers with a '.' whatever language the system speaks.

// The number a text stands for: leading blanks, an optional sign, digits
// with an optional decimal point and fraction (".5" and "5." are numbers),
// and an optional exponent (E or e, optional sign, digits). True when the
// text is such a number; false (and Value 0) for an empty text, anything
// after the number (a trailing blank included) or a value out of range.
[[nodiscard]] bool TextToReal(std::string_view Text, long double& Value);

// The shortest text that TextToReal reads back as exactly the same value
// ("500", "12.5", "1e-05"), for files that keep numbers to the last bit.
// Only for finite values (a subnormal one, smaller than any coordinate,
// does not read back).
std::string RealToText(long double Value);
