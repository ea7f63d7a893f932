#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "host/file_holders.h"

// The way of the screen's bytes to the terminal, which never makes the
// program wait: a descriptor of its own on the terminal device, opened
// without blocking (the shell's standard output keeps its own flags). What
// the terminal does not take at once is kept in memory and sent as it takes
// it, so a frame once started is always finished, never cut inside an
// escape sequence, while the program goes on. A terminal that stops reading
// (a stalled connection, a paused terminal) holds up only the screen.
class TTerminalStream {
public:
    TTerminalStream() = default;
    TTerminalStream(const TTerminalStream&) = delete;
    TTerminalStream& operator=(const TTerminalStream&) = delete;

    // Opens the terminal of the given descriptor anew for writing. Where
    // the device cannot be opened the bytes go through that descriptor
    // itself, as it is.
    void Open(int terminalFd);
    void Close();
    // The descriptor that the event wait watches while bytes are pending.
    int Fd() const { return fd; }
    bool OwnDescriptor() const { return owned.IsOpen(); }

    // Queues the bytes and writes what the terminal takes now.
    void Send(std::string_view bytes);
    // Writes more of what waits, as much as the terminal takes now.
    void Pump();
    bool Pending() const { return sent < pending.size(); }
    // Forgets what waits (the terminal was taken away and is shown anew).
    void Discard() {
        pending.clear();
        sent = 0;
    }
    // Waits until everything is sent, or until the terminal has taken
    // nothing for quietMs (it may never read again); false then.
    bool Finish(int quietMs);
    // The terminal is gone (its device reports an error): nothing more is
    // kept for it.
    bool Gone() const { return gone; }
    uint64_t Taken() const { return taken; }

private:
    TUniqueFd owned;  // the terminal opened anew
    int fd = -1;      // where the bytes go: that, or the terminal's own descriptor
    bool gone = false;
    std::string pending;
    size_t sent = 0;
    uint64_t taken = 0;
};
