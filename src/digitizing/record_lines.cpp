/*
 * Builds the text of output records by padding fields to columns and appending the free text last.
 * Nothing here writes to the file; callers pass the result on to WriteOutputLine.
 */
#include "digitizing/record_lines.h"
#include "host/utf8.h"
#include "toolkit/text.h"

namespace {
constexpr size_t positionWidth = 22;
}

std::string RightAligned(std::string_view text, size_t width) {
    size_t shown = TextWidth(text);
    // The widths are unsigned, so the test keeps a longer text from wrapping to a huge blank
    // count. With width 5, "120" gets 2 blanks.
    std::string s(shown < width ? width - shown : 0, ' ');
    s += text;
    return s;
}

std::string PositionText(std::string_view coordText) { return CutUtf8(coordText, positionWidth); }

std::string PointRecordLine(std::string_view position, std::string_view data) {
    std::string s = RightAligned(position, positionWidth);
    s += "  ";
    s += data;
    return s;
}

std::string ContourRecordLine(std::string_view coordText, std::string_view elevation) {
    std::string s(coordText);
    s += "  ";
    s += elevation;
    return s;
}

std::string OutcropRecordLine(std::string_view position, std::string_view elevation, std::string_view dipDirection,
                              std::string_view dip, std::string_view other) {
    std::string s = RightAligned(position, positionWidth);
    s += RightAligned(elevation, 12);
    s += RightAligned(dipDirection, 5);
    s += RightAligned(dip, 3);
    // The columns before this add up to 42 while every field fits; a longer one shifts the rest
    // right.
    s += "  ";
    s += other;
    return s;
}
