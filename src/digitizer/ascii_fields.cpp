#include "digitizer/ascii_fields.h"
#include <charconv>
#include <cmath>
#include <string>

std::string_view AsciiField(std::string_view Line, int Start, int Length) {
    if (Start < 1) Start = 1;
    if (Length < 0) Length = 0;
    size_t first = size_t(Start - 1);
    if (first >= Line.size()) return {};
    return Line.substr(first, size_t(Length));
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves past a run of digits; true when there was at least one.
bool SkipDigits(std::string_view text, size_t& i) {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > start;
}
}

long double AsciiNumber(std::string_view Text) {
    long double value;
    TextToReal(Text, value);
    return value;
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
    std::string_view number = Text.substr(numberStart);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return false;
    Value = negative ? -value : value;
    return true;
}

unsigned char AsciiButtonCode(std::string_view Line, int Position) {
    if (Position < 1 || size_t(Position) > Line.size()) return 0;
    return static_cast<unsigned char>(Line[size_t(Position - 1)]);
}

bool AsciiButtonPressed(std::string_view Line, int Position) {
    return AsciiButtonCode(Line, Position) % 2 == 1;
}
