#include "hpgl/plot_mapping.h"
#include <algorithm>
#include <cmath>
#include <limits>

// The arithmetic is in long double: the coordinates are doubles, so their
// differences and products with any scale stay finite.
TPlotMapping::TPlotMapping(const TPlotParams& params, const TMapWindow& window)
    : window(window), area(PlotArea(PaperSizes[params.Paper])), stretch(params.ScaleXY), rotate(params.Rotate90) {
    long double w = (window.MaxX - window.MinX) * stretch, h = window.MaxY - window.MinY;
    long double across = rotate ? h : w, up = rotate ? w : h;
    long double fit = std::numeric_limits<long double>::infinity();
    if (across > 0) fit = std::min(fit, (area.Right - area.Left) / across);
    if (up > 0) fit = std::min(fit, (area.Top - area.Bottom) / up);
    // A window of one point: every point drawn lies on its corner.
    if (std::isfinite(fit)) scale = fit;
}

TSheetPoint TPlotMapping::ToSheet(TMapPoint p) const {
    long double alongX = (p.X - window.MinX) * scale * stretch;
    if (rotate) return {area.Left + (window.MaxY - p.Y) * scale, area.Bottom + alongX};
    return {area.Left + alongX, area.Bottom + (p.Y - window.MinY) * scale};
}

TPlotterPoint TPlotMapping::ToPlotter(TMapPoint p) const {
    TSheetPoint s = ToSheet(p);
    long double x = std::clamp<long double>(s.X, area.Left, area.Right);
    long double y = std::clamp<long double>(s.Y, area.Bottom, area.Top);
    return {int32_t(std::llround(x)), int32_t(std::llround(y))};
}
