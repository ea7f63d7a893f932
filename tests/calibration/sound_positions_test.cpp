#include "calibration/sound_positions.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

#include "support/case_names.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TCalPoints Points(std::array<std::array<long double, 2>, 4> xy) {
    TCalPoints p;
    for (int k = 0; k < 4; ++k) p[k] = {xy[k][0], xy[k][1], 0};
    return p;
}

// A matrix no fit produces, to see that a refused fit leaves it alone.
TMatrix3 Marker() { return {{{11, 12, 13}, {14, 15, 16}, {17, 18, 19}}}; }

const TCalPoints kSquare = Points({{{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}}});

class SoundPositionsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsState(); }
    void TearDown() override { ResetSettingsState(); }
};

}  // namespace

// w = 10 - x: the vanishing line is x = 10.
TEST(OnTheControlPointsSide, IsTheSideWhereThePointsInUseLie) {
    const TMatrix3 m = {{{1, 0, -1}, {0, 1, 0}, {0, 0, 10}}};
    const TControlPoints left = {{1, 1, 0, 0}, {5, 1, 0, 0}, {1, 5, 0, 0}, {30, 5, 0, 0, false}};
    EXPECT_TRUE(OnTheControlPointsSide(m, left, 9, 100));
    EXPECT_FALSE(OnTheControlPointsSide(m, left, 11, 0)) << "beyond it";
    EXPECT_FALSE(OnTheControlPointsSide(m, left, 10, 0)) << "on it";
    const TControlPoints right = {{20, 1, 0, 0}, {40, 1, 0, 0}};
    EXPECT_TRUE(OnTheControlPointsSide(m, right, 11, 0));
    EXPECT_FALSE(OnTheControlPointsSide(m, right, 9, 0));
    // Points that tell nothing: none in use, or on both sides (another
    // fit's), or one on the line itself.
    EXPECT_TRUE(OnTheControlPointsSide(m, {}, 11, 0));
    EXPECT_TRUE(OnTheControlPointsSide(m, {{1, 1, 0, 0, false}}, 11, 0));
    EXPECT_TRUE(OnTheControlPointsSide(m, {{1, 1, 0, 0}, {20, 1, 0, 0}}, 11, 0));
    EXPECT_TRUE(OnTheControlPointsSide(m, {{10, 1, 0, 0}, {1, 1, 0, 0}}, 11, 0));
}

TEST_F(SoundPositionsTest, ASoundFitIsTheExactFitToTheLastBit) {
    TCalPoints dig = Points({{{312, 455}, {7712, 601}, {290, 6120}, {7650, 6222}}});
    TCalPoints map = Points({{{8.25L, 47.5L}, {8.75L, 47.5L}, {8.25L, 47.75L}, {8.75L, 47.75L}}});
    TCalPoints dig2 = dig, map2 = map;
    TMatrix3 exact, sound = Marker();
    ASSERT_TRUE(ComputeProjective(dig, map, exact));
    ASSERT_EQ(FitFourPoints(dig2, map2, sound), TFourPointFit::Fitted);
    EXPECT_EQ(sound, exact);
    EXPECT_EQ(dig2[3].W, 1.0L);
}

