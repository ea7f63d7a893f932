#pragma once
#include <poll.h>
#include <vector>

// The one place the program sleeps. Every source of events registers its
// descriptor here (the terminal, the signal pipe, the serial receiver's
// wake-up descriptor), and Wait sleeps until one of them is readable or the
// time runs out. Nothing polls in a loop.
class TWaitSet {
public:
    static TWaitSet& Instance();
    // A descriptor that is drained after it wakes the wait (an eventfd or a
    // pipe that only signals) is added with drain = true.
    void Add(int fd, bool drain = false);
    void Remove(int fd);
    // A descriptor whose writer has bytes waiting for it wakes the wait
    // when it can take more, until that is no longer asked.
    void WatchWritable(int fd, bool watch);
    // Returns true when a descriptor woke the wait before the timeout.
    bool Wait(int timeoutMs);
    // The descriptor was readable (or hung up) when the last wait ended.
    bool WasReady(int fd) const;

private:
    struct Entry {
        int fd;
        bool drain;
        short events;
    };
    std::vector<Entry> entries;
    std::vector<pollfd> polled;  // of the last wait
};
