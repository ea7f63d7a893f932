#pragma once
#include <vector>

#include "calibration/sound_positions.h"

// The frames the fits work in: the tablet positions and the map
// coordinates each moved to their centroid and scaled to a mean distance
// of sqrt(2) from it, so that tablet counts in the tens of thousands and
// map degrees near 0.001 meet as numbers near 1. Whether points lie on a
// line, or a fit squeezes the plane flat, is then judged by one relative
// threshold, CalEpsilon, whatever the units.

struct TFitFrame {
    long double CX = 0, CY = 0;  // the centroid
    long double Scale = 1;       // sqrt(2) over the mean distance from it
    TPlanePoint In(const TPlanePoint& p) const { return {Scale * (p.X - CX), Scale * (p.Y - CY)}; }
};

// The frame of the points; Scale is 1 when they all coincide.
TFitFrame FrameOf(const std::vector<TPlanePoint>& points);

// The points as the frame has them.
std::vector<TPlanePoint> InFrame(const TFitFrame& frame, const std::vector<TPlanePoint>& points);

// a * b.
TMatrix3 Multiply(const TMatrix3& a, const TMatrix3& b);

// The matrix between the tablet's and the map's frames for one between the
// tablet and the map, and back (points as row vectors, (u, v, w) = (x, y, 1)
// * M, as everywhere).
TMatrix3 IntoFrames(const TMatrix3& m, const TFitFrame& tablet, const TFitFrame& map);
TMatrix3 OutOfFrames(const TMatrix3& inFrames, const TFitFrame& tablet, const TFitFrame& map);

// Whether points (in their frame) lie on one line: the smaller singular
// value of their coordinates no more than CalEpsilon times the larger.
// Fewer than two points count as on a line.
bool OnOneLine(const std::vector<TPlanePoint>& inFrame);

// Whether a matrix between frames squeezes the plane onto a line or a
// point: its smallest singular value no more than CalEpsilon times its
// largest.
bool Collapses(const TMatrix3& inFrames);
