#include "calibration/fit_figures.h"

#include <algorithm>
#include <cmath>

#include "calibration/angles.h"
#include "calibration/fit_frames.h"

namespace {

// A point stands out when its standardised residual passes every other's
// by more than rounding: with as many terms as four points can check (an
// affine fit of four), all of them come out equal.
constexpr long double standsOut = 1e-6L;

// A difference as the window shows it: metres under longitude-latitude.
TPlanePoint Shown(long double dx, long double dy, long double latitude, bool lonLat) {
    return lonLat ? DegreesToMetres(dx, dy, latitude) : TPlanePoint{dx, dy};
}

bool Difference(const TFit& fit, const TControlPoint& p, long double& dx, long double& dy) {
    long double x = 0, y = 0;
    if (!FitPosition(fit, p.TabletX, p.TabletY, x, y)) return false;
    dx = x - p.MapX;
    dy = y - p.MapY;
    return true;
}

std::optional<long double> LeaveOneOut(TFitKind kind, const TControlPoints& points, size_t i, bool lonLat) {
    TControlPoints others = points;
    others[i].InUse = false;
    long double dx = 0, dy = 0;
    if (!Difference(FitControlPoints(kind, others), points[i], dx, dy)) return std::nullopt;
    const TPlanePoint d = Shown(dx, dy, points[i].MapY, lonLat);
    return std::hypot(d.X, d.Y);
}

// The mean distance of the map points in use from their centroid: the size
// against which a residual counts as nothing.
long double MapSpread(const TControlPoints& points) {
    std::vector<TPlanePoint> map;
    for (const TControlPoint& p : points)
        if (p.InUse) map.push_back({p.MapX, p.MapY});
    return std::sqrt(2.0L) / FrameOf(map).Scale;
}

// The residual e of a point against the part of it the fit leaves free:
// sqrt(e^T (I - H)^+ e) with H the point's block of the hat matrix, which
// is |e| / sqrt(1 - h) where the fit treats X and Y alike. A single point
// that is wrong has the largest of these figures, however the points lie.
// Where the fit leaves the point free in one direction only (the block of
// I - H has rank 1, as at a corner whose removal leaves the others on a
// line), the point is checked along that direction, and e lies along it.
// None where the fit leaves the point no freedom.
std::optional<long double> WeightedResidual(const TPlanePoint& e, const TLeverage& h) {
    const long double a = 1 - h.XX, b = -h.XY, c = 1 - h.YY;
    const long double half = (a + c) / 2, apart = std::hypot((a - c) / 2, b);
    const long double larger = half + apart, smaller = half - apart;
    if (!(larger > CalEpsilon)) return std::nullopt;
    const long double along = a * e.X * e.X + 2 * b * e.X * e.Y + c * e.Y * e.Y;
    // With one freedom, (I - H) = larger v v^T and its pseudo-inverse is
    // v v^T / larger, so e^T (I - H)^+ e = e^T (I - H) e / larger^2.
    const long double q = smaller <= CalEpsilon ? along / (larger * larger)
                                                : (c * e.X * e.X - 2 * b * e.X * e.Y + a * e.Y * e.Y) / (a * c - b * b);
    return std::sqrt(std::max(q, 0.0L));
}

void MarkWorst(TFitFigures& f) {
    std::optional<size_t> worst;
    long double first = 0, second = 0;
    for (size_t i = 0; i < f.Points.size(); ++i) {
        const std::optional<long double>& s = f.Points[i].Standardised;
        if (!s) continue;
        if (!worst || *s > first) {
            second = worst ? first : second;
            first = *s;
            worst = i;
        } else if (*s > second) {
            second = *s;
        }
    }
    if (worst && first > 0 && first > second * (1 + standsOut)) f.Worst = worst;
}

}  // namespace

TPlanePoint DegreesToMetres(long double dLon, long double dLat, long double latitude) {
    return {dLon * MetresPerDegreeEast * std::cos(latitude * Pi / 180), dLat * MetresPerDegreeNorth};
}

TFitFigures JudgeFit(TFitKind kind, const TControlPoints& points, bool lonLat) {
    TFitFigures f;
    f.Metres = lonLat;
    f.Fit = FitControlPoints(kind, points);
    f.Points.resize(points.size());
    for (const TControlPoint& p : points) f.InUse += p.InUse;
    if (!f.Fit.Fitted()) return f;

    TFit judged = f.Fit;
    if (kind == fkProjective && f.InUse == 4) {
        TFit affine = FitControlPoints(fkAffine, points);
        if (affine.Fitted()) {
            judged = affine;
            f.AffineMisfit = true;
        }
    }

    // The statistics in the fit's own units, where the leverages hold.
    long double sumOfSquares = 0, shownSquares = 0;
    std::vector<TPlanePoint> residuals(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const TControlPoint& p = points[i];
        TPointFigures& figures = f.Points[i];
        long double dx = 0, dy = 0;
        figures.HasResidual = Difference(p.InUse ? judged : f.Fit, p, dx, dy);
        if (!figures.HasResidual) continue;
        residuals[i] = {dx, dy};
        const TPlanePoint d = Shown(dx, dy, p.MapY, lonLat);
        figures.DX = d.X;
        figures.DY = d.Y;
        figures.Length = std::hypot(d.X, d.Y);
        if (p.InUse) {
            sumOfSquares += dx * dx + dy * dy;
            shownSquares += figures.Length * figures.Length;
        } else {
            figures.LeaveOneOut = figures.Length;
        }
    }
    const long double n = static_cast<long double>(f.InUse);
    const long double rms = std::sqrt(sumOfSquares / n);
    f.Rms = std::sqrt(shownSquares / n);
    const bool exact = rms <= CalEpsilon * MapSpread(points);

    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i].InUse) continue;
        TPointFigures& figures = f.Points[i];
        figures.LeaveOneOut = LeaveOneOut(kind, points, i, lonLat);
        if (!figures.HasResidual || judged.Leverage.empty()) continue;
        const std::optional<long double> weighted = WeightedResidual(residuals[i], judged.Leverage[i]);
        if (!weighted) continue;
        figures.Standardised = exact ? 0 : *weighted / rms;
    }
    f.Exact = exact;
    f.OnePointsWorth = !exact && 2 * f.InUse == FitTerms(judged.Kind) + 2;
    // Without any one of them the others fit exactly, so none can be told
    // from the rest, whatever rounding or a free direction makes of the
    // figures.
    if (!exact && !f.OnePointsWorth) MarkWorst(f);
    return f;
}
