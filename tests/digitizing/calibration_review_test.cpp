/*
 * Checks the calibration review away from any window: a set of control points and a fit kind go
 * in, and its list rows, RMS line and verdict come out as text. The fault messages are tested on
 * hand-made fits, so no geometry has to provoke them. The other tests build reviews from small
 * point sets whose true map is known and compare exact strings, widths or the rules for adding and
 * dropping. One test sets the printed figures against an independent least squares computation.
 */
#include "digitizing/calibration_review.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

#include "support/case_names.h"
#include "support/plain_least_squares.h"
#include "toolkit/text.h"

using ::testing::HasSubstr;

namespace {

// Tablet X and Y, then map X and Y. The map is exact: X = 500 + (x - 1000) / 20 and Y = 200 + (y -
// 1000) / 20, so 9000 gives 900 and 600. Misfits in the tests below therefore come only from the
// points they add. The order runs along the bottom edge and then along the top, not round the
// square.
const TControlPoints kSquare = {
    {1000, 1000, 500, 200}, {9000, 1000, 900, 200}, {1000, 9000, 500, 600}, {9000, 9000, 900, 600}};

// Takes the points by value, so kSquare itself stays as it is for the other tests.
TControlPoints With(TControlPoints points, const TControlPoint& more) {
    points.push_back(more);
    return points;
}

// The name becomes the printed form of the case, and the text is the whole message expected, not a
// part of it.
struct FaultCase {
    const char* name;
    TFit fit;
    const char* text;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it the case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The points are indexes from 0, while the messages count from 1: {2} is reported as "Point 3".
// What is not set here keeps the default of TFit.
TFit Fault(TFitKind kind, TFitFault fault, std::vector<size_t> points = {}) {
    TFit fit;
    fit.Kind = kind;
    fit.Fault = fault;
    fit.Points = std::move(points);
    return fit;
}

class FitFaultTextTest : public ::testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(FitFaultTextTest, SaysWhichPointsAndWhy) { EXPECT_EQ(FitFaultText(GetParam().fit), GetParam().text); }

// The cases with one, two and three points cover the joining of numbers ("1, 5 and 7") and the
// change between "has" and "have", "it" and "them". The kind matters where the message names the
// fit or the count it needs, as in 3 points for the affine one. No fault gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Faults, FitFaultTextTest,
    ::testing::Values(
        FaultCase{"TooFew", Fault(fkAffine, TFitFault::TooFewPoints),
                  "The affine fit needs 3 points in use: add a point or take a dropped one back."},
        FaultCase{"TooMany", Fault(fkProjective, TFitFault::TooManyPoints),
                  "A calibration takes at most 20 control points."},
        FaultCase{"NotFiniteOne", Fault(fkProjective, TFitFault::NotFinite, {2}),
                  "Point 3 has a value that is not a number: redo it."},
        FaultCase{"NotFiniteThree", Fault(fkProjective, TFitFault::NotFinite, {0, 4, 6}),
                  "Points 1, 5 and 7 have a value that is not a number: redo them."},
        FaultCase{"SameTablet", Fault(fkProjective, TFitFault::SameTabletPosition, {1, 4}),
                  "Points 2 and 5 were digitized at the same place on the tablet: redo one of them."},
        FaultCase{"SameMap", Fault(fkSimilarity, TFitFault::SameMapPosition, {0, 1}),
                  "Points 1 and 2 have the same map coordinates: redo one of them."},
        FaultCase{"TooLarge", Fault(fkProjective, TFitFault::TooLarge, {4}),
                  "Point 5 has a value beyond 1e15, too large for a coordinate: redo it."},
        FaultCase{"TabletFarOff", Fault(fkSimilarity, TFitFault::TabletFarOff, {4}),
                  "Point 5 was digitized far from all the others, beyond any tablet: redo it."},
        FaultCase{"MapFarOff", Fault(fkAffine, TFitFault::MapFarOff, {3, 5}),
                  "Points 4 and 6 have map coordinates far from all the others, beyond any map: redo them."},
        FaultCase{"TabletLine", Fault(fkAffine, TFitFault::TabletOnOneLine),
                  "The points in use lie on one line on the tablet: they fix no affine fit."},
        FaultCase{"MapLine", Fault(fkProjective, TFitFault::MapOnOneLine),
                  "The map coordinates of the points in use lie on one line: check them."},
        FaultCase{"ThreeOnALine", Fault(fkProjective, TFitFault::ThreeOnALine, {0, 1, 2, 4}),
                  "Three or more of points 1, 2, 3 and 5 lie on a straight line."},
        FaultCase{"NotFixed", Fault(fkProjective, TFitFault::NotFixed),
                  "Too many of the points lie on one line to fix a projective fit: add points off it."},
        FaultCase{"Collapsed", Fault(fkSimilarity, TFitFault::Collapsed),
                  "The best similarity fit would put the whole map on one line: are the points in mirror order?"},
        FaultCase{"Crossed", Fault(fkProjective, TFitFault::NoSoundPosition, {2, 3}),
                  "Points 3 and 4 lie beyond the fit's vanishing line, as in a crossed order of the points: "
                  "check the map coordinates."},
        FaultCase{"None", Fault(fkProjective, TFitFault::None), ""}),
    TPrintedCaseName());

// An absent or unknown word is no error: it yields the projective kind, so the caller cannot tell
// it from a stored "projective".
TEST(FitKindTest, TheCompanionNamesEachKindAndAnythingElseIsProjective) {
    for (TFitKind kind : {fkProjective, fkAffine, fkSimilarity}) EXPECT_EQ(FitKindNamed(FitKindName(kind)), kind);
    EXPECT_EQ(FitKindNamed(std::nullopt), fkProjective);
    EXPECT_EQ(FitKindNamed("Affine"), fkProjective) << "the file's own words only";
    EXPECT_EQ(FitKindNamed("axis"), fkProjective) << "the axis kind is the setup file's";
}

TEST(CalibrationReviewTest, EveryRowIsAsWideAsTheHeadingWhateverItHolds) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    // Values that strain the columns: negative ones, long fractions, one very near zero, a point
    // out of use, and 1e300, which would take 301 digits written in full and lies beyond the 1e15
    // limit the fault text names.
    const TControlPoints points = {{-123456, 7.25L, -1234567.89L, 1e-7L},
                                   {98765.4321L, -0.5L, 12345678901.0L, -47.987654321L},
                                   {0, 99999, 3, 4, false},
                                   {5, 5, 1e300L, 2}};
    for (bool lonLat : {false, true}) {
        // The last set adds an infinite tablet X, so the width must hold even for a value that is
        // not a number to print.
        for (const TControlPoints& set : {kSquare, points, With(kSquare, {inf, 0, 0, 0})}) {
            const TCalibrationReview review(set, fkAffine, lonLat);
            EXPECT_EQ(TextWidth(review.Heading()), size_t(TCalibrationReview::ListWidth));
            for (size_t i = 0; i < set.size(); ++i)
                EXPECT_EQ(TextWidth(review.Row(i)), size_t(TCalibrationReview::ListWidth)) << review.Row(i);
        }
    }
}

