#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Whole binary files that the program keeps and rewrites, such as its
// configuration file.

enum class TReadResult {
    Read,       // the file's first bytes are read
    NotOpened,  // no such file, not a regular file, or not open for reading and writing
    ReadError,  // opened, but a read or the close failed; the bytes read before it are kept
};

// Reads at most maxBytes bytes of path into bytes. Only a regular file
// that can be opened for reading and writing counts: a read-only file is
// not opened, and a directory, a device or a FIFO is refused without
// being opened, so that a read never waits on one.
[[nodiscard]] TReadResult ReadUpdatableFile(const std::string& path, size_t maxBytes, std::string& bytes);

// The same for a file that need only be readable.
[[nodiscard]] TReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes);

enum class TReplaceResult {
    Replaced,     // path now holds exactly the bytes, on the disk
    NotCreated,   // no file of that name could be made (or put in place); nothing changed
    WriteFailed,  // writing or flushing the new file failed; nothing changed
};

// Gives path exactly these bytes without ever leaving it half written:
// the bytes go to a new file beside it, are flushed to the disk, and the
// new file is renamed over the old one. On any failure the old file stays
// whole and the new one is removed. An existing file keeps its permission
// bits; one that is read-only, or that is not a regular file (a device, a
// directory, a FIFO), is not replaced. A symbolic link keeps pointing at
// the file, which is replaced where it is.
[[nodiscard]] TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes);
