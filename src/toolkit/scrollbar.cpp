/*
 * Draws a scroll bar and turns mouse, wheel and key input into a value between minVal and maxVal.
 * All of that input ends in SetParams, which stores the value, redraws and, through ScrollDraw,
 * tells the owner. ThumbPos maps the value to a cell, and TrackThumb maps a cell back to a value.
 */
#include "toolkit/scrollbar.h"
#include "toolkit/group.h"

namespace {
// Colour indexes: page area, arrows, thumb.
constexpr uint8_t cPage = 1, cArrows = 2, cThumb = 3;
}

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    eventMask |= evMouseWheel;
    if (Vertical()) {
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        chars = U"▲▼░■";
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        chars = U"◄►░■";
    }
}

const TPalette& TScrollBar::GetPalette() const {
    static const TPalette p = MakePalette({4, 5, 5});
    return p;
}

int TScrollBar::BarLength() const { return std::max(2, Vertical() ? size.y : size.x); }

// A bar of two cells holds only its arrows.
bool TScrollBar::HasThumb() const { return maxVal != minVal && BarLength() > 2; }

// Spreads the range over the cells between the arrows, rounded to the nearest. In a bar of 12
// cells over 0 to 100, value 50 gives (50 * 9 + 50) / 100 + 1 = cell 6. Without a thumb the answer
// is 1, which also keeps an empty range from being the divisor.
int TScrollBar::ThumbPos() const {
    int range = maxVal - minVal;
    if (!HasThumb()) return 1;
    return int((long(value - minVal) * (BarLength() - 3) + range / 2) / range) + 1;
}

void TScrollBar::Draw() { DrawPos(ThumbPos()); }

void TScrollBar::DrawPos(int pos) {
    int last = BarLength() - 1;
    TDrawBuffer b(last + 1);
    b.MoveChar(0, chars[0], MapColor(cArrows), 1);
    b.MoveChar(1, chars[2], MapColor(cPage), last - 1);
    if (HasThumb()) b.MoveChar(pos, chars[3], MapColor(cThumb), 1);
    b.MoveChar(last, chars[1], MapColor(cArrows), 1);
    // A vertical bar is built as a row in the buffer too, then written one cell to each screen
    // row.
    if (Vertical())
        for (int y = 0; y <= last; ++y) WriteCells(0, y, 1, b.Data() + y);
    else WriteCells(0, 0, last + 1, b.Data());
}

void TScrollBar::ScrollDraw() { Message(owner, evBroadcast, cmScrollBarChanged, this); }

// Works on the bits of the part's number: bit 0 means forward, bit 1 means a page. The 4 that
// marks vertical parts plays no role, so sbPageDown (7) gives +pgStep and sbUpArrow (4) gives
// -arStep.
int TScrollBar::ScrollStep(TScrollBarPart part) {
    int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    int oldValue = value;
    bool changed = oldValue != aValue || minVal != aMin || maxVal != aMax;
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    // The fields are stored before this point because the owner reads them while it handles the
    // broadcast. New steps alone cause no redraw, and a new range alone redraws without a
    // broadcast.
    if (changed) {
        DrawView();
        if (oldValue != aValue) ScrollDraw();
    }
}