TEST(CalibrationReviewTest, ARowShowsThePointsValuesAndFiguresInItsColumns) {
    // The fifth point is out of use, so the four corners alone make the fit. It puts tablet 5000,
    // 3000 at map 700, 300, against 703, 304 given: the differences are fit minus given, -3 and
    // -4, and their length is 5. As the point took no part in the fit, the figure under Others is
    // the same 5.
    const TCalibrationReview review(With(kSquare, {5000, 3000, 703, 304, false}), fkProjective, false);
    EXPECT_EQ(review.Heading(), "No   Tab X  Tab Y      Map X      Map Y     dX     dY  Resid  Std Others");
    EXPECT_EQ(review.Row(4), " 5    5000   3000        703        304  -3.00  -4.00   5.00  off   5.00");
    // Under Others stands a dash: without this corner three points remain, too few for a
    // projective fit.
    EXPECT_EQ(review.Row(0), " 1    1000   1000        500        200   0.00   0.00   0.00  0.0      -");
    const TCalibrationReview lonLat(kSquare, fkProjective, true);
    EXPECT_THAT(lonLat.Heading(), HasSubstr("Lon        Lat   dE m   dN m"));
}

TEST(CalibrationReviewTest, AtMostTwentyPointsAndNoDropBelowWhatTheFitNeeds) {
    TCalibrationReview review(kSquare, fkProjective, false);
    EXPECT_FALSE(review.CanDrop(0)) << "four points in use are what a projective fit needs";
    EXPECT_FALSE(review.ToggleUse(0));
    // The affine kind needs three points instead of four, which frees exactly one of the four to
    // be dropped.
    review.SetKind(fkAffine);
    EXPECT_TRUE(review.ToggleUse(0));
    EXPECT_FALSE(review.Points()[0].InUse);
    EXPECT_EQ(review.InUse(), 3u);
    EXPECT_FALSE(review.ToggleUse(1)) << "three is what the affine fit needs";
    EXPECT_TRUE(review.CanDrop(0)) << "a point out of use can always come back";
    EXPECT_TRUE(review.ToggleUse(0));
    EXPECT_EQ(review.InUse(), 4u);
    // Sixteen points are added to the four. The loop is bounded by the size of the list, so the
    // assertion must be a fatal one: a refused Add would otherwise leave the size unchanged and
    // the loop without an end.
    for (int i = 0; review.Points().size() < MaxControlPoints; ++i)
        ASSERT_TRUE(review.Add({2000.0L + i * 100, 3000.0L + (i % 3) * 700, 0, 0}));
    EXPECT_FALSE(review.Add({1, 1, 1, 1}));
    EXPECT_EQ(review.Points().size(), MaxControlPoints);
    // The new point is given as out of use on purpose, to show that Replace overrides the flag.
    review.Replace(0, {1111, 1111, 555, 255, false});
    EXPECT_TRUE(review.Points()[0].InUse) << "a point taken again is in use";
    EXPECT_EQ(review.Points()[0].TabletX, 1111);
}

