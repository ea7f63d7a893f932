#include <cmath>
#include "toolkit/desktop.h"

namespace {
bool Tileable(const TView* p) { return (p->options & ofTileable) && (p->state & sfVisible); }

int DividerLoc(int lo, int hi, int num, int pos) { return int(long(hi - lo) * pos / long(num) + lo); }

// Splits n into columns and rows as nearly equal as possible.
void MostEqualDivisors(int n, int& x, int& y) {
    int i = int(std::sqrt(double(n)));
    if (i < 1) i = 1;
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    if (i < n / i) i = n / i;
    x = n / i;
    y = i;
}
}

void TDesktop::Tile(const TRect& r) {
    int count = 0;
    for (TView* p : Children()) count += Tileable(p);
    if (count == 0) return;
    int cols, rows;
    MostEqualDivisors(count, cols, rows);
    if ((r.b.x - r.a.x) / cols == 0 || (r.b.y - r.a.y) / rows == 0) return;
    int leftOver = count % cols;
    int tileNum = count - 1;
    Lock();
    for (auto it = Children().rbegin(); it != Children().rend();) {
        TView* p = *it;
        ++it;
        if (!Tileable(p)) continue;
        int d = (cols - leftOver) * rows;
        int x, y;
        TRect nr;
        if (tileNum < d) {
            x = tileNum / rows;
            y = tileNum % rows;
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows, y + 1);
        } else {
            x = (tileNum - d) / (rows + 1) + (cols - leftOver);
            y = (tileNum - d) % (rows + 1);
            nr.a.y = DividerLoc(r.a.y, r.b.y, rows + 1, y);
            nr.b.y = DividerLoc(r.a.y, r.b.y, rows + 1, y + 1);
        }
        nr.a.x = DividerLoc(r.a.x, r.b.x, cols, x);
        nr.b.x = DividerLoc(r.a.x, r.b.x, cols, x + 1);
        p->Locate(nr);
        --tileNum;
    }
    Unlock();
}

void TDesktop::Cascade(const TRect& r) {
    int count = 0;
    TView* last = nullptr;
    for (TView* p : Children())
        if (Tileable(p)) { ++count; last = p; }
    if (count == 0) return;
    TPoint min, max;
    last->SizeLimits(min, max);
    if (min.x > r.b.x - r.a.x - (count - 1) || min.y > r.b.y - r.a.y - (count - 1)) return;
    int offset = 0;
    Lock();
    // The window at the back stays at the corner; each one in front of it
    // steps one cell to the right and down.
    for (TView* p : std::vector<TView*>(Children())) {
        if (!Tileable(p)) continue;
        TRect nr = r;
        nr.a.x += offset;
        nr.a.y += offset;
        p->Locate(nr);
        ++offset;
    }
    Unlock();
}
