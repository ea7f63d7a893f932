#include "host/printer.h"
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include "host/file_holders.h"
#include "host/utf8.h"

extern char** environ;

namespace {
constexpr uint16_t portCount = 4;
// A device that cannot say when it takes bytes again is asked every tick.
constexpr int deviceRetryMs = 55;
// The longest part of a command's error output that a reason quotes.
constexpr size_t reasonMax = 60;

using Clock = std::chrono::steady_clock;

struct TTarget {
    std::string text;
    bool named = false;  // given by the user, not the system's default
};

bool OnPath(const std::string& command) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest = path;
    for (;;) {
        size_t colon = rest.find(':');
        std::string candidate(rest.substr(0, colon));
        if (candidate.empty()) candidate = ".";
        candidate += '/';
        candidate += command;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

TTarget TargetOf(uint16_t port) {
    if (port >= portCount) return {};
    std::string var = "VORNEL_LPT" + std::to_string(port + 1);
    const char* named = std::getenv(var.c_str());
    if (named && *named) return {named, true};
    std::string device = "/dev/lp" + std::to_string(port);
    std::error_code error;
    if (!std::filesystem::exists(device, error) && OnPath("lp")) return {"|lp", false};
    return {device, false};
}

bool IsCommand(const TTarget& t) { return !t.text.empty() && t.text[0] == '|'; }

// A path is opened without waiting for a device that is off line, so its
// status can still be read; a path the user named is created as a file
// when it does not exist, and printing adds to its end.
TUniqueFd OpenPath(const TTarget& t) {
    if (t.text.empty()) return {};
    int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (t.named) flags |= O_CREAT | O_APPEND;
    int fd;
    do {
        fd = open(t.text.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return TUniqueFd(fd);
}

// A write into a pipe whose reader has gone fails with EPIPE instead of
// ending the program: SIGPIPE is held off for the write, and the one it
// raised is taken back.
ssize_t WriteHoldingSigpipe(int fd, const char* p, size_t n) {
    sigset_t pipeSet, old, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    sigpending(&pending);
    bool wasPending = sigismember(&pending, SIGPIPE);
    ssize_t r = write(fd, p, n);
    int error = errno;
    if (r < 0 && error == EPIPE && !wasPending) {
        timespec zero{};
        while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return r;
}

std::function<bool()> waitEnd;

// The longest single wait, so that the end of the wait is asked for often.
constexpr long long waitSliceMs = 100;

// Milliseconds of the wait left before the deadline; 0 once it has passed
// or the wait has been ended.
long long WaitLeftMs(Clock::time_point deadline) {
    if (waitEnd && waitEnd()) return 0;
    return std::max<long long>(0,
                               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// Writes until every byte is taken, waiting while the device is full; a
// device that takes nothing for timeoutMs has timed out (ETIMEDOUT).
bool WriteAll(int fd, bool pollable, int timeoutMs, std::string_view bytes, size_t& written, int& error) {
    written = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (written < bytes.size()) {
        ssize_t n = WriteHoldingSigpipe(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += size_t(n);
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
            return false;
        }
        const long long left = WaitLeftMs(deadline);
        if (left == 0) {
            error = ETIMEDOUT;
            return false;
        }
        if (pollable) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, int(std::min(left, waitSliceMs)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, deviceRetryMs)));
        }
    }
    return true;
}

std::string ErrorText(int error) {
    if (error == ETIMEDOUT) return "printer time-out";
    return std::strerror(error);
}

class TPathPrinter : public TPrinterDevice {
public:
    TPathPrinter(TUniqueFd f, int timeout) : fd(std::move(f)), timeoutMs(timeout) {
        struct stat st {};
        pollable = fstat(fd.Get(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    }
    bool Write(std::string_view bytes, size_t& written, std::string& reason) override {
        int error = 0;
        if (WriteAll(fd.Get(), pollable, timeoutMs, bytes, written, error)) return true;
        reason = ErrorText(error);
        return false;
    }
    bool Close(std::string& reason) override {
        if (fd.Close()) return true;
        reason = ErrorText(errno);
        return false;
    }

private:
    TUniqueFd fd;
    int timeoutMs;
    bool pollable = false;
};

// Print commands that did not finish in time; they are reaped later, so
// none stays behind as a zombie.
std::vector<pid_t> stragglers;

void ReapStragglers() {
    std::erase_if(stragglers, [](pid_t pid) {
        int status;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Waits for the command to end, at most timeoutMs; false when it runs on.
bool WaitForCommand(pid_t pid, int timeoutMs, int& status) {
    const TUniqueFd pidfd(int(syscall(SYS_pidfd_open, pid, 0)));
    if (pidfd) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd p{pidfd.Get(), POLLIN, 0};
        int r = 0;
        for (;;) {
            const long long left = WaitLeftMs(deadline);
            if (left == 0) {
                r = 0;
                break;
            }
            r = poll(&p, 1, int(std::min(left, waitSliceMs)));
            if (r > 0 || (r < 0 && errno != EINTR)) break;
        }
        if (r == 0) return false;
    }
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // A child already reaped by someone else has nothing more to say.
    if (r < 0) status = 0;
    return true;
}

// A command that takes the printed bytes on its standard input. Its own
// output would spoil the screen, so it goes nowhere; its error output is
// kept, to tell why it failed.
class TCommandPrinter : public TPrinterDevice {
public:
    TCommandPrinter(pid_t p, TUniqueFd in, TUniqueFd err, int timeout)
        : pid(p), input(std::move(in)), errors(std::move(err)), timeoutMs(timeout) {}
    ~TCommandPrinter() override {
        std::string ignored;
        if (!ended) (void)Close(ignored);
    }
    bool Write(std::string_view bytes, size_t& written, std::string& reason) override {
        written = 0;
        int error = ended ? EPIPE : 0;
        if (!ended && WriteAll(input.Get(), true, timeoutMs, bytes, written, error)) return true;
        if (error == EPIPE) {
            // The command stopped reading: what it said is the reason.
            Finish();
            reason = outcome.empty() ? "the print command took no more" : outcome;
        } else {
            reason = ErrorText(error);
        }
        return false;
    }
    bool Close(std::string& reason) override {
        Finish();
        reason = outcome;
        return outcome.empty();
    }

private:
    void Finish() {
        if (ended) return;
        ended = true;
        input.Reset();
        ReapStragglers();
        int status = 0;
        if (!WaitForCommand(pid, timeoutMs, status)) {
            stragglers.push_back(pid);
            return;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        outcome = FirstErrorLine();
        if (!outcome.empty()) return;
        if (WIFSIGNALED(status)) outcome = "the print command ended by signal " + std::to_string(WTERMSIG(status));
        else outcome = "the print command failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    std::string FirstErrorLine() {
        char buffer[512];
        ssize_t n = pread(errors.Get(), buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        std::string_view text(buffer, size_t(n));
        size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) return {};
        text.remove_prefix(start);
        text = text.substr(0, text.find_first_of("\r\n"));
        return CutUtf8(text, reasonMax);
    }

    pid_t pid;
    TUniqueFd input;
    TUniqueFd errors;
    int timeoutMs;
    bool ended = false;
    std::string outcome;
};

std::unique_ptr<TPrinterDevice> StartCommand(const std::string& command, int timeoutMs, std::string& reason) {
    ReapStragglers();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        reason = ErrorText(errno);
        return nullptr;
    }
    TUniqueFd commandInput(pipeFds[0]), input(pipeFds[1]);
    TUniqueFd errors(memfd_create("vornel-print-errors", MFD_CLOEXEC));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, commandInput.Get(), 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errors) posix_spawn_file_actions_adddup2(&actions, errors.Get(), 2);
    else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The command starts with the signals a shell command expects, in a
    // process group of its own, away from the terminal's keys.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::string sh = "/bin/sh", dashC = "-c", text = command;
    char* argv[] = {sh.data(), dashC.data(), text.data(), nullptr};
    pid_t pid = -1;
    int r = posix_spawn(&pid, sh.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    commandInput.Reset();
    if (r != 0) {
        reason = ErrorText(r);
        return nullptr;
    }
    fcntl(input.Get(), F_SETFL, fcntl(input.Get(), F_GETFL) | O_NONBLOCK);
    return std::make_unique<TCommandPrinter>(pid, std::move(input), std::move(errors), timeoutMs);
}
}

uint8_t BiosPrinterStatus(int lpStatus) {
    uint8_t s = uint8_t(lpStatus) & (LP_PBUSY | LP_POUTPA | LP_PSELECD);
    if (!(lpStatus & LP_PERRORP)) s |= psIoError;
    if (!(lpStatus & LP_PACK)) s |= psAcknowledge;
    return s;
}

std::string PrinterTarget(uint16_t port) { return TargetOf(port).text; }

uint8_t THostPrinterPorts::Status(uint16_t port) {
    TTarget t = TargetOf(port);
    if (IsCommand(t)) return psReady;
    const TUniqueFd fd = OpenPath(t);
    if (!fd) return psTimeOut;
    uint8_t bios = psReady;
    struct stat st {};
    int lpStatus = 0;
    if (fstat(fd.Get(), &st) == 0 && S_ISCHR(st.st_mode) && ioctl(fd.Get(), LPGETSTATUS, &lpStatus) == 0)
        bios = BiosPrinterStatus(lpStatus);
    return bios;
}

std::unique_ptr<TPrinterDevice> THostPrinterPorts::Open(uint16_t port, std::string& reason) {
    TTarget t = TargetOf(port);
    if (IsCommand(t)) return StartCommand(t.text.substr(1), writeTimeoutMs, reason);
    TUniqueFd fd = OpenPath(t);
    if (!fd) {
        reason = t.text.empty() ? "no such printer port" : ErrorText(errno);
        return nullptr;
    }
    return std::make_unique<TPathPrinter>(std::move(fd), writeTimeoutMs);
}

namespace {
class TRecordedDevice : public TPrinterDevice {
public:
    explicit TRecordedDevice(TRecordingPrinter& p) : printer(p) {}
    bool Write(std::string_view bytes, size_t& written, std::string& reason) override {
        written = 0;
        if (printer.failWrites > 0) {
            --printer.failWrites;
            ++printer.failedWrites;
            written = std::min(printer.takenOnFailure, bytes.size());
            printer.bytes.append(bytes.substr(0, written));
            reason = printer.failReason;
            return false;
        }
        printer.bytes.append(bytes);
        written = bytes.size();
        if (printer.afterWrite) printer.afterWrite();
        return true;
    }
    bool Close(std::string&) override {
        ++printer.closes;
        return true;
    }

private:
    TRecordingPrinter& printer;
};
}

uint8_t TRecordingPrinter::Status(uint16_t port) {
    asked.push_back(port);
    return status;
}

std::unique_ptr<TPrinterDevice> TRecordingPrinter::Open(uint16_t port, std::string&) {
    opened.push_back(port);
    return std::make_unique<TRecordedDevice>(*this);
}

void SetPrinterWaitEnd(std::function<bool()> ask) { waitEnd = std::move(ask); }