TEST(CalibrationReviewTest, TheVerdictFollowsTheFigures) {
    // Four points fix a projective fit completely, so a perfect match proves nothing and the
    // verdict asks for more. Two points do the same for a similarity, while a fifth point that
    // agrees is a real check.
    EXPECT_THAT(TCalibrationReview(kSquare, fkProjective, false).Verdict(), HasSubstr("Add a fifth point."));
    EXPECT_EQ(TCalibrationReview({kSquare[0], kSquare[1]}, fkSimilarity, false).Verdict(),
              "The fit passes through its 2 points whatever their coordinates: add points to check it.");
    EXPECT_EQ(TCalibrationReview(With(kSquare, {5000, 3000, 700, 300}), fkProjective, false).Verdict(),
              "Every point is where the fit puts it.");
    // The axis transform does not pass through its third point.
    EXPECT_THAT(TCalibrationReview({kSquare[0], kSquare[1], kSquare[2]}, fkAxis, false).Verdict(),
                ::testing::Not(HasSubstr("passes through")));
    // The repeated corner has equal tablet and equal map positions; the tablet fault is the one
    // reported.
    const TCalibrationReview refused({kSquare[0], kSquare[0], kSquare[2]}, fkAffine, false);
    EXPECT_THAT(refused.Verdict(), HasSubstr("Points 1 and 2 were digitized at the same place"));
    EXPECT_THAT(refused.Verdict(), HasSubstr("Ok is refused until then."));
    EXPECT_EQ(refused.RmsText(), "No affine fit of the 3 points in use.");
}

