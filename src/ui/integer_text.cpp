/*
 * Parses a whole field as a 16-bit integer and writes value only once every check has passed.
 */
#include "ui/integer_text.h"
#include <charconv>
#include <cstdint>

bool IntegerText(std::string_view text, bool hexAllowed, int16_t& value) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    bool negative = false;
    int base = 10;
    if (hexAllowed && text[i] == '$') {
        base = 16;
        ++i;
    } else if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // The digits are read unsigned, so that a second sign is no digit.
    const std::string_view digits = text.substr(i);
    uint32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
    // Parsing stops at the first character that is no digit, so "12 " ends early and is refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
    // "-32768" passes but "32768" does not; "$7FFF" gives 32767 and "$8000" is refused.
    if (n > (negative ? 32768u : uint32_t(INT16_MAX))) return false;
    value = int16_t(negative ? -int32_t(n) : int32_t(n));
    return true;
}
