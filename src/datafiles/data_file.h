#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "datafiles/byte_source.h"
#include "datafiles/data_kind.h"
#include "datafiles/data_line.h"
#include "datafiles/line_splitter.h"

// Reading a data file of a known kind as features: one a line for points,
// wells, outcrop positions and outcrops; one a segment for lines and
// contours. Only the segment being read is held, however long the file.

struct TDataPoint {
    double X = 0, Y = 0;
    bool operator==(const TDataPoint&) const = default;
};

struct TDataFeature {
    uint64_t FirstLine = 0, LastLine = 0;  // the lines of the file it comes from
    std::vector<TDataPoint> Points;        // one, or a segment's in their order
    std::string Text;                      // a well's or outcrop position's text, an outcrop's other text
    TFigure Elevation;                     // contours and outcrops
    TFigure DipDirection, Dip;             // outcrops
    std::optional<double> Strike;          // outcrops: from the dip direction, where that is a number
};

// Numbers of lines that could not be read: all counted, the first few kept.
struct TLineNumbers {
    static constexpr size_t keptMax = 5;
    uint64_t Count = 0;
    std::vector<uint64_t> First;
    void Add(uint64_t line);
    // "line 3", "lines 3 and 7", "lines 3, 7, 9, 12, 15 and 4 more"
    std::string Text() const;
};

class TDataFileReader {
public:
    TDataFileReader(TByteSource& source, TDataKind kind, bool yFirst);
    // The next feature; false at the end of the source or when it could not
    // be read (Failed then tells). A segment of one point comes as it is:
    // what takes it decides.
    bool Next(TDataFeature& feature);
    bool Failed() const { return lines.Failed(); }
    // Lines that do not fit the kind, neither blank nor (for segments) an
    // ENDLINE.
    const TLineNumbers& Unreadable() const { return unreadable; }
    uint64_t BytesRead() const { return lines.BytesRead(); }

private:
    bool NextPoint(TDataFeature& feature);
    bool NextSegment(TDataFeature& feature);
    TLineSplitter lines;
    TDataKind kind;
    bool yFirst;
    TLineNumbers unreadable;
    // A contour line whose elevation ended the segment before it starts the next.
    bool havePending = false;
    TDataPoint pendingPoint;
    uint64_t pendingLine = 0;
    std::string pendingElevation;
};
