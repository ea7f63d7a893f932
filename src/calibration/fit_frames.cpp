/*
 * Moves points and fit matrices between raw coordinates and centred, scaled frames, and tests for
 * degenerate input there. FrameOf yields the frame that InFrame applies to points. A matrix fitted
 * between two frames comes back through OutOfFrames, which needs those same two frames.
 */
#include "calibration/fit_frames.h"

#include <cmath>

#include "calibration/svd.h"

TFitFrame FrameOf(const std::vector<TPlanePoint>& points) {
    TFitFrame frame;
    if (points.empty()) return frame;
    const long double n = static_cast<long double>(points.size());
    for (const TPlanePoint& p : points) {
        frame.CX += p.X;
        frame.CY += p.Y;
    }
    frame.CX /= n;
    frame.CY /= n;
    long double distance = 0;
    for (const TPlanePoint& p : points) distance += std::hypot(p.X - frame.CX, p.Y - frame.CY);
    distance /= n;
    // Coincident points have distance 0 and keep Scale 1, which avoids a division by zero. For (0,
    // 0) and (2, 0) the centroid is (1, 0), the distance 1 and Scale sqrt(2).
    if (distance > 0) frame.Scale = std::sqrt(2.0L) / distance;
    return frame;
}

std::vector<TPlanePoint> InFrame(const TFitFrame& frame, const std::vector<TPlanePoint>& points) {
    std::vector<TPlanePoint> moved;
    moved.reserve(points.size());
    for (const TPlanePoint& p : points) moved.push_back(frame.In(p));
    return moved;
}

TMatrix3 Multiply(const TMatrix3& a, const TMatrix3& b) {
    TMatrix3 c{};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            long double sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    return c;
}

namespace {

// (x', y', 1) = (x, y, 1) * Into(frame), and its inverse.
TMatrix3 Into(const TFitFrame& f) {
    return {{{f.Scale, 0, 0}, {0, f.Scale, 0}, {-f.Scale * f.CX, -f.Scale * f.CY, 1}}};
}
TMatrix3 OutOf(const TFitFrame& f) { return {{{1 / f.Scale, 0, 0}, {0, 1 / f.Scale, 0}, {f.CX, f.CY, 1}}}; }

}  // namespace

TMatrix3 IntoFrames(const TMatrix3& m, const TFitFrame& tablet, const TFitFrame& map) {
    // With row vectors the leftmost factor acts first: out of the tablet's frame, through m, then
    // into the map's.
    return Multiply(Multiply(OutOf(tablet), m), Into(map));
}

TMatrix3 OutOfFrames(const TMatrix3& inFrames, const TFitFrame& tablet, const TFitFrame& map) {
    return Multiply(Multiply(Into(tablet), inFrames), OutOf(map));
}

bool OnOneLine(const std::vector<TPlanePoint>& inFrame) {
    if (inFrame.size() < 2) return true;
    TDenseMatrix a(inFrame.size(), 2);
    for (size_t i = 0; i < inFrame.size(); ++i) {
        a(i, 0) = inFrame[i].X;
        a(i, 1) = inFrame[i].Y;
    }
    // The rank only detects lines through the origin, so the points must already be centred on
    // their centroid.
    return SvdRank(Svd(a)) < 2;
}

bool Collapses(const TMatrix3& inFrames) {
    TDenseMatrix a(3, 3);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) a(i, j) = inFrames[i][j];
    return SvdRank(Svd(a)) < 3;
}
