/*
 * Checks the raster that packs dots into braille cells, two dots wide and four high. Dots are set
 * one by one or by Line, and the cells are then read back as text and compared with pictures. Ink
 * is kept for a whole cell and not for a dot.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "toolkit/dot_raster.h"

namespace {
// The raster's cells as braille, rows joined by newlines, blank cells as
// U+2800 so that every cell shows.
std::u32string Picture(const TDotRaster& r) {
    // The newline goes in front of each row but the first, so the text does not end in one.
    std::u32string s;
    for (int y = 0; y < r.CellsHigh(); ++y) {
        if (y) s += U'\n';
        for (int x = 0; x < r.CellsWide(); ++x) s += BrailleChar(r.Bits(x, y));
    }
    return s;
}

TEST(DotRaster, EachDotOfACellHasItsBrailleDot) {
    // Dots 1 2 3 7 down the left column, 4 5 6 8 down the right one.
    const struct {
        int x, y;
        char32_t cell;
    } cases[] = {
        {0, 0, U'⠁'}, {0, 1, U'⠂'}, {0, 2, U'⠄'}, {0, 3, U'⡀'}, {1, 0, U'⠈'}, {1, 1, U'⠐'}, {1, 2, U'⠠'}, {1, 3, U'⢀'},
    };
    for (const auto& c : cases) {
        TDotRaster r;
        r.Resize(1, 1);
        r.SetDot(c.x, c.y, 1);
        EXPECT_EQ(Picture(r), std::u32string(1, c.cell)) << c.x << "," << c.y;
        EXPECT_TRUE(r.Dot(c.x, c.y));
    }
}

TEST(DotRaster, DotsOutsideAreLeftOutAndTheCellKeepsTheLastInk) {
    TDotRaster r;
    r.Resize(2, 1);
    // Two cells by one make 4 by 4 dots, so each of these points lies just one step beyond a
    // different edge.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}}) r.SetDot(x, y, 1);
    EXPECT_EQ(Picture(r), U"⠀⠀");
    r.SetDot(0, 0, 3);
    r.SetDot(1, 3, 5);
    // Both dots fall into cell 0, and the later ink 5 replaces 3 for the whole cell.
    EXPECT_EQ(r.Ink(0, 0), 5);
    EXPECT_EQ(r.Ink(1, 0), 0) << "a cell without dots has no ink";
    r.Clear();
    EXPECT_EQ(Picture(r), U"⠀⠀");
    EXPECT_EQ(r.Ink(0, 0), 0);
}

TEST(DotRaster, LinesTakeTheNearestDotsAlongTheirLength) {
    const struct {
        const char* name;
        double x0, y0, x1, y1;
        std::u32string picture;
    } cases[] = {
        {"across", 0, 0, 7, 0, U"⠉⠉⠉⠉\n⠀⠀⠀⠀"},
        {"down", 3, 0, 3, 7, U"⠀⢸⠀⠀\n⠀⢸⠀⠀"},
        {"diagonal", 0, 7, 7, 0, U"⠀⠀⡠⠊\n⡠⠊⠀⠀"},
        {"backwards", 7, 0, 0, 7, U"⠀⠀⡠⠊\n⡠⠊⠀⠀"},
        {"rounded ends", 0.4, 0.4, 6.6, -0.4, U"⠉⠉⠉⠉\n⠀⠀⠀⠀"},
        {"a point", 5, 5, 5, 5, U"⠀⠀⠀⠀\n⠀⠀⠐⠀"},
    };
    // The raster is 8 by 8 dots. Ends are rounded to the nearest dot, so 6.6 becomes 7 and -0.4
    // becomes 0. The point (5, 5) lies in cell (2, 1) at dot (1, 1).
    for (const auto& c : cases) {
        TDotRaster r;
        r.Resize(4, 2);
        r.Line(c.x0, c.y0, c.x1, c.y1, 1);
        EXPECT_EQ(Picture(r), c.picture) << c.name;
    }
}

TEST(DotRaster, LinesReachingFarOutsideDrawTheirPartInside) {
    TDotRaster r;
    r.Resize(4, 2);
    // Through the middle row, from far away on both sides.
    r.Line(-1e15, 4, 1e15, 4, 1);
    // Dot row 4 is the top row of the second line of cells.
    EXPECT_EQ(Picture(r), U"⠀⠀⠀⠀\n⠉⠉⠉⠉");
    r.Clear();
    r.Line(-1e300, -1e300, -1e299, 1e300, 1);
    r.Line(100, 100, 200, 300, 1);
    EXPECT_EQ(Picture(r), U"⠀⠀⠀⠀\n⠀⠀⠀⠀") << "wholly outside";
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Each of these lines has one end inside the raster, so a check for lines wholly outside would
    // not be enough to drop them.
    r.Line(0, 0, inf, 0, 1);
    r.Line(nan, 0, 3, 3, 1);
    EXPECT_EQ(Picture(r), U"⠀⠀⠀⠀\n⠀⠀⠀⠀") << "an end that is no finite number draws nothing";
}
}
