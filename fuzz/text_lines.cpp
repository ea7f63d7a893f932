// The viewer's line reader: a file gives one line per line end (and one for
// text after the last), each line is the file's line without its LF or
// CR LF, cut to 255 bytes without splitting a character, and the whole-file
// reader stores the same lines, says when it stopped early, and reports the
// widest of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include "files/text_lines.h"
#include "file_lines.h"
#include "host/utf8.h"
#include "toolkit/text.h"

namespace {
// One file in memory, rewritten for every input and opened by its name.
struct TMemoryFile {
    TMemoryFile() : fd(memfd_create("vornel-fuzz-text", 0)), name("/proc/self/fd/" + std::to_string(fd)) {
        if (fd < 0) std::abort();
    }
    void Write(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0) std::abort();
        for (size_t done = 0; done < size;) {
            ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0) std::abort();
            done += size_t(n);
        }
    }
    int fd;
    std::string name;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemoryFile file;
    if (size < 1) return 0;
    // Low memory answers yes after this many questions (0: never).
    int lowAfter = data[0];
    file.Write(data + 1, size - 1);
    std::vector<std::string> expected = FileLines(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    TTextReader reader(file.name);
    if (!reader.IsOpen()) std::abort();
    std::string line;
    size_t n = 0;
    for (; reader.ReadLine(line); ++n) {
        if (n >= expected.size()) std::abort();
        const std::string& whole = expected[n];
        if (line.size() > maxLineLength || whole.compare(0, line.size(), line) != 0) std::abort();
        if (whole.size() <= maxLineLength ? line != whole : line.size() + 3 < maxLineLength) std::abort();
        if (line != CutUtf8(whole, maxLineLength)) std::abort();
    }
    if (n != expected.size() || !reader.AtEnd()) std::abort();

    TLineCollection lines(16, 16);
    int asked = 0, maxWidth = -1;
    if (!ReadTextLines(file.name, lines, maxWidth, [&] { return lowAfter != 0 && ++asked >= lowAfter; })) std::abort();
    size_t stored = size_t(lines.Count());
    if (stored > expected.size()) std::abort();
    if (lines.Cut != (stored < expected.size())) std::abort();
    int widest = 0;
    for (size_t i = 0; i < stored; ++i) {
        if (lines.Line(int(i)) != CutUtf8(expected[i], maxLineLength)) std::abort();
        widest = std::max(widest, int(TextWidth(lines.Line(int(i)))));
    }
    if (maxWidth != widest) std::abort();
    return 0;
}
