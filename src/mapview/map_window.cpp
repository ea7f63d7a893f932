#include "mapview/map_window.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include "ui/commands.h"

TMapViewWindow::TMapViewWindow(const TRect& bounds, const std::string& title) : TWindow(bounds, title, wnNoNumber) {
    // Tile and Cascade arrange the file viewers, as they always have; a map
    // keeps the place it was given.
    helpCtx = hcMapWindow;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    canvas = new TCanvasView(r);
    canvas->growMode = gfGrowHiX | gfGrowHiY;
    canvas->crossColour = mapPuckColour;
    Insert(canvas);
}

TRect MapWindowBounds(const TView& owner) {
    TRect r = owner.GetExtent();
    int w = r.Width() * 3 / 4, h = r.Height() * 3 / 4;
    r.a = {(r.Width() - w) / 2, (r.Height() - h) / 2};
    r.b = {r.a.x + w, r.a.y + h};
    return r;
}

uint8_t PlotColour(size_t n) {
    static constexpr uint8_t colours[] = {0x0E, 0x0A, 0x0B, 0x0F, 0x0D, 0x0C};
    return colours[n % std::size(colours)];
}

double LongitudeScale(bool lonLat, double latitude) {
    // Near the poles a degree of longitude is next to nothing; the scale
    // stops at that of 85 degrees, so that the map stays readable there.
    constexpr double steepest = 85;
    if (!lonLat || !std::isfinite(latitude) || std::fabs(latitude) > 90) return 1;
    return std::cos(std::min(std::fabs(latitude), steepest) * std::numbers::pi / 180);
}
