/*
 * Checks the fits that carry tablet readings onto map coordinates, projective through four point
 * pairs or axis-aligned through three, and the functions that apply them. A fit stores its result
 * in Settings.Calib; applying it takes the reading from Settings.LastRawX and LastRawY and puts
 * the position in DigitizerMapX and DigitizerMapY. All of these are globals, so the fixture resets
 * them around every test, and a test has to set the reading before it applies a transform. Failure
 * is tested as closely as success: a refused fit leaves the calibration as it was, and a reading
 * without a map position leaves the last position standing.
 */
#include "calibration/transform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The third value, W, starts at 0, so a test that later finds 1 there knows the fit wrote it.
TCalPoints Points(std::array<std::array<long double, 2>, 4> xy) {
    TCalPoints p;
    for (size_t k = 0; k < 4; ++k) p[k] = {xy[k][0], xy[k][1], 0};
    return p;
}

// Expansion along the first row; a result near zero, measured against the size of the entries,
// means the matrix is singular.
long double Det3(const TMatrix3& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
        m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A matrix no computation produces, to see that a failed fit leaves it alone.
TMatrix3 Marker() { return {{{11, 12, 13}, {14, 15, 16}, {17, 18, 19}}}; }

// Resetting before and after keeps a test independent of what ran earlier and leaves nothing
// behind for tests outside this fixture.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsState();
        ResetTransformState();
    }
    void TearDown() override {
        ResetSettingsState();
        ResetTransformState();
    }
};

TEST_F(TransformTest, DefaultsMapAReadingToItself) {
    Settings.LastRawX = 1234.5L;
    Settings.LastRawY = -77.25L;
    EXPECT_TRUE(ApplyProjective());
    EXPECT_EQ(DigitizerMapX, 1234.5L);
    EXPECT_EQ(DigitizerMapY, -77.25L);

    // Cleared because the projective call has just left the same numbers here; without this an
    // ApplyAxis that did nothing would pass.
    DigitizerMapX = DigitizerMapY = 0;
    ApplyAxis();
    EXPECT_EQ(DigitizerMapX, 1234.5L);
    EXPECT_EQ(DigitizerMapY, -77.25L);
}

TEST_F(TransformTest, DeterminantAndInverseOfThePointMatrix) {
    TCalPoints p = Points({{{2, 1}, {5, 3}, {4, 7}, {0, 0}}});
    // Rows (2,1,1), (5,3,1), (4,7,1).
    const long double d = PointDeterminant(p);
    // By the rule of Sarrus: 2*3*1 + 1*1*4 + 1*5*7 - 1*3*4 - 2*1*7 - 1*5*1 = 14.
    EXPECT_EQ(d, 14);
    // Two points exchanged turn the sign; a point moved along the line
    // through the other two leaves nothing: (3.5, 5) lies between (5, 3)
    // and (2, 7).
    EXPECT_EQ(PointDeterminant(Points({{{5, 3}, {2, 1}, {4, 7}, {0, 0}}})), -14);
    EXPECT_EQ(PointDeterminant(Points({{{3.5L, 5}, {5, 3}, {2, 7}, {0, 0}}})), 0);
    TMatrix3 inv;
    InvertPointMatrix(p, d, inv);
    const long double rows[3][3] = {{2, 1, 1}, {5, 3, 1}, {4, 7, 1}};
    // Rows times inverse has to give the identity. An inverse that came out transposed, or not
    // divided by the determinant, would fail here.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            long double sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += rows[i][k] * inv[k][j];
            EXPECT_NEAR(static_cast<double>(sum), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
        }
}

struct FitCase {
    const char* name;
    TCalPoints dig;
    TCalPoints map;
};

void PrintPoints(const TCalPoints& p, std::ostream* os) {
    for (size_t k = 0; k < 4; ++k) *os << (k ? " " : "") << "(" << double(p[k].X) << ", " << double(p[k].Y) << ")";
}

// GoogleTest finds this overload through the argument's type and uses it to describe the parameter
// when a case fails.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name << ": tablet ";
    PrintPoints(c.dig, os);
    *os << ", map ";
    PrintPoints(c.map, os);
}

