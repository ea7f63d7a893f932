/*
 * Converts between text and long double. TextToReal walks the text once to check its form, then
 * lets from_chars compute the value; RealToText leaves the choice of the shortest form to
 * to_chars.
 */
#include "host/number_text.h"
#include <charconv>
#include <cmath>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves past a run of digits; true when there was at least one.
bool SkipDigits(std::string_view text, size_t& i) {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > start;
}
}

bool TextToReal(std::string_view Text, long double& Value) {
    Value = 0;
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
    size_t numberStart = i;
    bool digits = SkipDigits(Text, i);
    if (i < Text.size() && Text[i] == '.') {
        ++i;
        // SkipDigits must come first in the "or": the other way round, "12.5" would leave i at the
        // 5 and be refused as having trailing text.
        digits = SkipDigits(Text, i) || digits;
    }
    if (!digits) return false;
    if (i < Text.size() && (Text[i] == 'E' || Text[i] == 'e')) {
        ++i;
        if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) ++i;
        if (!SkipDigits(Text, i)) return false;
    }
    if (i != Text.size()) return false;

    // The syntax is checked; the conversion itself ignores the locale.
    long double value = 0;
    // The sign is left out because from_chars does not accept a '+'; a minus is applied
    // afterwards.
    std::string_view number = Text.substr(numberStart);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return false;
    Value = negative ? -value : value;
    return true;
}

std::string RealToText(long double Value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, Value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(text, result.ptr);
}
