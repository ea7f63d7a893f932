/*
 * Checks how the desktop tiles, cascades, rotates and closes its windows. Open() fills the desktop
 * with overlapping windows from back to front, then Tile or Cascade is called directly and the
 * resulting bounds are compared in that same order. The commands for next, previous and close are
 * instead posted from driver steps, and their effect is read in a later step or after RunScript
 * has returned.
 */
#include <gtest/gtest.h>
#include <vector>
#include "window_fixture.h"

namespace {
class DesktopArrangeTest : public WindowTest {
protected:
    // Windows inserted back to front, all tileable, numbered from 1.
    std::vector<TWindow*> Open(int count) {
        // Window i is 30 by 10 cells and shifted by i both ways, so the third one starts out at
        // (7, 5, 37, 15). Tests rely on these bounds to tell that a window was left alone.
        std::vector<TWindow*> out;
        for (int i = 0; i < count; ++i) {
            auto* w = new TWindow(TRect(5 + i, 3 + i, 35 + i, 13 + i), "W", int16_t(i + 1));
            w->options |= ofTileable;
            app.deskTop->Insert(w);
            out.push_back(w);
        }
        return out;
    }
    std::vector<TRect> Bounds(const std::vector<TWindow*>& windows) const {
        std::vector<TRect> out;
        out.reserve(windows.size());
        for (TWindow* w : windows) out.push_back(w->GetBounds());
        return out;
    }
};
}

TEST_F(DesktopArrangeTest, TileSplitsTheDesktopIntoNearlySquareTiles) {
    // The expected tiles hold for this size alone. Row edges are rounded down: three rows in 23
    // lines end at 23 / 3 = 7, 46 / 3 = 15 and 23. Windows fill a column from top to bottom before
    // the next one starts, and with five windows the last column takes the extra one.
    ASSERT_EQ(app.deskTop->GetExtent(), TRect(0, 0, 80, 23));
    // Back window first; the front window takes the last tile.
    const std::vector<std::vector<TRect>> expected = {
        {TRect(0, 0, 80, 23)},
        {TRect(0, 0, 80, 11), TRect(0, 11, 80, 23)},
        {TRect(0, 0, 80, 7), TRect(0, 7, 80, 15), TRect(0, 15, 80, 23)},
        {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)},
        {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 7), TRect(40, 7, 80, 15), TRect(40, 15, 80, 23)},
    };
    for (size_t n = 1; n <= expected.size(); ++n) {
        std::vector<TWindow*> windows = Open(int(n));
        app.deskTop->Tile(app.deskTop->GetExtent());
        EXPECT_EQ(Bounds(windows), expected[n - 1]) << n << " windows";
        // The next round must start on a desktop without these windows, or Tile would count them
        // too.
        for (TWindow* w : windows) delete w;
    }
}

TEST_F(DesktopArrangeTest, OnlyTileableVisibleWindowsAreArranged) {
    std::vector<TWindow*> windows = Open(3);
    // One window loses the option and another is hidden, which leaves a single window to tile, and
    // it gets the whole desktop.
    windows[0]->options &= ~ofTileable;
    windows[1]->Hide();
    app.deskTop->Tile(app.deskTop->GetExtent());
    EXPECT_EQ(windows[0]->GetBounds(), TRect(5, 3, 35, 13));
    EXPECT_EQ(windows[1]->GetBounds(), TRect(6, 4, 36, 14));
    EXPECT_EQ(windows[2]->GetBounds(), TRect(0, 0, 80, 23));
}

TEST_F(DesktopArrangeTest, WindowsThatCannotFitTheirTileStay) {
    // Eight windows make two columns of four rows; the top row is 5 high,
    // under the minimum height of 6.
    std::vector<TWindow*> windows = Open(8);
    std::vector<TRect> before = Bounds(windows);
    app.deskTop->Tile(app.deskTop->GetExtent());
    // The row edges are 5, 11, 17 and 23. Windows 0 and 4 belong in the top row of the two columns
    // and keep their old bounds, while the others still take their own tiles.
    EXPECT_EQ(windows[0]->GetBounds(), before[0]);
    EXPECT_EQ(windows[4]->GetBounds(), before[4]);
    EXPECT_EQ(windows[1]->GetBounds(), TRect(0, 5, 40, 11));
    EXPECT_EQ(windows[7]->GetBounds(), TRect(40, 17, 80, 23));
}

