/*
 * Turns raw text lines into coordinate pairs, segment ends, blank lines or others. The reader
 * takes each line from its splitter and passes the kept text to ClassifyLine, which cuts out up to
 * two fields and tries both as numbers with ReadNumber. The splitter's place in the source is all
 * that changes in the reader between lines.
 */
#include "datafiles/line_file.h"
#include <charconv>
#include <cmath>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
}

std::optional<long double> ReadNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a minus sign but not a plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars would take the minus left in "+-5", so a second sign is refused here.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Parsing "12abc" succeeds but stops after 12, so the end is checked too; "inf" parses whole
    // and falls to the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

TLineFileLine ClassifyLine(std::string_view text, bool yFirst, bool textFollows) {
    std::string_view fields[2];
    int count = 0;
    size_t i = 0, lastEnd = 0;
    while (count < 2) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) break;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        fields[count++] = text.substr(start, i - start);
        // With more text to come, "10 20" ends at 5 of 5 and its 20 may be cut short, while "10 20
        // " ends at 5 of 6 and is whole.
        lastEnd = i;
    }
    TLineFileLine line;
    // A field that runs into text that was not kept is not known whole.
    bool lastCut = textFollows && lastEnd == text.size();
    if (count == 0) {
        line.Kind = textFollows ? TLineKind::Other : TLineKind::Blank;
    } else if (count == 1) {
        line.Kind = !textFollows && fields[0] == "ENDLINE" ? TLineKind::EndLine : TLineKind::Other;
    } else if (!lastCut) {
        auto first = ReadNumber(fields[0]), second = ReadNumber(fields[1]);
        if (first && second) {
            line.Kind = TLineKind::Coordinates;
            line.X = yFirst ? *second : *first;
            line.Y = yFirst ? *first : *second;
        } else {
            line.Kind = TLineKind::Other;
        }
    } else {
        line.Kind = TLineKind::Other;
    }
    return line;
}

TLineFileReader::TLineFileReader(TByteSource& source, bool yFirst) : lines(source), yFirst(yFirst) {}

bool TLineFileReader::Next(TLineFileLine& line) {
    TRawLine raw;
    if (!lines.Next(raw)) return false;
    line = ClassifyLine(raw.Text, yFirst, raw.MoreText);
    return true;
}
