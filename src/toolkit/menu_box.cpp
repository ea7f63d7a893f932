/*
 * Sizes, places and draws a pull-down box with one row per menu entry inside a frame. BoxSize
 * measures the entries, Place fits that size into the limits, and Draw uses the same column
 * constants, so a change to the layout must be made in both BoxSize and Draw.
 */
#include <algorithm>
#include "toolkit/menu.h"
#include "toolkit/text.h"

namespace {
// Columns: frame, blank, name ... key text or '►', blank, frame.
constexpr int nameColumn = 2;
constexpr int gapBeforeKeyText = 2;
constexpr char32_t subMenuMarker = U'►';

int RightTextWidth(const TMenuItem& item) { return item.subMenu ? 1 : int(CStrLen(item.param)); }
}

TMenuBox::TMenuBox(const TRect& bounds, std::shared_ptr<TMenu> m, TMenuView* parent)
    : TMenuView(bounds, std::move(m), parent) {
    state |= sfShadow;
}

TPoint TMenuBox::BoxSize(const TMenu& menu) {
    int names = 0, right = 0;
    for (const TMenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        names = std::max(names, int(CStrLen(item.name)));
        right = std::max(right, RightTextWidth(item));
    }
    // Names of 10 cells and key texts of 6 give 2 + 10 + 2 + 6 + 2 = 22; with no right-hand text
    // the width is 14.
    int w = nameColumn + names + (right ? gapBeforeKeyText + right : 0) + 2;
    return {w, int(menu.items.size()) + 2};
}

TRect TMenuBox::Place(const TMenu& menu, TPoint anchor, const TRect& limits) {
    TPoint s = BoxSize(menu);
    TPoint a = anchor;
    // The lower limit is applied last, so a box too large for the limits keeps its top-left corner
    // inside. With limits 0 to 80, a box 22 wide anchored at 70 moves to 58.
    a.x = std::max(std::min(a.x, limits.b.x - s.x), limits.a.x);
    a.y = std::max(std::min(a.y, limits.b.y - s.y), limits.a.y);
    return TRect(a, a + s);
}

// Row 0 is the frame, so entry 0 is on row 1; the side frames are not part of the entry.
TRect TMenuBox::GetItemRect(int index) { return TRect(1, index + 1, size.x - 1, index + 2); }

void TMenuBox::Draw() {
    uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
    uint16_t cDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
    uint8_t frame = uint8_t(cNormal);
    int w = std::max(size.x, 2);
    TDrawBuffer b(w);
    auto line = [&](int y, char32_t left, char32_t fill, char32_t right) {
        b.MoveChar(0, left, frame, 1);
        b.MoveChar(1, fill, frame, w - 2);
        b.MoveChar(w - 1, right, frame, 1);
        WriteLine(0, y, w, 1, b);
    };
    line(0, U'┌', U'─', U'┐');
    for (int i = 0; i < int(menu->items.size()); ++i) {
        const TMenuItem& item = menu->Item(i);
        if (item.IsSeparator()) {
            line(i + 1, U'├', U'─', U'┤');
            continue;
        }
        bool on = Choosable(i);
        uint16_t color = i == current ? (on ? cSelect : cSelDisabled) : (on ? cNormal : cDisabled);
        b.MoveChar(0, U'│', frame, 1);
        b.MoveChar(1, U' ', uint8_t(color), w - 2);
        b.MoveCStr(nameColumn, item.name, color);
        // One past the last cell of the right-hand text. In a box 22 wide it is 20, so a key text
        // of 6 cells starts at 14, leaving a blank before the frame at 21.
        int rightEnd = w - 2;
        if (item.subMenu) b.MoveChar(rightEnd - 1, subMenuMarker, uint8_t(color), 1);
        else if (!item.param.empty()) b.MoveStr(rightEnd - int(CStrLen(item.param)), item.param, uint8_t(color));
        b.MoveChar(w - 1, U'│', frame, 1);
        WriteLine(0, i + 1, w, 1, b);
    }
    line(size.y - 1, U'└', U'─', U'┘');
}
