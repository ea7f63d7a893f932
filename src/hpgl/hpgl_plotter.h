#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include "hpgl/plot_mapping.h"

// Where the plot's text goes.
class TPlotOutput {
public:
    virtual ~TPlotOutput() = default;
    // False when the bytes could not be written.
    [[nodiscard]] virtual bool Write(std::string_view bytes) = 0;
};

// The plot kept as text.
class TStringPlotOutput : public TPlotOutput {
public:
    bool Write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// Turns segments of map points into HPGL commands: close points dropped
// when asked, strokes clipped to the window, points mapped to the sheet.
// The plot is
//   IN; SP1; then per stroke PU x,y; and PD with its further points
//   (a one-point segment: PD; at its point), then PU; SP0;
// each command on a line of its own ended by CR LF.
//
// Dropping close points keeps a segment's first point and every point at
// least the tolerance from the last one kept, and also drops a point that
// would not move the pen (the same plotter unit as the last one kept, so a
// tolerance of 0 drops repeated points). A segment's last point always
// counts: when it is too close to the last point kept, it takes that
// point's place, so the segment ends where it ended on the map and no PD
// goes to where the pen already is.
class THpglPlotter {
public:
    THpglPlotter(const TPlotParams& params, const TMapWindow& window, TPlotOutput& output);
    void Begin();
    // The next point of the current segment.
    void Vertex(TMapPoint p);
    void EndSegment();
    // Ends the last segment and the plot; false when a write failed.
    [[nodiscard]] bool Finish();
    // Points written to the plot.
    size_t Plotted() const { return plotted; }

private:
    bool TooClose(TMapPoint a, TMapPoint b) const;
    void Keep(TMapPoint p);
    void Edge(TMapPoint a, TMapPoint b);
    void StartStroke(TPlotterPoint p);
    void StrokeTo(TPlotterPoint p);
    void EndStroke();
    void Dot(TPlotterPoint p);
    void PutPoint(TPlotterPoint p);
    void Put(std::string_view s);
    void Flush();

    TPlotParams params;
    TMapWindow window;
    TPlotMapping mapping;
    TPlotOutput& output;
    long double toleranceUnits;

    // The segment: its points kept so far, the last of them, and a point
    // too close to it that is kept only if it turns out to be the last.
    // While close points are dropped, the edge to the last kept point waits
    // (from edgeFrom), so that the segment's end can take that point's place.
    size_t keptInSegment = 0;
    TMapPoint lastKept;
    TMapPoint edgeFrom;
    std::optional<TMapPoint> waiting;

    bool strokeOpen = false;
    size_t strokePoints = 0;  // points after the stroke's PU
    TPlotterPoint pen;        // where the open stroke's pen is
    size_t plotted = 0;
    bool writeFailed = false;
    std::string pending;
};
