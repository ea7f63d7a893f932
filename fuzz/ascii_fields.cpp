// Taking an ASCII record apart and writing numbers: a field is the part of
// the line its positions name; a number (a record's field, or a known
// point's coordinate typed for the map calibration) is read only from the
// whole text in its plain decimal form, then as the C library reads it, and
// is told valid exactly then (a record's field only with at most twelve
// significant digits); a formatted number is at most twelve
// characters, blanks then a plain fixed-point number with no more decimals
// than asked, padded to its width, within half a unit of its last place of
// the value - or twelve asterisks, only for a value too large or not a
// number.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include "digitizer/ascii_fields.h"
#include "host/number_text.h"
#include "digitizer/number_format.h"

namespace {
int16_t Take2(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

void CheckField(std::string_view line, int start, int length) {
    std::string_view f = AsciiField(line, start, length);
    size_t first = start < 1 ? 0 : size_t(start - 1);
    size_t want = length < 0 ? 0 : size_t(length);
    if (first >= line.size()) {
        if (!f.empty()) std::abort();
        return;
    }
    if (f != line.substr(first, want)) std::abort();
    unsigned char code = AsciiButtonCode(line, start);
    if (start < 1 || size_t(start) > line.size() ? code != 0 : code != (unsigned char)line[size_t(start - 1)])
        std::abort();
    if (AsciiButtonPressed(line, start) != (code % 2 == 1)) std::abort();
}

// The significant digits of a plain number's mantissa, counted here by
// another way: the digits left once leading and trailing zeros are gone.
int Significant(const std::string& number) {
    std::string digits;
    for (char c : number.substr(0, number.find_first_of("eE")))
        if (c >= '0' && c <= '9') digits += c;
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    return int(digits.find_last_not_of('0') - first + 1);
}

void CheckNumber(std::string_view text) {
    long double n = -1;
    bool readable = AsciiNumber(text, n);
    if (!std::isfinite(n) || (!readable && n != 0)) std::abort();
    // The map calibration's known points are read by the same rules, and
    // told valid or not: a text it refuses reads as 0. A record's field
    // must also need no more than twelve significant digits and fit a
    // double.
    long double typed = -1;
    bool valid = TextToReal(text, typed);
    if (!valid && typed != 0) std::abort();
    size_t i = text.find_first_not_of(' ');
    std::string rest(i == std::string_view::npos ? std::string_view() : text.substr(i));
    const bool inDoubleRange = std::fabs(typed) <= std::numeric_limits<double>::max();
    if (readable != (valid && Significant(rest) <= AsciiDigitsMax && inDoubleRange)) std::abort();
    if (readable && n != typed) std::abort();
    bool plain = !rest.empty() && rest.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!plain) {
        if (valid) std::abort();
        return;
    }
    errno = 0;
    char* end = nullptr;
    long double c = std::strtold(rest.c_str(), &end);
    bool whole = end == rest.c_str() + rest.size();
    if (!whole) {
        if (valid) std::abort();
    } else if (errno == 0 && std::isfinite(c)) {
        if (typed != c || !valid) std::abort();
    } else if (!std::isfinite(c) && valid) {
        std::abort();  // too large for any field
    }
}

long double ValueFrom(const uint8_t* p) {
    // A scaled integer gives the values a tablet and a map give; the raw
    // bits of a double give every odd value there is.
    if (p[0] & 1) {
        double d;
        std::memcpy(&d, p + 1, sizeof d);
        return d;
    }
    int64_t m = 0;
    std::memcpy(&m, p + 1, sizeof m);
    m >>= (p[0] >> 1) % 40;
    return std::ldexp((long double)m, -int((p[0] >> 1) % 24)) / std::pow(10.0L, (p[0] >> 6));
}

void CheckFormat(long double value, int width, int decimals) {
    std::string t = FormatNumber(value, width, decimals);
    if (t.size() > size_t(NumberTextMax)) std::abort();
    if (t == std::string(NumberTextMax, '*')) {
        if (std::isfinite(value) && std::fabs(value) < 99999999999.0L) std::abort();
        return;
    }
    if (!std::isfinite(value)) std::abort();
    size_t digitsAt = t.find_first_not_of(' ');
    if (digitsAt == std::string::npos) std::abort();
    std::string number = t.substr(digitsAt);
    int wantWidth = width < 0 ? 0 : width > NumberTextMax ? NumberTextMax : width;
    if (digitsAt > 0 && int(t.size()) != wantWidth) std::abort();
    if (int(t.size()) < wantWidth) std::abort();
    size_t k = number[0] == '-' ? 1 : 0;
    size_t point = number.find('.');
    if (number.find_first_not_of("0123456789.", k) != std::string::npos) std::abort();
    if (point != std::string::npos &&
        (point == k || point + 1 == number.size() || number.find('.', point + 1) != std::string::npos))
        std::abort();
    if (k == number.size()) std::abort();
    int shown = point == std::string::npos ? 0 : int(number.size() - point - 1);
    int wantDecimals = decimals < 0 ? 0 : decimals > NumberTextMax - 2 ? NumberTextMax - 2 : decimals;
    if (shown > wantDecimals) std::abort();
    long double back = std::strtold(number.c_str(), nullptr);
    long double half = 0.5L * std::pow(10.0L, -shown);
    if (std::fabs(back - value) > half * (1 + 1e-12L) + std::fabs(value) * 1e-17L) std::abort();
    // A minus sign only for a value that shows as below zero.
    if (k == 1 && back == 0) std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 15) return 0;
    int start = Take2(data), length = Take2(data + 2);
    int width = int8_t(data[4]), decimals = int8_t(data[5]);
    long double value = ValueFrom(data + 6);
    std::string_view text(reinterpret_cast<const char*>(data + 15), size - 15);
    CheckField(text, start, length);
    CheckField(text, start % 100, length % 100);
    CheckNumber(text);
    CheckNumber(AsciiField(text, start % 100, length % 100));
    CheckFormat(value, width, decimals);
    // A field that is no number reads as 0, and 0 is formatted too.
    long double field;
    (void)AsciiNumber(AsciiField(text, start % 100, length % 100), field);
    CheckFormat(field, width, decimals);
    return 0;
}
