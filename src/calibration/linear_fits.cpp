// The affine and the similarity fits: linear in their terms, so one least-
// squares solution each, with the leverages of the linear hat matrix.

#include <cmath>

#include "calibration/frame_fits.h"
#include "calibration/svd.h"

std::vector<TLeverage> PointLeverages(const TDenseMatrix& jacobian) {
    // The hat matrix is U U^T over the columns of U that count.
    const TSvd svd = Svd(jacobian);
    const size_t rank = SvdRank(svd);
    std::vector<TLeverage> leverage(jacobian.Rows() / 2);
    for (size_t i = 0; i < leverage.size(); ++i) {
        TLeverage& h = leverage[i];
        for (size_t k = 0; k < rank; ++k) {
            const long double x = svd.U(2 * i, k), y = svd.U(2 * i + 1, k);
            h.XX += x * x;
            h.XY += x * y;
            h.YY += y * y;
        }
    }
    return leverage;
}

TFrameFit FitAffineInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map) {
    const size_t n = tablet.size();
    // X and Y share one design matrix, rows (x', y', 1).
    TDenseMatrix design(n, 3);
    std::vector<long double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        design(i, 0) = tablet[i].X;
        design(i, 1) = tablet[i].Y;
        design(i, 2) = 1;
        xs[i] = map[i].X;
        ys[i] = map[i].Y;
    }
    const TSvd svd = Svd(design);
    TFrameFit fit;
    if (SvdRank(svd) < 3) {
        fit.Fault = TFitFault::TabletOnOneLine;
        return fit;
    }
    const std::vector<long double> u = SvdSolve(svd, xs), v = SvdSolve(svd, ys);
    fit.Matrix = {{{u[0], v[0], 0}, {u[1], v[1], 0}, {u[2], v[2], 1}}};
    for (size_t i = 0; i < n; ++i) {
        const long double h = svd.U(i, 0) * svd.U(i, 0) + svd.U(i, 1) * svd.U(i, 1) + svd.U(i, 2) * svd.U(i, 2);
        fit.Leverage.push_back({h, 0, h});
    }
    return fit;
}

TFrameFit FitSimilarityInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map) {
    // Both sets have their centroid at the origin, so the rotation and
    // scale come from the two sums alone and the shift is what rounding
    // left of the centroids.
    long double along = 0, across = 0, spread = 0;
    for (size_t i = 0; i < tablet.size(); ++i) {
        const TPlanePoint& t = tablet[i];
        const TPlanePoint& m = map[i];
        along += t.X * m.X + t.Y * m.Y;
        across += t.X * m.Y - t.Y * m.X;
        spread += t.X * t.X + t.Y * t.Y;
    }
    TFrameFit fit;
    const long double a = along / spread, b = across / spread;
    const long double n = static_cast<long double>(tablet.size());
    long double c = 0, d = 0;
    for (size_t i = 0; i < tablet.size(); ++i) {
        c += map[i].X - a * tablet[i].X + b * tablet[i].Y;
        d += map[i].Y - b * tablet[i].X - a * tablet[i].Y;
    }
    fit.Matrix = {{{a, b, 0}, {-b, a, 0}, {c / n, d / n, 1}}};
    // The hat matrix's block for a point is h times the unit matrix.
    for (const TPlanePoint& t : tablet) {
        const long double h = 1 / n + (t.X * t.X + t.Y * t.Y) / spread;
        fit.Leverage.push_back({h, 0, h});
    }
    return fit;
}