class ProjectiveFitTest : public TransformTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ProjectiveFitTest, CarriesEveryReferencePointOntoItsMapPoint) {
    // A copy, because the fit writes W into the points it is given.
    FitCase c = GetParam();
    ASSERT_TRUE(ComputeProjective(c.dig, c.map));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(c.dig[k].W, 1.0L);
        EXPECT_EQ(c.map[k].W, 1.0L);
        Settings.LastRawX = c.dig[k].X;
        Settings.LastRawY = c.dig[k].Y;
        // Stops the test on failure, since a refused position would leave the previous point's
        // result to be compared.
        ASSERT_TRUE(ApplyProjective());
        // The tolerance grows with the coordinates: about 1.1e-8 for map point (5250, 5800), about
        // 5.7e-11 for (8.25, 47.5). The added 1 keeps it above zero for a map point at the origin.
        const long double tol = 1e-12L * (1 + std::fabs(c.map[k].X) + std::fabs(c.map[k].Y));
        EXPECT_NEAR(static_cast<double>(DigitizerMapX), static_cast<double>(c.map[k].X), static_cast<double>(tol))
            << "point " << k + 1;
        EXPECT_NEAR(static_cast<double>(DigitizerMapY), static_cast<double>(c.map[k].Y), static_cast<double>(tol))
            << "point " << k + 1;
    }
}

