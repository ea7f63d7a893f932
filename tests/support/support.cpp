#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include "support/support.h"
#include "toolkit/canvas_layer.h"
#include "toolkit/text.h"
#include "toolkit/view.h"

HeadlessTest::HeadlessTest() {
    // The host gets addresses of members, so the fixture must outlive every use of them.
    Host().ticks = &ticks;
    Host().clock = &clock;
    Host().memory = &memory;
    Host().speaker = &speaker;
    Host().shell = &shell;
    // A fixed time keeps output that shows the clock the same on every run.
    clock.time = TTimeOfDay{2026, 12, 22, 12, 30, 5};
    TView::ResetCommands();
}

HeadlessTest::~HeadlessTest() { ResetHost(); }

std::string RightTrim(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    // Only spaces go: "ab  " gives end 1 and keeps two characters.
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.a.x << ", " << r.a.y << ", " << r.b.x << ", " << r.b.y << ")";
}

std::string HeadlessTest::Rows(int from, int to) const {
    std::string out;
    for (int y = from; y <= to; ++y) {
        if (y != from) out += '\n';
        out += RightTrim(TheScreen().RowText(y));
    }
    return out;
}

std::string HeadlessTest::Region(int x, int y, int w, int h) const {
    return TheScreen().Text(TRect(x, y, x + w, y + h));
}

TPoint HeadlessTest::Find(const std::string& text) const {
    // Decoded first, so that one element is compared with one cell.
    std::u32string needle = DecodeUtf8(text);
    const TScreen& s = TheScreen();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x + int(needle.size()) <= s.Width(); ++x) {
            bool match = true;
            for (size_t i = 0; i < needle.size() && match; ++i) match = s.At(x + int(i), y).ch == needle[i];
            if (match) return {x, y};
        }
    return {-1, -1};
}

void PutCommand(TProgram& app, uint16_t command) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    app.PutEvent(e);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string RunCommandOutput(const std::string& command, int& status) {
    std::string out;
    // If popen fails, status keeps the caller's value and the output is empty.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // This is a wait status, to be read with WIFEXITED and WEXITSTATUS, not a plain exit code.
        status = pclose(p);
    }
    return out;
}

void PrintTo(const TWorldPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// The kernel moves bytes on to the reader's side a while after a write:
// full is when nothing more goes in after a pause.
size_t FillPseudoTerminal(int master) {
    // O_NONBLOCK makes a write to a full terminal fail instead of hanging the test.
    int fd = open(ptsname(master), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return 0;
    std::string bells(256, '\a');
    size_t filled = 0;
    for (int round = 0; round < 100; ++round) {
        size_t before = filled;
        for (ssize_t n; (n = write(fd, bells.data(), bells.size())) > 0;) filled += size_t(n);
        // Round 0 never ends the loop, so even a terminal that takes nothing at first gets a pause
        // and a second try.
        if (filled == before && round > 0) break;
        usleep(20000);
    }
    close(fd);
    return filled;
}
