#pragma once
#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The system calls under the data files a digitizing run appends to, behind
// one interface as the printer's are: each is the POSIX call of the same
// name, -1 with errno on failure. The host's calls them; a test puts in a
// device that fails a sync (a write the kernel reports lost only then, on
// NFS, a USB stick or a quota), fails a write, or lets another program make
// the file between two opens.
class TFileDevice {
public:
    virtual ~TFileDevice() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual ssize_t Read(int fd, void* data, size_t size) = 0;
    virtual ssize_t ReadAt(int fd, void* data, size_t size, off_t offset) = 0;
    virtual int DataSync(int fd) = 0;
    virtual int Stat(int fd, struct stat& st) = 0;
    virtual int Truncate(int fd, off_t size) = 0;
    virtual int SetStatusFlags(int fd, int flags) = 0;
    virtual int StatusFlags(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Unlink(const std::string& path) = 0;
};

class THostFileDevice : public TFileDevice {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    ssize_t Read(int fd, void* data, size_t size) override;
    ssize_t ReadAt(int fd, void* data, size_t size, off_t offset) override;
    int DataSync(int fd) override;
    int Stat(int fd, struct stat& st) override;
    int Truncate(int fd, off_t size) override;
    int SetStatusFlags(int fd, int flags) override;
    int StatusFlags(int fd) override;
    int Close(int fd) override;
    int Unlink(const std::string& path) override;
};

// A test's device: the host's files, with syncs counted, the next syncs or
// writes failing on demand, and a step run just before a file is created.
class TFaultyFileDevice : public THostFileDevice {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int DataSync(int fd) override;

    int syncs = 0;
    // The next failSyncs syncs fail with EIO, the next failWrites writes
    // with writeError, each taking nothing.
    int failSyncs = 0;
    int failWrites = 0;
    int writeError = ENOSPC;
    // Called with the path before each open that may only create the file
    // (O_CREAT with O_EXCL).
    std::function<void(const std::string&)> beforeCreate;
};
