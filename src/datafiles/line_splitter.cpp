/*
 * Cuts a byte source into numbered lines through one buffer that Next drains and Fill reloads. A
 * line may span several loads, so its kept bytes gather in a string that the following call
 * clears. Once the source ends or fails, it is not read again.
 */
#include "datafiles/line_splitter.h"
#include <cstring>

TLineSplitter::TLineSplitter(TByteSource& source) : source(source), buffer(65536) {}

bool TLineSplitter::Fill() {
    if (atEnd || failed) return false;
    ssize_t n = source.Read(buffer.data(), buffer.size());
    if (n < 0) failed = true;
    if (n <= 0) {
        atEnd = true;
        return false;
    }
    pos = 0;
    len = size_t(n);
    bytesRead += uint64_t(n);
    return true;
}

bool TLineSplitter::Next(TRawLine& line) {
    kept.clear();
    bool any = false, cut = false, follows = false, nul = false, ended = false;
    while (!ended) {
        if (pos == len && !Fill()) {
            // A failed read drops the part line gathered so far; a plain end with no bytes taken
            // means no empty line follows a final line feed.
            if (failed || !any) return false;
            break;  // the last line has no line end
        }
        any = true;
        const char* start = buffer.data() + pos;
        const char* nl = static_cast<const char*>(std::memchr(start, '\n', len - pos));
        size_t n = nl ? size_t(nl - start) : len - pos;
        size_t room = maxKeptBytes - kept.size();
        size_t keep = n < room ? n : room;
        kept.append(start, keep);
        if (!nul && std::memchr(start, '\0', n)) nul = true;
        for (size_t k = keep; k < n; ++k) {
            cut = true;
            // A CR of the line end, or blanks, past the kept bytes change nothing.
            char c = start[k];
            if (c != ' ' && c != '\t' && c != '\r') follows = true;
        }
        pos += n;
        if (nl) {
            ++pos;
            ended = true;
        }
    }
    // In a cut line the last kept byte is not the line's last, so a CR there stays.
    if (!cut && !kept.empty() && kept.back() == '\r') kept.pop_back();
    line.Text = kept;
    line.Number = ++lineNumber;
    line.MoreText = follows;
    line.HasNul = nul;
    return true;
}
