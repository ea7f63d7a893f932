#include "app/time_view.h"
#include <cstdlib>
#include <ctime>
#include "host/host.h"
#include "host/wake_times.h"

TTimeView::TTimeView(const TRect& bounds) : TView(bounds) { growMode = gfGrowLoX | gfGrowHiX; }

const TPalette& TTimeView::GetPalette() const {
    static const TPalette p = MakePalette({0x02});
    return p;
}

void TTimeView::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    uint8_t color = uint8_t(GetColor(1));
    b.MoveChar(0, U' ', color, size.x);
    b.MoveStr(0, text, color, size.x);
    WriteLine(0, 0, size.x, 1, b);
}

void TTimeView::Update() {
    TTimeOfDay t = Host().clock->Now();
    // The loop sleeps until the next second, when there is more to show.
    WakeInMilliseconds(Host().clock->MillisecondsToNextSecond());
    if (std::abs(t.second - lastShown[5]) < minimumChange) return;
    lastShown[0] = t.year;
    lastShown[1] = t.month;
    lastShown[2] = t.day;
    lastShown[3] = t.hour;
    lastShown[4] = t.minute;
    lastShown[5] = t.second;
    text = TimeText(t.hour, t.minute, t.second);
    DrawView();
}

// Midnight to noon is "am" with midnight shown as 12; noon itself and the
// hours after it are "pm", counted again from 12.
std::string TTimeView::TimeText(int hour, int minute, int second) {
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    char text[16];
    return std::string(text, std::strftime(text, sizeof text, "%l:%M:%S%P", &t));
}
