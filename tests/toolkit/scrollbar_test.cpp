/*
 * Checks a window's standard scroll bars: where they sit, how they draw, and how values answer to
 * calls, mouse and keys. The fixture puts both bars and a listener in one window, so a change can
 * be checked by the bar's value, its cells on screen and the broadcasts heard. Mouse and key steps
 * are queued on the driver and do nothing until RunScript; callbacks between them check values on
 * the way. Calls such as SetValue act at once and must come before the script that relies on them.
 */
#include <gtest/gtest.h>
#include "toolkit/scrollbar.h"
#include "window_fixture.h"

namespace {
// A window 20 x 10 at desktop (10, 2) with both standard bars that handle
// the keyboard; the vertical bar is screen column 29, rows 4..11.
class ScrollBarTest : public WindowTest {
protected:
    ScrollBarTest() {
        window = new TWindow(TRect(10, 2, 30, 12), "Bars", 1);
        vbar = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        hbar = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        listener = new TBroadcastListener;
        window->Insert(listener);
        app.deskTop->Insert(window);
        vbar->SetParams(0, 0, 10, 5, 1);
        hbar->SetParams(0, 0, 100, 10, 1);
        // Setting up the bars may broadcast, so the list is emptied to let each test count from
        // zero.
        listener->heard.clear();
    }
    // Turns a cell of the bar into the screen position a click needs. Of the vertical bar's cells
    // 0..7, the ends are the arrows and 1..6 hold the thumb and page areas.
    TPoint VCell(int y) const { return vbar->MakeGlobal({0, y}); }
    TPoint HCell(int x) const { return hbar->MakeGlobal({x, 0}); }

    TWindow* window;
    TScrollBar* vbar;
    TScrollBar* hbar;
    TBroadcastListener* listener;
};
}

TEST_F(ScrollBarTest, StandardBarsSitOnTheFrame) {
    EXPECT_EQ(vbar->GetBounds(), TRect(19, 1, 20, 9));
    EXPECT_EQ(hbar->GetBounds(), TRect(2, 9, 18, 10));
    EXPECT_TRUE(vbar->Vertical());
    EXPECT_FALSE(hbar->Vertical());
    // The keyboard flag shows up as this option; a bar made without the flag lacks it.
    EXPECT_TRUE(vbar->options & ofPostProcess);
    TScrollBar* plain = window->StandardScrollBar(sbVertical);
    EXPECT_FALSE(plain->options & ofPostProcess);
}

TEST_F(ScrollBarTest, ThumbShowsTheValue) {
    struct Case {
        int value;
        const char* column;
    } cases[] = {
        {0, "▲\n■\n░\n░\n░\n░\n░\n▼"},
        {5, "▲\n░\n░\n░\n■\n░\n░\n▼"},
        {10, "▲\n░\n░\n░\n░\n░\n■\n▼"},
    };
    for (const Case& c : cases) {
        vbar->SetValue(c.value);
        app.Flush();
        EXPECT_EQ(Region(29, 4, 1, 8), c.column) << c.value;
    }
    hbar->SetValue(100);
    app.Flush();
    EXPECT_EQ(Region(12, 12, 16, 1), "◄░░░░░░░░░░░░░■►");
    // Palette entries count from 1, string positions from 0, hence the - 1.
    EXPECT_EQ(Attr(12, 12), uint8_t(AppPalette(apColor)[12 - 1])) << "arrows: blue window entry 5";
    EXPECT_EQ(Attr(13, 12), uint8_t(AppPalette(apColor)[11 - 1])) << "page: blue window entry 4";
}

TEST_F(ScrollBarTest, SetParamsKeepsTheValueInRangeAndBroadcastsChanges) {
    vbar->SetParams(50, 0, 10, 5, 1);
    EXPECT_EQ(vbar->value, 10);
    vbar->SetRange(0, 4);
    EXPECT_EQ(vbar->value, 4);
    vbar->SetParams(-3, 2, 1, 5, 1);
    EXPECT_EQ(vbar->minVal, 2);
    EXPECT_EQ(vbar->maxVal, 2) << "an empty range becomes a single value";
    EXPECT_EQ(vbar->value, 2);
    // The value went 0 to 10, then to 4, then to 2: one broadcast for each change.
    EXPECT_EQ(listener->Count(cmScrollBarChanged), 3);
    vbar->SetStep(7, 2);
    EXPECT_EQ(vbar->pgStep, 7);
    EXPECT_EQ(vbar->arStep, 2);
    EXPECT_EQ(listener->Count(cmScrollBarChanged), 3) << "steps do not change the value";
    ASSERT_FALSE(listener->heard.empty());
    // The broadcast carries the bar itself, so a listener with two bars can tell them apart.
    EXPECT_EQ(listener->heard.back().info, vbar);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsEachTickAfterTheRepeatDelayAndStopsAtTheLimit) {
    TPoint down = VCell(7);
    driver.Press(down.x, down.y).Then([&] { EXPECT_EQ(vbar->value, 1); });
    // The press steps at once; seven ticks add nothing, the eighth brings the first repeat and the
    // ninth the next.
    driver.Ticks(7).Then([&] { EXPECT_EQ(vbar->value, 1) << "a click steps once"; });
    driver.Ticks(1).Then([&] { EXPECT_EQ(vbar->value, 2); });
    driver.Ticks(1).Release(down.x, down.y).Then([&] { EXPECT_EQ(vbar->value, 3); });
    // From 3, twelve steps would reach 15; the range stops them at 10.
    for (int i = 0; i < 12; ++i) driver.Click(down.x, down.y);
    TPoint up = VCell(0);
    driver.Then([&] { EXPECT_EQ(vbar->value, 10) << "never past the maximum"; }).Click(up.x, up.y);
    RunScript();
    EXPECT_EQ(vbar->value, 9);
    // One press, twelve clicks down and one up make 14; the repeats may add more.
    EXPECT_GE(listener->Count(cmScrollBarClicked), 14);
}

