#include "host/binary_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "host/descriptor_io.h"
#include "host/file_paths.h"

namespace {

constexpr std::string_view temporaryStart = ".vornel-save-";

// The file a name stands for: a symbolic link is followed, so that saving
// replaces the file it points at and the link stays.
std::string ResolvedTarget(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

void SyncDirectory(const std::string& dir) {
    const TUniqueFd fd(open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is done either way; this only hurries it to the disk.
    if (fd) (void)fsync(fd.Get());
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id of a new file's name made on this host, or 0 when the
// name is not one of those.
long OwnHostsTemporaryPid(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1)))
        return 0;
    long pid = 0;
    const std::string_view digits = name.substr(0, dash);
    std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return pid;
}

bool ProcessRuns(long pid) { return kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

TReadResult ReadRegular(const std::string& path, size_t maxBytes, std::string& bytes, int& error) {
    bytes.clear();
    TUniqueFd fd = OpenRegularFile(path, O_RDONLY, &error);
    if (!fd) return TReadResult::NotOpened;
    bytes.resize(maxBytes);
    size_t got = 0;
    bool ok = true;
    while (got < maxBytes) {
        const ssize_t n = read(fd.Get(), bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            error = errno;
        }
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    if (!fd.Close() && ok) {
        ok = false;
        error = errno;
    }
    return ok ? TReadResult::Read : TReadResult::ReadError;
}

}  // namespace

std::string FileErrorText(int error) {
    if (error == NotARegularFile) return "not a regular file";
    return std::strerror(error);
}

TReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes, int* error) {
    int why = 0;
    const TReadResult result = ReadRegular(path, maxBytes, bytes, why);
    if (error) *error = result == TReadResult::Read ? 0 : why;
    return result;
}

std::string TFileReplacement::HostPart() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    std::string host(name);
    // A host name is no path: nothing in it may end the file's name early.
    for (char& c : host)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return host;
}

std::string TFileReplacement::TemporaryNameFor(const std::string& host, long pid, unsigned counter) {
    return std::string(temporaryStart) + host + "-" + std::to_string(pid) + "-" + std::to_string(counter);
}

void RemoveStaleReplacements(const std::string& dir) {
    const std::string prefix = std::string(temporaryStart) + TFileReplacement::HostPart() + "-";
    const time_t oldest = time(nullptr) - time_t(TFileReplacement::StaleMinutes) * 60;
    (void)ForEachDirectoryName(dir, [&](const std::string& name) {
        const long pid = OwnHostsTemporaryPid(name, prefix);
        if (pid <= 0 || ProcessRuns(pid)) return true;
        const std::string path = dir + name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < oldest) unlink(path.c_str());
        return true;
    });
}

TFileReplacement::TFileReplacement(const std::string& path) : target(ResolvedTarget(path)) {}

TFileReplacement::~TFileReplacement() { Discard(); }

void TFileReplacement::Fail(TReplaceResult result, int why) {
    failure = result;
    error = why;
}

void TFileReplacement::Discard() {
    fd.Reset();
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
}

bool TFileReplacement::Begin() {
    existed = stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        Fail(TReplaceResult::NotCreated, S_ISDIR(old.st_mode) ? EISDIR : NotARegularFile);
        return false;
    }
    if (existed && access(target.c_str(), W_OK) != 0) {
        const int why = errno;
        Fail(why == EACCES || why == EPERM || why == EROFS ? TReplaceResult::ReadOnly : TReplaceResult::NotCreated,
             why);
        return false;
    }
    dir = SplitPath(target).Dir;
    RemoveStaleReplacements(dir);
    static unsigned counter = 0;
    const std::string host = HostPart();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = dir + TemporaryNameFor(host, long(getpid()), counter++);
        // Created with the usual permissions (the umask applies).
        fd.Reset(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd || errno != EEXIST) break;
    }
    if (!fd) {
        temporary.clear();
        Fail(TReplaceResult::NotCreated, errno);
        return false;
    }
    if (existed) {
        (void)fchmod(fd.Get(), old.st_mode & 07777);
        // Root saving another user's file leaves it that user's; anyone
        // else cannot change the owner and keeps it as it comes.
        if (geteuid() == 0) (void)fchown(fd.Get(), old.st_uid, old.st_gid);
    }
    return true;
}

bool TFileReplacement::Write(std::string_view bytes) {
    if (!fd || writeFailed) return false;
    errno = 0;
    if (WriteAll(fd.Get(), bytes)) return true;
    // A write that takes nothing without an error is a full disk too.
    Fail(TReplaceResult::WriteFailed, errno != 0 ? errno : ENOSPC);
    writeFailed = true;
    return false;
}

bool TFileReplacement::Flush() {
    if (flushed) return !writeFailed;
    if (!fd) return false;
    flushed = true;
    if (!writeFailed && fsync(fd.Get()) != 0) {
        Fail(TReplaceResult::WriteFailed, errno);
        writeFailed = true;
    }
    const bool closed = fd.Close();
    if (!closed && !writeFailed) {
        Fail(TReplaceResult::WriteFailed, errno);
        writeFailed = true;
    }
    return !writeFailed;
}

TReplaceResult TFileReplacement::PutInPlace() {
    if (!fd && !flushed) return failure == TReplaceResult::Replaced ? TReplaceResult::NotCreated : failure;
    // Its failure is the commit's.
    (void)Flush();
    if (writeFailed) {
        Discard();
        return TReplaceResult::WriteFailed;
    }
    // The bytes are safe on the disk; what fails now is the name itself
    // (empty, too long, or not allowed here), so no file of that name can
    // be created.
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        Fail(TReplaceResult::NotCreated, errno);
        Discard();
        return TReplaceResult::NotCreated;
    }
    temporary.clear();
    return TReplaceResult::Replaced;
}

void TFileReplacement::SyncPlace() const { SyncDirectory(dir); }

TReplaceResult TFileReplacement::Commit() {
    const TReplaceResult result = PutInPlace();
    if (result == TReplaceResult::Replaced) SyncPlace();
    return result;
}

TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error) {
    TFileReplacement replacement(path);
    TReplaceResult result = TReplaceResult::Replaced;
    if (!replacement.Begin()) result = replacement.Failure();
    else {
        // A failed write is the commit's failure too.
        (void)replacement.Write(bytes);
        result = replacement.Commit();
    }
    if (error) *error = result == TReplaceResult::Replaced ? 0 : replacement.Error();
    return result;
}
