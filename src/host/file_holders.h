#pragma once
#include <cstdio>

// A file descriptor or a stdio stream that is closed when its holder goes,
// so that no way out of a function, an error's least of all, leaves it
// open. Close() is for the one place that wants to know how the close went
// (the last data of a file can fail only there).

class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept;
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd() { Reset(); }

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    explicit operator bool() const { return IsOpen(); }
    // Gives the descriptor up to a caller that closes it; none is held after.
    [[nodiscard]] int Release();
    // Closes the descriptor held (not asking how) and holds fd instead.
    void Reset(int newFd = -1);
    // Closes the descriptor held; false, with errno set, when the system
    // reports an error. A close interrupted by a signal has still released
    // the descriptor on Linux, so it counts as done.
    [[nodiscard]] bool Close();

private:
    int fd = -1;
};

class TUniqueFile {
public:
    TUniqueFile() = default;
    explicit TUniqueFile(std::FILE* file) : file(file) {}
    TUniqueFile(TUniqueFile&& other) noexcept : file(other.Release()) {}
    TUniqueFile& operator=(TUniqueFile&& other) noexcept;
    TUniqueFile(const TUniqueFile&) = delete;
    TUniqueFile& operator=(const TUniqueFile&) = delete;
    ~TUniqueFile() { Reset(); }

    std::FILE* Get() const { return file; }
    explicit operator bool() const { return file != nullptr; }
    [[nodiscard]] std::FILE* Release();
    void Reset(std::FILE* newFile = nullptr);
    // Flushes and closes the stream held; false when either fails.
    [[nodiscard]] bool Close();

private:
    std::FILE* file = nullptr;
};
