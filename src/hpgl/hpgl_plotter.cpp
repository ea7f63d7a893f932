#include "hpgl/hpgl_plotter.h"
#include <charconv>

namespace {
constexpr size_t flushBytes = 65536;

// Where a straight edge from a to b lies inside the window, as the range
// t0..t1 of a + t * (b - a); false when it misses the window.
bool ClipEdge(const TMapWindow& w, TMapPoint a, TMapPoint b, long double& t0, long double& t1) {
    t0 = 0;
    t1 = 1;
    long double dx = b.X - a.X, dy = b.Y - a.Y;
    // The part of the edge with p * t <= q.
    auto limit = [&](long double p, long double q) {
        if (p == 0) return q >= 0;
        long double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    return limit(-dx, a.X - w.MinX) && limit(dx, w.MaxX - a.X) && limit(-dy, a.Y - w.MinY) && limit(dy, w.MaxY - a.Y);
}

TMapPoint Along(TMapPoint a, TMapPoint b, long double t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}
}

THpglPlotter::THpglPlotter(const TPlotParams& params, const TMapWindow& window, TPlotOutput& output)
    : params(params), window(window), mapping(params, window), output(output),
      toleranceUnits(params.ToleranceMm * unitsPerMm) {}

void THpglPlotter::Begin() { Put("IN;\r\nSP1;\r\n"); }

bool THpglPlotter::TooClose(TMapPoint a, TMapPoint b) const {
    TSheetPoint p = mapping.ToSheet(a), q = mapping.ToSheet(b);
    long double dx = q.X - p.X, dy = q.Y - p.Y;
    return dx * dx + dy * dy < toleranceUnits * toleranceUnits || mapping.ToPlotter(a) == mapping.ToPlotter(b);
}

void THpglPlotter::Vertex(TMapPoint p) {
    if (!params.DeleteClose || keptInSegment == 0) {
        Keep(p);
        return;
    }
    // A point that waited was not the segment's last after all.
    waiting.reset();
    if (TooClose(lastKept, p)) waiting = p;
    else Keep(p);
}

void THpglPlotter::EndSegment() {
    bool drawLast = params.DeleteClose;
    if (waiting && keptInSegment == 1) {
        // The first point of the segment stays, with the end as a point of
        // its own unless the pen would not move.
        if (!(mapping.ToPlotter(*waiting) == mapping.ToPlotter(lastKept))) Keep(*waiting);
    } else if (waiting) {
        // The end takes the place of the last point kept; back in the
        // plotter unit of the point before that, the segment ends there.
        lastKept = *waiting;
        if (mapping.ToPlotter(lastKept) == mapping.ToPlotter(edgeFrom)) {
            drawLast = false;
            if (keptInSegment == 2) {
                keptInSegment = 1;
                lastKept = edgeFrom;
            }
        }
    }
    waiting.reset();
    if (drawLast && keptInSegment >= 2) Edge(edgeFrom, lastKept);
    if (keptInSegment == 1 && window.Contains(lastKept.X, lastKept.Y)) Dot(mapping.ToPlotter(lastKept));
    EndStroke();
    keptInSegment = 0;
}

bool THpglPlotter::Finish() {
    EndSegment();
    Put("PU;\r\nSP0;\r\n");
    Flush();
    return !writeFailed;
}

void THpglPlotter::Keep(TMapPoint p) {
    if (!params.DeleteClose) {
        if (keptInSegment > 0) Edge(lastKept, p);
    } else {
        if (keptInSegment >= 2) Edge(edgeFrom, lastKept);
        edgeFrom = lastKept;
    }
    lastKept = p;
    ++keptInSegment;
}

void THpglPlotter::Edge(TMapPoint a, TMapPoint b) {
    long double t0, t1;
    if (!ClipEdge(window, a, b, t0, t1)) {
        EndStroke();
        return;
    }
    // An edge that comes in from outside starts a new stroke where it enters.
    if (t0 > 0 || !strokeOpen) {
        EndStroke();
        StartStroke(mapping.ToPlotter(Along(a, b, t0)));
    }
    StrokeTo(mapping.ToPlotter(Along(a, b, t1)));
    if (t1 < 1) EndStroke();
}

void THpglPlotter::StartStroke(TPlotterPoint p) {
    Put("PU ");
    PutPoint(p);
    Put(";\r\n");
    strokeOpen = true;
    strokePoints = 0;
    pen = p;
}

void THpglPlotter::StrokeTo(TPlotterPoint p) {
    // Where close points are dropped, a point where the pen already is (an
    // edge clipped to a sliver) is dropped too.
    if (params.DeleteClose && p == pen) return;
    Put(strokePoints == 0 ? "PD " : ",");
    PutPoint(p);
    ++strokePoints;
    pen = p;
}

void THpglPlotter::EndStroke() {
    if (strokeOpen && strokePoints > 0) Put(";\r\n");
    // A stroke whose every point was where the pen already was (an edge
    // clipped to a sliver) is a dot.
    else if (strokeOpen) Put("PD;\r\n");
    strokeOpen = false;
    strokePoints = 0;
}

void THpglPlotter::Dot(TPlotterPoint p) {
    EndStroke();
    Put("PU ");
    PutPoint(p);
    Put(";\r\nPD;\r\n");
}

void THpglPlotter::PutPoint(TPlotterPoint p) {
    char x[16], y[16];
    auto xEnd = std::to_chars(x, x + sizeof x, p.X).ptr;
    auto yEnd = std::to_chars(y, y + sizeof y, p.Y).ptr;
    Put(std::string_view(x, size_t(xEnd - x)));
    Put(",");
    Put(std::string_view(y, size_t(yEnd - y)));
    ++plotted;
}

void THpglPlotter::Put(std::string_view s) {
    pending.append(s);
    if (pending.size() >= flushBytes) Flush();
}

void THpglPlotter::Flush() {
    if (!writeFailed && !pending.empty() && !output.Write(pending)) writeFailed = true;
    pending.clear();
}
