#include "calibration/fits.h"

#include <algorithm>
#include <cmath>

#include "calibration/frame_fits.h"

size_t FitMinimumPoints(TFitKind kind) {
    switch (kind) {
    case fkProjective:
        return 4;
    case fkAffine:
    case fkAxis:
        return 3;
    case fkSimilarity:
        return 2;
    }
    return 4;
}

size_t FitTerms(TFitKind kind) {
    switch (kind) {
    case fkProjective:
        return 8;
    case fkAffine:
        return 6;
    case fkSimilarity:
        return 4;
    case fkAxis:
        return 5;
    }
    return 8;
}

namespace {

bool Finite(const TControlPoint& p) {
    return std::isfinite(p.TabletX) && std::isfinite(p.TabletY) && std::isfinite(p.MapX) && std::isfinite(p.MapY);
}

bool WithinLimit(const TControlPoint& p) {
    for (long double v : {p.TabletX, p.TabletY, p.MapX, p.MapY})
        if (std::fabs(v) > CoordinateLimit) return false;
    return true;
}

TFit Refused(TFit fit, TFitFault fault, std::vector<size_t> points = {}) {
    fit.Fault = fault;
    fit.Points = std::move(points);
    return fit;
}

// The first two points in use at one place, on the tablet or on the map.
bool SamePlace(const TControlPoints& points, const std::vector<size_t>& used, bool onTablet,
               std::vector<size_t>& pair) {
    for (size_t a = 0; a < used.size(); ++a)
        for (size_t b = a + 1; b < used.size(); ++b) {
            const TControlPoint& p = points[used[a]];
            const TControlPoint& q = points[used[b]];
            const bool same =
                onTablet ? p.TabletX == q.TabletX && p.TabletY == q.TabletY : p.MapX == q.MapX && p.MapY == q.MapY;
            if (same) {
                pair = {used[a], used[b]};
                return true;
            }
        }
    return false;
}

// The points in use that lie so far from the others, on the tablet or on
// the map, that beside them the others shrink to one place: a coordinate
// typed as 1e12 among others in the thousands. Measured from the middle
// point (the median of X and of Y) against the middle distance from it,
// so that a few such points cannot hide one another; more than a billion
// times that distance is no place on a map or a tablet. Such points would
// make the others look as if on one line, or give a fit of nothing but
// them.
std::vector<size_t> FarOff(const TControlPoints& points, const std::vector<size_t>& used, bool onTablet) {
    std::vector<TPlanePoint> at;
    for (size_t i : used) {
        const TControlPoint& p = points[i];
        at.push_back(onTablet ? TPlanePoint{p.TabletX, p.TabletY} : TPlanePoint{p.MapX, p.MapY});
    }
    auto middle = [](std::vector<long double> values) {
        std::nth_element(values.begin(), values.begin() + long((values.size() - 1) / 2), values.end());
        return values[(values.size() - 1) / 2];
    };
    std::vector<long double> xs, ys;
    xs.reserve(at.size());
    ys.reserve(at.size());
    for (const TPlanePoint& p : at) {
        xs.push_back(p.X);
        ys.push_back(p.Y);
    }
    const long double mx = middle(xs), my = middle(ys);
    std::vector<long double> distances;
    distances.reserve(at.size());
    for (const TPlanePoint& p : at) distances.push_back(std::hypot(p.X - mx, p.Y - my));
    const long double typical = middle(distances);
    std::vector<size_t> far;
    if (!(typical > 0)) return far;
    for (size_t k = 0; k < at.size(); ++k)
        if (distances[k] * CalEpsilon > typical) far.push_back(used[k]);
    return far;
}

TCalPoints CalPoints(const TControlPoints& points, const std::vector<size_t>& used, bool onTablet) {
    TCalPoints cal;
    for (size_t k = 0; k < 4 && k < used.size(); ++k) {
        const TControlPoint& p = points[used[k]];
        cal[k] = onTablet ? TCalPoint{p.TabletX, p.TabletY, 1} : TCalPoint{p.MapX, p.MapY, 1};
    }
    return cal;
}

std::vector<size_t> Mapped(const std::vector<size_t>& indices, const std::vector<size_t>& used) {
    std::vector<size_t> names;
    names.reserve(indices.size());
    for (size_t i : indices) names.push_back(used[i]);
    return names;
}

// The exact fit of the map calibration through four points.
TFit FitFour(TFit fit, const TControlPoints& points, const std::vector<size_t>& used,
             const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map) {
    TCalPoints dig = CalPoints(points, used, true), cal = CalPoints(points, used, false);
    std::vector<size_t> unsound;
    switch (FitFourPoints(dig, cal, fit.Calib.Matrix, &unsound)) {
    case TFourPointFit::Fitted:
        break;
    case TFourPointFit::NotFinite:
        return Refused(fit, TFitFault::NotFinite, used);
    case TFourPointFit::OnALine:
        if (OnOneLine(InFrame(FrameOf(tablet), tablet))) return Refused(fit, TFitFault::TabletOnOneLine);
        if (OnOneLine(InFrame(FrameOf(map), map))) return Refused(fit, TFitFault::MapOnOneLine);
        return Refused(fit, TFitFault::ThreeOnALine, used);
    case TFourPointFit::NoSoundPosition:
        return Refused(fit, TFitFault::NoSoundPosition, Mapped(unsound, used));
    }
    // Exact through all four: each point's map coordinates are its own.
    for (size_t i : used) fit.Leverage[i] = {1, 0, 1};
    return fit;
}

TFit FitAxis(TFit fit, const TControlPoints& points, const std::vector<size_t>& used) {
    TCalPoints dig = CalPoints(points, used, true), cal = CalPoints(points, used, false);
    fit.Calib.Kind = ckAxis;
    if (!ComputeAxis(dig, cal, fit.Calib)) {
        // Point 2 or point 3 as good as on point 1, as the axis transform
        // measures it.
        const long double dx = dig[1].X - dig[0].X, dy = dig[1].Y - dig[0].Y;
        const size_t other = dx * dx + dy * dy < CalEpsilon ? used[1] : used[2];
        return Refused(fit, TFitFault::SameTabletPosition, {used[0], other});
    }
    for (long double term :
         {fit.Calib.CosA, fit.Calib.SinA, fit.Calib.ScaleX, fit.Calib.ScaleY, fit.Calib.OffsetX, fit.Calib.OffsetY})
        if (!std::isfinite(term)) return Refused(fit, TFitFault::Collapsed);
    fit.Leverage.clear();
    return fit;
}

}  // namespace

