#include "toolkit/canvas_projection.h"
#include <algorithm>
#include <cmath>

namespace {
// A view narrower than this part of its centre's distance from 0 cannot
// tell its dots apart in doubles; one wider than the largest span kept
// here would overflow the arithmetic of its edges.
constexpr double finestSpan = 1e-12;
constexpr double widestSpan = 1e300;
}

void TCanvasProjection::SetDots(int w, int h) {
    wide = std::max(w, 0);
    high = std::max(h, 0);
}

void TCanvasProjection::SetXScale(double factor) {
    // A factor nearer 0 or infinity would leave one axis's span beyond what
    // a double holds while the other's is fitted.
    constexpr double least = 1e-6, most = 1e6;
    xScale = std::isfinite(factor) && factor > 0 ? std::clamp(factor, least, most) : 1;
}

void TCanvasProjection::Fit(const TWorldBox& box) {
    if (box.Empty()) return;
    centre = box.Centre();
    double across = box.Width() * xScale, up = box.Height();
    double s = std::numeric_limits<double>::infinity();
    if (across > 0) s = std::max(wide - 1, 1) / across;
    if (up > 0) s = std::min(s, std::max(high - 1, 1) / up);
    // A box wider than a double can hold (ends near the largest double on
    // both sides) gets the widest view there is.
    if (s == 0) s = std::numeric_limits<double>::min();
    if (std::isfinite(s)) scale = s;
    ZoomAt(centre, 1);
}

void TCanvasProjection::ZoomAt(TWorldPoint fixed, double factor) {
    if (!IsFinite(fixed) || !std::isfinite(factor) || factor <= 0) return;
    double magnitude = std::max({std::fabs(fixed.x), std::fabs(fixed.y), std::fabs(centre.x), std::fabs(centre.y)});
    int dots = std::max({wide, high, 1});
    double s = scale * factor;
    // The span of the view's dots, in world units, stays within bounds.
    double span = dots / s;
    double least = std::max(magnitude * finestSpan, std::numeric_limits<double>::min() * 1e20);
    if (!(span >= least)) s = dots / least;
    if (!(dots / s <= widestSpan)) s = dots / widestSpan;
    TDotPoint before = ToDots(fixed);
    scale = s;
    TDotPoint after = ToDots(fixed);
    centre.x += (after.x - before.x) / (scale * xScale);
    centre.y -= (after.y - before.y) / scale;
}

void TCanvasProjection::Pan(double acrossViews, double upViews) {
    CentreOn({centre.x + acrossViews * wide / (scale * xScale), centre.y + upViews * high / scale});
}

void TCanvasProjection::CentreOn(TWorldPoint p) {
    // Past the largest double there is nothing to show, and no way back.
    if (IsFinite(p)) centre = p;
}

TDotPoint TCanvasProjection::ToDots(TWorldPoint p) const {
    return {(p.x - centre.x) * scale * xScale + (wide - 1) / 2.0, (high - 1) / 2.0 - (p.y - centre.y) * scale};
}

TWorldPoint TCanvasProjection::ToWorld(TDotPoint d) const {
    return {centre.x + (d.x - (wide - 1) / 2.0) / (scale * xScale), centre.y - (d.y - (high - 1) / 2.0) / scale};
}

TWorldBox TCanvasProjection::Visible() const {
    TWorldBox box;
    box.Add(ToWorld({-0.5, high - 0.5}));
    box.Add(ToWorld({wide - 0.5, -0.5}));
    return box;
}
