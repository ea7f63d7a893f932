/*
 * Fits the tablet's trouble text into the columns left between the menu bar and the coordinates:
 * Update recomputes text and bounds, and Draw paints what Update stored.
 */
#include "app/tablet_notice.h"
#include <algorithm>
#include "app/app_state.h"
#include "app/memory_view.h"
#include "digitizer/digitizer.h"
#include "settings/settings.h"
#include "toolkit/menu.h"
#include "toolkit/program.h"

TTabletNotice::TTabletNotice() : TView(TRect(0, 0, 0, 1)) {
    // Over the menu bar's empty part: a click there is the bar's.
    eventMask = 0;
    // Starts hidden because Update returns early while the text stays empty, and so would not hide
    // it.
    state &= ~sfVisible;
}

int TopLineFreeColumn() {
    int free = 0;
    if (auto* bar = dynamic_cast<TMenuBar*>(TProgram::menuBar); bar && !bar->menu->items.empty())
        free = bar->GetItemRect(int(bar->menu->items.size()) - 1).b.x + 1;
    if (MemoryView) free = std::max(free, MemoryView->GetBounds().b.x + 1);
    return free;
}

void TTabletNotice::Update(int coordsLeft) {
    int right = coordsLeft - 1, left = TopLineFreeColumn();
    // Without room the difference can be negative, which size_t would turn into a huge width.
    std::string now = right > left ? TabletTroubleText(size_t(right - left)) : "";
    TRect place(right - int(now.size()), 0, right, 1);
    if (now == text && (text.empty() || place == GetBounds())) return;
    text = now;
    if (text.empty()) {
        Hide();
        return;
    }
    Locate(place);
    if (!(state & sfVisible)) Show();
    DrawView();
}

void TTabletNotice::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveStr(0, text, DisplayAttr, size.x);
    WriteLine(0, 0, size.x, 1, b);
}
