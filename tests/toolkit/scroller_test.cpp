/*
 * Checks that a scroller and its two bars stay in step, whichever side starts the change: a bar's
 * value, ScrollTo, a new limit, a resize, a key or the wheel. The test scroller draws its own
 * offset into its cells, so the screen shows what delta should be, and it counts its draws.
 * Expected limits come from the area less the view's size. Driver steps take effect in RunScript,
 * and a Flush comes before the screen is read.
 */
#include <gtest/gtest.h>
#include <string>
#include "toolkit/scrollbar.h"
#include "toolkit/scroller.h"
#include "window_fixture.h"

namespace {
// Shows rows "r<row>c<col>..." of a large area, and counts its draws.
class TGridScroller : public TScroller {
public:
    using TScroller::TScroller;
    // Column 0 shows the row number modulo 10, the other columns a letter for theirs modulo 26. At
    // delta (1, 2) the first line starts "2cd": row 2, then columns 2 and 3.
    void Draw() override {
        ++draws;
        for (int y = 0; y < size.y; ++y) {
            std::string row;
            for (int x = 0; x < size.x; ++x) row += char('a' + (delta.x + x) % 26);
            row[0] = char('0' + (delta.y + y) % 10);
            TDrawBuffer b(size.x);
            b.MoveStr(0, row, GetColor(1) & 0xFF);
            WriteLine(0, y, size.x, 1, b);
        }
    }
    // Tests set this to zero before the call they measure, as the setup draws too.
    int draws = 0;
};

// A window 20 x 10 at desktop (10, 2) with a scroller of 18 x 8 inside its
// frame and both standard bars, which handle the keyboard.
class ScrollerTest : public WindowTest {
protected:
    ScrollerTest() {
        window = new TWindow(TRect(10, 2, 30, 12), "View", 1);
        // The bars are made first because the scroller takes them in its constructor.
        hbar = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        vbar = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = window->GetExtent();
        // Takes one cell off each side for the frame, so 20 x 10 becomes 18 x 8.
        r.Grow(-1, -1);
        scroller = new TGridScroller(r, hbar, vbar);
        // The right and bottom edges follow the window's; without this a resize would leave the
        // view and the bars' ranges as they were.
        scroller->growMode = gfGrowHiX | gfGrowHiY;
        window->Insert(scroller);
        app.deskTop->Insert(window);
        scroller->SetLimit(100, 50);
        app.Flush();
    }
    TWindow* window;
    TScrollBar* hbar;
    TScrollBar* vbar;
    TGridScroller* scroller;
};
}

TEST_F(ScrollerTest, LimitSetsTheBarsRangesAndPages) {
    EXPECT_EQ(hbar->maxVal, 100 - 18);
    // A page is one less than the view, so one column or row stays in sight after a page step.
    EXPECT_EQ(hbar->pgStep, 17);
    EXPECT_EQ(vbar->maxVal, 50 - 8);
    EXPECT_EQ(vbar->pgStep, 7);
    scroller->SetLimit(10, 5);
    EXPECT_EQ(hbar->maxVal, 0) << "an area smaller than the view does not scroll";
    EXPECT_EQ(vbar->maxVal, 0);
}

TEST_F(ScrollerTest, DeltaFollowsTheBars) {
    vbar->SetValue(5);
    EXPECT_EQ(scroller->delta, (TPoint{0, 5}));
    hbar->SetValue(7);
    EXPECT_EQ(scroller->delta, (TPoint{7, 5}));
    scroller->SetLimit(20, 10);
    // The new maxima are 20 - 18 = 2 and 10 - 8 = 2, so both 7 and 5 come down to 2.
    EXPECT_EQ(scroller->delta, (TPoint{2, 2})) << "a smaller limit pulls the view back";
}

TEST_F(ScrollerTest, ScrollToMovesBothBarsAndDrawsOnce) {
    scroller->draws = 0;
    scroller->ScrollTo(3, 4);
    EXPECT_EQ(scroller->delta, (TPoint{3, 4}));
    EXPECT_EQ(hbar->value, 3);
    EXPECT_EQ(vbar->value, 4);
    // Two bars change, yet the view draws once: a draw for each bar would show a half-moved
    // picture in between.
    EXPECT_EQ(scroller->draws, 1);
    scroller->ScrollTo(500, -2);
    // 500 stops at 100 - 18 = 82, and -2 at 0.
    EXPECT_EQ(scroller->delta, (TPoint{82, 0})) << "kept within the limit";
}

