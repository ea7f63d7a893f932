#include "digitizer/number_format.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The digits of |value| rounded to decimals places, halves away from zero.
// The printed digits go far enough past the last kept place that a value
// just below a half can never show as one.
std::string RoundedDigits(long double magnitude, int decimals) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", 2 * decimals + 24, magnitude);
    std::string text = buffer;
    size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, size_t(decimals));
    bool roundUp = text[point + 1 + size_t(decimals)] >= '5';
    for (size_t i = digits.size(); roundUp && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            roundUp = false;
        }
    }
    if (roundUp) digits.insert(digits.begin(), '1');
    if (decimals > 0) digits.insert(digits.end() - decimals, '.');
    return digits;
}

bool AllZero(const std::string& digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}
}

std::string FormatNumber(long double Value, int Width, int Decimals) {
    // A number that does not fit shows as the asterisks.
    std::string text;
    (void)FormatNumber(Value, Width, Decimals, text);
    return text;
}

bool FormatNumber(long double Value, int Width, int Decimals, std::string& Text) {
    const std::string overflow(NumberTextMax, '*');
    Text = overflow;
    Width = std::clamp(Width, 0, NumberTextMax);
    // "0." and ten decimals fill the twelve characters already.
    Decimals = std::clamp(Decimals, 0, NumberTextMax - 2);
    if (!std::isfinite(Value)) return false;
    long double magnitude = std::fabs(Value);
    // Twelve digits of whole part, or eleven and a sign, at the most.
    if (magnitude >= 999999999999.5L || (Value < 0 && magnitude >= 99999999999.5L)) return false;

    for (int decimals = Decimals; decimals >= 0; --decimals) {
        std::string text = RoundedDigits(magnitude, decimals);
        if (Value < 0 && !AllZero(text)) text.insert(text.begin(), '-');
        if (int(text.size()) > NumberTextMax) continue;
        if (int(text.size()) < Width) text.insert(0, size_t(Width) - text.size(), ' ');
        Text = text;
        return true;
    }
    return false;
}
