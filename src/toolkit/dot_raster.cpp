#include "toolkit/dot_raster.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

uint8_t BrailleDotBit(int column, int row) {
    // Dots 1-3 run down the left column and 4-6 down the right one; the
    // bottom row came later, as dots 7 (left) and 8 (right).
    static constexpr uint8_t left[4] = {0x01, 0x02, 0x04, 0x40};
    static constexpr uint8_t right[4] = {0x08, 0x10, 0x20, 0x80};
    return column == 0 ? left[row] : right[row];
}

void TDotRaster::Resize(int cellsWide, int cellsHigh) {
    width = cellsWide > 0 ? cellsWide : 0;
    height = cellsHigh > 0 ? cellsHigh : 0;
    bits.assign(size_t(width) * size_t(height), 0);
    inks.assign(bits.size(), 0);
}

void TDotRaster::Clear() {
    bits.assign(bits.size(), 0);
    inks.assign(inks.size(), 0);
}

void TDotRaster::SetDot(int x, int y, uint8_t ink) {
    if (x < 0 || y < 0 || x >= DotsWide() || y >= DotsHigh()) return;
    size_t i = Index(x / 2, y / 4);
    bits[i] |= BrailleDotBit(x % 2, y % 4);
    inks[i] = ink;
}

bool TDotRaster::Dot(int x, int y) const {
    if (x < 0 || y < 0 || x >= DotsWide() || y >= DotsHigh()) return false;
    return bits[Index(x / 2, y / 4)] & BrailleDotBit(x % 2, y % 4);
}

namespace {
// Cuts the line to the box [lo, hi] on both axes (Liang and Barsky); false
// when nothing of it is inside.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, double loX, double loY, double hiX, double hiY) {
    double t0 = 0, t1 = 1;
    double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}
}

void TDotRaster::Line(double x0, double y0, double x1, double y1, uint8_t ink) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // A dot's neighbourhood reaches half a dot past its centre; one dot more
    // all round keeps the rounding at the edges as it would be uncut.
    if (!ClipLine(x0, y0, x1, y1, -1.5, -1.5, DotsWide() + 0.5, DotsHigh() + 0.5)) return;
    int ax = int(std::lround(x0)), ay = int(std::lround(y0));
    int bx = int(std::lround(x1)), by = int(std::lround(y1));
    int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        SetDot(ax, ay, ink);
        if (ax == bx && ay == by) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}
