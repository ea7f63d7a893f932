/*
 * Keeps delta, the bars and the screen in step. ScrollTo and SetLimit only set the bars; each
 * bar's broadcast comes back through HandleEvent to ScrollDraw, which takes the new delta. While
 * drawLock is above zero a draw is only noted in drawFlag, and CheckDraw makes it up once.
 */
#include "toolkit/scroller.h"
#include "toolkit/exposure.h"
#include "toolkit/scrollbar.h"

namespace {
// Rows a notch of the wheel scrolls a text, as terminal programs do.
constexpr int wheelRows = 3;
}

TScroller::TScroller(const TRect& bounds, TScrollBar* h, TScrollBar* v) : TView(bounds), hScrollBar(h), vScrollBar(v) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
    if (vScrollBar) vScrollBar->wheelSteps = wheelRows;
}

const TPalette& TScroller::GetPalette() const {
    static const TPalette p = MakePalette({6, 7});
    return p;
}

void TScroller::ChangeBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    if (owner && (state & sfVisible)) TExposure::Invalidate();
    ++drawLock;
    SetLimit(limit.x, limit.y);
    --drawLock;
    // The DrawView below draws in any case, so a draw noted during SetLimit is dropped.
    drawFlag = false;
    DrawView();
}

void TScroller::CheckDraw() {
    if (drawLock == 0 && drawFlag) {
        drawFlag = false;
        DrawView();
    }
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The wheel scrolls down and up, or across where there is nothing
    // to scroll down.
    if (event.what == evMouseWheel) {
        if (TScrollBar* bar = vScrollBar ? vScrollBar : hScrollBar) bar->Wheel(event.mouse.wheel);
        ClearEvent(event);
        return;
    }
    // A missing bar is a null pointer here, so without the null test a broadcast with no sender
    // would match it.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        ScrollDraw();
}

void TScroller::ScrollDraw() {
    TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (d == delta) return;
    // The cursor stays on the same cell of the area: when delta.y goes from 0 to 3, a cursor in
    // row 10 moves to row 7.
    SetCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    if (drawLock != 0) drawFlag = true;
    else DrawView();
}

void TScroller::ScrollTo(int x, int y) {
    ++drawLock;
    if (hScrollBar) hScrollBar->SetValue(x);
    if (vScrollBar) vScrollBar->SetValue(y);
    --drawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y) {
    limit = {x, y};
    ++drawLock;
    // With 100 rows in a view of 20, the vertical bar runs from 0 to 80 and pages by 19, keeping
    // one row in sight. An area smaller than the view gives a negative maximum, which SetParams
    // raises to 0.
    if (hScrollBar) hScrollBar->SetParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar) vScrollBar->SetParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    --drawLock;
    CheckDraw();
}

// The bars show only while the scroller is the selected view of an active
// window.
void TScroller::ShowBar(TScrollBar* bar) {
    if (!bar) return;
    if (GetState(sfActive | sfSelected)) bar->Show();
    else bar->Hide();
}

void TScroller::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        ShowBar(hScrollBar);
        ShowBar(vScrollBar);
    }
}
