#include "export/checked_files.h"
#include "export/gdal_session.h"
#include <algorithm>
#include "host/file_holders.h"
#include "host/file_paths.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <cpl_string.h>
#include <cpl_vsi.h>

namespace {
// GDAL keeps the very text of the prefix it is given, not a copy.
constexpr const char* prefixText = "/vsivornel/";
constexpr std::string_view prefix = prefixText;

std::atomic<uint64_t> failures{0};
std::mutex errorLock;
std::string lastError;

void NoteFailure(int error) {
    {
        std::lock_guard<std::mutex> hold(errorLock);
        lastError = std::strerror(error ? error : EIO);
    }
    ++failures;
}

std::string RealPath(const char* name) {
    std::string_view n(name ? name : "");
    if (n.substr(0, prefix.size()) == prefix) n.remove_prefix(prefix.size());
    return std::string(n.empty() ? "." : n);
}

// An open file: writes are gathered, so that drivers that write a few bytes
// at a time do not cost a system call each.
struct TCheckedFile {
    TUniqueFd fd;
    bool append = false;
    bool atEnd = false;
    bool failed = false;
    uint64_t pos = 0;        // where the next read or write goes
    uint64_t pendingAt = 0;  // where the gathered bytes go
    uint64_t written = 0;    // how far the driver has written, whether the disk took it or not
    std::vector<char> pending;

