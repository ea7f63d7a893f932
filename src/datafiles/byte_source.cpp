#include "datafiles/byte_source.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileByteSource::~TFileByteSource() {
    if (fd >= 0) ::close(fd);
}

bool TFileByteSource::Open(const std::string& name) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (name.empty()) return false;
    // Only a regular file is a line file: a pipe would block the program at
    // the open and a device such as /dev/zero would never end.
    int f = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f < 0) return false;
    struct stat st;
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        return false;
    }
    fd = f;
    return true;
}

ssize_t TFileByteSource::Read(char* buffer, size_t size) {
    if (fd < 0) return -1;
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : n;
    }
}

bool TFileByteSource::Rewind() { return fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0; }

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
