#include "digitizing/output_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include "host/host.h"

namespace {
constexpr int appendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;

TFileDevice& Files() { return *Host().files; }

// Writes all of buffer, going on after a signal or a partial write.
bool WriteAll(int fd, const char* buffer, size_t size) {
    while (size > 0) {
        ssize_t n = Files().Write(fd, buffer, size);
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
    if (Files().DataSync(fd) == 0) return false;
    return errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

bool Removed(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 0; }
}

TOutputFile::~TOutputFile() { Close(); }

bool TOutputFile::Open(const std::string& fileName) {
    Close();
    // Not blocking at the open: a named pipe nobody reads fails at once
    // instead of hanging the program.
    int f = -1;
    for (int attempt = 0; attempt < 2 && f < 0; ++attempt) {
        f = Files().Open(fileName, appendFlags | O_NONBLOCK, 0);
        if (f >= 0 || errno != ENOENT) break;
        f = Files().Open(fileName, appendFlags | O_NONBLOCK | O_CREAT | O_EXCL, 0666);
        // Made by someone else in between: append to it.
        if (f < 0 && errno != EEXIST) break;
    }
    if (f < 0) return false;
    int flags = Files().StatusFlags(f);
    if (flags >= 0) Files().SetStatusFlags(f, flags & ~O_NONBLOCK);
    fd = f;
    name = fileName;
    lastLineEnded = false;
    return true;
}

// The last byte of the file, read through a second open of it: the file
// is open for appending only. A file that cannot be read is taken as it
// is.
std::string TOutputFile::LineEndNeeded(off_t size) {
    if (size <= 0) return "";
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    int from = Files().Open(self, O_RDONLY | O_CLOEXEC, 0);
    if (from < 0) return "";
    char last = '\n';
    ssize_t n;
    do {
        n = Files().ReadAt(from, &last, 1, size - 1);
    } while (n < 0 && errno == EINTR);
    Files().Close(from);
    if (n != 1 || last == '\n') return "";
    return last == '\r' ? "\n" : "\r\n";
}

bool TOutputFile::WriteLine(std::string_view text) {
    if (fd < 0) return false;
    struct stat st;
    bool regular = Files().Stat(fd, st) == 0 && S_ISREG(st.st_mode);
    if (regular && Removed(st)) {
        if (!PutBack() || Files().Stat(fd, st) != 0) return false;
    }
    line.clear();
    if (regular && !lastLineEnded) line = LineEndNeeded(st.st_size);
    line += text;
    line += "\r\n";
    if (WriteAll(fd, line.data(), line.size())) {
        lastLineEnded = true;
        return true;
    }
    if (regular) {
        int ignored = Files().Truncate(fd, st.st_size);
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
    int from = Files().Open(self, O_RDONLY | O_CLOEXEC, 0);
    if (from < 0) return false;
    int to = Files().Open(name, appendFlags | O_CREAT | O_EXCL, 0666);
    bool copied = to >= 0;
    char buffer[65536];
    while (copied) {
        ssize_t n = Files().Read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = WriteAll(to, buffer, size_t(n));
    }
    Files().Close(from);
    if (!copied) {
        if (to >= 0) {
            Files().Close(to);
            Files().Unlink(name);
        }
        return false;
    }
    Files().Close(fd);
    fd = to;
    return true;
}

bool TOutputFile::Sync() { return fd >= 0 && !SyncFailed(fd); }

bool TOutputFile::Close() {
    if (fd < 0) return true;
    struct stat st;
    bool ok = !(Files().Stat(fd, st) == 0 && Removed(st)) || PutBack();
    ok = !SyncFailed(fd) && ok;
    ok = Files().Close(fd) == 0 && ok;
    fd = -1;
    return ok;
}