    bool Drain() {
        size_t done = 0;
        while (done < pending.size()) {
            ssize_t n = ::pwrite(fd.Get(), pending.data() + done, pending.size() - done, off_t(pendingAt + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (!failed) NoteFailure(n < 0 ? errno : ENOSPC);
                failed = true;
                pending.clear();
                return false;
            }
            done += size_t(n);
        }
        pending.clear();
        return true;
    }
};

constexpr size_t gatherMax = 1 << 16;

void* Open(void*, const char* name, const char* access) {
    std::string a(access ? access : "r");
    int flags = O_CLOEXEC;
    bool plus = a.find('+') != std::string::npos;
    switch (a[0]) {
    case 'w':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        break;
    default:
        flags |= plus ? O_RDWR : O_RDONLY;
        break;
    }
    TUniqueFd fd(::open(RealPath(name).c_str(), flags, 0666));
    if (!fd) return nullptr;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        fd.Reset();
        errno = EISDIR;
        return nullptr;
    }
    // GDAL holds the file by this pointer until it calls Close.
    auto* f = new TCheckedFile;
    f->fd = std::move(fd);
    f->append = a[0] == 'a';
    return f;
}

vsi_l_offset Tell(void* file) {
    auto* f = static_cast<TCheckedFile*>(file);
    return f->pos;
}

int Seek(void* file, vsi_l_offset offset, int whence) {
    auto* f = static_cast<TCheckedFile*>(file);
    // The position moves also when the gathered bytes did not reach the
    // disk, so that what the driver reads next is where it asked.
    bool drained = f->Drain();
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    else if (whence == SEEK_END) {
        struct stat st;
        if (::fstat(f->fd.Get(), &st) != 0) return -1;
        base = std::max(uint64_t(st.st_size), f->written);
    }
    f->pos = base + offset;
    f->atEnd = false;
    return drained ? 0 : -1;
}

size_t Read(void* file, void* buffer, size_t size, size_t count) {
    auto* f = static_cast<TCheckedFile*>(file);
    if (size == 0 || count == 0) return 0;
    f->Drain();
    size_t want = size * count, got = 0;
    while (got < want) {
        ssize_t n = ::pread(f->fd.Get(), static_cast<char*>(buffer) + got, want - got, off_t(f->pos + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    // What a full disk did not take reads back as line ends, as far as the
    // driver wrote: GDAL's DXF writer reads back a piece of its header and
    // looks for a line end without counting the bytes it got, which on a
    // file cut short ran past its buffer. Such a file is never put in place.
    if (f->failed && got < want && f->pos + got < f->written) {
        size_t fill = size_t(std::min<uint64_t>(want - got, f->written - (f->pos + got)));
        std::memset(static_cast<char*>(buffer) + got, '\n', fill);
        got += fill;
    }
    if (got < want) f->atEnd = true;
    f->pos += got;
    return got / size;
}

int Eof(void* file) { return static_cast<TCheckedFile*>(file)->atEnd ? 1 : 0; }

size_t Write(void* file, const void* buffer, size_t size, size_t count) {
    auto* f = static_cast<TCheckedFile*>(file);
    if (f->failed) return 0;
    size_t n = size * count;
    if (f->append && f->pending.empty()) {
        struct stat st;
        if (::fstat(f->fd.Get(), &st) == 0) f->pos = uint64_t(st.st_size);
    }
    if (!f->pending.empty() && f->pendingAt + f->pending.size() != f->pos && !f->Drain()) return 0;
    if (f->pending.empty()) f->pendingAt = f->pos;
    const char* bytes = static_cast<const char*>(buffer);
    f->pending.insert(f->pending.end(), bytes, bytes + n);
    f->pos += n;
    f->written = std::max(f->written, f->pos);
    if (f->pending.size() >= gatherMax && !f->Drain()) return 0;
    return count;
}

int Flush(void* file) {
    auto* f = static_cast<TCheckedFile*>(file);
    if (!f->Drain()) return -1;
    if (::fsync(f->fd.Get()) != 0 && errno != EINVAL && errno != EROFS) {
        if (!f->failed) NoteFailure(errno);
        f->failed = true;
        return -1;
    }
    return 0;
}

int Truncate(void* file, vsi_l_offset size) {
    auto* f = static_cast<TCheckedFile*>(file);
    if (!f->Drain()) return -1;
    if (::ftruncate(f->fd.Get(), off_t(size)) != 0) {
        NoteFailure(errno);
        f->failed = true;
        return -1;
    }
    f->written = size;
    return 0;
}

int Close(void* file) {
    std::unique_ptr<TCheckedFile> f(static_cast<TCheckedFile*>(file));
    bool ok = f->Drain() && !f->failed;
    // The output is to be on the disk before it takes the real name; a
    // full disk may only say so here.
    if (ok && ::fsync(f->fd.Get()) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF) {
        NoteFailure(errno);
        ok = false;
    }
    if (!f->fd.Close() && ok) {
        NoteFailure(errno);
        ok = false;
    }
    return ok ? 0 : -1;
}

int Stat(void*, const char* name, VSIStatBufL* buffer, int) {
    struct stat st;
    if (::stat(RealPath(name).c_str(), &st) != 0) return -1;
    std::memset(buffer, 0, sizeof *buffer);
    buffer->st_mode = st.st_mode;
    buffer->st_size = st.st_size;
    buffer->st_mtime = st.st_mtime;
    return 0;
}

int Unlink(void*, const char* name) { return ::unlink(RealPath(name).c_str()); }
int Rename(void*, const char* from, const char* to) { return ::rename(RealPath(from).c_str(), RealPath(to).c_str()); }
int Mkdir(void*, const char* name, long mode) { return ::mkdir(RealPath(name).c_str(), mode_t(mode)); }
int Rmdir(void*, const char* name) { return ::rmdir(RealPath(name).c_str()); }

char** ReadDir(void*, const char* name, int maxFiles) {
    CPLStringList names;
    const bool read = ForEachDirectoryName(RealPath(name), [&](const std::string& entry) {
        names.AddString(entry.c_str());
        return maxFiles <= 0 || names.size() < maxFiles;
    });
    return read ? names.StealList() : nullptr;
}

void Install() {
    static std::once_flag installed;
    // GDAL's handler of messages is in place before this first call of it.
    UseGdal();
    std::call_once(installed, [] {
        VSIFilesystemPluginCallbacksStruct* cb = VSIAllocFilesystemPluginCallbacksStruct();
        cb->open = Open;
        cb->tell = Tell;
        cb->seek = Seek;
        cb->read = Read;
        cb->eof = Eof;
        cb->write = Write;
        cb->flush = Flush;
        cb->truncate = Truncate;
        cb->close = Close;
        cb->stat = Stat;
        cb->unlink = Unlink;
        cb->rename = Rename;
        cb->mkdir = Mkdir;
        cb->rmdir = Rmdir;
        cb->read_dir = ReadDir;
        // GDAL keeps the callbacks it is given for the rest of the run.
        VSIInstallPluginHandler(prefixText, cb);
    });
}
}

std::string CheckedName(const std::string& path) {
    Install();
    // A relative name's folder would be the prefix without its slash, which
    // GDAL does not take for one of ours: the name is made absolute.
    if (!path.empty() && path[0] == '/') return std::string(prefix) + path;
    return std::string(prefix) + CurrentDirectory() + path;
}

std::string PlainNames(std::string text) {
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

uint64_t CheckedWriteFailures() { return failures; }

std::string LastCheckedWriteError() {
    std::lock_guard<std::mutex> hold(errorLock);
    return lastError;
}
