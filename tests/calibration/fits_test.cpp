/*
 * Checks FitControlPoints, which turns control points into a TFit, and FitPosition, which maps a
 * tablet position through that result. The recovery cases start from a known matrix: Through
 * computes exact control points from it, the fit sees only those points, and its positions must
 * agree with the matrix. Other tests compare the four-point fit with ComputeProjective, check
 * which points are used, and nudge the matrix terms to show that the fit is a minimum. A table of
 * unusable inputs pairs each with the fault and the point indexes that the refused fit must
 * report.
 */
#include "calibration/fits.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

#include "calibration/fit_frames.h"
#include "support/case_names.h"

using ::testing::ElementsAre;

namespace {

// Control points on the tablet positions, with the map coordinates that m
// gives them (points as row vectors).
TControlPoints Through(const TMatrix3& m, const std::vector<TPlanePoint>& tablet) {
    TControlPoints points;
    for (const TPlanePoint& t : tablet) {
        // The divisor of the projective map. A matrix whose last column is 0, 0, 1 gives w = 1 and
        // the division changes nothing. With kPerspective at (1000, 1000), w = 0.002 + 0.001 + 1 =
        // 1.003 and map X is 500600 / 1.003.
        const long double w = t.X * m[0][2] + t.Y * m[1][2] + m[2][2];
        points.push_back({t.X, t.Y, (t.X * m[0][0] + t.Y * m[1][0] + m[2][0]) / w,
                          (t.X * m[0][1] + t.Y * m[1][1] + m[2][1]) / w, true});
    }
    return points;
}

// Gives the positions row by row, each shifted by less than 17 in x and less than 13 in y, far
// below the steps used here, so no two meet. Grid(2, 2, 1000, 1000, 15000) gives (1000, 1000),
// (16011, 1010), (1003, 16000) and (16014, 16010).
std::vector<TPlanePoint> Grid(int columns, int rows, long double x0, long double y0, long double step) {
    std::vector<TPlanePoint> grid;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            // A little irregular, as points picked on a map are.
            grid.push_back({x0 + c * step + (r * 37 + c * 11) % 17, y0 + r * step + (c * 23) % 13});
    return grid;
}

// u = 0.5 x + 0.1 y + 500000, v = -0.1 x + 0.5 y + 4000000, w with a
// perspective of a few per cent over the tablet.
const TMatrix3 kPerspective = {{{0.5L, -0.1L, 2e-6L}, {0.1L, 0.5L, 1e-6L}, {500000, 4000000, 1}}};
// Degrees of longitude and latitude on a tablet of 30000 counts.
const TMatrix3 kLonLat = {{{1.6e-5L, 1e-7L, 1e-6L}, {-2e-7L, 8e-6L, -5e-7L}, {8.25L, 47.5L, 1}}};
// A map seen at a steep slant: w grows from 1 to about 2 over the points.
const TMatrix3 kSteep = {{{0.5L, -0.1L, 4e-5L}, {0.1L, 0.5L, 3e-5L}, {500, 400, 1}}};
// Rotation, two scales and a shear.
const TMatrix3 kAffine = {{{0.02L, 0.003L, 0}, {-0.005L, 0.025L, 0}, {1200, -300, 1}}};
// Turned by 30 degrees, one scale of 0.05.
const long double kCos = 0.05L * std::sqrt(3.0L) / 2, kSin = 0.05L * 0.5L;
// A turn with one scale leaves two values in the upper left block: kCos twice on the diagonal, and
// kSin with opposite signs beside it.
const TMatrix3 kSimilarity = {{{kCos, kSin, 0}, {-kSin, kCos, 0}, {-20, 75, 1}}};

// The truth must be a matrix that the kind can express: a last column of 0, 0, 1 for an affine
// fit, and the form of kSimilarity for a similarity. Otherwise even a perfect fit would leave
// residuals and the case would fail.
struct RecoveryCase {
    const char* name;
    TFitKind kind;
    TMatrix3 truth;
    std::vector<TPlanePoint> tablet;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name << " with " << c.tablet.size() << " points"; }

class RecoveryTest : public ::testing::TestWithParam<RecoveryCase> {};

}  // namespace

