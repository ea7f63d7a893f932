/*
 * Holds the control points of a calibration, has them judged afresh after each change and words
 * the result as list rows, an RMS line and a verdict. The methods that change the points or the
 * kind end in Refit, which replaces figures as a whole; the text methods only read the points and
 * those figures. Row uses one index for both, so a change to the points without a Refit would
 * leave the two out of step. The free functions turn fit kinds and faults into words for the user.
 */
#include "digitizing/calibration_review.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "digitizer/number_format.h"

namespace {

// Column widths of a list row; one blank before each but the first.
constexpr int numberWidth = 2, tabletWidth = 6, mapWidth = 10, residualWidth = 6, standardisedWidth = 4;

// Pads but never cuts: text longer than the width comes back whole and pushes the columns after it
// to the right.
std::string RightAligned(const std::string& text, int width) {
    return text.size() >= size_t(width) ? text : std::string(size_t(width) - text.size(), ' ') + text;
}

// A number in the width: fixed point with as many of the decimals as fit,
// else in the exponent form, else as much of it as the width holds.
std::string Fitted(long double value, int width, int decimals) {
    // Gives up one decimal at a time, down to none, until the text fits and holds no '*'.
    for (int d = decimals; d >= 0; --d) {
        const std::string text = FormatNumber(value, width, d);
        if (text.size() <= size_t(width) && text.find('*') == std::string::npos) return text;
    }
    // Gives up digits in the same way: 1234567 in a width of 6 is tried as 1.23e+06 and 1.2e+06,
    // both too long, and comes out as 1e+06 behind one blank.
    for (int precision = 2; precision >= 0; --precision) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision).ptr;
        if (end - text <= width) return RightAligned(std::string(text, end), width);
    }
    // Not even one digit and its exponent fit. Filling the field keeps the columns in line and
    // cannot be taken for a smaller number, as cut digits could.
    return std::string(size_t(width), '#');
}

// A tablet or map value: as it was typed or read where it fits.
std::string Value(long double value, int width) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value, so
    // 12.5 stays 12.5 with no zeros added.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    if (end - text <= width) return RightAligned(std::string(text, end), width);
    return Fitted(value, width, width);
}

// Turns indexes into the numbers the user sees, from 1: indexes 0, 2 and 3 give "Points 1, 3 and
// 4".
std::string Names(const std::vector<size_t>& points) {
    std::string text = points.size() == 1 ? "Point " : "Points ";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) text += i + 1 == points.size() ? " and " : ", ";
        text += std::to_string(points[i] + 1);
    }
    return text;
}

// No points counts as many, to agree with the "Points " that Names writes for an empty list.
bool Many(const std::vector<size_t>& points) { return points.size() != 1; }

}  // namespace

std::string FitKindName(TFitKind kind) {
    switch (kind) {
    case fkProjective:
        return "projective";
    case fkAffine:
        return "affine";
    case fkSimilarity:
        return "similarity";
    case fkAxis:
        return "axis";
    }
    // Reached only by a value outside the enumeration, which a cast can produce.
    return "projective";
}

TFitKind FitKindNamed(const std::optional<std::string>& name) {
    // An empty optional equals no name and falls through to projective. So does "axis", which is
    // not among the kinds looked for here.
    for (TFitKind kind : {fkAffine, fkSimilarity})
        if (name == FitKindName(kind)) return kind;
    return fkProjective;
}

