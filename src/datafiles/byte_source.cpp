#include "datafiles/byte_source.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "host/regular_file.h"

bool TFileByteSource::Open(const std::string& name) {
    // Only a regular file is a line file: a pipe would block the program at
    // the open and a device such as /dev/zero would never end.
    fd = OpenRegularFile(name, O_RDONLY);
    return fd.IsOpen();
}

ssize_t TFileByteSource::Read(char* buffer, size_t size) {
    if (!fd) return -1;
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : n;
    }
}

bool TFileByteSource::Rewind() { return fd && ::lseek(fd.Get(), 0, SEEK_SET) == 0; }

ssize_t TMemoryByteSource::Read(char* buffer, size_t size) {
    size_t n = std::min(size, bytes.size() - pos);
    if (n > 0) std::memcpy(buffer, bytes.data() + pos, n);
    pos += n;
    return ssize_t(n);
}

bool TMemoryByteSource::Rewind() {
    pos = 0;
    return true;
}
