#pragma once
#include <cstdint>
#include <string_view>

// The integer a dialog field holds: leading blanks, then an optional sign
// and decimal digits or, where hexAllowed, '$' and hexadecimal digits.
// Nothing may follow, not even a blank. An empty text, or a value beyond a
// signed 16-bit integer, is no integer: false, and value is unchanged.
[[nodiscard]] bool IntegerText(std::string_view text, bool hexAllowed, int16_t& value);
