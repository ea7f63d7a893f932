#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "calibration/fits.h"
#include "calibration/sound_positions.h"

// The figures by which the user judges a calibration: how far the fit puts
// each control point from its map coordinates, the RMS of those
// distances, which point disagrees most with the others, and the error to
// expect between the points.

struct TPointFigures {
    // Where the fit puts the point minus its map coordinates (in metres
    // under longitude-latitude); none where the fit gives it no position.
    bool HasResidual = false;
    long double DX = 0, DY = 0, Length = 0;
    // For a point in use: its residual divided by the RMS and by
    // sqrt(1 - h), h its leverage, which makes the figure fair to corner
    // points that a fit without them would extrapolate (for the projective
    // fit, whose leverage is a 2 x 2 block, sqrt(e^T (I - H)^-1 e) / RMS).
    // Computed in the fit's own units; 0 where the fit is exact; none where
    // the fit passes through the point whatever its coordinates, or for
    // the axis transform.
    std::optional<long double> Standardised;
    // Where a fit of all the other points in use puts the point, as the
    // distance from its map coordinates: the error to expect at a place
    // that is not a control point. None where that fit is refused. For a
    // point not in use it is its residual.
    std::optional<long double> LeaveOneOut;
};

struct TFitFigures {
    TFit Fit;
    // Four points and the projective fit, which is exact through them: the
    // residuals are those of the best affine fit of the four instead. They
    // tell whether the points disagree and by how much, but not which one
    // is wrong (a blunder's misfit spreads over all four).
    bool AffineMisfit = false;
    std::vector<TPointFigures> Points;  // one per control point, in use or not
    size_t InUse = 0;
    long double Rms = 0;  // of the residuals of the points in use
    // The point in use that stands out by its standardised residual; none
    // where the fit is exact or no point stands out from the others.
    std::optional<size_t> Worst;
    // The points in use check the fit by just one point's worth (two
    // coordinates more than its terms): any one of them could be the wrong
    // one, since the others alone fit exactly, and every standardised
    // residual comes out the same. A point more tells which.
    bool OnePointsWorth = false;
    // The residuals of the points in use are nothing but rounding.
    bool Exact = false;
    bool Metres = false;  // the distances are metres: longitude-latitude
};

// The fit of the kind through the points, and its figures. Under
// longitude-latitude the distances are metres: the east-west difference in
// degrees times MetresPerDegreeEast times the cosine of the point's
// latitude, the north-south one times MetresPerDegreeNorth.
TFitFigures JudgeFit(TFitKind kind, const TControlPoints& points, bool lonLat);

constexpr long double MetresPerDegreeEast = 111320;  // on the equator
constexpr long double MetresPerDegreeNorth = 110574;

// A longitude-latitude difference at a latitude (degrees), in metres east
// and north.
TPlanePoint DegreesToMetres(long double dLon, long double dLat, long double latitude);