// The matrix is defined only up to scale, so the test compares mapped
// points: the control points and points between and around them.
TEST_P(RecoveryTest, PointsOfAKnownTransformationAreMappedBackToWithinARelative1e9) {
    const RecoveryCase& c = GetParam();
    const TControlPoints points = Through(c.truth, c.tablet);
    const TFit fit = FitControlPoints(c.kind, points);
    ASSERT_TRUE(fit.Fitted()) << int(fit.Fault);
    // Affine and similarity fits also come out as a projective matrix, unlike fkAxis, whose result
    // has the kind ckAxis.
    EXPECT_EQ(fit.Calib.Kind, ckProjective);
    std::vector<TPlanePoint> map;
    for (const TControlPoint& p : points) map.push_back({p.MapX, p.MapY});
    // The tolerance is relative to a length taken from the scale of the map points' frame, so one
    // bound serves both kLonLat, in degrees, and kPerspective, with map values in the millions.
    const long double spread = std::sqrt(2.0L) / FrameOf(map).Scale;
    std::vector<TPlanePoint> probes = c.tablet;
    // These sixteen probes run from -500 to about 17500 on both axes. They make the fit
    // extrapolate as well: the two points of SimilarityTwo reach only from 100 to 9000 in x.
    for (const TPlanePoint& t : Grid(4, 4, -500, -500, 6000)) probes.push_back(t);
    // Through serves a second time here, now to give the true map position of each probe.
    for (const TControlPoint& p : Through(c.truth, probes)) {
        long double x = 0, y = 0;
        ASSERT_TRUE(FitPosition(fit, p.TabletX, p.TabletY, x, y));
        EXPECT_LE(std::fabs(x - p.MapX), 1e-9L * spread) << "at " << double(p.TabletX) << ", " << double(p.TabletY);
        EXPECT_LE(std::fabs(y - p.MapY), 1e-9L * spread) << "at " << double(p.TabletX) << ", " << double(p.TabletY);
    }
    for (const TControlPoint& p : points) EXPECT_TRUE(p.InUse);
}

// Each kind is tried with the fewest points it takes (4, 3 and 2) and with more. The map positions
// carry no error, so the larger sets must be recovered just as closely. Twenty points is also the
// most a fit accepts; TooMany below goes one over.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecoveryTest,
    ::testing::Values(RecoveryCase{"ProjectiveExactFour", fkProjective, kPerspective, Grid(2, 2, 1000, 1000, 15000)},
                      RecoveryCase{"ProjectiveFive",
                                   fkProjective,
                                   kPerspective,
                                   {{1000, 1000}, {16000, 1200}, {900, 15500}, {15800, 16100}, {8000, 7000}}},
                      RecoveryCase{"ProjectiveTwenty", fkProjective, kPerspective, Grid(5, 4, 500, 800, 4000)},
                      RecoveryCase{"ProjectiveLonLat", fkProjective, kLonLat, Grid(3, 3, 2000, 1500, 12000)},
                      RecoveryCase{"ProjectiveSteepFour", fkProjective, kSteep, Grid(2, 2, 1000, 1000, 14000)},
                      RecoveryCase{"ProjectiveSteepNine", fkProjective, kSteep, Grid(3, 3, 1000, 1000, 7000)},
                      RecoveryCase{"AffineThree", fkAffine, kAffine, {{0, 0}, {20000, 500}, {-300, 15000}}},
                      RecoveryCase{"AffineEight", fkAffine, kAffine, Grid(4, 2, 100, 100, 5000)},
                      RecoveryCase{"SimilarityTwo", fkSimilarity, kSimilarity, {{100, 200}, {9000, 7000}}},
                      RecoveryCase{"SimilaritySix", fkSimilarity, kSimilarity, Grid(3, 2, 0, 0, 9000)}),
    TPrintedCaseName());

TEST(FitsTest, FourPointsAndTheProjectiveKindGiveTheExactFitToTheLastBit) {
    const TControlPoints points = Through(kPerspective, Grid(2, 2, 1000, 1000, 15000));
    TCalPoints dig, map;
    for (size_t k = 0; k < 4; ++k) {
        // ComputeProjective takes the tablet and map positions as separate arrays, paired by
        // index, so both must be filled in the order of the control points.
        dig[k] = {points[k].TabletX, points[k].TabletY, 0};
        map[k] = {points[k].MapX, points[k].MapY, 0};
    }
    TMatrix3 exact;
    ASSERT_TRUE(ComputeProjective(dig, map, exact));
    const TFit fit = FitControlPoints(fkProjective, points);
    ASSERT_TRUE(fit.Fitted());
    // Compared without a tolerance: a matrix that differs only in scale or in rounding fails,
    // although it would map positions practically alike.
    EXPECT_EQ(fit.Calib.Matrix, exact);
    // Four points give eight coordinates for the eight free terms of the matrix, so each
    // coordinate is followed fully and has the leverage 1.
    for (const TLeverage& h : fit.Leverage) EXPECT_EQ(h, (TLeverage{1, 0, 1})) << "exact through each";
}

