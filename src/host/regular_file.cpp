#include "host/regular_file.h"
#include <fcntl.h>
#include <sys/stat.h>

TUniqueFd OpenRegularFile(const std::string& path, int access) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // Non-blocking, so that a FIFO put in the file's place since the look
    // above cannot hold the open.
    TUniqueFd fd(open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return fd;
}