// The kind and the points come from the fit itself, so the text describes the fit that was
// refused. No fault gives an empty text.
std::string FitFaultText(const TFit& fit) {
    const std::string kind = FitKindName(fit.Kind);
    const std::vector<size_t>& p = fit.Points;
    switch (fit.Fault) {
    case TFitFault::None:
        return {};
    case TFitFault::TooFewPoints:
        return "The " + kind + " fit needs " + std::to_string(FitMinimumPoints(fit.Kind)) +
            " points in use: add a point or take a dropped one back.";
    case TFitFault::TooManyPoints:
        return "A calibration takes at most " + std::to_string(MaxControlPoints) + " control points.";
    case TFitFault::NotFinite:
        return Names(p) + (Many(p) ? " have" : " has") + " a value that is not a number: redo " +
            (Many(p) ? "them." : "it.");
    case TFitFault::TooLarge:
        return Names(p) + (Many(p) ? " have" : " has") + " a value beyond 1e15, too large for a coordinate: redo " +
            (Many(p) ? "them." : "it.");
    case TFitFault::SameTabletPosition:
        return Names(p) + " were digitized at the same place on the tablet: redo one of them.";
    case TFitFault::SameMapPosition:
        return Names(p) + " have the same map coordinates: redo one of them.";
    case TFitFault::TabletFarOff:
        return Names(p) + (Many(p) ? " were" : " was") +
            " digitized far from all the others, beyond any tablet: redo " + (Many(p) ? "them." : "it.");
    case TFitFault::MapFarOff:
        return Names(p) + (Many(p) ? " have" : " has") +
            " map coordinates far from all the others, beyond any map: redo " + (Many(p) ? "them." : "it.");
    case TFitFault::TabletOnOneLine:
        return "The points in use lie on one line on the tablet: they fix no " + kind + " fit.";
    case TFitFault::MapOnOneLine:
        return "The map coordinates of the points in use lie on one line: check them.";
    case TFitFault::ThreeOnALine:
        // Cuts the seven characters of "Points " to leave the bare numbers, as in "Three or more
        // of points 1, 2 and 4". This relies on the plural form, so on more than one point.
        return "Three or more of points " + Names(p).substr(7) + " lie on a straight line.";
    case TFitFault::NotFixed:
        return "Too many of the points lie on one line to fix a projective fit: add points off it.";
    case TFitFault::Collapsed:
        return "The best " + kind + " fit would put the whole map on one line: are the points in mirror order?";
    case TFitFault::NoSoundPosition:
        return Names(p) + (Many(p) ? " lie" : " lies") +
            " beyond the fit's vanishing line, as in a crossed order of the points: check the map coordinates.";
    }
    return {};
}

TCalibrationReview::TCalibrationReview(TControlPoints points, TFitKind kind, bool lonLat)
    : points(std::move(points)), kind(kind), lonLat(lonLat) {
    // Makes the figures match the points from the start, so that the text methods can be called at
    // once.
    Refit();
}

void TCalibrationReview::Refit() { figures = JudgeFit(kind, points, lonLat); }

void TCalibrationReview::SetKind(TFitKind k) {
    kind = k;
    Refit();
}

// A full list is refused before anything changes, so the figures stay valid.
bool TCalibrationReview::Add(const TControlPoint& p) {
    if (points.size() >= MaxControlPoints) return false;
    points.push_back(p);
    // The flag that came with the point is overruled, here and in Replace.
    points.back().InUse = true;
    Refit();
    return true;
}

void TCalibrationReview::Replace(size_t i, const TControlPoint& p) {
    // An index past the end changes nothing, and the caller is not told.
    if (i >= points.size()) return;
    points[i] = p;
    points[i].InUse = true;
    Refit();
}

bool TCalibrationReview::CanDrop(size_t i) const {
    // A dropped point may always come back. One in use may go only while the count is above the
    // minimum: with a minimum of 4, one of five may go but none of four. The count is that of the
    // last Refit.
    return i < points.size() && (!points[i].InUse || figures.InUse > FitMinimumPoints(kind));
}

bool TCalibrationReview::ToggleUse(size_t i) {
    if (!CanDrop(i)) return false;
    points[i].InUse = !points[i].InUse;
    Refit();
    return true;
}

// So many decimals that the largest residual shows three digits, at most
// six: the same for every row, so that the column reads at a glance.
int TCalibrationReview::Decimals() const {
    if (figures.Exact) return 2;
    long double largest = 0;
    for (const TPointFigures& f : figures.Points) {
        largest = std::max(largest, f.Length);
        // The error left by the other points is shown with the same decimals, so it takes part in
        // the choice.
        if (f.LeaveOneOut) largest = std::max(largest, *f.LeaveOneOut);
    }
    // Written as a negation so that NaN is caught too. The logarithm of zero is minus infinity,
    // which must not reach the conversion to int.
    if (!(largest > 0) || !std::isfinite(largest)) return 2;
    // A largest value of 12.3 has a floor of 1 and gets 1 decimal; 0.0456 has a floor of -2 and
    // gets 4; 12345 would get -2, which is raised to 0.
    return std::clamp(2 - int(std::floor(std::log10(largest))), 0, 6);
}

