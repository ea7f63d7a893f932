#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include "host/file_holders.h"

// A digitized data file, open for appending. Every line goes to the
// operating system in one write as it is recorded, ended by CR LF, so a
// killed program, a closed terminal or a crash loses nothing the screen
// showed as recorded. The system calls go through the host's file device.
class TOutputFile {
public:
    TOutputFile() = default;
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Opens name for appending. Only a name where no file exists is
    // created: an existing file that cannot be opened for appending is left
    // as it is and the result is false.
    [[nodiscard]] bool Open(const std::string& name);
    bool IsOpen() const { return fd.IsOpen(); }
    // Appends text and CR LF. False when the line could not be written
    // whole; what of it reached the file is taken back, so the file never
    // holds half a line. A file removed by someone else while it is open
    // is put back under its name, with everything written so far. An
    // existing file whose last line has no line end gets one first (LF
    // after a CR, else CR LF), so the new line starts a line of its own.
    [[nodiscard]] bool WriteLine(std::string_view text);
    // Asks the system to put what was written on the disk; false when the
    // device reports an error.
    [[nodiscard]] bool Sync();
    // Puts the file on the disk and closes it: false when the system
    // reports an error, of the sync or of the close.
    [[nodiscard]] bool Close();

private:
    [[nodiscard]] bool PutBack();
    // What the file needs before its first new line: "", "\n" or "\r\n".
    std::string LineEndNeeded(off_t size);

    TUniqueFd fd;
    std::string name;
    bool lastLineEnded = false;  // known once the file's end was looked at
    std::string line;            // the line being written, kept so its room is reused
};
