#pragma once
#include <functional>
#include <memory>
#include <string>
#include "host/file_holders.h"
#include "toolkit/collection.h"

// The lines of a text file; an empty line is stored as no string.
class TLineCollection : public TCollection<std::unique_ptr<std::string>> {
public:
    TLineCollection(int initialSize, int growBy) : TCollection(initialSize, growBy) {}
    TLineCollection(TLineCollection&&) = default;
    // The text of line i, empty for an empty line.
    std::string Line(int i) const;
    // The reading stopped before the end of the file (the store was full,
    // or memory ran low), so these are not all of its lines.
    bool Cut = false;
};

// The longest text line kept, in bytes; the rest of a longer line is skipped.
constexpr size_t maxLineLength = 255;

// True when name is a file that can be opened for reading as text (a
// directory cannot).
bool CanOpenTextFile(const std::string& name);

// Reads lines (LF or CR LF ends) from a text file through a 4096-byte
// buffer, each cut at 255 bytes without splitting a character. `accept`
// is asked before each line and stops the reading when it says no (low
// memory, a topic's end); reading also stops when the collection is full.
// Returns false when the file cannot be opened.
class TTextReader {
public:
    explicit TTextReader(const std::string& name);
    bool IsOpen() const { return fd.IsOpen(); }
    bool AtEnd();
    // The next line, cut to 255 bytes; false at the end of the file.
    bool ReadLine(std::string& line);
    // Asked before each read from the file: when it says yes the reader
    // takes the file as ended there. A huge file, or a line of gigabytes
    // without a line end, must not keep the program from ending or a key
    // from stopping a print.
    void StopWhen(std::function<bool()> ask) { stop = std::move(ask); }
    bool Stopped() const { return stopped; }

private:
    [[nodiscard]] bool Fill();
    std::function<bool()> stop;
    bool stopped = false;
    TUniqueFd fd;
    char buffer[4096];
    size_t pos = 0, len = 0;
    bool eof = false;
};

// Reads the whole file into lines (stopping when lowMemory or stop says so
// or the collection is full, which marks the lines Cut); sets maxWidth to
// the widest line in cells.
[[nodiscard]] bool ReadTextLines(const std::string& name, TLineCollection& lines, int& maxWidth,
                                 const std::function<bool()>& lowMemory, const std::function<bool()>& stop = {});