namespace {

// The decimals a number of the list shows: its last digit's place.
long double LastPlace(const std::string& shown) {
    // For "-3.00" the size is 5 and the point is at 2, so two decimals remain and the result is
    // 0.01. A whole number gives 1.
    const size_t point = shown.find('.');
    return point == std::string::npos ? 1 : std::pow(10.0L, -static_cast<long double>(shown.size() - point - 1));
}

}  // namespace

// What the window's list shows of an affine fit, read back from its rows
// and set against the same least squares done by the plain method: each
// figure to within the rounding of its last digit.
TEST(CalibrationReviewTest, TheListShowsTheFiguresOfThePlainLeastSquares) {
    const std::vector<plain::TPair> pairs = plain::NationalGridPoints();
    TControlPoints points;
    for (const plain::TPair& p : pairs) points.push_back({p[0], p[1], p[2], p[3]});
    const TCalibrationReview review(points, fkAffine, false);
    const plain::TFigures expected = plain::Figures(plain::TKind::Affine, pairs);
    // Index of the largest standardised residual, the first one if several are equal. Its row must
    // carry the star.
    size_t worst = 0;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (expected.Points[i].Standardised > expected.Points[worst].Standardised) worst = i;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string row = review.Row(i);
        SCOPED_TRACE(row);
        // Reading by white space needs a gap between all columns and the star attached to the
        // number, as in "4*".
        std::istringstream in(row);
        std::string number, tabletX, tabletY, mapX, mapY;
        in >> number >> tabletX >> tabletY >> mapX >> mapY;
        EXPECT_EQ(number, std::to_string(i + 1) + (i == worst ? "*" : ""));
        const plain::TPointFigures& want = expected.Points[i];
        for (long double value : {want.DX, want.DY, want.Length, want.Standardised, want.LeaveOneOut}) {
            std::string shown;
            in >> shown;
            // A value rounded to "2.50" may be 0.005 away from the true one; the 1e-9 allows for
            // floating-point error right at that edge.
            EXPECT_LE(std::fabs(std::stold(shown) - value), LastPlace(shown) / 2 + 1e-9L) << shown;
        }
    }
    const std::string text = review.RmsText();
    ASSERT_THAT(text, ::testing::MatchesRegex("RMS [0-9.]+, 6 points in use, affine fit\\."));
    // Skips the four characters of "RMS " and stops before the comma; the fatal match above
    // guarantees that both are there.
    const std::string rms = text.substr(4, text.find(',') - 4);
    EXPECT_LE(std::fabs(std::stold(rms) - expected.Rms), LastPlace(rms) / 2 + 1e-9L) << text;
}

// The four corners of the map, the fourth X typed 10 units wrong, and the
// centre as the fifth point: five points cannot tell which one is wrong,
// so the window marks none and asks for another.
TEST(CalibrationReviewTest, AFifthPointAtTheCentreOfFourMarksNoneAndAsksForAnother) {
    // The true map is X = 600 + (x - 1000) / 10 and Y = 300 + (y - 1000) / 10. The fourth point
    // belongs at X 600, and the centre is exact at 1000, 600.
    const TControlPoints points = {{1000, 1000, 600, 300},
                                   {9000, 1000, 1400, 300},
                                   {9000, 7000, 1400, 900},
                                   {1000, 7000, 610, 900},
                                   {5000, 4000, 1000, 600}};
    const TCalibrationReview review(points, fkProjective, false);
    EXPECT_THAT(review.Verdict(), HasSubstr("not which one is wrong"));
    EXPECT_THAT(review.Verdict(), HasSubstr("Add another point."));
    for (size_t i = 0; i < points.size(); ++i) EXPECT_THAT(review.Row(i), ::testing::Not(HasSubstr("*"))) << i;
}
