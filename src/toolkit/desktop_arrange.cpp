#include <cmath>
#include <vector>
#include "toolkit/desktop.h"
#include "toolkit/window.h"

namespace {
bool Tileable(const TView* p) { return (p->options & ofTileable) && (p->state & sfVisible); }

int DividerLoc(int lo, int hi, int num, int pos) { return int(long(hi - lo) * pos / long(num) + lo); }

// Splits n into columns and rows as nearly equal as possible, with the
// rows the larger number.
void MostEqualDivisors(int n, int& cols, int& rows) {
    int i = int(std::sqrt(double(n)));
    if (i < 1) i = 1;
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    if (i < n / i) i = n / i;
    cols = n / i;
    rows = i;
}

// A window goes to its new place only if it keeps its minimum size there;
// one that cannot fit stays where it is.
void PlaceIfItFits(TView* p, const TRect& r) {
    TPoint min, max;
    p->SizeLimits(min, max);
    if (r.Width() < min.x || r.Height() < min.y) return;
    p->Locate(r);
}

// The tileable windows from the front to the back.
std::vector<TView*> TileableFrontToBack(const std::vector<TView*>& children) {
    std::vector<TView*> out;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Tileable(*it)) out.push_back(*it);
    return out;
}
}

// The back window takes the top-left tile, the front window the
// bottom-right one; tiles fill column by column, and when the count does
// not divide evenly the right-hand columns have one row more.
void TDesktop::Tile(const TRect& r) {
    std::vector<TView*> windows = TileableFrontToBack(Children());
    int count = int(windows.size());
    if (count == 0) return;
    int cols, rows;
    MostEqualDivisors(count, cols, rows);
    if (r.Width() / cols == 0 || r.Height() / rows == 0) return;
    int leftOver = count % cols;
    int evenTiles = (cols - leftOver) * rows;
    Lock();
    for (int k = 0; k < count; ++k) {
        int tileNum = count - 1 - k;
        int x, y;
        TRect nr;
        if (tileNum < evenTiles) {
            x = tileNum / rows;
            y = tileNum % rows;
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows, y + 1);
        } else {
            x = (tileNum - evenTiles) / (rows + 1) + (cols - leftOver);
            y = (tileNum - evenTiles) % (rows + 1);
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows + 1, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows + 1, y + 1);
        }
        nr.a.x = DividerLoc(r.a.x, r.b.x, cols, x);
        nr.b.x = DividerLoc(r.a.x, r.b.x, cols, x + 1);
        PlaceIfItFits(windows[size_t(k)], nr);
    }
    Unlock();
}

// The window at the back stays at the corner; each one in front of it
// steps one cell to the right and down, keeping the bottom-right corner.
void TDesktop::Cascade(const TRect& r) {
    std::vector<TView*> windows = TileableFrontToBack(Children());
    int count = int(windows.size());
    if (count == 0) return;
    Lock();
    for (int k = 0; k < count; ++k) {
        int offset = count - 1 - k;
        TRect nr = r;
        nr.a.x += offset;
        nr.a.y += offset;
        PlaceIfItFits(windows[size_t(k)], nr);
    }
    Unlock();
}

void MoveInside(TView* v, const TRect& limits) {
    TPoint size{std::min(v->size.x, limits.Width()), std::min(v->size.y, limits.Height())};
    int x = std::clamp(v->origin.x, limits.a.x, limits.b.x - size.x);
    int y = std::clamp(v->origin.y, limits.a.y, limits.b.y - size.y);
    v->Locate(TRect(x, y, x + size.x, y + size.y));
}

void TDesktop::KeepWindowsInside() {
    for (TView* v : Children())
        if (dynamic_cast<TWindow*>(v)) MoveInside(v, GetExtent());
}
