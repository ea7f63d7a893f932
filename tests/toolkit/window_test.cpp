/*
 * Exercises windows on a real desktop inside a headless application: moving, resizing, zooming,
 * closing, selection and repainting. A test reaches a window in one of two ways. Message hands it
 * a command at once, and the outcome can be checked on the next line. Driver steps are queued
 * first and played by RunScript through the event loop, so checks on a state between two events
 * sit in Then steps among them.
 */
#include <gtest/gtest.h>
#include "toolkit/dialog.h"
#include "toolkit/frame.h"
#include "window_fixture.h"

namespace {
// A selectable view inside a window, to follow the focus.
class TFocusable : public TView {
public:
    using TView::TView;
    // Stands in for the inherited constructor with the same parameter, so a view built from a
    // rectangle can take the focus.
    explicit TFocusable(const TRect& r) : TView(r) { options |= ofSelectable; }
};
}

TEST_F(WindowTest, ConstructorSetsTheWindowUp) {
    TWindow w(TRect(1, 2, 31, 12), "Title", 3);
    EXPECT_TRUE(w.GetState(sfShadow));
    EXPECT_EQ(w.options & (ofSelectable | ofTopSelect), ofSelectable | ofTopSelect);
    EXPECT_EQ(w.growMode, gfGrowAll | gfGrowRel);
    // The zoom rectangle starts out as the window's own bounds, so there is a place to return to
    // before any zoom.
    EXPECT_EQ(w.zoomRect, TRect(1, 2, 31, 12));
    ASSERT_NE(w.frame, nullptr);
    EXPECT_EQ(w.frame->owner, &w);
    // The frame's bounds are relative to the window: 31 - 1 = 30 columns and 12 - 2 = 10 rows,
    // starting at 0, 0.
    EXPECT_EQ(w.frame->GetBounds(), TRect(0, 0, 30, 10));
}

TEST_F(WindowTest, PaletteFollowsTheChosenColours) {
    TWindow w(TRect(0, 0, 20, 6), "", wnNoNumber);
    EXPECT_EQ(w.GetPalette(), BlueWindowPalette());
    w.palette = wpCyanWindow;
    EXPECT_EQ(w.GetPalette(), CyanWindowPalette());
    w.palette = wpGrayWindow;
    EXPECT_EQ(w.GetPalette(), GrayWindowPalette());
}

TEST_F(WindowTest, DraggingTheTopLineMovesTheWindowWithinTheDesktop) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Drag", 1);
    app.deskTop->Insert(w);
    TPoint top = Screen(w, {8, 0});
    // The step runs while the button is still down, after a drag of 5 and 3 cells from origin (10,
    // 2). The lambdas hold references to the test's locals, so RunScript must finish inside the
    // test body.
    driver.Press(top.x, top.y).Drag(top.x + 5, top.y + 3).Then([&] {
        EXPECT_TRUE(w->GetState(sfDragging));
        EXPECT_EQ(w->origin, (TPoint{15, 5}));
    });
    // Measured from the press, this asks for the origin (10 - 30, 2 - 10) = (-20, -8). The row
    // stops at 0; the column is allowed, as 10 of the 30 columns still show.
    driver.Drag(top.x - 30, top.y - 10).Release(top.x - 30, top.y - 10);
    RunScript();
    EXPECT_FALSE(w->GetState(sfDragging));
    // The top may not leave the desktop; the left side may, as long as a cell stays.
    EXPECT_EQ(w->origin, (TPoint{-20, 0}));
    EXPECT_EQ(w->size, (TPoint{30, 10}));
}

TEST_F(WindowTest, DraggingTheCornerResizesKeepingTheMinimumSize) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Grow", 1);
    app.deskTop->Insert(w);
    TPoint corner = Screen(w, {29, 9});
    // The corner is the last cell of a 30 by 10 window, (29, 9). Four columns and two rows further
    // put the right edge at 44 and the bottom at 14, with the origin unmoved.
    driver.Press(corner.x, corner.y).Drag(corner.x + 4, corner.y + 2).Then([&] {
        EXPECT_EQ(w->GetBounds(), TRect(10, 2, 44, 14));
    });
    // Forty cells back would make the size negative; the minimum size holds instead, and the top
    // left corner stays where it is.
    driver.Drag(corner.x - 40, corner.y - 40).Release(corner.x - 40, corner.y - 40);
    RunScript();
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 10 + MinWinSize.x, 2 + MinWinSize.y));
}

