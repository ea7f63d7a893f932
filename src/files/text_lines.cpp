/*
 * Reads text files as lines of bounded length. ReadTextLines moves lines from a TTextReader into a
 * collection, while the reader takes bytes from its buffer and refills it when they run out. End
 * of file, a read error and a stop request all set the same end flag, so the reading loops finish
 * the same way.
 */
#include "files/text_lines.h"
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include "host/regular_file.h"
#include "host/utf8.h"
#include "toolkit/text.h"

std::string TLineCollection::Line(int i) const {
    const auto& p = At(i);
    return p ? *p : std::string();
}

bool CanOpenTextFile(const std::string& name) {
    if (name.empty()) return false;
    TTextReader r(name);
    return r.IsOpen();
}

// A directory, a device or a pipe is not a text file to read.
TTextReader::TTextReader(const std::string& name) : fd(OpenRegularFile(name, O_RDONLY)) {}

// Call this only when the buffer is used up, since a read overwrites it.
bool TTextReader::Fill() {
    if (eof || !fd) return false;
    if (stop && stop()) {
        stopped = eof = true;
        return false;
    }
    ssize_t n;
    do {
        n = read(fd.Get(), buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // A read error ends the file where it happened: what was read stays.
        eof = true;
        return false;
    }
    pos = 0;
    len = size_t(n);
    return true;
}

bool TTextReader::AtEnd() { return pos >= len && !Fill(); }

bool TTextReader::ReadLine(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    std::string raw;
    bool skipping = false;
    for (;;) {
        // The file may end in mid-line; what was gathered is still returned as a line.
        if (pos >= len && !Fill()) break;
        if (skipping) {
            // The rest of an overlong line is passed over a buffer at a time.
            const void* end = memchr(buffer + pos, '\n', len - pos);
            if (!end) {
                pos = len;
                continue;
            }
            pos = size_t(static_cast<const char*>(end) - buffer) + 1;
            break;
        }
        char c = buffer[pos++];
        if (c == '\n') break;
        raw.push_back(c);
        // A 1000-byte line keeps 260 bytes here and skips the other 740; the cut to 255 comes
        // after the loop.
        if (raw.size() > maxLineLength + 4) skipping = true;
    }
    // The CR goes before the length test, so 255 bytes of text plus CR stay whole.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line = raw.size() > maxLineLength ? CutUtf8(raw, maxLineLength) : raw;
    return true;
}

bool ReadTextLines(const std::string& name, TLineCollection& lines, int& maxWidth,
                   const std::function<bool()>& lowMemory, const std::function<bool()>& stop) {
    maxWidth = 0;
    TTextReader reader(name);
    if (!reader.IsOpen()) return false;
    if (stop) reader.StopWhen(stop);
    std::string line;
    while (!reader.AtEnd()) {
        // Reached only while input remains, so a file that exactly fills the store is not marked
        // Cut.
        if (lines.Full() || (lowMemory && lowMemory())) {
            lines.Cut = true;
            break;
        }
        reader.ReadLine(line);
        maxWidth = std::max(maxWidth, int(TextWidth(line)));
        lines.Insert(NewStr(line));
    }
    if (reader.Stopped()) lines.Cut = true;
    return true;
}
