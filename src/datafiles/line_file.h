#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "datafiles/line_splitter.h"

// Reading the line and contour files of the digitizing runs as a plot sees
// them: segments of coordinate lines, each ended by a line holding ENDLINE;
// whatever follows a pair (an elevation, a text) plays no part.

// A number as the runs write it, read the same whatever the locale: an
// optional sign, digits with an optional decimal point, an optional
// exponent ("1.5E3"). Blanks around it are allowed. Nothing else counts,
// nor a value that is not finite (NaN, inf) or beyond the range of a double.
std::optional<long double> ReadNumber(std::string_view text);

enum class TLineKind {
    Coordinates,  // the first two blank-separated fields are numbers
    EndLine,      // ENDLINE, which ends a segment
    Blank,        // nothing but blanks
    Other,        // anything else: skipped, and counted
};

struct TLineFileLine {
    TLineKind Kind = TLineKind::Blank;
    long double X = 0, Y = 0;  // map coordinates of a coordinate line
};

// What one line means. The runs write X first, or Y first when the setup
// uses the axis transform (yFirst); a contour line's elevation and anything
// after the second field play no part. textFollows says the line went on
// past text with more than blanks (a line too long to keep whole), so a
// field that reaches the end of text is not complete.
TLineFileLine ClassifyLine(std::string_view text, bool yFirst, bool textFollows = false);

// Splits a source into lines (LF or CR LF ends) and classifies them. A line
// of any length is read in bounded memory: at most maxKeptBytes of it are
// kept and the rest is only looked at for anything but blanks.
class TLineFileReader {
public:
    static constexpr size_t maxKeptBytes = TLineSplitter::maxKeptBytes;

    TLineFileReader(TByteSource& source, bool yFirst);
    // The next line; false at the end of the source or when it could not be
    // read (Failed then tells).
    bool Next(TLineFileLine& line);
    bool Failed() const { return lines.Failed(); }

private:
    TLineSplitter lines;
    bool yFirst;
};
