/*
 * Holds the cell grid with change marks for the whole screen and for each row, which stay set
 * until ClearDirty.
 */
#include "toolkit/screen.h"
#include "toolkit/text.h"

void TScreen::Resize(int w, int h) {
    width = w;
    height = h;
    cells.assign(size_t(w) * size_t(h), TScreenCell{});
    rowDirty.assign(size_t(h), true);
    dirty = true;
}

void TScreen::Set(int x, int y, const TScreenCell& c) {
    TScreenCell& cell = At(x, y);
    // Drawing an equal cell again sets no mark, so its row need not be compared.
    if (cell == c) return;
    cell = c;
    dirty = true;
    rowDirty[size_t(y)] = true;
}

void TScreen::ClearDirty() {
    dirty = false;
    rowDirty.assign(rowDirty.size(), false);
}

// Clips r at the right and bottom only. The tail of a wide character encodes to nothing.
std::string TScreen::Text(const TRect& r) const {
    std::string out;
    for (int y = r.a.y; y < r.b.y && y < height; ++y) {
        if (y != r.a.y) out += '\n';
        for (int x = r.a.x; x < r.b.x && x < width; ++x) out += EncodeUtf8(At(x, y).ch);
    }
    return out;
}

std::string TScreen::RowText(int y) const { return Text(TRect(0, y, width, y + 1)); }
std::string TScreen::AllText() const { return Text(TRect(0, 0, width, height)); }

TScreen& TheScreen() {
    static TScreen screen;
    return screen;
}
