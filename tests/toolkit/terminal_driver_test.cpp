/*
 * Plays the terminal on the master side of a pseudo-terminal while a forked child draws and reads
 * input on the other. Two streams come back: the bytes sent to the terminal, and text lines that
 * the child writes to a separate pipe. The line "ready" is the turning point, for only then does
 * the parent resize the terminal and type. The run ends when the child closes the pipe, and the
 * test checks what was collected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include "toolkit/driver/terminal.h"

using ::testing::Contains;
using ::testing::HasSubstr;

// The real driver on a pseudo-terminal: the test plays the terminal (reads
// what the driver sends, types keys, clicks, resizes) and the driver runs in
// a child process whose controlling terminal it is.
namespace {
// Set only in the child, to the write end of the pipe: its standard output is the terminal under
// test, so reports must not go there.
int reportFd = -1;

void Report(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would need, so a long one is cut here: at most
    // 254 characters stay, the newline replaces the closing zero, and 255 bytes are written.
    n = std::min(n, int(sizeof line) - 2);
    line[n++] = '\n';
    ssize_t ignored = write(reportFd, line, size_t(n));
    (void)ignored;
}

void RunDriver() {
    try {
        TTerminalDriver driver;
        TPoint size = driver.Size();
        Report("size %d %d", size.x, size.y);
        Report("palette %d", int(driver.PaletteKind()));
        TScreen screen;
        screen.Resize(size.x, size.y);
        const std::string hello = "HELLO";
        for (size_t i = 0; i < hello.size(); ++i) screen.Set(3 + int(i), 2, TScreenCell{char32_t(hello[i]), 0x1E});
        auto flush = [&](const char* name) {
            driver.Flush(screen);
            Report("%s cells %llu bytes %llu", name, (unsigned long long)driver.counters.lastCellsChanged,
                   (unsigned long long)driver.counters.lastBytesWritten);
        };
        flush("first");
        screen.Set(10, 10, TScreenCell{U'X', 0x4F});
        flush("one");
        flush("none");
        // Tells the parent that it may type. Earlier, while the modes still had ISIG set, the
        // terminal would turn byte 3 into an interrupt instead of passing it on.
        Report("ready");
        int seen = 0;
        // Five are awaited: the resize, two keys, a press and a release. The limit of 400 rounds
        // ends the loop even if one of them never comes.
        for (int i = 0; i < 400 && seen < 5; ++i) {
            driver.Wait(50);
            TPoint newSize;
            if (driver.TakeResize(newSize)) {
                Report("resize %d %d", newSize.x, newSize.y);
                ++seen;
            }
            TEvent e;
            while (driver.PollEvent(e)) {
                ++seen;
                if (e.what == evKeyDown) Report("key %04X", e.keyDown.keyCode);
                else Report("mouse %d at %d %d buttons %d", e.what, e.mouse.where.x, e.mouse.where.y, e.mouse.buttons);
            }
        }
    } catch (const std::exception& e) {
        Report("error %s", e.what());
    }
    // The driver is local to the try block, so its destructor has run before this line goes out.
    // The line also follows an error report, so it does not by itself mean success.
    Report("done");
}

struct TPtyRun {
    std::vector<std::string> reports;
    std::string output;  // every byte the driver sent to the terminal
    int status = 0;
    termios modesAfter{};
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TPtyRun RunOnPty(const std::string& typed) {
    TPtyRun run;
    int reports[2];
    if (pipe(reports) != 0) return run;
    winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    int master = -1;
    fflush(nullptr);
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        close(reports[0]);
        reportFd = reports[1];
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        RunDriver();
        _exit(0);
    }
    // With the parent's own copy open, the pipe would never report its end and the loop below
    // would run into the poll timeout.
    close(reports[1]);
    if (pid < 0) {
        close(reports[0]);
        return run;
    }
    std::string pending;
    bool reportsOpen = true, typedYet = false;
    while (reportsOpen) {
        // Both are read together: if nobody emptied the master, the child could block on a full
        // terminal buffer and never get to its next report.
        pollfd fds[2] = {{master, POLLIN, 0}, {reports[0], POLLIN, 0}};
        // Only a guard against a hung child; the exchange itself takes no time.
        if (poll(fds, 2, 20000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        if (fds[0].revents & POLLIN) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) run.output.append(buf, size_t(n));
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            ssize_t n = read(reports[0], buf, sizeof buf);
            if (n <= 0) reportsOpen = false;
            else pending.append(buf, size_t(n));
            // A read may stop in the middle of a line, so the rest waits in pending: "size 1" and
            // then "00 30" with its newline make one report, "size 100 30".
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1))
                run.reports.push_back(pending.substr(0, eol));
        }
        if (!typedYet && Has(run.reports, "ready")) {
            typedYet = true;
            winsize bigger{};
            bigger.ws_col = 120;
            bigger.ws_row = 40;
            ioctl(master, TIOCSWINSZ, &bigger);
            ssize_t ignored = write(master, typed.data(), typed.size());
            (void)ignored;
        }
    }
    // What the driver sent last, before it ended.
    for (;;) {
        pollfd p{master, POLLIN, 0};
        char buf[4096];
        ssize_t n = poll(&p, 1, 0) > 0 ? read(master, buf, sizeof buf) : 0;
        if (n <= 0) break;
        run.output.append(buf, size_t(n));
    }
    // On Linux the master gives the modes of the terminal side, so they must be read before it is
    // closed below.
    tcgetattr(master, &run.modesAfter);
    waitpid(pid, &run.status, 0);
    close(master);
    close(reports[0]);
    return run;
}

TEST(TerminalDriver, DrivesARealTerminal) {
    // Up, Ctrl-C, then a press and a release of the left button at column 5, row 6, counted from
    // one; the driver reports the place from zero, as 4 5.
    const std::string typed = std::string("\x1b[A") + "\x03" + "\x1b[<0;5;6M" + "\x1b[<0;5;6m";
    TPtyRun run = RunOnPty(typed);
    if (run.reports.empty()) GTEST_SKIP() << "no pseudo-terminal here";
    std::string all;
    for (const std::string& r : run.reports) all += r + "\n";
    SCOPED_TRACE(all);
    ASSERT_TRUE(WIFEXITED(run.status)) << "the driver's process did not end normally";
    EXPECT_THAT(run.reports, Contains("size 100 30"));
    EXPECT_THAT(run.reports, Contains("palette 0"));
    // The first flush sends every cell; later ones only what changed.
    unsigned long long cells = 0, firstBytes = 0, oneBytes = 0, noneBytes = 0;
    for (const std::string& r : run.reports) {
        sscanf(r.c_str(), "first cells %llu bytes %llu", &cells, &firstBytes);
        sscanf(r.c_str(), "one cells %*u bytes %llu", &oneBytes);
        sscanf(r.c_str(), "none cells %*u bytes %llu", &noneBytes);
    }
    EXPECT_EQ(cells, 3000u);
    EXPECT_GT(firstBytes, oneBytes);
    EXPECT_THAT(run.reports, Contains("one cells 1 bytes " + std::to_string(oneBytes)));
    EXPECT_GT(oneBytes, 0u);
    EXPECT_LT(oneBytes, 64u);  // position, colours, the character, attributes off
    EXPECT_THAT(run.reports, Contains("none cells 0 bytes " + std::to_string(noneBytes)));
    EXPECT_LT(noneBytes, oneBytes);
    // Keys, Ctrl-C (a key, not an interrupt), the mouse and the resize.
    EXPECT_THAT(run.reports, Contains("key 4800"));
    EXPECT_THAT(run.reports, Contains("key 2E03"));
    EXPECT_THAT(run.reports, Contains("mouse 1 at 4 5 buttons 1"));
    EXPECT_THAT(run.reports, Contains("mouse 2 at 4 5 buttons 0"));
    EXPECT_THAT(run.reports, Contains("resize 120 40"));
    EXPECT_THAT(run.reports, Contains("done"));
    // What the terminal received: the text, mouse reporting on and then off,
    // the program's screen left; and the modes are the normal ones again.
    EXPECT_THAT(run.output, HasSubstr("HELLO"));
    // The first "on" must come before the last "off". npos is the largest size_t, so a missing
    // "off" would pass that comparison, which is why both are compared with npos as well.
    size_t on = run.output.find("\x1b[?1006h"), off = run.output.rfind("\x1b[?1006l");
    EXPECT_NE(on, std::string::npos);
    EXPECT_NE(off, std::string::npos);
    EXPECT_LT(on, off);
    EXPECT_THAT(run.output, HasSubstr("\x1b[?1049l"));
    EXPECT_TRUE(run.modesAfter.c_lflag & ICANON);
    EXPECT_TRUE(run.modesAfter.c_lflag & ECHO);
    EXPECT_TRUE(run.modesAfter.c_lflag & ISIG);
}
}
