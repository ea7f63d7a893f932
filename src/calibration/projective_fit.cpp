// The projective fit through five points or more: the direct linear fit
// gives a start that is good but minimises an algebraic quantity with no
// meaning on the map; Levenberg-Marquardt then moves it to the least
// squares of the map distances, which the residuals report.

#include <array>
#include <cmath>

#include "calibration/frame_fits.h"
#include "calibration/svd.h"

namespace {

constexpr int maxIterations = 200;
constexpr long double firstDamping = 1e-3L, mostDamping = 1e20L;
// A step this small against the terms ends the refinement: it is below
// what the type can tell.
constexpr long double leastStep = 1e-18L;

// The eight terms with w's constant term held at 1: u = x p0 + y p1 + p2,
// v = x p3 + y p4 + p5, w = x p6 + y p7 + 1.
using TTerms = std::array<long double, 8>;

TMatrix3 MatrixOf(const TTerms& p) { return {{{p[0], p[3], p[6]}, {p[1], p[4], p[7]}, {p[2], p[5], 1}}}; }

// The map residuals of the terms (two a point) and, when jacobian is given,
// their derivatives; false when w is not positive at a point, which would
// put it beyond the vanishing line (the terms start with w = 1 at the
// centroid).
bool Residuals(const TTerms& p, const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map,
               std::vector<long double>& r, TDenseMatrix* jacobian) {
    const size_t n = tablet.size();
    r.assign(2 * n, 0.0L);
    for (size_t i = 0; i < n; ++i) {
        const long double x = tablet[i].X, y = tablet[i].Y;
        const long double u = x * p[0] + y * p[1] + p[2];
        const long double v = x * p[3] + y * p[4] + p[5];
        const long double w = x * p[6] + y * p[7] + 1;
        if (!(w > 0)) return false;
        r[2 * i] = u / w - map[i].X;
        r[2 * i + 1] = v / w - map[i].Y;
        if (!jacobian) continue;
        TDenseMatrix& j = *jacobian;
        const long double ww = w * w;
        j(2 * i, 0) = x / w;
        j(2 * i, 1) = y / w;
        j(2 * i, 2) = 1 / w;
        j(2 * i, 6) = -u * x / ww;
        j(2 * i, 7) = -u * y / ww;
        j(2 * i + 1, 3) = x / w;
        j(2 * i + 1, 4) = y / w;
        j(2 * i + 1, 5) = 1 / w;
        j(2 * i + 1, 6) = -v * x / ww;
        j(2 * i + 1, 7) = -v * y / ww;
    }
    return true;
}

long double SumOfSquares(const std::vector<long double>& r) {
    long double sum = 0;
    for (long double v : r) sum += v * v;
    return sum;
}

// The direct linear fit, as a matrix between the frames (points as row
// vectors); false when the smallest two singular values of the system
// are both 0, so that the points leave more than one fit open.
bool DirectLinearFit(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map, TMatrix3& m) {
    const size_t n = tablet.size();
    TDenseMatrix a(2 * n, 9);
    for (size_t i = 0; i < n; ++i) {
        const long double x = tablet[i].X, y = tablet[i].Y, mx = map[i].X, my = map[i].Y;
        const long double rowX[9] = {x, y, 1, 0, 0, 0, -mx * x, -mx * y, -mx};
        const long double rowY[9] = {0, 0, 0, x, y, 1, -my * x, -my * y, -my};
        for (size_t c = 0; c < 9; ++c) {
            a(2 * i, c) = rowX[c];
            a(2 * i + 1, c) = rowY[c];
        }
    }
    const TSvd svd = Svd(a);
    if (svd.S[7] <= CalEpsilon * svd.S[0]) return false;
    // h is H row by row for column vectors, X ~ H x; the matrix of the
    // program takes row vectors, so it is H transposed.
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) m[c][r] = svd.V(3 * r + c, 8);
    return true;
}

}  // namespace

TFrameFit FitProjectiveInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map) {
    TFrameFit fit;
    TMatrix3 start;
    if (!DirectLinearFit(tablet, map, start)) {
        fit.Fault = TFitFault::NotFixed;
        return fit;
    }
    fit.Points = PositionsWithoutSoundMap(start, tablet);
    if (!fit.Points.empty()) {
        fit.Fault = TFitFault::NoSoundPosition;
        return fit;
    }
    // w has one sign over the points, so also at their centroid, the
    // frame's origin, where it is M[2,2]: dividing by it gives w = 1 there.
    const long double w0 = start[2][2];
    TTerms p = {start[0][0] / w0, start[1][0] / w0, start[2][0] / w0, start[0][1] / w0,
                start[1][1] / w0, start[2][1] / w0, start[0][2] / w0, start[1][2] / w0};

    const size_t rows = 2 * tablet.size();
    std::vector<long double> r, tried;
    TDenseMatrix jacobian(rows, 8);
    Residuals(p, tablet, map, r, &jacobian);
    long double cost = SumOfSquares(r);
    long double damping = firstDamping;
    for (int iteration = 0; iteration < maxIterations && cost > 0 && damping < mostDamping; ++iteration) {
        // The damped step as the least-squares solution of J d = -r with
        // rows sqrt(damping * |column|^2) below, each term scaled by its
        // own column (Marquardt).
        TDenseMatrix system(rows + 8, 8);
        std::vector<long double> rhs(rows + 8, 0.0L);
        for (size_t i = 0; i < rows; ++i) {
            for (size_t c = 0; c < 8; ++c) system(i, c) = jacobian(i, c);
            rhs[i] = -r[i];
        }
        for (size_t c = 0; c < 8; ++c) {
            long double column = 0;
            for (size_t i = 0; i < rows; ++i) column += jacobian(i, c) * jacobian(i, c);
            system(rows + c, c) = std::sqrt(damping * column);
        }
        const std::vector<long double> step = SvdSolve(Svd(system), rhs);
        TTerms next = p;
        long double stepSize = 0, size = 0;
        for (size_t c = 0; c < 8; ++c) {
            next[c] += step[c];
            stepSize += step[c] * step[c];
            size += p[c] * p[c];
        }
        // Once the steps are below what the type tells, the fit is there;
        // more damping would only shrink them further.
        const bool last = stepSize <= leastStep * leastStep * size;
        if (Residuals(next, tablet, map, tried, nullptr) && SumOfSquares(tried) < cost) {
            p = next;
            cost = SumOfSquares(tried);
            Residuals(p, tablet, map, r, &jacobian);
            damping /= 10;
        } else {
            damping *= 10;
        }
        if (last) break;
    }
    fit.Matrix = MatrixOf(p);
    fit.Leverage = PointLeverages(jacobian);
    return fit;
}
