/*
 * Writes a whole buffer through a TFileDevice; the form without one runs the same loop on the
 * host's calls.
 */
#include "host/descriptor_io.h"
#include <cerrno>
#include "host/file_device.h"

bool WriteAll(int fd, std::string_view bytes) {
    THostFileDevice host;
    return WriteAll(host, fd, bytes);
}

bool WriteAll(TFileDevice& device, int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = device.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Retrying a write that took 0 bytes could loop forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
