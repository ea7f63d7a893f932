#include "toolkit/driver/terminal_signals.h"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// Asked to end: the program ends through its event loop.
constexpr int requestSignals[] = {SIGTERM, SIGHUP};
// Ending signals that a fault raises: returning runs the faulting
// instruction again.
constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Every other signal whose usual action ends the program; the real-time
// signals are added when the handlers go in.
constexpr int fatalSignals[] = {
    SIGINT,    SIGQUIT, SIGTRAP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Signals that only say that a write failed, which the write's own error
// says too, where it can be handled: a print command that ended early
// (SIGPIPE), a file at the size limit (SIGXFSZ; the write fails with
// EFBIG, as on a full disk). A handler that does nothing, unlike ignoring
// them, leaves the programs the program starts their usual action.
constexpr int writeSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int noteSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int maxSignal = _NSIG;

char resetBuffer[1024];
volatile sig_atomic_t resetLength = 0;
termios normalModes, rawModes;
bool haveNormal = false, haveRaw = false;
volatile sig_atomic_t active = 0, resized = 0, continued = 0, endSignal = 0;
int wakePipe[2] = {-1, -1};
struct sigaction previous[maxSignal];
bool caught[maxSignal];
bool installed = false;

int outputFd = STDOUT_FILENO;
int outputQuietMs = 0;

// Writes all of it, unless the descriptor takes none of it for quietMs (a
// descriptor that blocks waits as long as it takes); false then, or on an
// error. Safe inside a signal handler.
bool WriteAll(int fd, const char* p, size_t n, int quietMs) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            int r = poll(&ready, 1, quietMs);
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
        }
        return false;
    }
    return true;
}

void Wake() {
    if (wakePipe[1] >= 0) {
        char c = 1;
        ssize_t ignored = write(wakePipe[1], &c, 1);
        (void)ignored;
    }
}

void OnEnding(int sig, siginfo_t* info, void*) {
    int saved = errno;
    TerminalSignals::RestoreNow();
    // End as the signal would have ended the program without us: with the
    // handler found at start (usually the default action).
    sigaction(sig, &previous[sig], nullptr);
    bool sent = !info || info->si_code <= 0 || sig == SIGABRT;
    for (int s : crashSignals)
        if (s == sig && !sent) {
            // A real fault: returning runs the faulting instruction again,
            // which now meets the previous handler.
            errno = saved;
            return;
        }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    errno = saved;
}

// The first request is noted for the event loop; a second one, while the
// program is still ending, ends it at once.
void OnEndRequest(int sig, siginfo_t* info, void* context) {
    if (endSignal) {
        OnEnding(sig, info, context);
        return;
    }
    endSignal = sig;
    int saved = errno;
    Wake();
    errno = saved;
}

void OnWriteFailure(int, siginfo_t*, void*) {}

void OnNote(int sig, siginfo_t*, void*) {
    int saved = errno;
    if (sig == SIGWINCH) {
        resized = 1;
    } else if (sig == SIGTSTP) {
        bool wasActive = active;
        if (wasActive) TerminalSignals::RestoreNow();
        struct sigaction ours, stop;
        sigaction(SIGTSTP, nullptr, &ours);
        std::memset(&stop, 0, sizeof stop);
        stop.sa_handler = SIG_DFL;
        sigaction(SIGTSTP, &stop, nullptr);
        sigset_t set, old;
        sigemptyset(&set);
        sigaddset(&set, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &set, &old);
        raise(SIGTSTP);  // stops here until SIGCONT
        sigprocmask(SIG_SETMASK, &old, nullptr);
        sigaction(SIGTSTP, &ours, nullptr);
        // Running again - continued, or never stopped because nobody could
        // restart us (an orphaned process group): take the terminal back.
        if (wasActive && haveRaw) tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
        continued = 1;
    } else if (sig == SIGCONT) {
        if (active && haveRaw) tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
        continued = 1;
    }
    Wake();
    errno = saved;
}

void Catch(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction now, act;
    if (sig <= 0 || sig >= maxSignal) return;
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    std::memset(&act, 0, sizeof act);
    act.sa_sigaction = handler;
    act.sa_flags = SA_SIGINFO | SA_RESTART;
    // The two requests take turns, so that one of them is the first.
    sigemptyset(&act.sa_mask);
    for (int s : requestSignals) sigaddset(&act.sa_mask, s);
    sigaction(sig, &act, &previous[sig]);
    caught[sig] = true;
}
}

namespace TerminalSignals {
void Install(const termios* normal, const termios* raw) {
    Uninstall();
    resetLength = 0;
    haveNormal = normal;
    if (normal) normalModes = *normal;
    haveRaw = raw;
    if (raw) rawModes = *raw;
    resized = 0;
    continued = 0;
    endSignal = 0;
    active = 1;
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (int s : requestSignals) Catch(s, OnEndRequest);
    for (int s : crashSignals) Catch(s, OnEnding);
    for (int s : fatalSignals) Catch(s, OnEnding);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Catch(s, OnEnding);
    for (int s : writeSignals) Catch(s, OnWriteFailure);
    for (int s : noteSignals) Catch(s, OnNote);
    installed = true;
}

void Uninstall() {
    if (!installed) return;
    for (int s = 1; s < maxSignal; ++s)
        if (caught[s]) {
            sigaction(s, &previous[s], nullptr);
            caught[s] = false;
        }
    for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    SetOutput(STDOUT_FILENO, 0);
    active = 0;
    installed = false;
}

void SetResetSequence(std::string_view reset) {
    // A handler may run in between: it sees either no sequence or all of it.
    resetLength = 0;
    std::memcpy(resetBuffer, reset.data(), std::min(reset.size(), sizeof resetBuffer));
    resetLength = sig_atomic_t(std::min(reset.size(), sizeof resetBuffer));
}

bool Installed() { return installed; }
void SetActive(bool a) { active = a; }
int WakeFd() { return wakePipe[0]; }

bool TakeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool TakeContinue() {
    if (!continued) return false;
    continued = 0;
    return true;
}

int EndSignal() { return endSignal; }

void RequestEnd(int sig) {
    sigset_t requests, old;
    sigemptyset(&requests);
    for (int s : requestSignals) sigaddset(&requests, s);
    sigprocmask(SIG_BLOCK, &requests, &old);
    if (!endSignal && sig > 0 && sig < maxSignal && caught[sig]) endSignal = sig;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    Wake();
}

void SetOutput(int fd, int quietMs) {
    outputQuietMs = quietMs;
    outputFd = fd >= 0 ? fd : STDOUT_FILENO;
}

void RestoreNow() {
    if (!active) return;
    size_t length = size_t(resetLength);
    // The reset sequence starts with a CAN, so what is left of a sequence
    // the dropped bytes cut short ends there.
    if (!WriteAll(outputFd, resetBuffer, length, outputQuietMs) && tcflush(outputFd, TCOFLUSH) == 0)
        WriteAll(outputFd, resetBuffer, length, outputQuietMs);
    if (haveNormal) tcsetattr(STDIN_FILENO, TCSADRAIN, &normalModes);
}
}
