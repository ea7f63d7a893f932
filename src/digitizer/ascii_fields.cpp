#include "digitizer/ascii_fields.h"
#include <cmath>
#include <limits>
#include "host/number_text.h"

std::string_view AsciiField(std::string_view Line, int Start, int Length) {
    if (Start < 1) Start = 1;
    if (Length < 0) Length = 0;
    size_t first = size_t(Start - 1);
    if (first >= Line.size()) return {};
    return Line.substr(first, size_t(Length));
}

namespace {
// The digits from the first to the last that is not 0, in the number's
// digits before its exponent: "0.00120" needs 2, "1500" needs 2.
int SignificantDigits(std::string_view text) {
    size_t end = text.find_first_of("eE");
    std::string_view digits = text.substr(0, end);
    size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    size_t last = digits.find_last_of("123456789");
    int n = 0;
    for (size_t i = first; i <= last; ++i) n += digits[i] != '.';
    return n;
}
}

bool AsciiNumber(std::string_view Text, long double& Value) {
    // A count beyond what a double holds is no tablet's: the data files and
    // every program that reads them hold doubles, where it is infinite.
    if (TextToReal(Text, Value) && SignificantDigits(Text) <= AsciiDigitsMax &&
        std::fabs(Value) <= std::numeric_limits<double>::max())
        return true;
    Value = 0;
    return false;
}

unsigned char AsciiButtonCode(std::string_view Line, int Position) {
    if (Position < 1 || size_t(Position) > Line.size()) return 0;
    return static_cast<unsigned char>(Line[size_t(Position - 1)]);
}

bool AsciiButtonPressed(std::string_view Line, int Position) { return AsciiButtonCode(Line, Position) % 2 == 1; }
