/*
 * Checks transforms by the sign of w at the control points and puts four-point and axis fits into
 * the stored calibration only when they pass. FitFourPoints rejects non-finite input, fits, tests
 * for a collapsed map and then has PositionsWithoutSoundMap judge the four tablet points. Each fit
 * is built in a local copy, so a refusal at any stage leaves the stored terms alone.
 */
#include "calibration/sound_positions.h"

#include <algorithm>
#include <cmath>

#include "calibration/fit_frames.h"

long double WeightAt(const TMatrix3& m, long double x, long double y) { return x * m[0][2] + y * m[1][2] + m[2][2]; }

std::vector<size_t> PositionsWithoutSoundMap(const TMatrix3& m, const std::vector<TPlanePoint>& positions) {
    std::vector<size_t> unsound, positive, negative;
    for (size_t i = 0; i < positions.size(); ++i) {
        const TPlanePoint& p = positions[i];
        const long double w = WeightAt(m, p.X, p.Y);
        long double mapX = 0, mapY = 0;
        // ApplyProjective also refuses a w that is not 0 but lies within the rounding of its
        // terms. Such positions have no side, so they take no part in the count below.
        if (w == 0 || !std::isfinite(w) || !ApplyProjective(m, p.X, p.Y, mapX, mapY)) unsound.push_back(i);
        else (w > 0 ? positive : negative).push_back(i);
    }
    // The side of the vanishing line that most points are on is taken as
    // the map's; on a tie, the side of the first point that has one.
    bool negativeIsOff = positive.size() > negative.size();
    // Indices were added in ascending order, so front() is the lowest on each side. With w signed
    // +, -, -, + the tie is 2 to 2 and 0 < 1, so positions 1 and 2 are returned.
    if (positive.size() == negative.size() && !positive.empty()) negativeIsOff = positive.front() < negative.front();
    const std::vector<size_t>& off = negativeIsOff ? negative : positive;
    unsound.insert(unsound.end(), off.begin(), off.end());
    std::sort(unsound.begin(), unsound.end());
    return unsound;
}

bool OnTheControlPointsSide(const TMatrix3& m, const TControlPoints& points, long double x, long double y) {
    int side = 0;
    for (const TControlPoint& p : points) {
        if (!p.InUse) continue;
        const long double w = WeightAt(m, p.TabletX, p.TabletY);
        const int s = w > 0 ? 1 : w < 0 ? -1 : 0;
        // A w that is not a number also ends up as s == 0 and so gives no verdict.
        if (s == 0 || (side != 0 && s != side)) return true;
        side = s;
    }
    const long double w = WeightAt(m, x, y);
    // Both comparisons are strict: once a side is known, a position exactly on the vanishing line
    // is refused.
    return side == 0 || (side > 0 ? w > 0 : w < 0);
}

bool AllFinite(const TCalPoints& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const TCalPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); });
}

TFourPointFit FitFourPoints(TCalPoints& dig, TCalPoints& map, TMatrix3& matrix, std::vector<size_t>* unsound) {
    if (!AllFinite(dig) || !AllFinite(map)) return TFourPointFit::NotFinite;
    TMatrix3 fitted;
    if (!ComputeProjective(dig, map, fitted)) return TFourPointFit::OnALine;
    std::vector<TPlanePoint> tablet, mapped;
    for (const TCalPoint& p : dig) tablet.push_back({p.X, p.Y});
    for (const TCalPoint& p : map) mapped.push_back({p.X, p.Y});
    // The exact fit's own test looks at map points 1 to 3 only: with the
    // fourth on a line through two of them, every position would come out
    // on one line of the map.
    if (Collapses(IntoFrames(fitted, FrameOf(tablet), FrameOf(mapped)))) return TFourPointFit::OnALine;
    std::vector<size_t> off = PositionsWithoutSoundMap(fitted, tablet);
    if (!off.empty()) {
        if (unsound) *unsound = std::move(off);
        return TFourPointFit::NoSoundPosition;
    }
    matrix = fitted;
    return TFourPointFit::Fitted;
}

bool ComputeSoundProjective(TCalPoints& dig, TCalPoints& map) {
    return FitFourPoints(dig, map, Settings.Calib.Matrix) == TFourPointFit::Fitted;
}

bool ComputeSoundAxis(const TCalPoints& dig, const TCalPoints& map) {
    if (!AllFinite(dig) || !AllFinite(map)) return false;
    // Starting from the stored calibration keeps the fields that ComputeAxis does not set, such as
    // the matrix, when the whole struct is written back.
    TCalibration fitted = Settings.Calib;
    if (!ComputeAxis(dig, map, fitted)) return false;
    // Finite inputs can still overflow in the differences and products of the fit, so the terms
    // are tested as well.
    for (long double term : {fitted.CosA, fitted.SinA, fitted.ScaleX, fitted.ScaleY, fitted.OffsetX, fitted.OffsetY})
        if (!std::isfinite(term)) return false;
    Settings.Calib = fitted;
    return true;
}
