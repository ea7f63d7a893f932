// The real driver's output on a pseudo-terminal whose other end the test
// plays: a terminal that stops reading never holds up the program, and gets
// whole updates once it reads again; the output needs no file, so a small
// file-size limit changes nothing; a two-digit update stays small.
#include <gmock/gmock.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "support/support.h"
#include "support/program_screen.h"
#include "support/terminal_emulator.h"
#include "toolkit/driver/terminal.h"
#include "toolkit/text.h"

using ::testing::HasSubstr;

namespace {
constexpr int width = 80, height = 25;

void Picture(TScreen& s) { ProgramPicture(s, width, height); }

// The n-th screen of a stream of tablet records.
void Record(TScreen& s, int n) { Put(s, 30, 12, " record " + std::to_string(n) + " ", 0x1E); }

// A child on a pseudo-terminal of its own, the driver's terminal, telling
// the test what happens through one pipe and waiting for its word through
// another.
class TChild {
public:
    explicit TChild(const std::function<void(TChild&)>& body) {
        if (pipe(reports) != 0 || pipe(words) != 0) return;
        winsize ws{};
        ws.ws_col = width;
        ws.ws_row = height;
        fflush(nullptr);
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid == 0) {
            close(reports[0]);
            close(words[1]);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("NO_COLOR");
            try {
                body(*this);
            } catch (const std::exception& e) {
                Report(std::string("error ") + e.what());
            }
            Report("done");
            _exit(0);
        }
        close(reports[1]);
        close(words[0]);
    }
    ~TChild() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {master, reports[0], words[1]})
            if (fd >= 0) close(fd);
    }
    bool Started() const { return pid > 0; }

    // The child's side.
    void Report(const std::string& line) {
        std::string l = line + "\n";
        ssize_t ignored = write(reports[1], l.data(), l.size());
        (void)ignored;
    }
    void AwaitWord() {
        char c;
        ssize_t ignored = read(words[0], &c, 1);
        (void)ignored;
    }

    // The test's side.
    void Word() {
        ssize_t ignored = write(words[1], "x", 1);
        (void)ignored;
    }
    // Waits up to ms for a report starting with prefix, reading the
    // terminal meanwhile only when told to; the report, or "".
    std::string AwaitReport(const std::string& prefix, bool readTerminal, int ms = 5000) {
        for (int waited = 0; waited < ms;) {
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                if (line.rfind(prefix, 0) == 0) return line;
                if (line.rfind("error", 0) == 0) return line;
            }
            pollfd fds[2] = {{reports[0], POLLIN, 0}, {master, POLLIN, 0}};
            if (poll(fds, readTerminal ? 2 : 1, 50) <= 0) {
                waited += 50;
                continue;
            }
            char buf[8192];
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                ssize_t n = read(reports[0], buf, sizeof buf);
                if (n <= 0) return "";
                pending.append(buf, size_t(n));
            }
            if (readTerminal && (fds[1].revents & POLLIN)) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) terminal.append(buf, size_t(n));
            }
        }
        return "";
    }
    // Reads what the terminal has been sent, until nothing more comes for
    // a while: a pseudo-terminal whose other end closes drops what its
    // reader has not read yet.
    void Drain() {
        for (int i = 0; i < 1000; ++i) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) return;
            char buf[8192];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return;
            terminal.append(buf, size_t(n));
        }
    }
    // Reads the terminal until the child has ended; its wait status.
    int Finish() {
        bool open = true;
        for (int i = 0; i < 200; ++i) {
            pollfd p{master, POLLIN, 0};
            if (open && poll(&p, 1, 50) > 0) {
                char buf[8192];
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) terminal.append(buf, size_t(n));
                else open = false;  // the child's end is closed
            } else if (!open) {
                usleep(10000);
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
        }
        return -1;
    }
    size_t FillTerminal() { return FillPseudoTerminal(master); }

    std::string terminal;  // every byte the terminal received

private:
    pid_t pid = -1;
    int master = -1;
    int reports[2] = {-1, -1}, words[2] = {-1, -1};
    std::string pending;
};

}

