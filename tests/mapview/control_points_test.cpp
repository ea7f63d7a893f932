/*
 * Checks the outline round a set of control points and how the set is drawn. ConvexHull is tested
 * alone on a table of point lists; DrawControlPoints then gets points in crossed order, so that
 * marks and outline can be told apart by their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "mapview/control_points.h"
#include "support/support.h"

namespace {
using Points = std::vector<TWorldPoint>;

// Order counts: each hull that has points starts at its smallest x, then smallest y. The point (5,
// 5) lies on the edge from (10, 0) to (0, 10), so points on an edge are dropped too.
TEST(ConvexHull, GoesRoundTheOutsidePointsCounterClockwise) {
    const struct {
        const char* name;
        Points in, hull;
    } cases[] = {
        {"a square in digitizing order",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
        {"crossed order", {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
        {"a point inside is left out", {{5, 5}, {0, 0}, {10, 0}, {0, 10}}, {{0, 0}, {10, 0}, {0, 10}}},
        {"on one line: its ends", {{0, 0}, {2, 2}, {1, 1}, {3, 3}}, {{0, 0}, {3, 3}}},
        {"the same point twice", {{4, 4}, {4, 4}}, {{4, 4}}},
        {"no number is no point", {{NAN, 0}, {1, 1}, {2, 0}, {0, INFINITY}}, {{1, 1}, {2, 0}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) EXPECT_THAT(ConvexHull(c.in), ::testing::ElementsAreArray(c.hull)) << c.name;
}

TEST(ControlPoints, EachHasARingAndTheOutlineIsClosed) {
    TCanvasLayer layer;
    DrawControlPoints(layer, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ASSERT_EQ(layer.Marks().size(), 4u);
    EXPECT_EQ(layer.Marks()[1].kind, TMarkKind::ring);
    // Marks keep the order given; the hull's second point would be (10, 0).
    EXPECT_EQ(layer.Marks()[1].at, (TWorldPoint{10, 10}));
    ASSERT_EQ(layer.StrokeCount(), 1u);
    EXPECT_THAT(layer.Stroke(0),
                ::testing::ElementsAre(TWorldPoint{0, 0}, TWorldPoint{10, 0}, TWorldPoint{10, 10}, TWorldPoint{0, 10},
                                       TWorldPoint{0, 0}));
    TCanvasLayer two;
    DrawControlPoints(two, {{0, 0}, {5, 0}});
    ASSERT_EQ(two.StrokeCount(), 1u) << "two points: the line between them";
    // Not closed: a way back would make three points.
    EXPECT_EQ(two.Stroke(0).size(), 2u);
    TCanvasLayer one;
    DrawControlPoints(one, {{3, 3}});
    EXPECT_EQ(one.StrokeCount(), 0u);
    EXPECT_EQ(one.Marks().size(), 1u);
}
}
