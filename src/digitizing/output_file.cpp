#include "digitizing/output_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "host/descriptor_io.h"

namespace {
constexpr int appendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;

// A device such as a terminal or /dev/full cannot be synchronised, and
// that is no error of the data.
bool SyncFailed(int fd) {
    if (fdatasync(fd) == 0) return false;
    return errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}
}

// A file closed by going away has no one to tell how the close went.
TOutputFile::~TOutputFile() { (void)Close(); }

bool TOutputFile::Open(const std::string& fileName) {
    (void)Close();
    // Not blocking at the open: a named pipe nobody reads fails at once
    // instead of hanging the program.
    TUniqueFd f;
    for (int attempt = 0; attempt < 2 && !f; ++attempt) {
        f.Reset(open(fileName.c_str(), appendFlags | O_NONBLOCK));
        if (f || errno != ENOENT) break;
        f.Reset(open(fileName.c_str(), appendFlags | O_NONBLOCK | O_CREAT | O_EXCL, 0666));
        // Made by someone else in between: append to it.
        if (!f && errno != EEXIST) break;
    }
    if (!f) return false;
    int flags = fcntl(f.Get(), F_GETFL);
    if (flags >= 0) fcntl(f.Get(), F_SETFL, flags & ~O_NONBLOCK);
    fd = std::move(f);
    name = fileName;
    return true;
}

bool TOutputFile::WriteLine(std::string_view text) {
    if (!fd) return false;
    struct stat st;
    bool regular = fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_nlink == 0) {
        if (!PutBack() || fstat(fd.Get(), &st) != 0) return false;
    }
    line.assign(text);
    line += "\r\n";
    if (WriteAll(fd.Get(), line)) return true;
    if (regular) {
        int ignored = ftruncate(fd.Get(), st.st_size);
        (void)ignored;
    }
    return false;
}

// The file was removed while open: what it held is still in the open
// file, so a new file of the same name gets all of it, and the lines
// to come follow there. A name taken meanwhile by another file is not
// touched.
bool TOutputFile::PutBack() {
    std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
    const TUniqueFd from(open(self.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from) return false;
    TUniqueFd to(open(name.c_str(), appendFlags | O_CREAT | O_EXCL, 0666));
    bool copied = to.IsOpen();
    char buffer[65536];
    while (copied) {
        ssize_t n = read(from.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = WriteAll(to.Get(), std::string_view(buffer, size_t(n)));
    }
    if (!copied) {
        if (to) {
            to.Reset();
            unlink(name.c_str());
        }
        return false;
    }
    fd = std::move(to);
    return true;
}

bool TOutputFile::Sync() { return fd && !SyncFailed(fd.Get()); }

bool TOutputFile::Close() {
    if (!fd) return true;
    struct stat st;
    bool ok = !(fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) || PutBack();
    ok = !SyncFailed(fd.Get()) && ok;
    ok = fd.Close() && ok;
    return ok;
}
