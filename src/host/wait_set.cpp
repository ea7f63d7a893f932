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
    Remove(fd);
    entries.push_back({fd, drain});
}

void TWaitSet::Remove(int fd) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [fd](const Entry& e) { return e.fd == fd; }),
                  entries.end());
}

bool TWaitSet::Wait(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(entries.size());
    for (const Entry& e : entries) fds.push_back({e.fd, POLLIN, 0});
    int n = poll(fds.data(), fds.size(), timeoutMs);
    if (n <= 0) return false;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (entries[i].drain) {
            char buf[64];
            ssize_t ignored = read(fds[i].fd, buf, sizeof buf);
            (void)ignored;
        }
    }
    return true;
}
