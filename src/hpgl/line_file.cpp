/*
 * Reads a line file block by block and sorts its lines into coordinates, ENDLINE, blank or other.
 * Next gathers a line from the buffer, which Fill reloads when it is used up, keeps no more than
 * maxKeptBytes of it and passes that to ClassifyLine, which has ReadNumber parse the two fields.
 * The buffer position and the end and failure flags stay in the reader between calls.
 */
#include "hpgl/line_file.h"
#include <charconv>
#include <cmath>
#include <cstring>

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
        // Without this "+-5" would pass as -5, because from_chars takes the minus left behind.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Refuses trailing text such as "12abc", an overflow such as "1e999", and "inf" or "nan",
    // which from_chars itself accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

TLineFileLine ClassifyLine(std::string_view text, bool yFirst, bool textFollows) {
    std::string_view fields[2];
    int count = 0;
    size_t i = 0, lastEnd = 0;
    // Stops after two fields, so in "10 20 30" the 30 is ignored and the line still counts as
    // coordinates.
    while (count < 2) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) break;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        fields[count++] = text.substr(start, i - start);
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

TLineFileReader::TLineFileReader(TByteSource& source, bool yFirst) : source(source), yFirst(yFirst), buffer(65536) {}

bool TLineFileReader::Fill() {
    if (atEnd || failed) return false;
    ssize_t n = source.Read(buffer.data(), buffer.size());
    if (n < 0) failed = true;
    if (n <= 0) {
        atEnd = true;
        return false;
    }
    pos = 0;
    len = size_t(n);
    return true;
}

bool TLineFileReader::Next(TLineFileLine& line) {
    kept.clear();
    bool any = false, cut = false, follows = false, ended = false;
    while (!ended) {
        if (pos == len && !Fill()) {
            // A read failure drops the line gathered so far; a plain end returns false only when
            // no byte was read for this line.
            if (failed || !any) return false;
            break;  // the last line has no line end
        }
        any = true;
        const char* start = buffer.data() + pos;
        const char* nl = static_cast<const char*>(std::memchr(start, '\n', len - pos));
        size_t n = nl ? size_t(nl - start) : len - pos;
        size_t room = maxKeptBytes - kept.size();
        kept.append(start, n < room ? n : room);
        for (size_t k = room; k < n; ++k) {
            cut = true;
            // A CR of the line end, or blanks, past the kept bytes change nothing.
            if (!IsBlank(start[k]) && start[k] != '\r') follows = true;
        }
        // Bytes that were not kept are passed over too, so the next call starts at the next line.
        pos += n;
        if (nl) {
            ++pos;
            ended = true;
        }
    }
    // After a cut the last kept byte is not the line's end, so a CR there stays.
    if (!cut && !kept.empty() && kept.back() == '\r') kept.pop_back();
    line = ClassifyLine(kept, yFirst, follows);
    return true;
}