TEST(TerminalDriverOutput, AStalledTerminalHoldsUpOnlyTheScreenAndGetsWholeUpdatesAfterwards) {
    constexpr int records = 50;
    TChild child([](TChild& c) {
        int flagsBefore = fcntl(STDOUT_FILENO, F_GETFL);
        TTerminalDriver driver;
        TScreen screen;
        Picture(screen);
        driver.Flush(screen);
        c.Report("ready " + std::to_string(fcntl(STDOUT_FILENO, F_GETFL) == flagsBefore));
        c.AwaitWord();
        for (int n = 1; n <= records; ++n) {
            Record(screen, n);
            driver.Flush(screen);
        }
        c.Report("flushed " + std::to_string(driver.counters.flushes) + " " + std::to_string(driver.OutputPending()));
        for (int i = 0; i < 500 && driver.OutputPending(); ++i) driver.Wait(20);
        driver.Flush(screen);
        for (int i = 0; i < 500 && driver.OutputPending(); ++i) driver.Wait(20);
        c.Report("sent " + std::to_string(driver.counters.flushes) + " " + std::to_string(driver.OutputPending()));
        c.AwaitWord();
    });
    if (!child.Started()) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(child.AwaitReport("ready", true), "ready 1") << "the shell's standard output keeps its flags";
    ASSERT_GT(child.FillTerminal(), 0u);
    child.Word();
    // The terminal is not read: every flush comes back all the same.
    std::string flushed = child.AwaitReport("flushed", false);
    ASSERT_EQ(flushed, "flushed 2 1") << "one update started, the rest wait on the screen";
    EXPECT_EQ(child.AwaitReport("sent", true), "sent 3 0") << "what waited went as one update";
    child.Drain();
    child.Word();
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status));
    // Up to the driver's goodbye, the terminal shows the last screen.
    std::string shown = child.terminal.substr(0, child.terminal.rfind("\033[?1006l"));
    TTerminalEmulator term(width, height);
    term.Feed(shown);
    TScreen expected;
    Picture(expected);
    Record(expected, records);
    for (int y = 0; y < height; ++y) EXPECT_EQ(term.RowText(y), expected.RowText(y)) << "row " << y;
    EXPECT_EQ(term.Unknown(), std::vector<std::string>{}) << "no sequence cut short";
}

TEST(TerminalDriverOutput, ASmallFileSizeLimitChangesNothing) {
    TChild child([](TChild& c) {
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        TTerminalDriver driver;
        TScreen screen;
        Picture(screen);
        driver.Flush(screen);
        Record(screen, 1);
        driver.Flush(screen);
        c.Report("drawn " + std::to_string(driver.counters.bytesWritten));
        c.AwaitWord();
    });
    if (!child.Started()) GTEST_SKIP() << "no pseudo-terminal here";
    std::string drawn = child.AwaitReport("drawn", true);
    ASSERT_EQ(drawn.rfind("drawn ", 0), 0u) << drawn;
    EXPECT_GT(std::atol(drawn.c_str() + 6), 1024) << "more than the limit went out";
    child.Drain();
    child.Word();
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status)) << "no SIGXFSZ: " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_THAT(child.terminal, HasSubstr(" record 1 "));
}

TEST(TerminalDriverOutput, OneDigitOfXAndOneOfYCostAtMostTwentyBytes) {
    TChild child([](TChild& c) {
        TTerminalDriver driver;
        TScreen screen;
        Picture(screen);
        driver.Flush(screen);
        for (const char* digit : {"6", "7", "8"}) {
            Put(screen, width - 17, 0, digit, 0x70);
            Put(screen, width - 3, 0, digit, 0x70);
            driver.Flush(screen);
            c.Report("bytes " + std::to_string(driver.counters.lastBytesWritten));
        }
        c.AwaitWord();
    });
    if (!child.Started()) GTEST_SKIP() << "no pseudo-terminal here";
    for (int i = 0; i < 3; ++i) {
        std::string bytes = child.AwaitReport("bytes", true);
        ASSERT_EQ(bytes.rfind("bytes ", 0), 0u) << bytes;
        EXPECT_LE(std::atoi(bytes.c_str() + 6), 20) << "update " << i;
    }
    child.Drain();
    child.Word();
    child.Finish();
    TTerminalEmulator term(width, height);
    term.Feed(child.terminal.substr(0, child.terminal.rfind("\033[?1006l")));
    EXPECT_EQ(term.RowText(0).substr(width - 24), "     128.45      678.80 ");
}

// A terminal that has stopped reading when the program ends still gets the
// sequence that gives it back, once it reads again: what it never took of
// the last update goes instead, and the sequence is read as it is.
TEST(TerminalDriverOutput, AStalledTerminalIsGivenBackWhenTheProgramEnds) {
    TChild child([](TChild& c) {
        {
            TTerminalDriver driver;
            TScreen screen;
            Picture(screen);
            driver.Flush(screen);
            c.Report("ready");
            c.AwaitWord();
            for (int n = 1; n <= 5; ++n) {
                Record(screen, n);
                driver.Flush(screen);
            }
            c.Report("stalled " + std::to_string(driver.OutputPending()));
        }
        c.Report("ended");
        c.AwaitWord();
    });
    if (!child.Started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_EQ(child.AwaitReport("ready", true), "ready");
    child.Drain();
    child.terminal.clear();
    ASSERT_GT(child.FillTerminal(), 0u);
    child.Word();
    ASSERT_EQ(child.AwaitReport("stalled", false), "stalled 1") << "the update waits for the terminal";
    // The driver waits a while for the terminal, then ends all the same.
    ASSERT_EQ(child.AwaitReport("ended", false, 15000), "ended");
    child.Drain();
    child.Word();
    child.Finish();
    std::string& got = child.terminal;
    size_t reset = got.rfind("\033[?1006l\033[?1002l\033[?1000l");
    ASSERT_NE(reset, std::string::npos) << "mouse reports were left on";
    EXPECT_NE(got.find("\033[?1049l", reset), std::string::npos) << "the program's screen was left on";
    EXPECT_NE(got.find("\033[?25h", reset), std::string::npos) << "the cursor was left hidden";
    EXPECT_EQ(got.rfind('\030', reset), reset - 1) << "a sequence cut short would swallow the reset";
}
