/*
 * Each holder owns at most one handle, and -1 or null marks an empty one. Moves take the handle
 * through Release, so two holders never close the same one.
 */
#include "host/file_holders.h"
#include <cerrno>
#include <unistd.h>

TUniqueFd& TUniqueFd::operator=(TUniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

int TUniqueFd::Release() {
    int held = fd;
    fd = -1;
    return held;
}

void TUniqueFd::Reset(int newFd) {
    if (fd >= 0 && fd != newFd) {
        // A holder often goes on an error path; keeping errno lets the caller still read the first
        // failure.
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    fd = newFd;
}

bool TUniqueFd::Close() {
    if (fd < 0) return true;
    // Emptied before the close, so a failed close is not repeated by the destructor.
    const int held = Release();
    return ::close(held) == 0 || errno == EINTR;
}

TUniqueFile& TUniqueFile::operator=(TUniqueFile&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

std::FILE* TUniqueFile::Release() {
    std::FILE* held = file;
    file = nullptr;
    return held;
}

void TUniqueFile::Reset(std::FILE* newFile) {
    if (file && file != newFile) {
        const int saved = errno;
        std::fclose(file);
        errno = saved;
    }
    file = newFile;
}

bool TUniqueFile::Close() {
    if (!file) return true;
    return std::fclose(Release()) == 0;
}