TEST_F(WindowTest, ResizeCommandMovesWithArrowsAndResizesWithShiftArrows) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Keys", 1);
    app.deskTop->Insert(w);
    driver.Then([&] { PostCommand(cmResize); });
    driver.Key(kbRight).Key(kbRight).Key(kbDown).Then([&] { EXPECT_EQ(w->GetBounds(), TRect(12, 3, 42, 13)); });
    // Twenty steps are enough to get from 30 columns to the minimum, where further ones have no
    // effect. The single Shift+Up then moves the bottom from 13 to 12; it uses the other Shift
    // key, as either must work.
    for (int i = 0; i < 20; ++i) driver.Key(kbLeft, kbLeftShift);
    driver.Key(kbUp, kbRightShift).Key(kbEnter).Then([&] {
        EXPECT_EQ(w->GetBounds(), TRect(12, 3, 12 + MinWinSize.x, 12));
        EXPECT_FALSE(w->GetState(sfDragging));
    });
    RunScript();
}

TEST_F(WindowTest, EscEndsTheKeyboardMoveAndPutsTheWindowBack) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Keys", 1);
    app.deskTop->Insert(w);
    driver.Then([&] { PostCommand(cmResize); });
    // One key moves the window and the next resizes it, so Esc has to restore both origin and
    // size.
    driver.Key(kbRight).Key(kbDown, kbLeftShift).Key(kbEsc);
    RunScript();
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12));
}

TEST_F(WindowTest, ZoomFillsTheDesktopAndUnzoomRestores) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Zoom", 1);
    app.deskTop->Insert(w);
    // A null info pointer addresses whichever window gets the command; the second zoom below names
    // the window itself. Both forms must be obeyed.
    Message(w, evCommand, cmZoom, nullptr);
    EXPECT_EQ(w->GetBounds(), app.deskTop->GetExtent());
    app.Flush();
    EXPECT_EQ(Region(75, 1, 3, 1), "[↕]") << "the zoomed icon";
    Message(w, evCommand, cmZoom, w);
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12));
    app.Flush();
    // The icon starts five columns before the window's right edge: 10 + 30 - 5 = 35. The same
    // distance gives 75 on the zoomed window above.
    EXPECT_EQ(Region(10 + 25, 3, 3, 1), "[↑]");
}

TEST_F(WindowTest, ZoomIconAndDoubleClickOnTheTopLineZoom) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Zoom", 1);
    app.deskTop->Insert(w);
    TPoint icon = Screen(w, {w->frame->ZoomIconX() + 1, 0});
    driver.Click(icon.x, icon.y).Then([&] { EXPECT_EQ(w->GetBounds(), app.deskTop->GetExtent()); });
    // The position is worked out inside the step because the window has been zoomed by then; taken
    // earlier, it would belong to the old bounds.
    driver.Then([&] {
        TPoint top = Screen(w, {20, 0});
        driver.QueueMouse(evMouseDown, top, mbLeftButton, true);
        driver.QueueMouse(evMouseUp, top, 0);
    });
    RunScript();
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12));
}

TEST_F(WindowTest, CommandsForAnotherWindowAreLeftAlone) {
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Zoom", 1);
    app.deskTop->Insert(w);
    // Never inserted: its address alone serves as the info pointer of a command meant for someone
    // else. A null result from Message says that nobody took the event.
    TWindow other(TRect(0, 0, 20, 6), "", wnNoNumber);
    EXPECT_EQ(Message(w, evCommand, cmZoom, &other), nullptr);
    EXPECT_EQ(Message(w, evCommand, cmClose, &other), nullptr);
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12));
    w->flags &= ~wfZoom;
    EXPECT_EQ(Message(w, evCommand, cmZoom, nullptr), nullptr) << "no zoom flag";
}

TEST_F(WindowTest, CloseIconClickClosesANonModalWindow) {
    auto* w = new TWatchedWindow(TRect(10, 2, 40, 12), "Close", 1);
    // Copied before the run, because the click deletes the window and w->deleted can't be read
    // afterwards.
    std::shared_ptr<bool> deleted = w->deleted;
    app.deskTop->Insert(w);
    TPoint icon = Screen(w, {TFrame::closeIconX + 1, 0});
    driver.Click(icon.x, icon.y);
    RunScript();
    EXPECT_TRUE(*deleted);
    EXPECT_EQ(app.deskTop->IndexOf(w), -1);
}

TEST_F(WindowTest, CloseIconReleasedElsewhereDoesNothing) {
    auto* w = new TWatchedWindow(TRect(10, 2, 40, 12), "Close", 1);
    std::shared_ptr<bool> deleted = w->deleted;
    app.deskTop->Insert(w);
    TPoint icon = Screen(w, {TFrame::closeIconX + 1, 0});
    // The press lands on the icon but the release does not, so the window must neither close nor
    // follow the mouse.
    driver.Press(icon.x, icon.y).Drag(icon.x + 5, icon.y + 2).Release(icon.x + 5, icon.y + 2);
    RunScript();
    EXPECT_FALSE(*deleted);
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12)) << "pressing an icon does not drag";
}

