#include "digitizer/ascii_fields.h"
#include "host/number_text.h"

std::string_view AsciiField(std::string_view Line, int Start, int Length) {
    if (Start < 1) Start = 1;
    if (Length < 0) Length = 0;
    size_t first = size_t(Start - 1);
    if (first >= Line.size()) return {};
    return Line.substr(first, size_t(Length));
}

long double AsciiNumber(std::string_view Text) {
    long double value;
    // A field that is no number reads as 0.
    (void)TextToReal(Text, value);
    return value;
}

unsigned char AsciiButtonCode(std::string_view Line, int Position) {
    if (Position < 1 || size_t(Position) > Line.size()) return 0;
    return static_cast<unsigned char>(Line[size_t(Position - 1)]);
}

bool AsciiButtonPressed(std::string_view Line, int Position) { return AsciiButtonCode(Line, Position) % 2 == 1; }