void TScrollBar::SetRange(int aMin, int aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
void TScrollBar::SetStep(int aPgStep, int aArStep) { SetParams(value, minVal, maxVal, aPgStep, aArStep); }
void TScrollBar::SetValue(int aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }
void TScrollBar::Wheel(int notches) { SetValue(value + notches * wheelSteps * arStep); }

TScrollBarPart TScrollBar::PartAt(TPoint local, int thumb) const {
    if (!GetExtent().Contains(local)) return sbNowhere;
    int mark = Vertical() ? local.y : local.x;
    int last = BarLength() - 1;
    int part;
    // Tested before the page areas, since the thumb's cell would otherwise count as sbPageRight.
    if (mark == thumb && HasThumb()) return sbIndicator;
    if (mark < 1) part = sbLeftArrow;
    else if (mark < thumb) part = sbPageLeft;
    else if (mark < last) part = sbPageRight;
    else part = sbRightArrow;
    if (Vertical()) part += 4;
    return TScrollBarPart(part);
}

// Follows the mouse along the bar with the thumb; the value is set where
// the button is released inside the bar's neighbourhood.
void TScrollBar::TrackThumb(TEvent& event) {
    // One cell of slack around the bar lets the hand drift a little. Farther out the thumb jumps
    // back to the cell of the current value, and a release there changes nothing.
    TRect near = GetExtent();
    near.Grow(1, 1);
    int last = BarLength() - 1;
    int pos = ThumbPos();
    bool tracking = true;
    do {
        TPoint mouse = MakeLocal(event.mouse.where);
        tracking = near.Contains(mouse);
        int i = tracking ? std::clamp(Vertical() ? mouse.y : mouse.x, 1, std::max(1, last - 1)) : ThumbPos();
        if (i != pos) {
            DrawPos(i);
            pos = i;
        }
    } while (MouseEvent(event, evMouseMove));
    // A bar of three cells has a single thumb cell, and the divisor below would be 0.
    if (tracking && last > 2) {
        int cells = last - 2;
        // Cell 1 gives minVal and the last thumb cell gives maxVal. With 12 cells over 0 to 100,
        // cell 4 gives (3 * 100 + 4) / 9 = 33.
        SetValue(int((long(pos - 1) * (maxVal - minVal) + cells / 2) / cells) + minVal);
    } else {
        DrawView();
    }
}

bool TScrollBar::HandleKey(TEvent& event) {
    TScrollBarPart part = sbNowhere;
    int target = value;
    uint16_t key = CtrlToArrow(event.keyDown.keyCode);
    if (!Vertical()) {
        switch (key) {
        case kbLeft:
            part = sbLeftArrow;
            break;
        case kbRight:
            part = sbRightArrow;
            break;
        case kbCtrlLeft:
            part = sbPageLeft;
            break;
        case kbCtrlRight:
            part = sbPageRight;
            break;
        case kbHome:
            target = minVal;
            break;
        case kbEnd:
            target = maxVal;
            break;
        default:
            return false;
        }
    } else {
        switch (key) {
        case kbUp:
            part = sbUpArrow;
            break;
        case kbDown:
            part = sbDownArrow;
            break;
        case kbPgUp:
            part = sbPageUp;
            break;
        case kbPgDn:
            part = sbPageDown;
            break;
        case kbCtrlPgUp:
            target = minVal;
            break;
        case kbCtrlPgDn:
            target = maxVal;
            break;
        default:
            return false;
        }
    }
    // Reached only for keys the bar uses, as the others have returned false and stay uncleared.
    // The owner hears of the click before the value moves.
    Message(owner, evBroadcast, cmScrollBarClicked, this);
    if (part != sbNowhere) target = value + ScrollStep(part);
    SetValue(target);
    return true;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        Message(owner, evBroadcast, cmScrollBarClicked, this);
        int thumb = ThumbPos();
        TScrollBarPart clicked = PartAt(MakeLocal(event.mouse.where), thumb);
        if (clicked == sbIndicator) {
            TrackThumb(event);
        } else if (clicked != sbNowhere) {
            // An arrow or a page area repeats while the button is held on it.
            do {
                // The thumb's cell is computed anew on each round, so paging stops once the thumb
                // reaches the mouse.
                if (PartAt(MakeLocal(event.mouse.where), ThumbPos()) == clicked) SetValue(value + ScrollStep(clicked));
            } while (MouseEvent(event, evMouseAuto));
        }
        ClearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        if (HandleKey(event)) ClearEvent(event);
    } else if (event.what == evMouseWheel) {
        Wheel(event.mouse.wheel);
        ClearEvent(event);
    }
}
