/*
 * Checks NorthAngle and DipDirection against tables of two tablet positions and the angle they
 * should give. One case type serves both suites, though of the two tests only the dip direction
 * one uses the north field. The functions return radians and the tables hold degrees, so Degrees
 * converts a result before it is compared, while the range checks stay in radians.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <ostream>
#include "calibration/angles.h"

namespace {
// Two raw tablet positions and the angle they give, in degrees.
struct TAngleCase {
    const char* name;
    long double x1, y1, x2, y2;
    long double north;  // radians; dip directions only
    double degrees;
};

void PrintTo(const TAngleCase& c, std::ostream* os) {
    *os << c.name << ": (" << double(c.x1) << ", " << double(c.y1) << ") -> (" << double(c.x2) << ", " << double(c.y2)
        << "), north " << double(c.north);
}

// These become googletest names, so within one table they must be unique and made of letters and
// digits.
std::string CaseName(const ::testing::TestParamInfo<TAngleCase>& info) { return info.param.name; }

double Degrees(long double radians) { return double(radians * 180 / Pi); }

class NorthAngleTest : public ::testing::TestWithParam<TAngleCase> {};
class DipDirectionTest : public ::testing::TestWithParam<TAngleCase> {};

// South end, then north end.
const TAngleCase northCases[] = {
    {"Up", 100, 100, 100, 500, 0, 0},
    {"Right", 100, 100, 500, 100, 0, -90},
    {"Left", 100, 100, -300, 100, 0, 90},
    {"UpRight", 100, 100, 200, 200, 0, -45},
    {"StraightDown", 100, 500, 100, 100, 0, 180},
    {"DownSlightlyLeft", 100, 500, 99, 100, 0, 180 - 0.143239},
    {"DownSlightlyRight", 100, 500, 101, 100, 0, -180 + 0.143239},
    {"SamePlace", 250, 250, 250, 250, 0, 0},
};

// Counter-clockwise end A, then clockwise end B.
const TAngleCase dipCases[] = {
    {"StrikeUp", 100, 100, 100, 500, 0, 270},
    {"StrikeUpRight", 100, 100, 500, 500, 0, 315},
    {"StrikeDown", 100, 500, 100, 100, 0, 90},
    {"StrikeRight", 100, 100, 500, 100, 0, 0},
    {"StrikeLeft", 500, 100, 100, 100, 0, 180},
    {"NorthToTheLeft", 100, 100, 100, 500, Pi / 2, 0},
    {"NorthToTheRight", 100, 100, 500, 100, -Pi / 2, 270},
    {"NorthDown", 100, 100, 500, 500, Pi, 135},
    {"SamePlace", 300, 300, 300, 300, 0, 0},
    {"SamePlaceTurnedByNorth", 300, 300, 300, 300, -Pi / 2, 270},
    {"NorthOfSeveralTurns", 100, 100, 100, 500, 4 * Pi + Pi / 2, 0},
};
}

TEST_P(NorthAngleTest, IsTheDirectionOfTheLineFromTheTabletsYAxis) {
    const TAngleCase& c = GetParam();
    long double a = NorthAngle(c.x1, c.y1, c.x2, c.y2);
    // The expected 0.143239 is atan(1/400) in degrees rounded to six places, too coarse for the
    // 1e-9 used for dip directions.
    EXPECT_NEAR(Degrees(a), c.degrees, 1e-4);
    // Straight down could be either half turn; the range includes Pi and leaves out -Pi, so it
    // must be +180.
    EXPECT_GT(a, -Pi);
    EXPECT_LE(a, Pi);
}

INSTANTIATE_TEST_SUITE_P(Lines, NorthAngleTest, ::testing::ValuesIn(northCases), CaseName);

TEST_P(DipDirectionTest, IsTheStrikeLinesAzimuthLessAQuarterTurnFromMapNorth) {
    const TAngleCase& c = GetParam();
    // StrikeUpRight has the azimuth 45, and 45 - 90 = -45 becomes 315. With north at Pi / 2,
    // StrikeUp's 0 becomes 0 + 90 - 90 = 0.
    long double a = DipDirection(c.x1, c.y1, c.x2, c.y2, c.north);
    double d = Degrees(a);
    // A full turn and no turn are the same direction.
    if (c.degrees == 0 && d > 359) d -= 360;
    EXPECT_NEAR(d, c.degrees, 1e-9);
    // Checked on the returned value, not on the adjusted d, so DipDirection itself must take off
    // whole turns, even the two extra ones in NorthOfSeveralTurns.
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * Pi);
}

INSTANTIATE_TEST_SUITE_P(StrikeLines, DipDirectionTest, ::testing::ValuesIn(dipCases), CaseName);

TEST(RadToDeg, HalfAndQuarterTurns) {
    EXPECT_EQ(RadToDeg(Pi), 180);
    EXPECT_EQ(RadToDeg(Pi / 2), 90);
    EXPECT_EQ(RadToDeg(0), 0);
}