TEST_F(ScrollBarTest, PageAreasStepByThePage) {
    vbar->SetValue(5);  // thumb at cell 4
    TPoint below = VCell(5), above = VCell(1);
    driver.Click(below.x, below.y).Then([&] { EXPECT_EQ(vbar->value, 10); });
    // After the first click the thumb is in cell 6, after this one in cell 4, so cell 1 stays in
    // the page area above it for both clicks.
    driver.Click(above.x, above.y).Then([&] { EXPECT_EQ(vbar->value, 5); });
    driver.Click(above.x, above.y);
    RunScript();
    EXPECT_EQ(vbar->value, 0);
}

TEST_F(ScrollBarTest, DraggingTheThumbSetsTheValueWhereItIsReleased) {
    TPoint thumb = HCell(1);
    driver.Press(thumb.x, thumb.y).Drag(thumb.x + 7, thumb.y).Then([&] {
        EXPECT_EQ(hbar->value, 0) << "the value follows at the release";
        EXPECT_EQ(Region(12, 12, 16, 1), "◄░░░░░░░■░░░░░░►");
    });
    driver.Release(thumb.x + 7, thumb.y);
    RunScript();
    EXPECT_EQ(hbar->value, 54);  // cell 8 of 1..14 is 7/13 of the way
    // Dragging moves only the drawn thumb, so listeners hear of a single change, at the release.
    EXPECT_EQ(listener->Count(cmScrollBarChanged), 1);
}

TEST_F(ScrollBarTest, ThumbReleasedFarAwayKeepsTheValue) {
    TPoint thumb = HCell(1);
    // The pointer moves along as far as in the test above but ends five rows below the bar, and
    // that distance drops the drag.
    driver.Press(thumb.x, thumb.y).Drag(thumb.x + 7, thumb.y + 5).Release(thumb.x + 7, thumb.y + 5);
    RunScript();
    EXPECT_EQ(hbar->value, 0);
}

TEST_F(ScrollBarTest, KeysMoveTheBarOfTheirOrientation) {
    struct Case {
        uint16_t key;
        int vertical, horizontal;  // the values after the key, from 5 and 50
    } cases[] = {
        {kbDown, 6, 50},      {kbUp, 4, 50},       {kbPgDn, 10, 50}, {kbPgUp, 0, 50},
        {kbCtrlPgDn, 10, 50}, {kbCtrlPgUp, 0, 50}, {kbRight, 5, 51}, {kbLeft, 5, 49},
        {kbCtrlRight, 5, 60}, {kbCtrlLeft, 5, 40}, {kbEnd, 5, 100},  {kbHome, 5, 0},
    };
    for (const Case& c : cases) {
        // Both bars go back to mid-range for each key, so a key that also moved the other bar
        // would show. From 5, a page of 5 already reaches the limit, which is why PgDn and
        // Ctrl-PgDn both give 10.
        vbar->SetValue(5);
        hbar->SetValue(50);
        driver.Key(c.key).Then([&] {
            EXPECT_EQ(vbar->value, c.vertical) << std::hex << c.key;
            EXPECT_EQ(hbar->value, c.horizontal) << std::hex << c.key;
        });
        RunScript();
    }
}

// A window four rows high leaves its vertical bar two cells: both arrows
// show and work, and there is no room for a thumb.
TEST_F(ScrollBarTest, ABarOfTwoCellsShowsBothArrowsAndNoThumb) {
    TWindow* low = new TWindow(TRect(40, 2, 60, 6), "Low", 2);
    TScrollBar* bar = low->StandardScrollBar(sbVertical);
    app.deskTop->Insert(low);
    ASSERT_EQ(bar->size.y, 2);
    TPoint up = bar->MakeGlobal({0, 0}), down = bar->MakeGlobal({0, 1});
    // A range of one value must look the same as a real one. The loop ends with 0..5, which gives
    // the clicks below room to move.
    for (int max : {0, 5}) {
        bar->SetParams(0, 0, max, 1, 1);
        app.Flush();
        EXPECT_EQ(Region(up.x, up.y, 1, 2), "▲\n▼") << "range 0.." << max;
    }
    driver.Click(down.x, down.y).Then([&] { EXPECT_EQ(bar->value, 1) << "the lower cell steps forward"; });
    // The second step forward makes 2 and the step back 1.
    driver.Click(down.x, down.y).Click(up.x, up.y);
    RunScript();
    EXPECT_EQ(bar->value, 1) << "the upper cell steps back";
    app.Flush();
    EXPECT_EQ(Region(up.x, up.y, 1, 2), "▲\n▼");
}