// The map corners typed in the order of a crossed quadrilateral: the
// projective fit through them exists, but its vanishing line runs through
// the map, so the positions near it have no sound map position.
TEST_F(SoundPositionsTest, ACrossedOrderIsRefusedAndNamesThePointsBeyondTheVanishingLine) {
    TCalPoints dig = kSquare;
    TCalPoints map = Points({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    TMatrix3 exact;
    {
        TCalPoints d = dig, m = map;
        ASSERT_TRUE(ComputeProjective(d, m, exact)) << "the exact fit's own test lets it pass";
    }
    TMatrix3 matrix = Marker();
    std::vector<size_t> unsound;
    EXPECT_EQ(FitFourPoints(dig, map, matrix, &unsound), TFourPointFit::NoSoundPosition);
    EXPECT_EQ(matrix, Marker());
    ASSERT_THAT(unsound, ::testing::Not(IsEmpty()));
    // The points named are those whose w has the sign of fewer points.
    std::vector<TPlanePoint> tablet;
    for (const TCalPoint& p : dig) tablet.push_back({p.X, p.Y});
    EXPECT_EQ(PositionsWithoutSoundMap(exact, tablet), unsound);
    int positive = 0;
    for (const TCalPoint& p : dig) positive += WeightAt(exact, p.X, p.Y) > 0;
    EXPECT_NE(positive, 0);
    EXPECT_NE(positive, 4);

    Settings.Calib.Matrix = Marker();
    EXPECT_FALSE(ComputeSoundProjective(dig, map));
    EXPECT_EQ(Settings.Calib.Matrix, Marker());
}

TEST_F(SoundPositionsTest, TheSideWithFewerPointsIsTheOneWithoutSoundPositions) {
    // w = x - 5: positive right of x = 5, zero on it.
    const TMatrix3 m = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -5}}};
    EXPECT_THAT(PositionsWithoutSoundMap(m, {{6, 0}, {7, 1}, {2, 0}, {8, 3}}), ElementsAre(2));
    EXPECT_THAT(PositionsWithoutSoundMap(m, {{1, 0}, {7, 1}, {2, 0}, {3, 3}}), ElementsAre(1));
    EXPECT_THAT(PositionsWithoutSoundMap(m, {{6, 0}, {7, 1}, {5, 9}}), ElementsAre(2)) << "w = 0 has no position";
    EXPECT_THAT(PositionsWithoutSoundMap(m, {{2, 0}, {7, 1}, {8, 0}, {3, 3}}), ElementsAre(1, 2))
        << "on a tie, the side without the first point";
    EXPECT_THAT(PositionsWithoutSoundMap(m, {{6, 0}, {7, 1}, {8, 0}}), IsEmpty());
    const TMatrix3 huge = {{{1e4000L, 0, 0}, {0, 1, 0}, {0, 0, 1e-4000L}}};
    EXPECT_THAT(PositionsWithoutSoundMap(huge, {{1e3000L, 0}}), ElementsAre(0)) << "a position past the range";
}

struct NotFiniteCase {
    const char* name;
    int point;  // 0..3
    bool onTablet;
    bool xValue;
    long double value;
};

void PrintTo(const NotFiniteCase& c, std::ostream* os) {
    *os << c.name << " as " << (c.xValue ? "X" : "Y") << " of " << (c.onTablet ? "tablet" : "map") << " point "
        << c.point + 1;
}

class NotFiniteTest : public SoundPositionsTest, public ::testing::WithParamInterface<NotFiniteCase> {};

TEST_P(NotFiniteTest, IsRefusedWithNothingChanged) {
    const NotFiniteCase& c = GetParam();
    TCalPoints dig = kSquare;
    TCalPoints map = Points({{{0, 0}, {10, 0}, {0, 10}, {10, 10}}});
    TCalPoint& p = (c.onTablet ? dig : map)[size_t(c.point)];
    (c.xValue ? p.X : p.Y) = c.value;
    TMatrix3 matrix = Marker();
    EXPECT_EQ(FitFourPoints(dig, map, matrix), TFourPointFit::NotFinite);
    EXPECT_EQ(matrix, Marker());
    const TCalibration before = Settings.Calib;
    EXPECT_FALSE(ComputeSoundAxis(dig, map));
    EXPECT_EQ(Settings.Calib, before);
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Values, NotFiniteTest,
                         ::testing::Values(NotFiniteCase{"NaN", 0, true, true, kNaN},
                                           NotFiniteCase{"Infinity", 3, true, false, kInf},
                                           NotFiniteCase{"MinusInfinity", 1, false, true, -kInf},
                                           NotFiniteCase{"NaN", 3, false, false, kNaN},
                                           // The axis transform does not use the fourth
                                           // point, but a value that is not a number is
                                           // a fault of the whole entry.
                                           NotFiniteCase{"Infinity", 3, false, true, kInf}),
                         TPrintedCaseName());

TEST_F(SoundPositionsTest, AnAxisTransformWhoseTermsOverflowIsRefused) {
    // Map X of points 1 and 2 near the ends of the range: their difference
    // passes it.
    const TCalPoints dig = Points({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
    const TCalPoints map = Points({{{-1.1e4932L, 0}, {1.1e4932L, 0}, {0, 1}, {1, 1}}});
    TCalibration fitted;
    ASSERT_TRUE(ComputeAxis(dig, map, fitted)) << "the axis transform's own test passes it";
    EXPECT_FALSE(std::isfinite(fitted.ScaleX));
    const TCalibration before = Settings.Calib;
    EXPECT_FALSE(ComputeSoundAxis(dig, map));
    EXPECT_EQ(Settings.Calib, before);

    const TCalPoints plain = Points({{{0, 0}, {100, 0}, {0, 50}, {5, 5}}});
    const TCalPoints plainMap = Points({{{0, 0}, {10, 0}, {0, 10}, {1, 1}}});
    TCalibration expected;
    ASSERT_TRUE(ComputeAxis(plain, plainMap, expected));
    EXPECT_TRUE(ComputeSoundAxis(plain, plainMap));
    EXPECT_EQ(Settings.Calib, expected);
}
