#pragma once
#include <cstddef>
#include <vector>

#include "calibration/transform.h"
#include "settings/control_points.h"

// A calibration is only worth keeping when it gives every control point a
// sound map position: a finite one, on the same side of the projective
// transform's vanishing line (w = 0) as all the others. Where w changes sign
// between control points, the vanishing line runs through the area they
// span (points given in a crossed order do that), and positions near it fly
// off towards infinity while those beyond it come out mirrored. Every fit
// is checked by these rules before it is stored.

// A position in the plane: on the tablet in raw counts, or on the map.
struct TPlanePoint {
    long double X = 0, Y = 0;
};

// w of the projective matrix at (x, y): x * M[0,2] + y * M[1,2] + M[2,2].
long double WeightAt(const TMatrix3& m, long double x, long double y);

// The indices of the positions that m gives no sound map position: those
// where w is 0 or the map position is not finite, and those on the side of
// the vanishing line that holds fewer of the positions (on a tie, the side
// without the first position). Empty when every position is sound.
std::vector<size_t> PositionsWithoutSoundMap(const TMatrix3& m, const std::vector<TPlanePoint>& positions);

// Whether m gives (x, y) a map position on the side of the vanishing line
// where the control points in use lie: beyond it, positions come out
// mirrored through infinity, numbers on the map that no point of the map
// has. True when no point is in use (an older setup keeps none) and when the
// points do not share one side under m (they belong to another fit, such as
// one under review), which tells nothing about m.
bool OnTheControlPointsSide(const TMatrix3& m, const TControlPoints& points, long double x, long double y);

// True when X and Y of all four points are finite numbers.
bool AllFinite(const TCalPoints& points);

// The four-point projective fit of the map calibration, refused when it
// cannot give sound positions.
enum class TFourPointFit {
    Fitted,           // matrix holds the fit
    NotFinite,        // a tablet or map value is not a finite number
    OnALine,          // three points on a line: the exact fit's own test, or a
                      // result that puts every position on one line of the map
    NoSoundPosition,  // w does not have one sign at the four tablet points
};
// Fits as ComputeProjective does, to the last bit, then checks the result
// over the four tablet points. matrix changes only when the result is
// Fitted; W := 1 is set in the eight points as ComputeProjective does (not
// for NotFinite). For NoSoundPosition, unsound (when given) receives the
// indices (0..3) of the points without a sound position.
TFourPointFit FitFourPoints(TCalPoints& dig, TCalPoints& map, TMatrix3& matrix, std::vector<size_t>* unsound = nullptr);

// The map calibration's fit into Settings.Calib.Matrix: true when it is
// Fitted; otherwise no stored field has changed.
bool ComputeSoundProjective(TCalPoints& dig = DigPoints, TCalPoints& map = MapPoints);

// The axis transform of ComputeAxis into Settings.Calib, refused (nothing
// changed) also when a value given or a term computed is not finite.
bool ComputeSoundAxis(const TCalPoints& dig = DigPoints, const TCalPoints& map = MapPoints);
