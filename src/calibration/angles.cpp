#include "calibration/angles.h"
#include <cmath>
#include "calibration/transform.h"

namespace {
constexpr long double TwoPi = 2 * Pi;

bool Coincident(long double dx, long double dy) { return std::fabs(dx) < CalEpsilon && std::fabs(dy) < CalEpsilon; }

// The angle brought into [0, 2 pi), whatever turns it holds.
long double FullTurn(long double a) {
    a = std::fmod(a, TwoPi);
    if (a < 0) a += TwoPi;
    if (a >= TwoPi) a -= TwoPi;
    return a;
}
}

long double RadToDeg(long double x) { return x * 180 / Pi; }

// The two-argument arctangent gives every direction, also straight down
// the tablet, which a quotient of the differences cannot tell from up.
long double NorthAngle(long double xS, long double yS, long double xN, long double yN) {
    long double dx = xN - xS, dy = yN - yS;
    if (Coincident(dx, dy)) return 0;
    long double a = std::atan2(dy, dx) - Pi / 2;
    if (a <= -Pi) a += TwoPi;
    return a;
}

long double DipDirection(long double xA, long double yA, long double xB, long double yB, long double north) {
    long double dx = xB - xA, dy = yB - yA;
    if (Coincident(dx, dy)) return FullTurn(north);
    return FullTurn(std::atan2(dx, dy) - Pi / 2 + north);
}
