#include "host/binary_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/descriptor_io.h"
#include "host/file_holders.h"
#include "host/file_paths.h"
#include "host/regular_file.h"

namespace {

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

// A new, empty file in dir that no one else uses, created with the usual
// permissions (the umask applies). Its name starts with a dot, so it does
// not show in the file lists while it exists.
TUniqueFd CreateTemporary(const std::string& dir, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + ".vornel-save-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        TUniqueFd fd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd || errno != EEXIST) return fd;
    }
    return {};
}

void SyncDirectory(const std::string& dir) {
    const TUniqueFd fd(open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is done either way; this only hurries it to the disk.
    if (fd) (void)fsync(fd.Get());
}

}  // namespace

namespace {

TReadResult ReadRegular(const std::string& path, int access, size_t maxBytes, std::string& bytes) {
    bytes.clear();
    TUniqueFd fd = OpenRegularFile(path, access);
    if (!fd) return TReadResult::NotOpened;
    bytes.resize(maxBytes);
    size_t got = 0;
    bool ok = true;
    while (got < maxBytes) {
        const ssize_t n = read(fd.Get(), bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    if (!fd.Close()) ok = false;
    return ok ? TReadResult::Read : TReadResult::ReadError;
}

}  // namespace

TReadResult ReadUpdatableFile(const std::string& path, size_t maxBytes, std::string& bytes) {
    return ReadRegular(path, O_RDWR, maxBytes, bytes);
}

TReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes) {
    return ReadRegular(path, O_RDONLY, maxBytes, bytes);
}

TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = ResolvedTarget(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) return TReplaceResult::NotCreated;

    const std::string dir = SplitPath(target).Dir;
    std::string temporary;
    TUniqueFd fd = CreateTemporary(dir, temporary);
    if (!fd) return TReplaceResult::NotCreated;
    if (exists) {
        (void)fchmod(fd.Get(), old.st_mode & 07777);
        // Root saving another user's file leaves it that user's; anyone
        // else cannot change the owner and keeps it as it comes.
        if (geteuid() == 0) (void)fchown(fd.Get(), old.st_uid, old.st_gid);
    }

    bool ok = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    if (!ok) {
        unlink(temporary.c_str());
        return TReplaceResult::WriteFailed;
    }
    // The bytes are safe on the disk; what fails now is the name itself
    // (empty, too long, or not allowed here), so no file of that name can
    // be created.
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return TReplaceResult::NotCreated;
    }
    SyncDirectory(dir);
    return TReplaceResult::Replaced;
}
