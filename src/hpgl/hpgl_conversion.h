#pragma once
#include <cstddef>
#include <string>
#include "datafiles/byte_source.h"
#include "hpgl/hpgl_plotter.h"
#include "hpgl/plot_params.h"

// Turning a line or contour file into an HPGL plot, without a word to the
// user: the outcome says what happened and the command tells the user.

enum class THpglOutcome {
    Done,             // the plot is complete
    NoCoordinates,    // the file holds no coordinate line; nothing written
    NothingInWindow,  // no point of the file lies in the window
    ReadFailed,       // the line file could not be read to its end
    CannotCreate,     // the output file could not be created, or is read-only
    WriteFailed,      // the output file could not be written (a full disk)
    OutOfMemory,      // the plot is too large for the memory there is
};

struct THpglResult {
    THpglOutcome Outcome = THpglOutcome::Done;
    size_t Plotted = 0;  // points written to the plot
    size_t Skipped = 0;  // lines that are neither coordinates, ENDLINE nor blank
};

// What a first reading of a line file finds.
struct TLineFileSummary {
    bool ReadFailed = false;
    size_t CoordinateLines = 0;
    size_t Skipped = 0;
    TMapWindow Extent;  // of its coordinate lines, when there are any
};
TLineFileSummary ScanLineFile(TByteSource& data, bool yFirst);

// Reads the file twice, the first time for its extent (the window when the
// dialog's extents are equal), and writes the plot to output. The plot is
// whole only when the outcome is Done; output may have received a part of
// it otherwise.
[[nodiscard]] THpglResult ConvertLineFile(TByteSource& data, const TPlotParams& params, TPlotOutput& output);

// The same into the file outputName, which is replaced only by a complete
// plot (written beside it as it is made, flushed to the disk and renamed
// over it): on any other outcome an earlier file of that name is left whole
// and the new file is removed. The memory taken does not grow with the
// size of the plot.
[[nodiscard]] THpglResult WriteHpglFile(TByteSource& data, const TPlotParams& params, const std::string& outputName);
