// The bytes the terminal receives for the updates the program makes most:
// the real terminal driver on a pseudo-terminal (this program plays the
// terminal and reads everything), a screen laid out as the program's (the
// menu bar with the coordinates at its right end, the patterned desktop, a
// lines run's prompt, the status line), and one flush per case. Measured,
// never asserted: the figure is what the driver's counters and the
// terminal both saw.
//
// Usage: bench_update_bytes [TERM, default xterm-256color]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "toolkit/driver/terminal.h"
#include "toolkit/text.h"

namespace {
constexpr int width = 80, height = 25;
constexpr uint8_t menuAttr = 0x70, desktopAttr = 0x18, promptAttr = 0x70, statusAttr = 0x70;

// Sets one cell per code point from column x on. Text that would pass the right edge is dropped,
// not wrapped.
void Put(TScreen& s, int x, int y, const std::string& utf8, uint8_t attr) {
    for (char32_t c : DecodeUtf8(utf8))
        if (x < s.Width()) s.Set(x++, y, TScreenCell{c, attr});
}

// The program's screen with the coordinates on and a lines run waiting.
void Picture(TScreen& s) {
    for (int y = 1; y < height - 1; ++y)
        for (int x = 0; x < width; ++x) s.Set(x, y, TScreenCell{U'▓', desktopAttr});
    Put(s, 0, 0, std::string(width, ' '), menuAttr);
    Put(s, 0, 0, " File  Setup  Digitize  Window  Help", menuAttr);
    Put(s, width - 24, 0, "     123.45      678.90 ", menuAttr);
    Put(s, 20, 10, "╔═══════════ Digitizing lines... ═══════════╗", promptAttr);
    Put(s, 20, 11, "║                                          ║", promptAttr);
    Put(s, 20, 12, "║          123.45      678.90              ║", promptAttr);
    Put(s, 20, 13, "║                                          ║", promptAttr);
    Put(s, 20, 14, "╚══════════════════════════════════════════╝", promptAttr);
    Put(s, 0, height - 1, std::string(width, ' '), statusAttr);
    Put(s, 0, height - 1, " F1 Help │ F3 End run │ lines.dat", statusAttr);
}

// A change edits the screen the earlier cases left behind, so the order of the cases affects what
// each one costs.
struct TCase {
    const char* name;
    std::function<void(TScreen&)> change;
};

// The child runs this list and the parent prints its names, matched by position alone, so both
// must see the same order.
const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"one digit of X and one of Y on the top line",
         [](TScreen& s) {
             // The coordinates start at column 56 with five blanks, so X fills columns 61 to 66
             // and Y 73 to 78. Column 63 turns 123.45 into 126.45, and column 75 turns 678.90 into
             // 671.90.
             Put(s, width - 17, 0, "6", menuAttr);
             Put(s, width - 5, 0, "1", menuAttr);
         }},
        {"the next second on the clock", [](TScreen& s) { Put(s, width - 5, 0, "6", menuAttr); }},
        {"a new point on the prompt's line and the top line",
         [](TScreen& s) {
             Put(s, 30, 12, "124.05      679.10", promptAttr);
             Put(s, width - 19, 0, "124.05      679.10", menuAttr);
         }},
        {"a letter typed, the cursor after it",
         [](TScreen& s) {
             Put(s, 30, 11, "z", 0x1F);
             s.cursorVisible = true;
             s.cursor = {31, 11};
         }},
        {"the cursor hidden again", [](TScreen& s) { s.cursorVisible = false; }},
        {"the status line's hint",
         [](TScreen& s) { Put(s, 0, height - 1, " F1 Help │ Enter End line │ F3 End run   ", statusAttr); }},
        {"a window over the whole desktop",
         [](TScreen& s) {
             // Rows 1 to 23 change in every cell, 23 x 80 = 1840 of them; the menu bar and status
             // line stay.
             for (int y = 1; y < height - 1; ++y) Put(s, 0, y, std::string(width, ' '), 0x1E);
         }},
    };
    return cases;
}

// Ends each message with the newline the parent splits on. It writes straight to the pipe, since
// text in a stdio buffer would be lost at _exit.
void Report(int fd, const std::string& line) {
    std::string l = line + "\n";
    ssize_t ignored = write(fd, l.data(), l.size());
    (void)ignored;
}

// Runs in the child, whose standard output is the terminal being measured, so the figures travel
// by a separate pipe. An exception becomes an "error" line there.
void RunDriver(int reportFd) {
    try {
        TTerminalDriver driver;
        TScreen screen;
        screen.Resize(width, height);
        Picture(screen);
        // This flush draws the whole picture, so the cases after it are measured as updates to a
        // screen already shown.
        driver.Flush(screen);
        Report(reportFd, "first " + std::to_string(driver.counters.lastBytesWritten));
        for (const TCase& c : Cases()) {
            c.change(screen);
            driver.Flush(screen);
            // What went out in the flush, and whatever is still on its way.
            for (int i = 0; i < 100 && driver.OutputPending(); ++i) driver.Wait(10);
            Report(reportFd, std::to_string(driver.counters.lastBytesWritten));
        }
    } catch (const std::exception& e) {
        Report(reportFd, std::string("error ") + e.what());
    }
}
}

int main(int argc, char** argv) {
    const char* term = argc > 1 ? argv[1] : "xterm-256color";
    int report[2];
    if (pipe(report) != 0) return 1;
    winsize ws{};
    ws.ws_col = width;
    ws.ws_row = height;
    int master = -1;
    // Empties the stdio buffers before the fork, so the child does not inherit a copy of unwritten
    // text.
    std::fflush(nullptr);
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    if (pid == 0) {
        close(report[0]);
        // Set before the driver is constructed, and only in the child, so the caller's own
        // terminal settings do not decide the figures.
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        RunDriver(report[1]);
        _exit(0);
    }
    // While the parent held this write end, the pipe could never report end of file, and the loop
    // below would stop only on its timeout.
    close(report[1]);
    std::string terminalSaw, reported;
    // Both descriptors are drained together, because a child whose terminal nobody reads would
    // block once its buffer filled. The loop ends when the child closes the pipe, or after ten
    // seconds with nothing from either.
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0) break;
        char buf[8192];
        if (fds[0].revents & POLLIN) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) terminalSaw.append(buf, size_t(n));
        }
        // A closed pipe with nothing left in it may raise POLLHUP without POLLIN; the read then
        // returns 0 and ends the loop.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            ssize_t n = read(report[0], buf, sizeof buf);
            if (n <= 0) break;
            reported.append(buf, size_t(n));
        }
    }
    waitpid(pid, nullptr, 0);
    std::vector<std::string> lines;
    for (size_t at = 0, eol; (eol = reported.find('\n', at)) != std::string::npos; at = eol + 1)
        lines.push_back(reported.substr(at, eol - at));
    // Anything but "first " at the start means the driver failed before its first picture was
    // reported.
    if (lines.empty() || lines[0].rfind("first ", 0) != 0) {
        std::fprintf(stderr, "the driver did not run: %s\n", reported.c_str());
        return 1;
    }
    std::printf("TERM=%s, %d x %d; the first screen took %s bytes\n\n", term, width, height, lines[0].c_str() + 6);
    std::printf("| update | bytes |\n|---|---|\n");
    for (size_t i = 0; i < Cases().size() && i + 1 < lines.size(); ++i)
        std::printf("| %s | %s |\n", Cases()[i].name, lines[i + 1].c_str());
    std::printf("\n%zu bytes reached the terminal in all\n", terminalSaw.size());
    return 0;
}
