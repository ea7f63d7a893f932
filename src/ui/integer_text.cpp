#include "ui/integer_text.h"

namespace {
int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}
}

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
    if (i == text.size()) return false;
    long n = 0;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i], base);
        if (d < 0) return false;
        n = n * base + d;
        if (n > 32768) return false;
    }
    if (negative) n = -n;
    if (n < INT16_MIN || n > INT16_MAX) return false;
    value = int16_t(n);
    return true;
}
