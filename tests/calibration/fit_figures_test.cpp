#include "calibration/fit_figures.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

constexpr double kTight = 1e-12;

// The mean leverage of each point; X and Y alike in these fits.
std::vector<double> Means(const TFit& fit) {
    std::vector<double> means;
    for (const TLeverage& h : fit.Leverage) {
        EXPECT_EQ(h.XX, h.YY);
        EXPECT_EQ(h.XY, 0);
        means.push_back(double(h.Mean()));
    }
    return means;
}

void ExpectFigures(const TPointFigures& f, double dx, double dy, double length, std::optional<double> standardised,
                   std::optional<double> leaveOneOut, const char* point) {
    SCOPED_TRACE(point);
    ASSERT_TRUE(f.HasResidual);
    EXPECT_NEAR(double(f.DX), dx, kTight);
    EXPECT_NEAR(double(f.DY), dy, kTight);
    EXPECT_NEAR(double(f.Length), length, kTight);
    ASSERT_EQ(f.Standardised.has_value(), standardised.has_value());
    if (standardised) {
        EXPECT_NEAR(double(*f.Standardised), *standardised, 1e-9);
    }
    ASSERT_EQ(f.LeaveOneOut.has_value(), leaveOneOut.has_value());
    if (leaveOneOut) {
        EXPECT_NEAR(double(*f.LeaveOneOut), *leaveOneOut, 1e-9);
    }
}

}  // namespace

