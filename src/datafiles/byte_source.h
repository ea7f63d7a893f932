#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include "host/file_holders.h"

// Where the bytes of a line file come from. The conversion reads the file
// twice, so a source can go back to its start.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Up to size bytes into buffer: the count, 0 at the end, -1 when the
    // bytes cannot be read.
    virtual ssize_t Read(char* buffer, size_t size) = 0;
    // Back to the first byte; false when that cannot be done.
    [[nodiscard]] virtual bool Rewind() = 0;
};

// A file on disk, kept open from Open until the source goes.
class TFileByteSource : public TByteSource {
public:
    TFileByteSource() = default;

    // False when the name is empty, names nothing, or names anything but a
    // regular file that can be read (a directory, a pipe, a device).
    [[nodiscard]] bool Open(const std::string& name);
    ssize_t Read(char* buffer, size_t size) override;
    bool Rewind() override;

private:
    TUniqueFd fd;
};

// Bytes already in memory; they must outlive the source.
class TMemoryByteSource : public TByteSource {
public:
    explicit TMemoryByteSource(std::string_view bytes) : bytes(bytes) {}
    ssize_t Read(char* buffer, size_t size) override;
    bool Rewind() override;

private:
    std::string_view bytes;
    size_t pos = 0;
};
