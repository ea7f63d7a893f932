#include "digitizing/output_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include "host/descriptor_io.h"
#include "host/host.h"

namespace {
constexpr int appendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;

TFileDevice& Files() { return *Host().files; }

// A device such as a terminal or /dev/full cannot be synchronised, and
// that is no error of the data.
bool SyncFailed(int fd) {
    if (Files().DataSync(fd) == 0) return false;
    return errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

bool Removed(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 0; }

// A second open of the open file, for reading what is in it.
TUniqueFd ReadBack(const TUniqueFd& fd) {
    return TUniqueFd(Files().Open("/proc/self/fd/" + std::to_string(fd.Get()), O_RDONLY | O_CLOEXEC, 0));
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
        f.Reset(Files().Open(fileName, appendFlags | O_NONBLOCK, 0));
        if (f || errno != ENOENT) break;
        f.Reset(Files().Open(fileName, appendFlags | O_NONBLOCK | O_CREAT | O_EXCL, 0666));
        // Made by someone else in between: append to it.
        if (!f && errno != EEXIST) break;
    }
    if (!f) return false;
    int flags = Files().StatusFlags(f.Get());
    if (flags >= 0) Files().SetStatusFlags(f.Get(), flags & ~O_NONBLOCK);
    fd = std::move(f);
    name = fileName;
    lastLineEnded = false;
    return true;
}

// The last byte of the file, read through a second open of it: the file
// is open for appending only. A file that cannot be read is taken as it
// is.
std::string TOutputFile::LineEndNeeded(off_t size) {
    if (size <= 0) return "";
    const TUniqueFd from = ReadBack(fd);
    if (!from) return "";
    char last = '\n';
    ssize_t n;
    do {
        n = Files().ReadAt(from.Get(), &last, 1, size - 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1 || last == '\n') return "";
    return last == '\r' ? "\n" : "\r\n";
}

bool TOutputFile::WriteLine(std::string_view text) {
    if (!fd) return false;
    struct stat st;
    bool regular = Files().Stat(fd.Get(), st) == 0 && S_ISREG(st.st_mode);
    if (regular && Removed(st)) {
        if (!PutBack() || Files().Stat(fd.Get(), st) != 0) return false;
    }
    line.clear();
    if (regular && !lastLineEnded) line = LineEndNeeded(st.st_size);
    line += text;
    line += "\r\n";
    if (WriteAll(Files(), fd.Get(), line)) {
        lastLineEnded = true;
        return true;
    }
    if (regular) {
        int ignored = Files().Truncate(fd.Get(), st.st_size);
        (void)ignored;
    }
    return false;
}

// The file was removed while open: what it held is still in the open
// file, so a new file of the same name gets all of it, and the lines
// to come follow there. A name taken meanwhile by another file is not
// touched.
bool TOutputFile::PutBack() {
    const TUniqueFd from = ReadBack(fd);
    if (!from) return false;
    TUniqueFd to(Files().Open(name, appendFlags | O_CREAT | O_EXCL, 0666));
    bool copied = to.IsOpen();
    char buffer[65536];
    while (copied) {
        ssize_t n = Files().Read(from.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = WriteAll(Files(), to.Get(), std::string_view(buffer, size_t(n)));
    }
    if (!copied) {
        if (to) {
            to.Reset();
            Files().Unlink(name);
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
    bool ok = !(Files().Stat(fd.Get(), st) == 0 && Removed(st)) || PutBack();
    ok = !SyncFailed(fd.Get()) && ok;
    ok = Files().Close(fd.Release()) == 0 && ok;
    return ok;
}