// Each width after the first takes one more column for the blank before it. The sum is
// 2+1+7+7+11+11+7+7+7+5+7 = 72, which is ListWidth; a change of a width has to keep this sum and
// the layout of Row.
std::string TCalibrationReview::Heading() const {
    return RightAligned("No", numberWidth) + ' ' + RightAligned("Tab X", tabletWidth + 1) +
        RightAligned("Tab Y", tabletWidth + 1) + RightAligned(lonLat ? "Lon" : "Map X", mapWidth + 1) +
        RightAligned(lonLat ? "Lat" : "Map Y", mapWidth + 1) + RightAligned(lonLat ? "dE m" : "dX", residualWidth + 1) +
        RightAligned(lonLat ? "dN m" : "dY", residualWidth + 1) + RightAligned("Resid", residualWidth + 1) +
        RightAligned("Std", standardisedWidth + 1) + RightAligned("Others", residualWidth + 1);
}

// The index is not checked, so the caller must keep it below the number of points.
std::string TCalibrationReview::Row(size_t i) const {
    const TControlPoint& p = points[i];
    const TPointFigures& f = figures.Points[i];
    const int d = Decimals();
    auto residual = [&](long double v, bool shown) { return shown ? Fitted(v, residualWidth, d) : "-"; };
    // A point out of use shows "off" even if it has a figure. From 999.5 on, rounding would give
    // 1000, which fills the field like an ordinary value, so ">999" stands there instead.
    std::string standardised = "-";
    if (!p.InUse) standardised = "off";
    else if (f.Standardised) standardised = *f.Standardised >= 999.5L ? ">999" : Fitted(*f.Standardised, 4, 1);
    std::string row = RightAligned(std::to_string(i + 1), numberWidth);
    // Worst is optional; when it is empty it equals no index and no row is marked.
    row += figures.Worst == i ? '*' : ' ';
    row += ' ' + Value(p.TabletX, tabletWidth) + ' ' + Value(p.TabletY, tabletWidth);
    row += ' ' + Value(p.MapX, mapWidth) + ' ' + Value(p.MapY, mapWidth);
    row += ' ' + RightAligned(residual(f.DX, f.HasResidual), residualWidth);
    row += ' ' + RightAligned(residual(f.DY, f.HasResidual), residualWidth);
    row += ' ' + RightAligned(residual(f.Length, f.HasResidual), residualWidth);
    row += ' ' + RightAligned(standardised, standardisedWidth);
    row += ' ' + RightAligned(f.LeaveOneOut ? Fitted(*f.LeaveOneOut, residualWidth, d) : "-", residualWidth);
    return row;
}

// Reads like "RMS 0.123 m, 5 points in use, affine fit." The decimals are those of the rows, so
// the figures can be compared.
std::string TCalibrationReview::RmsText() const {
    const std::string count = std::to_string(figures.InUse) + " point" + (figures.InUse == 1 ? "" : "s") + " in use";
    if (!figures.Fit.Fitted()) return "No " + FitKindName(kind) + " fit of the " + count + ".";
    std::string rms = FormatNumber(figures.Rms, 0, std::max(Decimals(), 0));
    if (lonLat) rms += " m";
    const std::string what = figures.AffineMisfit ? "RMS of the affine misfit " : "RMS ";
    return what + rms + ", " + count + ", " + FitKindName(kind) + " fit.";
}

// The order of the tests matters: each answer takes for granted that the ones before it did not
// apply.
std::string TCalibrationReview::Verdict() const {
    if (!figures.Fit.Fitted()) return FitFaultText(figures.Fit) + " Ok is refused until then.";
    // Tested before Worst, because misfits borrowed from the affine fit must not be used to blame
    // a single point.
    if (figures.AffineMisfit)
        return "Four points fit the projective calibration exactly, so these are the misfit of the best affine "
               "fit: they show whether the points disagree, not which one is wrong. Add a fifth point.";
    if (figures.Worst)
        return "Point " + std::to_string(*figures.Worst + 1) +
            " (marked *) disagrees most with the others. Redo it, or drop it if it cannot be found again.";
    // Has to come before the test of Exact: a fit through its minimum of points leaves no residual
    // even when a point is wrong, and would be reported as good. The axis fit goes on to the tests
    // below.
    if (kind != fkAxis && figures.InUse == FitMinimumPoints(kind))
        return "The fit passes through its " + std::to_string(figures.InUse) +
            " points whatever their coordinates: add points to check it.";
    if (figures.Exact) return "Every point is where the fit puts it.";
    if (figures.OnePointsWorth)
        return "With " + std::to_string(figures.InUse) + " points the figures show that the points disagree, not " +
            "which one is wrong: any " + std::to_string(figures.InUse - 1) + " of them fit exactly. Add another point.";
    return "No point stands out from the others. Others: the error to expect between the points.";
}
