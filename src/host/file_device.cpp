/*
 * Hands file operations straight to the system calls, and gives tests a variant that can fail a
 * write or sync before it reaches the host, leaving the file untouched.
 */
#include "host/file_device.h"
#include <fcntl.h>
#include <unistd.h>

int THostFileDevice::Open(const std::string& path, int flags, mode_t mode) { return open(path.c_str(), flags, mode); }
ssize_t THostFileDevice::Write(int fd, const void* data, size_t size) { return write(fd, data, size); }
ssize_t THostFileDevice::Read(int fd, void* data, size_t size) { return read(fd, data, size); }
ssize_t THostFileDevice::ReadAt(int fd, void* data, size_t size, off_t offset) { return pread(fd, data, size, offset); }
int THostFileDevice::DataSync(int fd) { return fdatasync(fd); }
int THostFileDevice::Stat(int fd, struct stat& st) { return fstat(fd, &st); }
int THostFileDevice::Truncate(int fd, off_t size) { return ftruncate(fd, size); }
// F_SETFL replaces the whole set of status flags, so changing one means starting from StatusFlags.
int THostFileDevice::SetStatusFlags(int fd, int flags) { return fcntl(fd, F_SETFL, flags); }
int THostFileDevice::StatusFlags(int fd) { return fcntl(fd, F_GETFL); }
int THostFileDevice::Close(int fd) { return close(fd); }
int THostFileDevice::Unlink(const std::string& path) { return unlink(path.c_str()); }

int TFaultyFileDevice::Open(const std::string& path, int flags, mode_t mode) {
    // A file the hook makes under this name turns the open below into an EEXIST failure.
    if ((flags & O_CREAT) && (flags & O_EXCL) && beforeCreate) beforeCreate(path);
    return THostFileDevice::Open(path, flags, mode);
}

ssize_t TFaultyFileDevice::Write(int fd, const void* data, size_t size) {
    // With writeError set to EINTR, WriteAll retries until failWrites is down to 0.
    if (failWrites > 0) {
        --failWrites;
        errno = writeError;
        return -1;
    }
    return THostFileDevice::Write(fd, data, size);
}

int TFaultyFileDevice::DataSync(int fd) {
    // Counted before the failure check, so failed syncs count too.
    ++syncs;
    if (failSyncs > 0) {
        --failSyncs;
        errno = EIO;
        return -1;
    }
    return THostFileDevice::DataSync(fd);
}
