#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include "terminating_signals.h"

using ::testing::HasSubstr;

// The real program on a pseudo-terminal of the test's own: whatever signal
// ends it, the terminal is left as the program found it.
namespace {
std::string Binary() { return std::string(VORNEL_BINARY_DIR) + "/vornel"; }

const char mouseOff[] = "\x1b[?1006l";
const char leaveScreen[] = "\x1b[?1049l";
const char aboutText[] = "A quick and easy digitizing program";

// The modes a new terminal has, before any program changed them.
termios FreshModes() {
    termios t{};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &t);
        close(master);
        close(slave);
    }
    return t;
}

class TProgramOnPty {
public:
    explicit TProgramOnPty(const std::filesystem::path& dir) {
        modes = FreshModes();
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        fflush(nullptr);
        pid = forkpty(&master, nullptr, &modes, &ws);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            unsetenv("VORNEL_RESIDENT");
            unsetenv("NO_COLOR");
            // A sanitizer's own fault handlers would report the sent
            // signal instead of letting it end the program.
            setenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0", 1);
            for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
            sigset_t none_blocked;
            sigemptyset(&none_blocked);
            sigprocmask(SIG_SETMASK, &none_blocked, nullptr);
            std::string program = Binary();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TProgramOnPty() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (master >= 0) close(master);
    }
    bool Started() const { return pid > 0; }

    // Reads what the program sends until text appears; false after the
    // guard time (a hung program) or when the terminal closes first.
    bool ReadUntil(const std::string& text, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || closed) return false;
            ReadSome(10);
        }
        return true;
    }
    void Type(const std::string& keys) {
        ssize_t ignored = write(master, keys.data(), keys.size());
        (void)ignored;
    }
    void Send(int sig) {
        sentAt = output.size();
        kill(pid, sig);
    }
    // Waits for the program's end, reading the rest of its output. False
    // when it did not end within the guard time.
    bool WaitEnd(int ms = 10000) {
        for (int waited = 0; waited < ms && !ended; waited += 10) {
            while (ReadSome(10)) {}
            if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
            else usleep(10000);
        }
        while (ReadSome(0)) {}
        tcgetattr(master, &modesAfter);
        return ended;
    }
    void HangUp() {
        close(master);
        master = -1;
    }
    bool WaitEndWithoutTerminal(int ms = 10000) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid) return ended = true;
            usleep(10000);
        }
        return false;
    }
    std::string AfterSignal() const { return output.substr(sentAt); }

    termios modes{}, modesAfter{};
    std::string output;
    int status = 0;

private:
    bool ReadSome(int ms) {
        pollfd p{master, POLLIN, 0};
        if (closed || poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) {
            closed = true;  // EIO: the program's side has closed
            return false;
        }
        output.append(buf, size_t(n));
        return true;
    }
    pid_t pid = -1;
    int master = -1;
    bool ended = false, closed = false;
    size_t sentAt = 0;
};

class SignalToTheProgram : public ::testing::TestWithParam<TSignalRun> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("vornel-signal-" + std::to_string(::getpid()) + "-" + GetParam().name);
};
}

TEST_P(SignalToTheProgram, LeavesTheTerminalAsItWas) {
    const TSignalRun& c = GetParam();
    TProgramOnPty run(dir);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil(aboutText)) << run.output;
    // Past the About box, with a menu open: a run inside the program's run.
    run.Type(" ");
    ASSERT_TRUE(run.ReadUntil("has not been configured")) << "the note at the start";
    run.Type("\r");
    ASSERT_TRUE(run.ReadUntil("VORNEL 2.06")) << "the status line's banner";
    run.Type("\x1b[21~");  // F10
    ASSERT_TRUE(run.ReadUntil("File options...")) << "the menu's hint";
    run.Send(c.number);
    if (c.ending == TEnding::notAtAll) {
        usleep(100000);
        run.Type("\x1b"
                 "x");  // still there: Alt-X ends it
    }
    ASSERT_TRUE(run.WaitEnd()) << "the program did not end";
    switch (c.ending) {
    case TEnding::bySignal:
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), c.number);
        break;
    case TEnding::exitStatus:
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 128 + c.number);
        break;
    case TEnding::notAtAll:
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        break;
    }
    std::string after = run.AfterSignal();
    EXPECT_THAT(after, HasSubstr(mouseOff)) << "mouse reporting off";
    EXPECT_THAT(after, HasSubstr(leaveScreen)) << "the program's screen left";
    EXPECT_EQ(run.modesAfter.c_lflag, run.modes.c_lflag) << "line editing, echo and signal keys back";
    EXPECT_EQ(run.modesAfter.c_iflag, run.modes.c_iflag);
    EXPECT_EQ(run.modesAfter.c_oflag, run.modes.c_oflag);
    EXPECT_EQ(run.modesAfter.c_cflag, run.modes.c_cflag);
}

INSTANTIATE_TEST_SUITE_P(Each, SignalToTheProgram, ::testing::ValuesIn(TerminatingSignals()), SignalRunName);

TEST(TerminalGone, ClosingTheTerminalEndsTheProgramAsAHangUp) {
    if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-hangup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TProgramOnPty run(dir);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.ReadUntil(aboutText)) << run.output;
        run.HangUp();
        ASSERT_TRUE(run.WaitEndWithoutTerminal()) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 128 + SIGHUP);
    }
    std::filesystem::remove_all(dir);
}
