#pragma once
#include <string>
#include <string_view>

// A file that replaces its target whole or not at all. The bytes go to a new
// file under a temporary name in the target's directory; Commit syncs it to
// the disk and renames it over the target. Until then, and whenever a step
// fails, any earlier file of that name stays as it was, and the temporary
// file is removed.
class TReplacementFile {
public:
    TReplacementFile() = default;
    ~TReplacementFile();  // abandons a file not committed
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Creates the temporary file beside target. False when it cannot be
    // created: an empty name, a directory, a missing or read-only directory.
    // A target that is a symbolic link is replaced where the link points.
    bool Open(const std::string& target);
    // False when the bytes could not all be written (a full disk); later
    // writes are then refused and Commit fails.
    bool Write(std::string_view bytes);
    // Syncs, closes and renames over the target. False, with the temporary
    // file removed, when any of that or an earlier write failed.
    bool Commit();
    // Removes the temporary file; the target is not touched.
    void Abandon();

    bool IsOpen() const { return fd >= 0; }
    const std::string& TempName() const { return tempName; }

private:
    int fd = -1;
    bool failed = false;
    std::string tempName;
    std::string targetName;
};