// Translation shifts by (250, -200) and Scaling only stretches, so neither needs a varying w.
// Perspective takes a rectangle to an uneven quadrilateral, and LonLat takes an uneven one to a
// rectangle. The case names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Fits, ProjectiveFitTest,
    ::testing::Values(FitCase{"Translation", Points({{{1000, 2000}, {5000, 2000}, {1000, 6000}, {5000, 6000}}}),
                              Points({{{1250, 1800}, {5250, 1800}, {1250, 5800}, {5250, 5800}}})},
                      FitCase{"Scaling", Points({{{0, 0}, {8000, 0}, {0, 6000}, {8000, 6000}}}),
                              Points({{{0, 0}, {10, 0}, {0, 10}, {10, 10}}})},
                      FitCase{"Perspective", Points({{{0, 0}, {100, 0}, {0, 50}, {100, 50}}}),
                              Points({{{10, 10}, {200, 20}, {15, 120}, {180, 150}}})},
                      FitCase{"LonLat", Points({{{312, 455}, {7712, 601}, {290, 6120}, {7650, 6222}}}),
                              Points({{{8.25L, 47.5L}, {8.75L, 47.5L}, {8.25L, 47.75L}, {8.75L, 47.75L}}})}),
    [](const ::testing::TestParamInfo<FitCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(TransformTest, PerspectiveFitMapsInnerPointsConsistently) {
    // The centre of a rectangle goes to the crossing of the quadrilateral's
    // diagonals under a projective map.
    TCalPoints dig = Points({{{0, 0}, {100, 0}, {0, 50}, {100, 50}}});
    // Only the fourth corner is pulled outwards. The mean of the corners would be (7.5, 7.5), so
    // blending them evenly does not give the expected centre.
    TCalPoints map = Points({{{0, 0}, {10, 0}, {0, 10}, {20, 20}}});
    ASSERT_TRUE(ComputeProjective(dig, map));
    Settings.LastRawX = 50;
    Settings.LastRawY = 25;
    ASSERT_TRUE(ApplyProjective());
    // Diagonals: (0,0)-(20,20) and (10,0)-(0,10) meet at (5,5).
    EXPECT_NEAR(static_cast<double>(DigitizerMapX), 5.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(DigitizerMapY), 5.0, 1e-12);
}

struct DegenerateCase {
    const char* name;
    TCalPoints dig;
    TCalPoints map;
};

void PrintTo(const DegenerateCase& c, std::ostream* os) {
    *os << c.name << ": tablet ";
    PrintPoints(c.dig, os);
    *os << ", map ";
    PrintPoints(c.map, os);
}

class ProjectiveDegenerateTest : public TransformTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(ProjectiveDegenerateTest, FailsAndLeavesTheMatrix) {
    DegenerateCase c = GetParam();
    // Set before the call, so that even a partly written matrix shows up in the comparison.
    Settings.Calib.Matrix = Marker();
    EXPECT_FALSE(ComputeProjective(c.dig, c.map));
    EXPECT_EQ(Settings.Calib.Matrix, Marker());
}

// Its first three points have determinant 1, so in a product of two determinants the other side's
// value decides alone.
const auto kUnit = Points({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});

// In the first two cases points 1 to 3 have determinant 0. In the next four, tablet point 4 is a
// weighted sum of points 1 to 3 with at least one weight 0: (2, 0) is -1 times point 1 plus 2
// times point 2, and nothing of point 3. The last two have a product of about 1e-10, once from the
// tablet side and once from the map side.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, ProjectiveDegenerateTest,
    ::testing::Values(
        DegenerateCase{"DigitizerOneToThreeOnALine", Points({{{0, 0}, {10, 10}, {20, 20}, {5, 0}}}), kUnit},
        DegenerateCase{"MapOneToThreeOnALine", kUnit, Points({{{0, 0}, {0, 5}, {0, 10}, {3, 3}}})},
        DegenerateCase{"DigitizerFourOnLineOneTwo", Points({{{0, 0}, {1, 0}, {0, 1}, {2, 0}}}), kUnit},
        DegenerateCase{"DigitizerFourOnLineOneThree", Points({{{0, 0}, {1, 0}, {0, 1}, {0, 2}}}), kUnit},
        DegenerateCase{"DigitizerFourOnLineTwoThree", Points({{{0, 0}, {1, 0}, {0, 1}, {0.5L, 0.5L}}}), kUnit},
        DegenerateCase{"DigitizerFourEqualsPointTwo", Points({{{0, 0}, {1, 0}, {0, 1}, {1, 0}}}), kUnit},
        // The test is absolute: a small but sound triangle still fails.
        DegenerateCase{"ProductBelowEpsilon", Points({{{0, 0}, {1e-5L, 0}, {0, 1e-5L}, {1e-5L, 1e-5L}}}), kUnit},
        DegenerateCase{"ProductOneTenthOfEpsilon", kUnit, Points({{{0, 0}, {1e-10L, 0}, {0, 1}, {1e-10L, 1}}})}),
    [](const ::testing::TestParamInfo<DegenerateCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(TransformTest, ProductExactlyEpsilonPasses) {
    // The digitizer triangle has determinant 1 and the map triangle exactly
    // CalEpsilon, so the product is CalEpsilon to the last bit.
    TCalPoints dig = kUnit;
    TCalPoints map = Points({{{0, 0}, {CalEpsilon, 0}, {0, 1}, {CalEpsilon, 1}}});
    // Guards the premise: if the product were rounded, the test would no longer sit on the limit,
    // which itself still passes.
    ASSERT_EQ(PointDeterminant(dig) * PointDeterminant(map), CalEpsilon);
    EXPECT_TRUE(ComputeProjective(dig, map));

    // One step below fails.
    map[1].X = std::nextafter(CalEpsilon, 0.0L);
    // The successful fit above has just written the matrix, so the marker goes in before the call
    // that must leave it alone.
    Settings.Calib.Matrix = Marker();
    EXPECT_FALSE(ComputeProjective(dig, map));
    EXPECT_EQ(Settings.Calib.Matrix, Marker());
}

// The fourth point on a line through two others is refused on the tablet side but accepted on the
// map side. Here map point 4, (20, 0), lies on the line y = 0 through points 1 and 2, and the fit
// succeeds with a matrix that has no inverse.
TEST_F(TransformTest, MapPointFourOnLineOneTwoGivesASingularMatrix) {
    TCalPoints dig = Points({{{0, 0}, {100, 0}, {0, 100}, {100, 100}}});
    TCalPoints map = Points({{{0, 0}, {10, 0}, {0, 10}, {20, 0}}});
    EXPECT_TRUE(ComputeProjective(dig, map));
    const TMatrix3& m = Settings.Calib.Matrix;
    long double scale = 0;
    for (auto& row : m)
        for (long double v : row) scale = std::fmax(scale, std::fabs(v));
    // A matrix of zeros would satisfy the determinant check below without showing anything.
    ASSERT_GT(scale, 0.0L);
    // The determinant is a sum of products of three entries, so its rounding is judged against the
    // cube of the largest one.
    EXPECT_LE(std::fabs(Det3(m)), 1e-15L * scale * scale * scale);
}

// The overload without arguments reads DigPoints and MapPoints and sets W in those globals
// themselves. The map is half the tablet's size, so (2, 2) goes to (1, 1).
TEST_F(TransformTest, ComputeProjectiveOnTheGlobalsWritesTheSettings) {
    DigPoints = Points({{{0, 0}, {2, 0}, {0, 2}, {2, 2}}});
    MapPoints = Points({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
    ASSERT_TRUE(ComputeProjective());
    EXPECT_EQ(DigPoints[3].W, 1.0L);
    EXPECT_EQ(MapPoints[3].W, 1.0L);
    Settings.LastRawX = 2;
    Settings.LastRawY = 2;
    ASSERT_TRUE(ApplyProjective());
    EXPECT_NEAR(static_cast<double>(DigitizerMapX), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(DigitizerMapY), 1.0, 1e-15);
}

TEST_F(TransformTest, NoMapPositionOnTheVanishingLine) {
    // w = x * M[0,2] + y * M[1,2] + M[2,2] = x - 10, zero at x = 10.
    Settings.Calib.Matrix = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -10}}};
    // Recognisable values that the refused call must leave in place.
    DigitizerMapX = 3;
    DigitizerMapY = 4;
    Settings.LastRawX = 10;
    Settings.LastRawY = 5;
    EXPECT_FALSE(ApplyProjective());
    EXPECT_EQ(DigitizerMapX, 3.0L);
    EXPECT_EQ(DigitizerMapY, 4.0L);

    // Beside the line the position is mapped again.
    Settings.LastRawX = 12;
    // At x = 12, w is 2, and the raw y is still 5, so the position is (12 / 2, 5 / 2).
    EXPECT_TRUE(ApplyProjective());
    EXPECT_EQ(DigitizerMapX, 6.0L);
    EXPECT_EQ(DigitizerMapY, 2.5L);
}

// A w that is only the rounding of its terms could as well be 0, or of the
// other sign: the position it gives (here a finite, even writable one) is
// the rounding's, not the map's. A w that is small because the matrix is
// small is a position like any other.
TEST_F(TransformTest, NoMapPositionWhereWIsOnlyTheRoundingOfItsTerms) {
    // w = x / 3 - 5 / 3, which the 80-bit terms make 2^-63 at x = 5.
    Settings.Calib.Matrix = {{{0, 0, 1.0L / 3}, {0, 1, 0}, {1e-9L, 0, -(5.0L / 3)}}};
    Settings.LastRawX = 5;
    Settings.LastRawY = 0;
    // The numerator of X is 1e-9, so dividing by 2^-63 would give about 9.2e9: finite, yet
    // meaningless. At x = 6 below, w is a genuine 1/3.
    EXPECT_FALSE(ApplyProjective());
    Settings.LastRawX = 6;
    EXPECT_TRUE(ApplyProjective());

    // Here w is 1e-30 but comes from a single term with nothing cancelled, so a fixed lower limit
    // on w would wrongly refuse it. The limit has to follow the size of the terms.
    Settings.Calib.Matrix = {{{1e-30L, 0, 0}, {0, 1e-30L, 0}, {0, 0, 1e-30L}}};
    Settings.LastRawX = 7;
    Settings.LastRawY = 8;
    EXPECT_TRUE(ApplyProjective());
    EXPECT_EQ(DigitizerMapX, 7.0L);
    EXPECT_EQ(DigitizerMapY, 8.0L);
}

TEST_F(TransformTest, NoMapPositionFromANotANumberMatrix) {
    // This entry enters only the numerator of X, not w or Y, so looking at w alone would miss it.
    // Neither coordinate may be written when one of them is bad.
    Settings.Calib.Matrix[0][0] = std::numeric_limits<long double>::quiet_NaN();
    DigitizerMapX = 3;
    DigitizerMapY = 4;
    Settings.LastRawX = 1;
    Settings.LastRawY = 1;
    EXPECT_FALSE(ApplyProjective());
    EXPECT_EQ(DigitizerMapX, 3.0L);
    EXPECT_EQ(DigitizerMapY, 4.0L);
}

TEST_F(TransformTest, AxisPointsTooCloseFail) {
    const TCalibration before = Settings.Calib;
    // 3e-5 apart: squared distance 9e-10 < 1e-9.
    EXPECT_FALSE(ComputeAxis(Points({{{100, 100}, {100 + 3e-5L, 100}, {100, 200}, {0, 0}}}), kUnit));
    // Now point 3 is the close one: the distances from point 1 to points 2 and 3 are tested
    // separately.
    EXPECT_FALSE(ComputeAxis(Points({{{100, 100}, {200, 100}, {100, 100 - 3e-5L}, {0, 0}}}), kUnit));
    // Compared before the passing call below, which stores a new calibration.
    EXPECT_EQ(Settings.Calib, before);
    // 3.2e-5 apart: squared distance 1.024e-9 passes.
    EXPECT_TRUE(ComputeAxis(Points({{{100, 100}, {100 + 3.2e-5L, 100}, {100, 200}, {0, 0}}}), kUnit));
}

// Axis positions are measured from point 1: its map coordinates (500, 700) are not added back, so
// its own reading gives exactly (0, 0).
TEST_F(TransformTest, AxisCarriesPointOneToTheOrigin) {
    TCalPoints dig = Points({{{1200, 800}, {5200, 1100}, {1000, 4800}, {0, 0}}});
    TCalPoints map = Points({{{500, 700}, {900, 700}, {500, 1100}, {0, 0}}});
    ASSERT_TRUE(ComputeAxis(dig, map));
    Settings.LastRawX = 1200;
    Settings.LastRawY = 800;
    ApplyAxis();
    EXPECT_EQ(DigitizerMapX, 0.0L);
    EXPECT_EQ(DigitizerMapY, 0.0L);
}

TEST_F(TransformTest, AxisAtThirtyDegrees) {
    const long double pi = 3.14159265358979323846264338327950288L;
    const long double a = pi / 6;
    TCalPoints dig = Points({{{100, 200}, {100 + 1000 * std::cos(a), 200 + 1000 * std::sin(a)}, {100, 700}, {0, 0}}});
    TCalPoints map = Points({{{0, 0}, {50, 0}, {0, 25}, {0, 0}}});
    ASSERT_TRUE(ComputeAxis(dig, map));
    EXPECT_NEAR(static_cast<double>(Settings.Calib.CosA), std::sqrt(3.0) / 2, 1e-15);
    // The sine is that of the turn back, -30 degrees, which lays the line from tablet point 1 to
    // point 2 onto the map's X axis.
    EXPECT_NEAR(static_cast<double>(Settings.Calib.SinA), -0.5, 1e-15);
    // Each scale is map distance over tablet distance from point 1: 50 / 1000 to point 2 for X, 25
    // / 500 to point 3 for Y.
    EXPECT_NEAR(static_cast<double>(Settings.Calib.ScaleX), 0.05, 1e-15);
    EXPECT_NEAR(static_cast<double>(Settings.Calib.ScaleY), 0.05, 1e-15);
    // Point 2 lies on the rotated X axis, at the X map distance.
    long double x, y;
    // This overload takes the calibration and reading as arguments and returns the position in x
    // and y. Point 2 is 1000 from point 1, and 1000 * 0.05 = 50.
    ApplyAxis(Settings.Calib, dig[1].X, dig[1].Y, x, y);
    EXPECT_NEAR(static_cast<double>(x), 50.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(y), 0.0, 1e-12);
}

}  // namespace
