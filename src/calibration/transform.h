#pragma once
#include <array>

#include "settings/settings.h"

// Turning raw tablet positions into map coordinates: the four-point
// projective transform and the axis transform, both in 80-bit extended reals
// (long double on x86-64), with every operation in the order written here so
// that results agree to the last bit with the transform as calibrated.

// One reference point; W is the homogeneous weight.
struct TCalPoint {
    long double X = 0, Y = 0, W = 0;
};

// Reference points 1..4 are held at indices 0..3.
using TCalPoints = std::array<TCalPoint, 4>;

// Raw tablet positions and map coordinates of the four known points, filled
// by the map calibration; not saved.
extern TCalPoints DigPoints;
extern TCalPoints MapPoints;

// The latest map position, written by ApplyProjective and ApplyAxis.
extern long double DigitizerMapX;
extern long double DigitizerMapY;

// The one threshold of every degeneracy test (the extended value nearest 1e-9).
constexpr long double CalEpsilon = 1e-9L;

// Determinant of the 3x3 matrix whose rows are (x_k, y_k, 1) for points 1..3.
long double PointDeterminant(const TCalPoints& p);

// The inverse of that matrix, given its determinant d (not zero).
void InvertPointMatrix(const TCalPoints& p, long double d, TMatrix3& inv);

// Fits the projective matrix that carries each digitizer point onto its map
// point. Sets W := 1 in all eight points. False, with matrix untouched, when
// three digitizer or three map points are (nearly) on a line or the fourth
// digitizer point lies on a line through two of the others.
[[nodiscard]] bool ComputeProjective(TCalPoints& dig, TCalPoints& map, TMatrix3& matrix);
// The same into Settings.Calib.Matrix.
[[nodiscard]] bool ComputeProjective(TCalPoints& dig = DigPoints, TCalPoints& map = MapPoints);

// Maps (x, y) with the projective matrix. On the transform's vanishing line
// (w = 0, or so near it that w is no more than the rounding of its terms)
// or where the quotient is not a finite number, there is no map position:
// the result is false and mapX, mapY keep their previous values.
[[nodiscard]] bool ApplyProjective(const TMatrix3& matrix, long double x, long double y, long double& mapX,
                                   long double& mapY);
// The same from Settings.LastRawX/Y with Settings.Calib.Matrix into
// DigitizerMapX/Y.
[[nodiscard]] bool ApplyProjective();

// Fits the axis transform from points 1..3 (point 4 is not used). False, with
// the calibration untouched, when point 2 or point 3 lies within
// sqrt(CalEpsilon) of point 1. Point 1 is carried onto (0, 0).
[[nodiscard]] bool ComputeAxis(const TCalPoints& dig, const TCalPoints& map, TCalibration& calib);
// The same into Settings.Calib.
[[nodiscard]] bool ComputeAxis(const TCalPoints& dig = DigPoints, const TCalPoints& map = MapPoints);

// Maps (x, y) with the axis transform of calib.
void ApplyAxis(const TCalibration& calib, long double x, long double y, long double& mapX, long double& mapY);
// The same from Settings.LastRawX/Y with Settings.Calib into DigitizerMapX/Y.
void ApplyAxis();

// Puts DigPoints, MapPoints and the latest map position back to zero, as at
// program start.
void ResetTransformState();
