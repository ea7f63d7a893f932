/*
 * Queues bytes in one string and moves an offset, sent, over what write accepted; the string is
 * emptied once the offset reaches its end or a write fails for good. Send and Finish both write
 * through Pump, so bytes leave in the order they were queued.
 */
#include "toolkit/driver/terminal_stream.h"
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {
// The device behind a descriptor: its name, else its entry in /proc.
int OpenAnew(int terminalFd) {
    char name[PATH_MAX];
    // Opening anew, unlike dup, gives separate status flags, so O_NONBLOCK here does not reach the
    // shell's descriptor.
    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    if (ttyname_r(terminalFd, name, sizeof name) == 0) fd = open(name, flags);
    if (fd < 0) fd = open(("/proc/self/fd/" + std::to_string(terminalFd)).c_str(), flags);
    return fd;
}
}

void TTerminalStream::Open(int terminalFd) {
    Close();
    owned.Reset(OpenAnew(terminalFd));
    fd = owned ? owned.Get() : terminalFd;
    // Only this clears gone; after a failed write, Send drops its bytes until the next Open.
    gone = false;
}

void TTerminalStream::Close() {
    owned.Reset();
    fd = -1;
    pending.clear();
    sent = 0;
}

void TTerminalStream::Send(std::string_view bytes) {
    if (gone || fd < 0 || bytes.empty()) return;
    if (!Pending()) {
        pending.clear();
        sent = 0;
    }
    pending.append(bytes);
    Pump();
}

void TTerminalStream::Pump() {
    while (Pending() && !gone) {
        ssize_t n = write(fd, pending.data() + sent, pending.size() - sent);
        if (n > 0) {
            sent += size_t(n);
            taken += uint64_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The rest stays queued: with 10 bytes waiting and 4 taken, sent is 4 and the next call
        // starts there.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // The terminal is gone; keep nothing for it.
        gone = true;
    }
    if (!Pending() || gone) {
        pending.clear();
        sent = 0;
    }
}

bool TTerminalStream::Finish(int quietMs) {
    using Clock = std::chrono::steady_clock;
    auto quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
    for (;;) {
        size_t before = sent;
        Pump();
        if (!Pending()) return !gone;
        // Progress renews the deadline; a poll interrupted by a signal does not.
        if (sent != before) quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quietUntil - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, int(left)) < 0 && errno != EINTR) return false;
    }
}
