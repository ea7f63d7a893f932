#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "datafiles/byte_source.h"

// The lines of a data file, LF or CR LF ended, read in bounded memory
// whatever their length: at most maxKeptBytes of a line are kept and the
// rest is only looked at for anything but blanks.
struct TRawLine {
    std::string_view Text;  // the kept bytes, without the line end; valid until the next line
    uint64_t Number = 0;    // 1 for the file's first line
    bool MoreText = false;  // the line went on past Text with more than blanks
    bool HasNul = false;    // a NUL byte anywhere in the line: no text file writes one
};

class TLineSplitter {
public:
    static constexpr size_t maxKeptBytes = 255;

    explicit TLineSplitter(TByteSource& source);
    // The next line; false at the end of the source or when it could not be
    // read (Failed then tells).
    bool Next(TRawLine& line);
    bool Failed() const { return failed; }
    // Bytes taken from the source so far, for a progress figure.
    uint64_t BytesRead() const { return bytesRead; }
    // Bytes taken from the source that no line has given yet.
    uint64_t Buffered() const { return len - pos; }

private:
    [[nodiscard]] bool Fill();
    TByteSource& source;
    bool failed = false;
    bool atEnd = false;
    std::vector<char> buffer;
    size_t pos = 0, len = 0;
    uint64_t bytesRead = 0;
    uint64_t lineNumber = 0;
    std::string kept;
};
