/*
 * Draw records the figure it puts on screen and Update compares the current one with that record,
 * so the view is redrawn only when the number has moved.
 */
#include "app/memory_view.h"
#include <string>
#include "host/host.h"
#include "host/wake_times.h"

TMemoryView::TMemoryView(const TRect& bounds) : TView(bounds) {}

const TPalette& TMemoryView::GetPalette() const {
    static const TPalette p = MakePalette({0x02});
    return p;
}

std::string FreeMemoryText(uint64_t bytes, int width) {
    std::string s = std::to_string(bytes);
    for (const char* unit : {"K", "M", "G"}) {
        // With width 4, 1048576 has seven digits and 1024K five characters, so the result is 1M.
        // After G there is no further step, and a longer text is returned as it is.
        if (int(s.size()) <= width) break;
        bytes /= 1024;
        s = std::to_string(bytes) + unit;
    }
    return s;
}

void TMemoryView::Draw() {
    lastShown = Host().memory->FreeBytes();
    std::string s = FreeMemoryText(lastShown, size.x);
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    uint8_t color = uint8_t(GetColor(1));
    b.MoveChar(0, U' ', color, size.x);
    int at = std::max(0, size.x - int(s.size()));
    b.MoveStr(at, s, color, size.x - at);
    WriteLine(0, 0, size.x, 1, b);
}

void TMemoryView::Update() {
    WakeInMilliseconds(Host().clock->MillisecondsToNextSecond());
    int second = Host().clock->Now().second;
    if (second == lastSecond) return;
    lastSecond = second;
    if (Host().memory->FreeBytes() != lastShown) DrawView();
}
