#pragma once
// The real program on a pseudo-terminal of the test's own, which the test
// reads - or, to play a terminal that stopped reading, does not.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include "support/support.h"

inline std::string Binary() { return std::string(VORNEL_BINARY_DIR) + "/vornel"; }

// The modes a new terminal has, before any program changed them.
inline termios FreshModes() {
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
    // environment: variables set for the program besides the test's own.
    explicit TProgramOnPty(const std::filesystem::path& dir,
                           const std::map<std::string, std::string>& environment = {}) {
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
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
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
    // Reads whatever comes within ms.
    void ReadFor(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end && !closed) ReadSome(10);
    }
    // The program's screen output has nowhere to go until the test reads
    // again (see FillPseudoTerminal); the bytes it took.
    size_t FillTerminal() { return FillPseudoTerminal(master); }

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
