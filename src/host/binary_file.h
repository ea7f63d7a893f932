#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "host/file_holders.h"
#include "host/regular_file.h"

// Whole files that the program keeps and rewrites, such as its
// configuration file, and files it writes whole, such as a plot.

// Why a file could not be read or written: an errno value, or
// NotARegularFile (host/regular_file.h) for a name that stands for a device
// or a FIFO. The reason as the system words it ("Permission denied", "Is a
// directory", "No space left on device"), for the user's message.
std::string FileErrorText(int error);

enum class TReadResult {
    Read,       // the file's first bytes are read
    NotOpened,  // no such file, not a regular file, or not readable
    ReadError,  // opened, but a read or the close failed; the bytes read before it are kept
};

// Reads at most maxBytes bytes of path into bytes. Only a regular file is
// read: a directory, a device or a FIFO is refused without being opened,
// so that a read never waits on one. When the file is not read whole,
// error (if given) gets the reason.
[[nodiscard]] TReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                                          int* error = nullptr);

enum class TReplaceResult {
    Replaced,     // path now holds exactly the bytes, on the disk
    NotCreated,   // no file of that name could be made (or put in place); nothing changed
    ReadOnly,     // the file there may not be written; nothing changed
    WriteFailed,  // writing or flushing the new file failed; nothing changed
};

// A file given new contents without ever being half written: the bytes go
// to a new file beside it, are flushed to the disk, and the new file is
// renamed over the old one at Commit. On any failure, and when the
// replacement ends without Commit, the old file stays whole and the new
// one is removed. An existing file keeps its permission bits; one that is
// read-only, or that is not a regular file (a device, a directory, a
// FIFO), is not replaced. A symbolic link keeps pointing at the file,
// which is replaced where it is.
//
// The new file's name is hidden (it starts with a dot) and carries the
// host's name and the process's id. A save that a kill interrupted leaves
// one behind; each new replacement removes those of its own host whose
// process no longer runs and that are older than StaleMinutes, so they
// never pile up, while another program's save in progress, or one from
// another machine sharing the folder, is never touched.
class TFileReplacement {
public:
    static constexpr int StaleMinutes = 10;

    explicit TFileReplacement(const std::string& path);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Makes the new file; false when it cannot be made or the old file may
    // not be replaced (Failure then says which, Error why).
    [[nodiscard]] bool Begin();
    // Adds bytes to the new file; false once a write has failed (Commit
    // then fails too).
    [[nodiscard]] bool Write(std::string_view bytes);
    // Flushes the new file to the disk and closes it, leaving Commit only
    // the rename: files that belong together are all flushed first and then
    // put in place one after another, so that an end of the program while
    // they are written leaves nothing but the renames between the old set
    // and the new. False when that fails (Commit then fails too).
    [[nodiscard]] bool Flush();
    // Flushes the new file to the disk, unless Flush did, puts it in the old
    // one's place and hurries the rename to the disk.
    [[nodiscard]] TReplaceResult Commit();
    // Commit in two steps, for files that belong together: each is put in
    // place (the rename alone, once all are flushed), then the renames of
    // all are hurried to the disk.
    [[nodiscard]] TReplaceResult PutInPlace();
    void SyncPlace() const;

    TReplaceResult Failure() const { return failure; }
    int Error() const { return error; }
    // The new file's name while it exists, for tests.
    const std::string& TemporaryName() const { return temporary; }

    // The name (without its directory) of a new file of a replacement made
    // by process pid on host, and this host's name as it stands there.
    static std::string TemporaryNameFor(const std::string& host, long pid, unsigned counter);
    static std::string HostPart();

private:
    void Fail(TReplaceResult result, int why);
    void Discard();

    std::string target;  // the file replaced, links followed
    std::string dir;
    std::string temporary;
    TUniqueFd fd;
    bool existed = false;
    struct stat old {};
    bool writeFailed = false;
    bool flushed = false;
    TReplaceResult failure = TReplaceResult::Replaced;
    int error = 0;
};

// Gives path exactly these bytes through a TFileReplacement. error (if
// given) gets the reason of a failure.
[[nodiscard]] TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error = nullptr);

// Removes, in dir ("" for the current directory), the new files of
// replacements of this host whose process no longer runs and that were
// last written more than TFileReplacement::StaleMinutes ago. Each
// replacement does this before it starts.
void RemoveStaleReplacements(const std::string& dir);
