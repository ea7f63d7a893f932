/*
 * Lays out and draws the one-row menu bar. GetItemRect is the single source of title positions,
 * and Draw uses it too, so what is painted agrees with the rectangles other code asks for.
 */
#include "toolkit/menu.h"
#include "toolkit/text.h"

TMenuBar::TMenuBar(const TRect& bounds, std::shared_ptr<TMenu> m) : TMenuView(bounds, std::move(m)) {
    growMode = gfGrowHiX;
    // The bar sees keys before the focused view, so its hot letters and
    // item keys work wherever the focus is.
    options |= ofPreProcess;
}

TRect TMenuBar::GetItemRect(int index) {
    int x = 0;
    // Each title takes its width plus two blanks, so two titles of 4 cells cover 0 to 6 and 6 to
    // 12. An index outside the menu gives an empty rectangle.
    for (int i = 0; i < index && i < int(menu->items.size()); ++i) x += int(CStrLen(menu->Item(i).name)) + 2;
    int w = index >= 0 && index < int(menu->items.size()) ? int(CStrLen(menu->Item(index).name)) + 2 : 0;
    return TRect(x, 0, x + w, 1);
}

void TMenuBar::Draw() {
    uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
    uint16_t cDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, U' ', uint8_t(cNormal), size.x);
    for (int i = 0; i < int(menu->items.size()); ++i) {
        const TMenuItem& item = menu->Item(i);
        if (item.IsSeparator()) continue;
        TRect r = GetItemRect(i);
        // A title that does not fit whole is left out, along with those after it.
        if (r.b.x > size.x) break;
        bool on = Choosable(i);
        uint16_t color = i == current ? (on ? cSelect : cSelDisabled) : (on ? cNormal : cDisabled);
        b.MoveChar(r.a.x, U' ', uint8_t(color), r.Width());
        b.MoveCStr(r.a.x + 1, item.name, color);
    }
    WriteLine(0, 0, size.x, 1, b);
}