TEST_F(ScrollerTest, KeysOnTheBarsScrollTheView) {
    EXPECT_EQ(Region(11, 4, 18, 2), "0bcdefghijklmnopqr\n1bcdefghijklmnopqr");
    driver.Key(kbDown).Key(kbDown).Key(kbRight);
    RunScript();
    app.Flush();
    EXPECT_EQ(scroller->delta, (TPoint{1, 2}));
    EXPECT_EQ(Region(11, 4, 18, 2), "2cdefghijklmnopqrs\n3cdefghijklmnopqrs");
}

TEST_F(ScrollerTest, ResizingTheWindowUpdatesTheBars) {
    // Ten columns and five rows more for the window are the same for the view: 18 + 10 = 28 and 8
    // + 5 = 13.
    window->GrowTo(30, 15);
    EXPECT_EQ(scroller->size, (TPoint{28, 13}));
    EXPECT_EQ(hbar->maxVal, 100 - 28);
    EXPECT_EQ(hbar->pgStep, 27);
    EXPECT_EQ(vbar->maxVal, 50 - 13);
    EXPECT_EQ(vbar->GetBounds(), TRect(29, 1, 30, 14));
}

TEST_F(ScrollerTest, BarsHideWhileTheWindowIsInactive) {
    EXPECT_TRUE(vbar->GetState(sfVisible));
    auto* other = new TWindow(TRect(40, 2, 60, 8), "Other", 2);
    // Inserting a second window makes it the active one. It starts at column 40, clear of the
    // first window's bar in column 29, so the cells read below are the frame's own.
    app.deskTop->Insert(other);
    EXPECT_FALSE(vbar->GetState(sfVisible));
    EXPECT_FALSE(hbar->GetState(sfVisible));
    app.Flush();
    EXPECT_EQ(Region(29, 4, 1, 2), "│\n│") << "the frame shows where the bar was";
    window->Select();
    EXPECT_TRUE(vbar->GetState(sfVisible));
}

// The scroller's cells on screen are columns 11..28, rows 4..11; its bar is
// column 29.
TEST_F(ScrollerTest, TheWheelScrollsThreeRowsANotchWithinTheLimit) {
    // 1 + 2 notches of three rows make 9.
    driver.Wheel(15, 6, 1).Wheel(15, 6, 2);
    RunScript();
    EXPECT_EQ(scroller->delta, (TPoint{0, 9})) << "three rows a notch, down";
    app.Flush();
    EXPECT_EQ(Region(11, 4, 3, 1), "9bc");
    driver.Wheel(15, 6, -1);
    RunScript();
    EXPECT_EQ(scroller->delta, (TPoint{0, 6})) << "and up";
    // Five notches up would be 15 rows from row 6, so the view stops at 0. Column 29 is the bar,
    // not the scroller.
    driver.Wheel(29, 8, -5);
    RunScript();
    EXPECT_EQ(scroller->delta, (TPoint{0, 0})) << "over the bar too, never above the top";
    driver.Wheel(15, 6, 100);
    RunScript();
    EXPECT_EQ(scroller->delta, (TPoint{0, 50 - 8})) << "never past the end";
}

TEST_F(ScrollerTest, TheWheelElsewhereScrollsNothing) {
    // Column 50 is right of the window, which ends at column 29; row 3 is its top frame row, since
    // the desktop starts at screen row 1.
    driver.Wheel(50, 6, 2).Wheel(20, 3, 2);
    RunScript();
    EXPECT_EQ(scroller->delta, (TPoint{0, 0})) << "outside the window and on its frame";
}

TEST_F(ScrollerTest, WithoutAVerticalBarTheWheelScrollsAcross) {
    auto* wide = new TWindow(TRect(40, 2, 60, 6), "Wide", 2);
    TScrollBar* across = wide->StandardScrollBar(sbHorizontal);
    auto* row = new TGridScroller(TRect(1, 1, 19, 3), across, nullptr);
    wide->Insert(row);
    app.deskTop->Insert(wide);
    // The view is 18 x 2, so a limit of two rows leaves nothing to scroll downwards and only the
    // columns can move.
    row->SetLimit(100, 2);
    driver.Wheel(45, 4, 2);
    RunScript();
    EXPECT_EQ(row->delta, (TPoint{2, 0})) << "one column a notch";
}