TEST(FitsTest, OnlyThePointsInUseAreFittedAndTheKindsTakeTheirFewestPoints) {
    TControlPoints points = Through(kSimilarity, {{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}});
    // A point far off, not in use: the fit does not see it.
    points.push_back({500, 500, 1e6L, -1e6L, false});
    EXPECT_EQ(FitMinimumPoints(fkProjective), 4u);
    EXPECT_EQ(FitMinimumPoints(fkAffine), 3u);
    EXPECT_EQ(FitMinimumPoints(fkSimilarity), 2u);
    const TFit fit = FitControlPoints(fkProjective, points);
    ASSERT_TRUE(fit.Fitted());
    // A point not in use still has its entry, left at the default value, so Leverage keeps the
    // indexes of the whole list.
    EXPECT_EQ(fit.Leverage[4], TLeverage{});
    // This leaves points 2 and 3 in use: too few for the projective and affine kinds, exactly
    // enough for a similarity.
    points[0].InUse = points[1].InUse = false;
    EXPECT_EQ(FitControlPoints(fkProjective, points).Fault, TFitFault::TooFewPoints);
    EXPECT_EQ(FitControlPoints(fkAffine, points).Fault, TFitFault::TooFewPoints);
    EXPECT_TRUE(FitControlPoints(fkSimilarity, points).Fitted());
}

TEST(FitsTest, TheAxisTransformOfOlderSetupsComesFromTheFirstThreePointsInUse) {
    // Index 0 is not in use, so the transform comes from 1, 2 and 3. The last point is in use but
    // comes fourth; its map position (1, 1) does not agree with the other three and must have no
    // effect.
    TControlPoints points = {{0, 0, 99, 99, false}, {100, 0, 0, 0}, {200, 0, 10, 0}, {100, 100, 0, 10}, {5, 5, 1, 1}};
    const TFit fit = FitControlPoints(fkAxis, points);
    ASSERT_TRUE(fit.Fitted());
    EXPECT_EQ(fit.Calib.Kind, ckAxis);
    EXPECT_TRUE(fit.Leverage.empty());
    long double x = 0, y = 0;
    // From the origin at (100, 0), 100 counts along either axis are 10 map units, so (200, 100)
    // lies at (10, 10).
    ASSERT_TRUE(FitPosition(fit, 200, 100, x, y));
    EXPECT_NEAR(double(x), 10, 1e-15);
    EXPECT_NEAR(double(y), 10, 1e-15);
    // Point 3 now lies 0.00001 counts from point 1. Positions this close count as the same, so the
    // check is not one for exact equality.
    points[3].TabletX = 100.00001L;
    points[3].TabletY = 0;
    EXPECT_EQ(FitControlPoints(fkAxis, points).Fault, TFitFault::SameTabletPosition);
    // The indexes are those of the whole list, with the unused point 0 counted, not positions
    // among the points in use.
    EXPECT_THAT(FitControlPoints(fkAxis, points).Points, ElementsAre(1, 3));
}

namespace {

long double SumOfSquares(const TMatrix3& m, const TControlPoints& points) {
    long double sum = 0;
    for (const TControlPoint& p : points) {
        long double x = 0, y = 0;
        // A matrix that gives some point no position counts as infinitely bad, so a nudge that
        // leads to one can never pass for a better fit.
        if (!ApplyProjective(m, p.TabletX, p.TabletY, x, y)) return std::numeric_limits<long double>::infinity();
        sum += (x - p.MapX) * (x - p.MapX) + (y - p.MapY) * (y - p.MapY);
    }
    return sum;
}

}  // namespace

