/*
 * Splits a raw line into its coordinate pair and what follows, then reads that remainder as a
 * text, an elevation or outcrop columns. ReadDataLine comes first, since the other readers work
 * from the Shape, Text and PairEnd it sets. The views handed out point into the raw line's
 * characters and last only as long as those do; ReadFigure makes a copy that owns its text.
 */
#include "datafiles/data_line.h"
#include <cmath>
#include "datafiles/line_file.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TrimTrailing(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The field starting at or after i, and where it ends.
bool NextField(std::string_view text, size_t& i, std::string_view& field) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return false;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    field = text.substr(start, i - start);
    return true;
}
}

TDataLine ReadDataLine(const TRawLine& raw, bool yFirst) {
    TDataLine line;
    line.Text = raw.Text;
    // Such a line is refused whole, even if it begins with a good pair.
    if (raw.HasNul || raw.MoreText) {
        line.Shape = TLineShape::Unreadable;
        return line;
    }
    std::string_view first, second;
    size_t i = 0;
    if (!NextField(raw.Text, i, first)) return line;  // blank
    if (!NextField(raw.Text, i, second)) {
        // The match is exact, but blanks around the word do no harm because NextField has skipped
        // them.
        line.Shape = first == "ENDLINE" ? TLineShape::EndLine : TLineShape::Unreadable;
        return line;
    }
    auto a = ReadNumber(first), b = ReadNumber(second);
    if (!a || !b) {
        line.Shape = TLineShape::Unreadable;
        return line;
    }
    // With yFirst, "5 7" gives X = 7 and Y = 5.
    line.X = double(yFirst ? *b : *a);
    line.Y = double(yFirst ? *a : *b);
    line.PairEnd = i;
    std::string_view rest = raw.Text.substr(i);
    if (TrimBlanks(rest).empty()) {
        line.Shape = TLineShape::Pair;
        // GuessDataKind uses this to tell a text left empty from a pair written alone.
        line.TrailingBlanks = !rest.empty();
    } else {
        line.Shape = TLineShape::PairText;
    }
    return line;
}

std::string_view WellText(const TDataLine& line) {
    std::string_view t = line.Text;
    // The size test comes first so that columns 22 and 23 exist before they are looked at; the
    // text then starts at column 24.
    if (line.PairEnd <= pairColumns && t.size() >= pairColumns + 2 && IsBlank(t[pairColumns]) &&
        IsBlank(t[pairColumns + 1]))
        return TrimTrailing(t.substr(pairColumns + 2));
    std::string_view rest = t.substr(line.PairEnd);
    // At most two blanks are dropped, so further leading blanks stay in the text.
    for (int k = 0; k < 2 && !rest.empty() && IsBlank(rest.front()); ++k) rest.remove_prefix(1);
    return TrimTrailing(rest);
}

std::string_view ContourElevationText(const TDataLine& line) { return TrimBlanks(line.Text.substr(line.PairEnd)); }

bool ReadOutcropColumns(const TDataLine& line, TOutcropColumns& columns) {
    // Counted from 0, the elevation takes columns 22 to 33, the dip direction 34 to 38 and the dip
    // 39 to 41; dipEnd is 42.
    constexpr size_t elevationAt = pairColumns;
    constexpr size_t dipDirectionAt = elevationAt + elevationColumns;
    constexpr size_t dipAt = dipDirectionAt + dipDirectionColumns;
    constexpr size_t dipEnd = dipAt + dipColumns;
    std::string_view t = line.Text;
    if (line.Shape != TLineShape::PairText || line.PairEnd > pairColumns) return false;
    // The elevation and the dip direction are right-aligned with room to
    // spare, so the column before each is blank.
    if (t.size() < dipAt || !IsBlank(t[elevationAt]) || !IsBlank(t[dipDirectionAt])) return false;
    std::string_view dipDirection = TrimBlanks(t.substr(dipDirectionAt, dipDirectionColumns));
    if (dipDirection.empty()) return false;
    size_t n = t.size(), dipStop, otherAt;
    if (n <= dipEnd) {
        // The line stops within the dip columns or right after them, so there is no other text and
        // the dip may be empty.
        dipStop = otherAt = n;
    } else if (IsBlank(t[dipEnd]) && (n == dipEnd + 1 || IsBlank(t[dipEnd + 1]))) {
        dipStop = dipEnd;
        // A line of 43 characters has only one blank here; the limit n keeps substr from throwing.
        otherAt = std::min(n, dipEnd + 2);
    } else {
        // A dip wider than its columns pushed the two blanks and the text on.
        size_t gap = t.find("  ", dipEnd);
        // A dip of six characters fills columns 39 to 44, the gap is found at 45 and the text
        // starts at 47.
        dipStop = gap == std::string_view::npos ? n : gap;
        otherAt = gap == std::string_view::npos ? n : gap + 2;
    }
    columns.Elevation = TrimBlanks(t.substr(elevationAt, elevationColumns));
    columns.DipDirection = dipDirection;
    columns.Dip = TrimBlanks(t.substr(dipAt, dipStop - dipAt));
    columns.Other = TrimTrailing(t.substr(otherAt));
    return true;
}

bool IsOutcropLine(const TDataLine& line) {
    TOutcropColumns c;
    return ReadOutcropColumns(line, c) && ReadNumber(c.DipDirection).has_value();
}

TFigure ReadFigure(std::string_view text) {
    TFigure f;
    text = TrimBlanks(text);
    f.Text = std::string(text);
    if (auto v = ReadNumber(text)) f.Value = double(*v);
    return f;
}

double StrikeFromDipDirection(double dipDirection) {
    // fmod keeps the sign of its first argument: a dip direction of 45 gives -45, which becomes
    // 315.
    double s = std::fmod(dipDirection - 90.0, 360.0);
    if (s < 0) s += 360.0;
    // For a dip direction a hair below 90, adding 360 can round to exactly 360, which must become
    // 0 to stay in range.
    return s >= 360.0 ? 0.0 : s;
}
