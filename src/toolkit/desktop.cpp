/*
 * Fills the desktop with a pattern and steps through its windows on cmNext and cmPrev, once TGroup
 * has had the event first.
 */
#include "toolkit/desktop.h"

TBackground::TBackground(const TRect& bounds, char32_t p) : TView(bounds), pattern(p) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, pattern, uint8_t(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

const TPalette& TBackground::GetPalette() const {
    static const TPalette p = MakePalette({0x01});
    return p;
}

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = InitBackground(GetExtent());
    Insert(background);
}

TBackground* TDesktop::InitBackground(const TRect& bounds) { return new TBackground(bounds, U'░'); }

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmNext:
        // Valid may refuse to release the focus; the order then stays, but the command is still
        // cleared.
        if (Valid(cmReleasedFocus)) SelectNext(false);
        break;
    case cmPrev:
        // The current view goes behind the others, just in front of the background.
        if (Valid(cmReleasedFocus) && Current()) Current()->PutInFrontOf(background);
        break;
    default:
        return;
    }
    ClearEvent(event);
}
