#include "calibration/transform.h"

#include <cfloat>
#include <cmath>

TCalPoints DigPoints;
TCalPoints MapPoints;
long double DigitizerMapX = 0;
long double DigitizerMapY = 0;

namespace {
// Far more than the rounding of three products and two sums of 80-bit
// reals (each within 2^-64 of its value), far less than any w a position
// inside a calibrated map has.
constexpr long double VanishingRounding = 64 * LDBL_EPSILON;
}

long double PointDeterminant(const TCalPoints& p) {
    const long double x1 = p[0].X, y1 = p[0].Y;
    const long double x2 = p[1].X, y2 = p[1].Y;
    const long double x3 = p[2].X, y3 = p[2].Y;
    return x1 * (y2 - y3) - y1 * (x2 - x3) + x2 * y3 - x3 * y2;
}

void InvertPointMatrix(const TCalPoints& p, long double d, TMatrix3& inv) {
    const long double x1 = p[0].X, y1 = p[0].Y;
    const long double x2 = p[1].X, y2 = p[1].Y;
    const long double x3 = p[2].X, y3 = p[2].Y;
    inv[0][0] = (y2 - y3) / d;
    inv[0][1] = (y3 - y1) / d;
    inv[0][2] = (y1 - y2) / d;
    inv[1][0] = (x3 - x2) / d;
    inv[1][1] = (x1 - x3) / d;
    inv[1][2] = (x2 - x1) / d;
    inv[2][0] = (x2 * y3 - x3 * y2) / d;
    inv[2][1] = (x3 * y1 - x1 * y3) / d;
    inv[2][2] = (x1 * y2 - x2 * y1) / d;
}

bool ComputeProjective(TCalPoints& dig, TCalPoints& map, TMatrix3& matrix) {
    for (size_t k = 0; k < 4; ++k) {
        dig[k].W = 1;
        map[k].W = 1;
    }
    const long double dd = PointDeterminant(dig);
    const long double dm = PointDeterminant(map);
    if (std::fabs(dd * dm) < CalEpsilon) return false;

    TMatrix3 invD, invM;
    InvertPointMatrix(dig, dd, invD);
    InvertPointMatrix(map, dm, invM);

    // The fourth point as a homogeneous combination of the first three, on
    // the tablet and on the map; their ratios scale the rows of the map points.
    long double s[3];
    for (size_t k = 0; k < 3; ++k) {
        const long double ld = dig[3].X * invD[0][k] + dig[3].Y * invD[1][k] + invD[2][k];
        if (std::fabs(ld) < CalEpsilon) return false;
        const long double lm = map[3].X * invM[0][k] + map[3].Y * invM[1][k] + invM[2][k];
        s[k] = lm / ld;
    }

    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) {
            long double sum = 0;
            for (size_t k = 0; k < 3; ++k) {
                const long double r = j == 0 ? map[k].X : j == 1 ? map[k].Y : map[k].W;
                sum += (invD[i][k] * s[k]) * r;
            }
            matrix[i][j] = sum;
        }
    }
    return true;
}

bool ComputeProjective(TCalPoints& dig, TCalPoints& map) { return ComputeProjective(dig, map, Settings.Calib.Matrix); }

bool ApplyProjective(const TMatrix3& m, long double x, long double y, long double& mapX, long double& mapY) {
    const long double w = x * m[0][2] + y * m[1][2] + m[2][2];
    // A w no larger than the rounding of its own terms could as well be 0,
    // or of the other sign: on or at the vanishing line there is no map
    // position, only the rounding's.
    const long double terms = std::fabs(x * m[0][2]) + std::fabs(y * m[1][2]) + std::fabs(m[2][2]);
    if (!(std::fabs(w) > VanishingRounding * terms)) return false;
    const long double u = (x * m[0][0] + y * m[1][0] + m[2][0]) / w;
    const long double v = (x * m[0][1] + y * m[1][1] + m[2][1]) / w;
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
    mapX = u;
    mapY = v;
    return true;
}

bool ApplyProjective() {
    return ApplyProjective(Settings.Calib.Matrix, Settings.LastRawX, Settings.LastRawY, DigitizerMapX, DigitizerMapY);
}

bool ComputeAxis(const TCalPoints& dig, const TCalPoints& map, TCalibration& calib) {
    const long double x1 = dig[0].X, y1 = dig[0].Y;
    const long double x2 = dig[1].X, y2 = dig[1].Y;
    const long double x3 = dig[2].X, y3 = dig[2].Y;

    const long double q1 = (x2 - x1) * (x2 - x1) + (y1 - y2) * (y1 - y2);
    if (q1 < CalEpsilon) return false;
    const long double d1 = std::sqrt(q1);
    const long double q2 = (y3 - y1) * (y3 - y1) + (x3 - x1) * (x3 - x1);
    if (q2 < CalEpsilon) return false;
    const long double d2 = std::sqrt(q2);

    const long double c = (x2 - x1) / d1;
    const long double s = (y1 - y2) / d1;
    const long double kx = (map[1].X - map[0].X) / d1;
    const long double ky = (map[2].Y - map[0].Y) / d2;
    calib.CosA = c;
    calib.SinA = s;
    calib.ScaleX = kx;
    calib.ScaleY = ky;
    calib.OffsetX = -kx * (x1 * c - y1 * s);
    calib.OffsetY = -ky * (x1 * s + y1 * c);
    return true;
}

bool ComputeAxis(const TCalPoints& dig, const TCalPoints& map) { return ComputeAxis(dig, map, Settings.Calib); }

void ApplyAxis(const TCalibration& k, long double x, long double y, long double& mapX, long double& mapY) {
    mapX = (x * k.CosA - y * k.SinA) * k.ScaleX + k.OffsetX;
    mapY = (y * k.CosA + x * k.SinA) * k.ScaleY + k.OffsetY;
}

void ApplyAxis() { ApplyAxis(Settings.Calib, Settings.LastRawX, Settings.LastRawY, DigitizerMapX, DigitizerMapY); }

void ResetTransformState() {
    DigPoints = TCalPoints{};
    MapPoints = TCalPoints{};
    DigitizerMapX = 0;
    DigitizerMapY = 0;
}