TEST_F(WindowTest, CloseIsRefusedByAnInvalidWindow) {
    class TStubborn : public TWindow {
    public:
        using TWindow::TWindow;
        bool Valid(uint16_t command) override { return command != cmClose; }
    };
    auto* w = new TStubborn(TRect(10, 2, 40, 12), "Stays", 1);
    app.deskTop->Insert(w);
    Message(w, evCommand, cmClose, nullptr);
    // An index of -1 would mean that the window had left the desktop.
    EXPECT_EQ(app.deskTop->IndexOf(w), 1);
}

TEST_F(WindowTest, WindowCommandsFollowTheSelection) {
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    auto* w = new TWindow(TRect(10, 2, 40, 12), "One", 1);
    // Set before Insert, because inserting selects the window and the enabled commands follow from
    // its flags at that point.
    w->flags = wfMove | wfClose;
    app.deskTop->Insert(w);
    for (uint16_t c : {cmNext, cmPrev, cmClose, cmResize}) EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    EXPECT_FALSE(TView::CommandEnabled(cmZoom)) << "the window cannot zoom";
    // Deleting the window directly, without going through the desktop, must also switch its
    // commands off.
    delete w;
    for (uint16_t c : {cmNext, cmPrev, cmClose, cmResize}) EXPECT_FALSE(TView::CommandEnabled(c)) << c;
}

TEST_F(WindowTest, AltNumberSelectsTheWindowWithThatNumber) {
    auto* one = new TWindow(TRect(0, 0, 30, 10), "One", 1);
    auto* two = new TWindow(TRect(5, 5, 35, 15), "Two", 2);
    app.deskTop->Insert(one);
    app.deskTop->Insert(two);
    // "Two" was inserted last and is in front, so Alt+1 makes a real change. The later Alt+7 must
    // leave the selection as Alt+2 set it.
    driver.Key(GetAltCode('1')).Then([&] {
        EXPECT_EQ(app.deskTop->Current(), one);
        EXPECT_EQ(app.deskTop->Last(), one) << "brought to the front";
        EXPECT_TRUE(one->GetState(sfActive));
        EXPECT_FALSE(two->GetState(sfActive));
    });
    driver.Key(GetAltCode('2')).Then([&] { EXPECT_EQ(app.deskTop->Current(), two); });
    driver.Key(GetAltCode('7')).Then([&] { EXPECT_EQ(app.deskTop->Current(), two) << "no window 7"; });
    RunScript();
}

TEST_F(WindowTest, TabMovesTheFocusInsideTheWindow) {
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Tabs", 1);
    auto* a = new TFocusable(TRect(1, 1, 5, 2));
    auto* b = new TFocusable(TRect(1, 2, 5, 3));
    w->Insert(a);
    w->Insert(b);
    app.deskTop->Insert(w);
    // The view inserted last has the focus, so Tab from b wraps round to a, and Shift+Tab goes
    // back the same way.
    EXPECT_EQ(w->Current(), b);
    driver.Key(kbTab).Then([&] { EXPECT_EQ(w->Current(), a); });
    driver.Key(kbShiftTab).Then([&] { EXPECT_EQ(w->Current(), b); });
    RunScript();
}

TEST_F(WindowTest, MovingAWindowRedrawsWhatItUncovers) {
    app.Flush();
    std::string empty = Rows(1, 23);
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Move", 1);
    app.deskTop->Insert(w);
    app.Flush();
    EXPECT_EQ(Region(10, 3, 3, 1), "╔═[");
    w->MoveTo(40, 2);
    app.Flush();
    // Screen rows 14 to 23 lie below the window in both its places, so they show plain desktop to
    // compare the uncovered area with.
    EXPECT_EQ(Region(10, 3, 30, 10), Region(0, 14, 30, 10)) << "the old place shows the desktop again";
    EXPECT_EQ(Region(40, 3, 3, 1), "╔═[");
    app.deskTop->Destroy(w);
    app.Flush();
    EXPECT_EQ(Rows(1, 23), empty);
}

TEST_F(WindowTest, DraggedWindowShowsASingleLine) {
    auto* w = new TWindow(TRect(10, 2, 30, 8), "Drag", 1);
    app.deskTop->Insert(w);
    TPoint top = Screen(w, {8, 0});
    // The press alone, before any movement, already changes the frame; the release brings back the
    // double line and the icons.
    driver.Press(top.x, top.y).Then([&] { EXPECT_EQ(Region(10, 3, 20, 1), "┌────── Drag 1─────┐"); });
    driver.Release(top.x, top.y);
    RunScript();
    app.Flush();
    EXPECT_EQ(Region(10, 3, 20, 1), "╔═[■]══ Drag 1═[↑]═╗");
}