// The direct linear fit alone minimises an algebraic sum; the refined fit
// is the least squares of the map distances themselves, so no small change
// of a term makes their sum smaller.
TEST(FitsTest, TheProjectiveFitOfMorePointsIsTheLeastSquaresOfTheMapDistances) {
    // Six points give twelve coordinates against eight free terms, so the two errors typed in
    // below cannot be fitted away and a real misfit remains.
    TControlPoints points = Through(kPerspective, Grid(3, 2, 1000, 1000, 7000));
    points[1].MapX += 30;
    points[4].MapY -= 20;
    const TFit fit = FitControlPoints(fkProjective, points);
    ASSERT_TRUE(fit.Fitted());
    const long double best = SumOfSquares(fit.Calib.Matrix, points);
    // Guards the loop below: if the fit were exact, the sums would be mere rounding and comparing
    // them would show nothing about a minimum.
    ASSERT_GT(best, 1.0L);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (long double sign : {-1.0L, 1.0L}) {
                TMatrix3 m = fit.Calib.Matrix;
                // Moves one term at a time, up and down, by a millionth of its size. The added
                // 1e-12 keeps the step from being nothing for a term that is 0.
                m[i][j] += sign * 1e-6L * (std::fabs(m[i][j]) + 1e-12L);
                // The factor just under 1 allows for rounding, since close to a minimum such a
                // small step hardly changes the sum.
                EXPECT_GE(SumOfSquares(m, points), best * (1 - 1e-15L)) << "term " << i << "," << j;
            }
}