TEST_F(DesktopArrangeTest, CascadeStepsEachFrontWindowOneCell) {
    std::vector<TWindow*> windows = Open(3);
    // Only the top left corner moves with each step; the bottom right corner stays at that of the
    // given rectangle.
    app.deskTop->Cascade(app.deskTop->GetExtent());
    EXPECT_EQ(Bounds(windows), (std::vector<TRect>{TRect(0, 0, 80, 23), TRect(1, 1, 80, 23), TRect(2, 2, 80, 23)}));
    TRect inner(10, 5, 40, 20);
    app.deskTop->Cascade(inner);
    EXPECT_EQ(Bounds(windows), (std::vector<TRect>{TRect(10, 5, 40, 20), TRect(11, 6, 40, 20), TRect(12, 7, 40, 20)}));
}

TEST_F(DesktopArrangeTest, CascadeLeavesWindowsThatWouldBeTooSmall) {
    std::vector<TWindow*> windows = Open(3);
    TRect tight(0, 0, 17, 23);  // room for 16 columns only at offsets 0 and 1
    app.deskTop->Cascade(tight);
    EXPECT_EQ(windows[0]->GetBounds(), TRect(0, 0, 17, 23));
    EXPECT_EQ(windows[1]->GetBounds(), TRect(1, 1, 17, 23));
    // At offset 2 the window would be 17 - 2 = 15 columns wide, one too few, so it keeps the
    // bounds that Open() gave it.
    EXPECT_EQ(windows[2]->GetBounds(), TRect(7, 5, 37, 15)) << "stays";
}

TEST_F(DesktopArrangeTest, NextBringsTheBackWindowToTheFrontInTurn) {
    std::vector<TWindow*> w = Open(3);
    EXPECT_EQ(app.deskTop->Current(), w[2]);
    // A posted command is handled after the step that posts it, so the check needs a step of its
    // own. From back to front the order goes 0 1 2, then 1 2 0, then 2 0 1, then 0 1 2 again.
    driver.Then([&] { PostCommand(cmNext); }).Then([&] { EXPECT_EQ(app.deskTop->Current(), w[0]); });
    driver.Then([&] { PostCommand(cmNext); }).Then([&] { EXPECT_EQ(app.deskTop->Current(), w[1]); });
    driver.Then([&] { PostCommand(cmNext); }).Then([&] { EXPECT_EQ(app.deskTop->Current(), w[2]); });
    driver.Then([&] { PostCommand(cmPrev); });
    RunScript();
    EXPECT_EQ(app.deskTop->Current(), w[1]) << "cmPrev sends the front window to the back";
    // cmPrev turned 0 1 2 into 2 0 1. The rearmost window is at index 1, behind the slot that the
    // desktop uses for something other than these windows.
    EXPECT_EQ(app.deskTop->Children()[1], w[2]);
    EXPECT_EQ(app.deskTop->Last(), w[1]);
}

TEST_F(DesktopArrangeTest, CloseCommandClosesTheFrontWindow) {
    auto* back = new TWatchedWindow(TRect(0, 0, 30, 10), "Back", 1);
    // The flag is shared, so this copy can still be read once the window itself has been deleted.
    std::shared_ptr<bool> backDeleted = back->deleted;
    auto* front = new TWatchedWindow(TRect(5, 5, 35, 15), "Front", 2);
    std::shared_ptr<bool> frontDeleted = front->deleted;
    app.deskTop->Insert(back);
    app.deskTop->Insert(front);
    driver.Then([&] { PostCommand(cmClose); }).Then([&] {
        EXPECT_TRUE(*frontDeleted);
        EXPECT_FALSE(*backDeleted);
        EXPECT_EQ(app.deskTop->Current(), back);
        EXPECT_TRUE(back->GetState(sfActive));
        EXPECT_TRUE(TView::CommandEnabled(cmClose));
    });
    // This second close is queued behind the checks above, so they see the desktop with one window
    // left.
    driver.Then([&] { PostCommand(cmClose); });
    RunScript();
    EXPECT_TRUE(*backDeleted);
    EXPECT_FALSE(TView::CommandEnabled(cmClose)) << "no window is left to close";
}
