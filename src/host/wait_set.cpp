/*
 * Collects descriptors and sleeps in poll until one has an event. Add and WatchWritable keep
 * separate entries for reading and writing, so one descriptor can have both, and Remove drops
 * both. Wait copies the entries into polled, and WasReady answers from that copy until the next
 * Wait.
 */
#include "host/wait_set.h"
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

TWaitSet& TWaitSet::Instance() {
    static TWaitSet set;
    return set;
}

void TWaitSet::Add(int fd, bool drain) {
    // Adding a descriptor again replaces its read entry, drain setting included, and leaves its
    // write entry alone.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [fd](const Entry& e) { return e.fd == fd && e.events == POLLIN; }),
                  entries.end());
    entries.push_back({fd, drain, POLLIN});
}

void TWaitSet::Remove(int fd) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [fd](const Entry& e) { return e.fd == fd; }),
                  entries.end());
}

void TWaitSet::WatchWritable(int fd, bool watch) {
    auto writable = [fd](const Entry& e) { return e.fd == fd && e.events == POLLOUT; };
    bool watched = std::any_of(entries.begin(), entries.end(), writable);
    if (watch && !watched) entries.push_back({fd, false, POLLOUT});
    if (!watch && watched) entries.erase(std::remove_if(entries.begin(), entries.end(), writable), entries.end());
}

bool TWaitSet::Wait(int timeoutMs) {
    polled.clear();
    for (const Entry& e : entries) polled.push_back({e.fd, e.events, 0});
    int n = poll(polled.data(), polled.size(), timeoutMs);
    if (n <= 0) {
        // After a timeout or a failed poll, EINTR included, WasReady must find nothing ready.
        for (pollfd& p : polled) p.revents = 0;
        return false;
    }
    for (size_t i = 0; i < polled.size(); ++i) {
        if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        // polled was filled from entries in order, so one index serves both.
        if (entries[i].drain) {
            char buf[64];
            ssize_t ignored = read(polled[i].fd, buf, sizeof buf);
            (void)ignored;
        }
    }
    return true;
}

bool TWaitSet::WasReady(int fd) const {
    for (const pollfd& p : polled)
        if (p.fd == fd && p.events == POLLIN && (p.revents & (POLLIN | POLLHUP | POLLERR))) return true;
    return false;
}