namespace {

struct BadInputCase {
    const char* name;
    TFitKind kind;
    TControlPoints points;
    // Some inputs break more than one rule, so this also fixes which fault is reported. Four
    // tablet points on one line give TabletOnOneLine, not ThreeOnALine, and an infinite coordinate
    // gives NotFinite, not TooLarge.
    TFitFault fault;
    // Zero-based indexes into points, in ascending order. Empty where the fault lies in the set as
    // a whole, such as too few points or all of them on one line.
    std::vector<size_t> named;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The four corners map exactly onto a square of 10 by 10, so these points are sound by themselves
// and the fault in a case comes from what With adds.
TControlPoints Square(long double side) {
    return {{0, 0, 0, 0}, {side, 0, 10, 0}, {0, side, 0, 10}, {side, side, 10, 10}};
}

// Takes the list by value and returns the longer copy. A point added to Square gets the index 4,
// and a second one the index 5, which is what the named lists refer to.
TControlPoints With(TControlPoints points, const TControlPoint& more) {
    points.push_back(more);
    return points;
}

// Twenty-one points in rows of five, each map coordinate a tenth of the tablet's. They would fit
// exactly, so only their number can be the reason for the refusal.
TControlPoints TooMany() {
    TControlPoints points;
    for (int i = 0; i < 21; ++i) {
        const long double x = (i % 5) * 100, y = (i / 5) * 100;
        points.push_back({x, y, x / 10, y / 10});
    }
    return points;
}

}  // namespace

TEST_P(BadInputTest, IsRefusedAndNamesThePoints) {
    const BadInputCase& c = GetParam();
    const TFit fit = FitControlPoints(c.kind, c.points);
    EXPECT_EQ(fit.Fault, c.fault);
    EXPECT_EQ(fit.Points, c.named);
    long double x = 0, y = 0;
    // A caller that overlooks Fault still gets false here instead of a position from an unfinished
    // matrix.
    EXPECT_FALSE(FitPosition(fit, 1, 1, x, y)) << "a refused fit gives no position";
}

// In CrossedOrder the only projective map through the points has w = 1 - y / 500, which is 1 at
// points 0 and 1 but -1 at points 2 and 3, so those two are named. In MirrorImageForASimilarity
// the points on the x axis ask for a scale of 1 and those on the y axis for -1; the sums cancel,
// and the best similarity shrinks the whole map to one place.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadInputTest,
    ::testing::Values(
        BadInputCase{"TwoPointsAtOneTabletPlace",
                     fkAffine,
                     With(Square(100), {100, 0, 50, 50}),
                     TFitFault::SameTabletPosition,
                     {1, 4}},
        BadInputCase{"TwoPointsWithOneMapPlace",
                     fkProjective,
                     With(Square(100), {50, 50, 10, 10}),
                     TFitFault::SameMapPosition,
                     {3, 4}},
        BadInputCase{"OnOneTabletLine",
                     fkAffine,
                     {{0, 0, 0, 0}, {100, 100, 10, 0}, {200, 200, 0, 10}},
                     TFitFault::TabletOnOneLine,
                     {}},
        BadInputCase{"OnOneMapLine",
                     fkProjective,
                     {{0, 0, 0, 0}, {100, 0, 1, 1}, {0, 100, 2, 2}, {100, 100, 3, 3}, {50, 20, 4, 4}},
                     TFitFault::MapOnOneLine,
                     {}},
        BadInputCase{"FourTabletPointsOnOneLine",
                     fkProjective,
                     {{0, 0, 0, 0}, {100, 100, 10, 0}, {200, 200, 0, 10}, {300, 300, 10, 10}},
                     TFitFault::TabletOnOneLine,
                     {}},
        BadInputCase{"ThreeOfFourOnALine",
                     fkProjective,
                     {{0, 0, 0, 0}, {100, 0, 10, 0}, {200, 0, 20, 0}, {0, 100, 0, 10}},
                     TFitFault::ThreeOnALine,
                     {0, 1, 2, 3}},
        // Four on one line and a fifth off it leave a projective fit open.
        BadInputCase{"FourOfFiveOnALine",
                     fkProjective,
                     {{0, 0, 0, 0}, {100, 0, 10, 0}, {200, 0, 20, 0}, {300, 0, 30, 0}, {0, 100, 0, 10}},
                     TFitFault::NotFixed,
                     {}},
        BadInputCase{"CrossedOrder",
                     fkProjective,
                     {{0, 0, 0, 0}, {1000, 0, 10, 0}, {0, 1000, 10, 10}, {1000, 1000, 0, 10}},
                     TFitFault::NoSoundPosition,
                     {2, 3}},
        BadInputCase{"MirrorImageForASimilarity",
                     fkSimilarity,
                     {{100, 0, 100, 0}, {-100, 0, -100, 0}, {0, 100, 0, -100}, {0, -100, 0, 100}},
                     TFitFault::Collapsed,
                     {}},
        BadInputCase{"MoreThanTwenty", fkAffine, TooMany(), TFitFault::TooManyPoints, {}},
        // A map X typed as 1e12 among coordinates in the tens: the others
        // shrink to one place beside it, so they would look as if on one
        // line.
        BadInputCase{"AMapValueOf1e12AmongFour",
                     fkProjective,
                     {{0, 0, 0, 0}, {100, 0, 10, 0}, {0, 100, 0, 10}, {100, 100, 1e12L, 10}},
                     TFitFault::MapFarOff,
                     {3}},
        // Two of them cannot hide each other.
        BadInputCase{"TwoMapValuesFarOff",
                     fkAffine,
                     With(With(Square(100), {50, 30, 5, 1e14L}), {30, 50, -1e14L, 5}),
                     TFitFault::MapFarOff,
                     {4, 5}},
        // A similarity checks no line, and would fit the far point alone.
        BadInputCase{
            "ATabletValueFarOff", fkSimilarity, With(Square(100), {1e14L, 30, 5, 3}), TFitFault::TabletFarOff, {4}},
        // 1e400 is a finite extended real, but no coordinate comes near it,
        // and the squares of such values are not finite.
        BadInputCase{
            "AMapValueOf1e400", fkProjective, With(Square(100), {50, 30, 1e400L, 3}), TFitFault::TooLarge, {4}},
        BadInputCase{"AllMapValuesNearTheLargest",
                     fkAffine,
                     {{0, 0, 0, 0}, {100, 0, 9e4931L, 0}, {0, 100, 0, 9e4931L}, {100, 100, 9e4931L, 9e4931L}},
                     TFitFault::TooLarge,
                     {1, 2, 3}},
        BadInputCase{"BeyondTheLimitEvenWhenNotInUse",
                     fkAffine,
                     With(Square(100), {0, 2e15L, 5, 5, false}),
                     TFitFault::TooLarge,
                     {4}},
        BadInputCase{"NotFiniteEvenWhenNotInUse",
                     fkAffine,
                     With(Square(100), {kInf, 0, 5, 5, false}),
                     TFitFault::NotFinite,
                     {4}},
        BadInputCase{
            "TooFew", fkProjective, {{0, 0, 0, 0}, {100, 0, 10, 0}, {0, 100, 0, 10}}, TFitFault::TooFewPoints, {}}),
    TPrintedCaseName());
