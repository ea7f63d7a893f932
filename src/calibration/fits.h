#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/control_points.h"
#include "settings/settings.h"

// Fitting a transformation through the control points of a map calibration
// that are in use. Every kind but the axis transform is held in the 3 x 3
// matrix of the projective kind, so the setup file stores it as it stores
// the four-point fit.

enum TFitKind : uint8_t {
    fkProjective = 0,  // plane projective, 8 terms: exact through 4 points, fitted through more
    fkAffine = 1,      // shift, rotation, two scales and shear, 6 terms: 3 points or more
    fkSimilarity = 2,  // shift, rotation and one scale, no mirror image, 4 terms: 2 points or more
    fkAxis = 3,        // the axis transform of older setups, from the first three points in use
};

// The fewest points in use that a kind takes, and the number of its terms
// (the axis transform's five).
size_t FitMinimumPoints(TFitKind kind);
size_t FitTerms(TFitKind kind);

// The largest size a tablet count or a map coordinate of a control point
// may have: far beyond any tablet or map (a data file writes a position in
// at most twelve characters), and small enough that no square or sum the
// fits and their figures take can overflow.
constexpr long double CoordinateLimit = 1e15L;

// Why a fit was refused; Points of the fit names the points concerned
// where that is given below.
enum class TFitFault : uint8_t {
    None,
    TooFewPoints,        // fewer points in use than the kind takes
    TooManyPoints,       // more than MaxControlPoints points
    NotFinite,           // Points: those with a value that is not a finite number
    TooLarge,            // Points: those with a value beyond CoordinateLimit
    SameTabletPosition,  // Points: two points in use digitized at the same place
    SameMapPosition,     // Points: two points in use with the same map coordinates
    TabletFarOff,        // Points: digitized so far from the others that beside them those are one place
    MapFarOff,           // Points: with map coordinates that far from the others'
    TabletOnOneLine,     // the points in use lie on one line of the tablet
    MapOnOneLine,        // the points in use lie on one line of the map
    ThreeOnALine,        // Points: the four of the exact fit, three of them on a line
    NotFixed,            // the points do not fix a projective fit (too many on one line)
    Collapsed,           // the best fit would put every position on one line of the map
    NoSoundPosition,     // Points: those beyond the fit's vanishing line (see sound_positions.h)
};

// A point's leverage on a fit: the 2 x 2 block of the hat matrix that
// maps the point's own map X and Y onto where the fit puts it. Its mean
// diagonal is the share of its own position that the fit gives back to
// it, between 0 and 1 (1 where the fit passes through the point whatever
// its map coordinates). Fits that treat X and Y alike have XY = 0 and
// XX = YY.
struct TLeverage {
    long double XX = 0, XY = 0, YY = 0;
    long double Mean() const { return (XX + YY) / 2; }
    bool operator==(const TLeverage&) const = default;
};

struct TFit {
    TFitKind Kind = fkProjective;
    TFitFault Fault = TFitFault::None;
    std::vector<size_t> Points;  // indices into the points fitted
    // Kind ckProjective with the matrix, or, for fkAxis, ckAxis with the
    // axis terms; the other fields as they are by default.
    TCalibration Calib;
    // Each point's leverage on the fit: one per point fitted, 0 for those
    // not in use; none for the axis transform.
    std::vector<TLeverage> Leverage;
    bool Fitted() const { return Fault == TFitFault::None; }
};

// The fit of the kind through the points in use. Exactly four points with
// fkProjective give the map calibration's exact fit (FitFourPoints); more
// give the normalised direct linear fit, refined by Levenberg-Marquardt so
// that it is the least-squares fit of the map distances. fkAffine and
// fkSimilarity are ordinary least squares of the map distances. Every fit
// is refused where it would give no sound position at one of its points.
TFit FitControlPoints(TFitKind kind, const TControlPoints& points);

// Where a fit puts a tablet position on the map; false where it gives
// none.
bool FitPosition(const TFit& fit, long double x, long double y, long double& mapX, long double& mapY);
