#include "host/regular_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// The reason a name is no regular file, from what stat found there.
int NotRegularReason(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : NotARegularFile; }

TUniqueFd Refused(int* error, int why) {
    if (error) *error = why;
    return {};
}
}  // namespace

TUniqueFd OpenRegularFile(const std::string& path, int access, int* error) {
    struct stat st {};
    if (path.empty()) return Refused(error, ENOENT);
    if (stat(path.c_str(), &st) != 0) return Refused(error, errno);
    if (!S_ISREG(st.st_mode)) return Refused(error, NotRegularReason(st));
    // Non-blocking, so that a FIFO put in the file's place since the look
    // above cannot hold the open.
    TUniqueFd fd(open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return Refused(error, errno);
    if (fstat(fd.Get(), &st) != 0) return Refused(error, errno);
    if (!S_ISREG(st.st_mode)) return Refused(error, NotRegularReason(st));
    return fd;
}
