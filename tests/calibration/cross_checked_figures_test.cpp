#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

#include "calibration/fit_figures.h"
#include "support/case_names.h"
#include "support/plain_least_squares.h"

// The window's figures of the affine and the similarity fit, checked
// against the same least squares done by another method: the normal
// equations of the raw coordinates, the hat matrix written out, and every
// leave-one-out residual by a fit of the other points.

namespace {

struct CrossCheckCase {
    const char* name;
    TFitKind kind;
    plain::TKind plainKind;
    std::vector<plain::TPair> points;
};

void PrintTo(const CrossCheckCase& c, std::ostream* os) { *os << c.name << " with " << c.points.size() << " points"; }

class CrossCheckTest : public ::testing::TestWithParam<CrossCheckCase> {};

// A map turned by 20 degrees at a scale of 0.05, the third point typed
// 3 units off in Y.
std::vector<plain::TPair> TurnedPoints() {
    const long double a = 0.05L * std::cos(20 * M_PI / 180), b = 0.05L * std::sin(20 * M_PI / 180);
    const long double tablet[5][2] = {{500, 700}, {9800, 1200}, {10200, 8800}, {700, 9100}, {5200, 4700}};
    const long double error[5][2] = {{0.1L, -0.2L}, {-0.15L, 0.05L}, {0, 3}, {0.2L, 0.1L}, {-0.05L, -0.1L}};
    std::vector<plain::TPair> points;
    for (int i = 0; i < 5; ++i) {
        const long double x = tablet[i][0], y = tablet[i][1];
        points.push_back({x, y, a * x - b * y + 300 + error[i][0], b * x + a * y - 150 + error[i][1]});
    }
    return points;
}

TControlPoints ControlPoints(const std::vector<plain::TPair>& pairs) {
    TControlPoints points;
    for (const plain::TPair& p : pairs) points.push_back({p[0], p[1], p[2], p[3]});
    return points;
}

// Within a relative 1e-9 of the larger of the two and of the map's spread,
// so that residuals near 0 are compared with what a fit can tell apart.
void ExpectClose(long double program, long double plain, long double scale, const char* what, size_t point) {
    EXPECT_LE(std::fabs(program - plain), 1e-9L * std::max({std::fabs(plain), scale, 1.0L}))
        << what << " of point " << point + 1 << ": " << double(program) << " against " << double(plain);
}

}  // namespace

TEST_P(CrossCheckTest, TheFiguresAgreeWithThoseOfThePlainMethod) {
    const CrossCheckCase& c = GetParam();
    const TFitFigures f = JudgeFit(c.kind, ControlPoints(c.points), false);
    const plain::TFigures expected = plain::Figures(c.plainKind, c.points);
    ASSERT_TRUE(f.Fit.Fitted());
    ASSERT_EQ(f.Points.size(), c.points.size());
    EXPECT_FALSE(f.AffineMisfit);
    ExpectClose(f.Rms, expected.Rms, 0, "RMS", 0);
    size_t worst = 0;
    for (size_t i = 0; i < c.points.size(); ++i) {
        const TPointFigures& got = f.Points[i];
        const plain::TPointFigures& want = expected.Points[i];
        ASSERT_TRUE(got.HasResidual);
        ExpectClose(got.DX, want.DX, expected.Rms, "dX", i);
        ExpectClose(got.DY, want.DY, expected.Rms, "dY", i);
        ExpectClose(got.Length, want.Length, expected.Rms, "length", i);
        ExpectClose(f.Fit.Leverage[i].Mean(), want.Leverage, 1, "leverage", i);
        ASSERT_TRUE(got.Standardised);
        ExpectClose(*got.Standardised, want.Standardised, 1, "standardised residual", i);
        ASSERT_TRUE(got.LeaveOneOut);
        ExpectClose(*got.LeaveOneOut, want.LeaveOneOut, expected.Rms, "leave-one-out residual", i);
        if (want.Standardised > expected.Points[worst].Standardised) worst = i;
    }
    EXPECT_EQ(f.Worst, worst);
}

INSTANTIATE_TEST_SUITE_P(Fits, CrossCheckTest,
                         ::testing::Values(CrossCheckCase{"AffineOnANationalGrid", fkAffine, plain::TKind::Affine,
                                                          plain::NationalGridPoints()},
                                           CrossCheckCase{"SimilarityTurned", fkSimilarity, plain::TKind::Similarity,
                                                          TurnedPoints()}),
                         TPrintedCaseName());