TFit FitControlPoints(TFitKind kind, const TControlPoints& points) {
    TFit fit;
    fit.Kind = kind;
    fit.Leverage.assign(points.size(), TLeverage{});
    if (points.size() > MaxControlPoints) return Refused(fit, TFitFault::TooManyPoints);
    std::vector<size_t> notFinite, tooLarge, used;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!Finite(points[i])) notFinite.push_back(i);
        else if (!WithinLimit(points[i])) tooLarge.push_back(i);
        if (points[i].InUse) used.push_back(i);
    }
    if (!notFinite.empty()) return Refused(fit, TFitFault::NotFinite, notFinite);
    if (!tooLarge.empty()) return Refused(fit, TFitFault::TooLarge, tooLarge);
    if (used.size() < FitMinimumPoints(kind)) return Refused(fit, TFitFault::TooFewPoints);
    std::vector<size_t> pair;
    if (SamePlace(points, used, true, pair)) return Refused(fit, TFitFault::SameTabletPosition, pair);
    if (SamePlace(points, used, false, pair)) return Refused(fit, TFitFault::SameMapPosition, pair);
    if (std::vector<size_t> far = FarOff(points, used, true); !far.empty())
        return Refused(fit, TFitFault::TabletFarOff, far);
    if (std::vector<size_t> far = FarOff(points, used, false); !far.empty())
        return Refused(fit, TFitFault::MapFarOff, far);
    if (kind == fkAxis) return FitAxis(fit, points, used);

    std::vector<TPlanePoint> tablet, map;
    for (size_t i : used) {
        tablet.push_back({points[i].TabletX, points[i].TabletY});
        map.push_back({points[i].MapX, points[i].MapY});
    }
    if (kind == fkProjective && used.size() == 4) return FitFour(fit, points, used, tablet, map);

    const TFitFrame tabletFrame = FrameOf(tablet), mapFrame = FrameOf(map);
    const std::vector<TPlanePoint> tabletIn = InFrame(tabletFrame, tablet), mapIn = InFrame(mapFrame, map);
    // A similarity is fixed by two points, wherever the rest of them lie.
    if (kind != fkSimilarity) {
        if (OnOneLine(tabletIn)) return Refused(fit, TFitFault::TabletOnOneLine);
        if (OnOneLine(mapIn)) return Refused(fit, TFitFault::MapOnOneLine);
    }
    const TFrameFit inFrames = kind == fkProjective ? FitProjectiveInFrames(tabletIn, mapIn)
        : kind == fkAffine                          ? FitAffineInFrames(tabletIn, mapIn)
                                                    : FitSimilarityInFrames(tabletIn, mapIn);
    if (inFrames.Fault != TFitFault::None) return Refused(fit, inFrames.Fault, Mapped(inFrames.Points, used));
    if (Collapses(inFrames.Matrix)) return Refused(fit, TFitFault::Collapsed);
    fit.Calib.Matrix = OutOfFrames(inFrames.Matrix, tabletFrame, mapFrame);
    const std::vector<size_t> unsound = PositionsWithoutSoundMap(fit.Calib.Matrix, tablet);
    if (!unsound.empty()) return Refused(fit, TFitFault::NoSoundPosition, Mapped(unsound, used));
    for (size_t k = 0; k < used.size(); ++k) fit.Leverage[used[k]] = inFrames.Leverage[k];
    return fit;
}

bool FitPosition(const TFit& fit, long double x, long double y, long double& mapX, long double& mapY) {
    if (!fit.Fitted()) return false;
    if (fit.Calib.Kind == ckAxis) {
        ApplyAxis(fit.Calib, x, y, mapX, mapY);
        return std::isfinite(mapX) && std::isfinite(mapY);
    }
    return ApplyProjective(fit.Calib.Matrix, x, y, mapX, mapY);
}
