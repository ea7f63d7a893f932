#include "digitizing/output_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int appendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;

// Writes all of buffer, going on after a signal or a partial write.
bool WriteAll(int fd, const char* buffer, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer += n;
        size -= size_t(n);
    }
    return true;
}

// A device such as a terminal or /dev/full cannot be synchronised, and
// that is no error of the data.
bool SyncFailed(int fd) {
    if (fdatasync(fd) == 0) return false;
    return errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}
}

TOutputFile::~TOutputFile() { Close(); }

bool TOutputFile::Open(const std::string& fileName) {
    Close();
    // Not blocking at the open: a named pipe nobody reads fails at once
    // instead of hanging the program.
    int f = -1;
    for (int attempt = 0; attempt < 2 && f < 0; ++attempt) {
        f = open(fileName.c_str(), appendFlags | O_NONBLOCK);
        if (f >= 0 || errno != ENOENT) break;
        f = open(fileName.c_str(), appendFlags | O_NONBLOCK | O_CREAT | O_EXCL, 0666);
        // Made by someone else in between: append to it.
        if (f < 0 && errno != EEXIST) break;
    }
    if (f < 0) return false;
    int flags = fcntl(f, F_GETFL);
    if (flags >= 0) fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    fd = f;
    name = fileName;
    return true;
}

bool TOutputFile::WriteLine(std::string_view text) {
    if (fd < 0) return false;
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_nlink == 0) {
        if (!PutBack() || fstat(fd, &st) != 0) return false;
    }
    line.assign(text);
    line += "\r\n";
    if (WriteAll(fd, line.data(), line.size())) return true;
    if (regular) {
        int ignored = ftruncate(fd, st.st_size);
        (void)ignored;
    }
    return false;
}

// The file was removed while open: what it held is still in the open
// file, so a new file of the same name gets all of it, and the lines
// to come follow there. A name taken meanwhile by another file is not
// touched.
bool TOutputFile::PutBack() {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    int from = open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    int to = open(name.c_str(), appendFlags | O_CREAT | O_EXCL, 0666);
    bool copied = to >= 0;
    char buffer[65536];
    while (copied) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = WriteAll(to, buffer, size_t(n));
    }
    close(from);
    if (!copied) {
        if (to >= 0) {
            close(to);
            unlink(name.c_str());
        }
        return false;
    }
    close(fd);
    fd = to;
    return true;
}

bool TOutputFile::Sync() { return fd >= 0 && !SyncFailed(fd); }

bool TOutputFile::Close() {
    if (fd < 0) return true;
    struct stat st;
    bool ok = !(fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) || PutBack();
    ok = !SyncFailed(fd) && ok;
    ok = close(fd) == 0 && ok;
    fd = -1;
    return ok;
}