// The corners of a square on the tablet and its centre, the map a tenth of
// the tablet moved by (500, 200), and the centre's map Y typed 1 too high.
// The design rows (x, y, 1) about the centroid (1000, 1000) give each corner
// the leverage 1/5 + 2/4 = 0.7 and the centre 1/5. A disturbance at the
// centre spreads as (I - H) e5 = (-0.2, -0.2, -0.2, -0.2, 0.8), since the
// centre's row of H is 0.2 throughout: the fit puts each corner 0.2 above
// its map Y and the centre 0.8 below. RMS = sqrt((4 * 0.04 + 0.64) / 5) =
// 0.4; standardised: corners 0.2 / (0.4 sqrt(0.3)), centre 0.8 / (0.4
// sqrt(0.8)) = sqrt(5); leave-one-out r / (1 - h): corners 0.2 / 0.3, the
// centre 0.8 / 0.8 = 1, its full error.
TEST(FitFiguresTest, AnAffineCaseWorkedOutByHand) {
    const TControlPoints points = {
        {0, 0, 500, 200}, {2000, 0, 700, 200}, {0, 2000, 500, 400}, {2000, 2000, 700, 400}, {1000, 1000, 600, 301}};
    const TFitFigures f = JudgeFit(fkAffine, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_THAT(Means(f.Fit), ::testing::Pointwise(::testing::DoubleNear(1e-15), {0.7, 0.7, 0.7, 0.7, 0.2}));
    EXPECT_EQ(f.InUse, 5u);
    EXPECT_FALSE(f.AffineMisfit);
    EXPECT_NEAR(double(f.Rms), 0.4, kTight);
    const double corner = 0.2 / (0.4 * std::sqrt(0.3));
    for (int i = 0; i < 4; ++i) ExpectFigures(f.Points[size_t(i)], 0, 0.2, 0.2, corner, 0.2 / 0.3, "corner");
    ExpectFigures(f.Points[4], 0, -0.8, 0.8, std::sqrt(5.0), 1, "centre");
    EXPECT_EQ(f.Worst, 4u);
}

// Four points on the axes, one unit from the tablet's centre, the map
// the tablet turned by nothing and scaled by 10, point 1 typed 4 map units
// too far east. In the centred frames the similarity is a = 1 + e/4 (in
// map units per tenth of a count), b = 0, shifted by e/4 east: the fit puts
// point 1 e/2 west of its map X, point 2 on its own, points 3 and 4 e/4 east
// and e/4 outward. Each point has the leverage 1/4 + 1/4 = 1/2. RMS =
// sqrt((e^2/4 + 0 + e^2/8 + e^2/8) / 4) = e / (2 sqrt 2) = sqrt 2;
// standardised: 2, 0, sqrt 2, sqrt 2. Without point 1 the others fit
// exactly and put it e = 4 away.
TEST(FitFiguresTest, ASimilarityCaseWorkedOutByHand) {
    const TControlPoints points = {{1000, 0, 104, 0}, {-1000, 0, -100, 0}, {0, 1000, 0, 100}, {0, -1000, 0, -100}};
    const TFitFigures f = JudgeFit(fkSimilarity, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_THAT(Means(f.Fit), ::testing::Pointwise(::testing::DoubleNear(1e-15), {0.5, 0.5, 0.5, 0.5}));
    EXPECT_NEAR(double(f.Rms), std::sqrt(2.0), kTight);
    ASSERT_TRUE(f.Points[0].LeaveOneOut);
    ExpectFigures(f.Points[0], -2, 0, 2, 2, 4, "point 1");
    ExpectFigures(f.Points[1], 0, 0, 0, 0, *f.Points[1].LeaveOneOut, "point 2");
    ExpectFigures(f.Points[2], 1, 1, std::sqrt(2.0), std::sqrt(2.0), *f.Points[2].LeaveOneOut, "point 3");
    ExpectFigures(f.Points[3], 1, -1, std::sqrt(2.0), std::sqrt(2.0), *f.Points[3].LeaveOneOut, "point 4");
    EXPECT_EQ(f.Worst, 0u);
}

namespace {

// Six points of a projective map, the fifth typed 5 map units off.
TControlPoints SixWithOneMoved() {
    const TMatrix3 m = {{{0.5L, -0.1L, 2e-6L}, {0.1L, 0.5L, 1e-6L}, {500000, 4000000, 1}}};
    const long double tablet[6][2] = {{1000, 1000},   {15000, 1200}, {900, 14000},
                                      {15500, 14800}, {8000, 3000},  {7000, 9000}};
    TControlPoints points;
    for (const auto& t : tablet) {
        const long double w = t[0] * m[0][2] + t[1] * m[1][2] + m[2][2];
        points.push_back({t[0], t[1], (t[0] * m[0][0] + t[1] * m[1][0] + m[2][0]) / w,
                          (t[0] * m[0][1] + t[1] * m[1][1] + m[2][1]) / w});
    }
    points[4].MapX += 3;
    points[4].MapY += 4;
    return points;
}

}  // namespace

TEST(FitFiguresTest, OfSixPointsTheOneMovedBy5StandsOutAndItsLeaveOneOutResidualIs5) {
    const TFitFigures f = JudgeFit(fkProjective, SixWithOneMoved(), false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_FALSE(f.AffineMisfit);
    ASSERT_EQ(f.Worst, 4u);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(f.Points[i].Standardised) << i;
        if (i != 4) {
            EXPECT_LT(*f.Points[i].Standardised, *f.Points[4].Standardised) << i;
        }
    }
    ASSERT_TRUE(f.Points[4].LeaveOneOut);
    EXPECT_NEAR(double(*f.Points[4].LeaveOneOut), 5, 1e-6) << "the other five fit exactly";
    EXPECT_LT(f.Points[4].Length, 5) << "the fit with the point in it gives way to it";
    long double leverage = 0;
    for (const TLeverage& h : f.Fit.Leverage) leverage += h.Mean();
    EXPECT_NEAR(double(leverage), 4, 1e-12) << "eight terms, two coordinates a point";
}

// Five points check a projective fit by one point's worth: without any one
// of them the other four fit exactly, so none can be told from the others.
TEST(FitFiguresTest, OfFiveProjectivePointsNoneCanBeMarkedAndTheWeightedResidualsAreAlike) {
    TControlPoints points = SixWithOneMoved();
    points.pop_back();
    const TFitFigures f = JudgeFit(fkProjective, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_TRUE(f.OnePointsWorth);
    EXPECT_FALSE(f.Worst);
    for (const TPointFigures& p : f.Points) {
        ASSERT_TRUE(p.Standardised);
        // Alike to the rounding of map coordinates in the millions.
        EXPECT_NEAR(double(*p.Standardised), double(*f.Points[0].Standardised), 1e-7);
    }
    EXPECT_FALSE(JudgeFit(fkProjective, SixWithOneMoved(), false).OnePointsWorth);
}

// A rectangle's corners and its centre, the fourth map X typed 10 units
// wrong. The centre lies on both diagonals, so the fit has a single free
// direction at each corner (its block of I - H has rank 1): the corner is
// checked along that direction only. Without point 2, 4 or 5 the others
// fit exactly, so each of them could be the wrong one and no point may be
// marked: marking the centre, as the only point checked both ways, would
// send the user to redo a point that is right. Without point 1 or 3 the
// others (with three on a diagonal) still disagree, so those two are less
// likely; the figure, the share of the misfit that goes without the point,
// says so.
TEST(FitFiguresTest, FivePointsWithTheCentreOnBothDiagonalsMarkNoneAndCheckTheCornersAlongTheirFreeDirection) {
    const TControlPoints points = {{1000, 1000, 600, 300},
                                   {9000, 1000, 1400, 300},
                                   {9000, 7000, 1400, 900},
                                   {1000, 7000, 610, 900},
                                   {5000, 4000, 1000, 600}};
    const TFitFigures f = JudgeFit(fkProjective, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_TRUE(f.OnePointsWorth);
    EXPECT_FALSE(f.Worst);
    for (size_t i = 0; i < points.size(); ++i) ASSERT_TRUE(f.Points[i].Standardised) << "point " << i + 1;
    for (size_t i : {1u, 3u, 4u})
        EXPECT_NEAR(double(*f.Points[i].Standardised), std::sqrt(5.0), 1e-6) << "point " << i + 1;
    for (size_t i : {0u, 2u}) EXPECT_LT(*f.Points[i].Standardised, 1) << "point " << i + 1;
}

TEST(FitFiguresTest, FourProjectivePointsShowTheAffineMisfitAndCannotTellWhichIsWrong) {
    // A square, the fourth map X typed 10 units wrong.
    const TControlPoints points = {{0, 0, 0, 0}, {1000, 0, 100, 0}, {0, 1000, 0, 100}, {1000, 1000, 110, 100}};
    const TFitFigures f = JudgeFit(fkProjective, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_TRUE(f.AffineMisfit);
    // The affine misfit of a square with one corner off by 10: 10/4 at each.
    EXPECT_NEAR(double(f.Rms), 2.5, kTight);
    for (const TPointFigures& p : f.Points) {
        EXPECT_NEAR(double(p.Length), 2.5, kTight);
        ASSERT_TRUE(p.Standardised);
        EXPECT_NEAR(double(*p.Standardised), 2, 1e-9) << "all alike";
        EXPECT_FALSE(p.LeaveOneOut) << "three points fix no projective fit";
    }
    EXPECT_FALSE(f.Worst);
    EXPECT_TRUE(f.OnePointsWorth);
}

TEST(FitFiguresTest, AnExactFitHasNoWorstPointAndStandardisedResidualsOfNothing) {
    TControlPoints points = {
        {0, 0, 0, 0}, {1000, 0, 100, 0}, {0, 1000, 0, 100}, {1000, 1000, 100, 100}, {500, 300, 50, 30}};
    const TFitFigures f = JudgeFit(fkProjective, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_LE(f.Rms, 1e-12L);
    EXPECT_TRUE(f.Exact);
    EXPECT_FALSE(f.Worst);
    for (const TPointFigures& p : f.Points) EXPECT_EQ(p.Standardised, 0);
}

TEST(FitFiguresTest, ALeaveOneOutFitThatIsRefusedShowsNoFigure) {
    // Without point 4, the other three lie on one line of the tablet.
    const TControlPoints points = {{0, 0, 0, 0}, {100, 0, 10, 0}, {200, 0, 20, 0}, {50, 100, 5, 10}};
    const TFitFigures f = JudgeFit(fkAffine, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_FALSE(f.Points[3].LeaveOneOut);
    EXPECT_TRUE(f.Points[0].LeaveOneOut);
}

TEST(FitFiguresTest, APointNotInUseIsCheckedAgainstTheFitAndHasNoStandardisedResidual) {
    TControlPoints points = {
        {0, 0, 0, 0}, {1000, 0, 100, 0}, {0, 1000, 0, 100}, {1000, 1000, 100, 100}, {500, 500, 53, 54, false}};
    const TFitFigures f = JudgeFit(fkAffine, points, false);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_EQ(f.InUse, 4u);
    const TPointFigures& off = f.Points[4];
    ASSERT_TRUE(off.HasResidual);
    EXPECT_NEAR(double(off.DX), -3, kTight);
    EXPECT_NEAR(double(off.DY), -4, kTight);
    EXPECT_FALSE(off.Standardised);
    ASSERT_TRUE(off.LeaveOneOut);
    EXPECT_NEAR(double(*off.LeaveOneOut), 5, kTight);
    EXPECT_LE(f.Rms, 1e-12L) << "the point not in use is not in the RMS";
}

TEST(FitFiguresTest, UnderLongitudeLatitudeTheDistancesAreMetres) {
    const TPlanePoint atSixty = DegreesToMetres(1, 1, 60);
    EXPECT_NEAR(double(atSixty.X), 111320 * 0.5, 1e-9);
    EXPECT_NEAR(double(atSixty.Y), 110574, 1e-9);
    // A point not in use, 0.001 degree east and north of where the fit puts
    // it, at latitude 60.
    const TControlPoints points = {{0, 0, 8, 60},
                                   {1000, 0, 8.01L, 60},
                                   {0, 1000, 8, 60.01L},
                                   {1000, 1000, 8.01L, 60.01L},
                                   {0, 0, 8.001L, 60.001L, false}};
    const TFitFigures f = JudgeFit(fkAffine, points, true);
    ASSERT_TRUE(f.Fit.Fitted());
    EXPECT_TRUE(f.Metres);
    EXPECT_NEAR(double(f.Points[4].DX), -0.001 * 111320 * std::cos(60.001 * M_PI / 180), 1e-6);
    EXPECT_NEAR(double(f.Points[4].DY), -0.001 * 110574, 1e-6);
}

TEST(FitFiguresTest, ARefusedFitHasNoFigures) {
    const TControlPoints points = {{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 100, 0, 10}};
    const TFitFigures f = JudgeFit(fkAffine, points, false);
    EXPECT_EQ(f.Fit.Fault, TFitFault::SameTabletPosition);
    ASSERT_EQ(f.Points.size(), 3u);
    for (const TPointFigures& p : f.Points) EXPECT_FALSE(p.HasResidual);
    EXPECT_FALSE(f.Worst);
}
