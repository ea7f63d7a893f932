/*
 * Turns a line file into an HPGL plot in two readings of the same source. The first, done by
 * ScanLineFile for FirstReading, counts lines and finds the extent, which settles the window; the
 * second, Plot, rewinds and feeds the coordinates to the plotter. The source must therefore be
 * rewindable, and both readings must use the same YFirst. ConvertLineFile sends the plot to a
 * given output, while WriteHpglFile sends it to a replacement file and commits that only after a
 * complete plot.
 */
#include "hpgl/hpgl_conversion.h"
#include <algorithm>
#include <new>
#include "host/binary_file.h"
#include "datafiles/line_file.h"

namespace {

// The second reading: every segment through the plotter.
THpglResult Plot(TByteSource& data, const TPlotParams& params, const TMapWindow& window, TPlotOutput& output) {
    THpglResult result;
    if (!data.Rewind()) {
        result.Outcome = THpglOutcome::ReadFailed;
        return result;
    }
    THpglPlotter plotter(params, window, output);
    plotter.Begin();
    TLineFileReader reader(data, params.YFirst);
    TLineFileLine line;
    while (reader.Next(line)) {
        switch (line.Kind) {
        case TLineKind::Coordinates:
            plotter.Vertex({line.X, line.Y});
            break;
        case TLineKind::EndLine:
            plotter.EndSegment();
            break;
        // Neither a blank line nor one of kind Other ends the segment here: the points on both
        // sides reach the plotter with no EndSegment between them.
        case TLineKind::Blank:
            break;
        case TLineKind::Other:
            ++result.Skipped;
            break;
        }
    }
    bool written = plotter.Finish();
    result.Plotted = plotter.Plotted();
    // The loop also stops on a read error, so the reader is asked which it was. A read failure
    // outranks a write failure, and an empty window is reported only when neither occurred.
    if (reader.Failed()) result.Outcome = THpglOutcome::ReadFailed;
    else if (!written) result.Outcome = THpglOutcome::WriteFailed;
    else if (result.Plotted == 0) result.Outcome = THpglOutcome::NothingInWindow;
    return result;
}

// The window the plot shows: the dialog's, or the data's own extent.
bool FirstReading(TByteSource& data, const TPlotParams& params, TMapWindow& window, THpglResult& result) {
    TLineFileSummary summary = ScanLineFile(data, params.YFirst);
    result.Skipped = summary.Skipped;
    if (summary.ReadFailed) result.Outcome = THpglOutcome::ReadFailed;
    else if (summary.CoordinateLines == 0) result.Outcome = THpglOutcome::NoCoordinates;
    else {
        window =
            params.WindowFromData ? summary.Extent : TMapWindow{params.MinX, params.MinY, params.MaxX, params.MaxY};
        return true;
    }
    return false;
}
}

TLineFileSummary ScanLineFile(TByteSource& data, bool yFirst) {
    TLineFileSummary summary;
    if (!data.Rewind()) {
        summary.ReadFailed = true;
        return summary;
    }
    TLineFileReader reader(data, yFirst);
    TLineFileLine line;
    TMapWindow& e = summary.Extent;
    while (reader.Next(line)) {
        if (line.Kind == TLineKind::Other) ++summary.Skipped;
        if (line.Kind != TLineKind::Coordinates) continue;
        // The first coordinate line sets all four bounds, so that the initial values of the extent
        // cannot widen it. Points (5,7) and (3,9) give 5,7,5,7 and then 3,7,5,9.
        if (summary.CoordinateLines++ == 0) {
            e = {line.X, line.Y, line.X, line.Y};
        } else {
            e.MinX = std::min(e.MinX, line.X);
            e.MinY = std::min(e.MinY, line.Y);
            e.MaxX = std::max(e.MaxX, line.X);
            e.MaxY = std::max(e.MaxY, line.Y);
        }
    }
    summary.ReadFailed = reader.Failed();
    return summary;
}

THpglResult ConvertLineFile(TByteSource& data, const TPlotParams& params, TPlotOutput& output) {
    THpglResult result;
    TMapWindow window;
    // When the first reading fails or finds no coordinates, nothing has been written to output.
    if (!FirstReading(data, params, window, result)) return result;
    return Plot(data, params, window, output);
}

namespace {
// The plot's bytes straight into the new file that takes the output's
// place once the plot is whole.
class TReplacementOutput : public TPlotOutput {
public:
    explicit TReplacementOutput(TFileReplacement& file) : file(file) {}
    bool Write(std::string_view bytes) override { return file.Write(bytes); }

private:
    // Held by reference, so the replacement file must outlive this object.
    TFileReplacement& file;
};
}  // namespace

THpglResult WriteHpglFile(TByteSource& data, const TPlotParams& params, const std::string& outputName) {
    THpglResult result;
    TMapWindow window;
    if (!FirstReading(data, params, window, result)) return result;
    if (outputName.empty()) {
        result.Outcome = THpglOutcome::CannotCreate;
        return result;
    }
    // The plot goes to the new file as it is made, so the memory it takes
    // does not grow with the number of points; the new file is put in the
    // output's place only when the plot is whole, and goes otherwise.
    try {
        TFileReplacement file(outputName);
        if (!file.Begin()) {
            result.Outcome = THpglOutcome::CannotCreate;
            return result;
        }
        TReplacementOutput plot(file);
        // Plot starts from a fresh result, so this assignment replaces the skipped count of the
        // first reading instead of doubling it.
        result = Plot(data, params, window, plot);
        // A plot without a single point in the window also leaves here, before Commit, so it does
        // not replace an earlier output.
        if (result.Outcome != THpglOutcome::Done) return result;
        switch (file.Commit()) {
        case TReplaceResult::Replaced:
            break;
        case TReplaceResult::NotCreated:
        case TReplaceResult::ReadOnly:
            result.Outcome = THpglOutcome::CannotCreate;
            break;
        case TReplaceResult::WriteFailed:
            result.Outcome = THpglOutcome::WriteFailed;
            break;
        }
    } catch (const std::bad_alloc&) {
        result.Outcome = THpglOutcome::OutOfMemory;
    }
    return result;
}
