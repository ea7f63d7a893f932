#include "toolkit/canvas_view.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "toolkit/program.h"

namespace {
constexpr uint8_t crossInk = 0xFF;  // layers have the inks 1, 2, ...
constexpr double zoomStep = 2;
// Room left around everything when the view fits it: a sixteenth of its
// span on each side.
constexpr double fitRoom = 1.0 / 16;
// How far from its centre a mark's dots reach: a ring one dot, a tick three.
constexpr int tickReach = 3, crossReach = 2;
// Dot positions beyond this are far out of any view; marks there are not
// drawn (their few dots could not reach in), lines with an end there are
// halved until their ends are nearer (see DrawFarSegment).
constexpr double farDots = 1e9;

// A part of a halved line that reaches this many dots past the view's edge
// may still put dots in it.
constexpr double sightRoom = 2;

bool Near(TDotPoint d) { return std::fabs(d.x) < farDots && std::fabs(d.y) < farDots; }
int Round(double v) { return int(std::lround(v)); }
}

TCanvasView::TCanvasView(const TRect& bounds) : TView(bounds) {
    // A click that selects the view also starts a drag.
    options |= ofSelectable | ofFirstClick;
    eventMask |= evMouseWheel;
    SyncSize();
}

const TPalette& TCanvasView::GetPalette() const {
    // The text colour of the window it stands in.
    static const TPalette p = MakePalette({6});
    return p;
}

size_t TCanvasView::AddLayer(std::shared_ptr<TCanvasLayer> layer) {
    layers.push_back(std::move(layer));
    LayersChanged();
    return layers.size() - 1;
}

void TCanvasView::LayersChanged() {
    if (following) Fit();
    Invalidate();
}

void TCanvasView::Invalidate() {
    rasterValid = false;
    Changed();
}

void TCanvasView::SetBaseBox(const TWorldBox& box) {
    baseBox = box;
    LayersChanged();
}

void TCanvasView::SetXScale(double factor) {
    projection.SetXScale(factor);
    LayersChanged();
}

void TCanvasView::SyncSize() {
    if (raster.CellsWide() == size.x && raster.CellsHigh() == size.y) return;
    raster.Resize(size.x, size.y);
    projection.SetDots(raster.DotsWide(), raster.DotsHigh());
    LayersChanged();
}

void TCanvasView::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    SyncSize();
}

void TCanvasView::Fit() {
    TWorldBox box = baseBox;
    for (const auto& layer : layers)
        if (layer->visible) box.Add(layer->Bounds());
    // A lone point says nothing of a scale: the cross helps where it can.
    if (crossShown && box.Width() == 0 && box.Height() == 0) box.Add(crossAt);
    if (box.Empty()) return;
    double xScale = projection.XScale();
    double room = std::max(box.Width() * xScale, box.Height()) * fitRoom;
    if (room == 0) room = std::max({1.0, std::fabs(box.minX), std::fabs(box.minY)}) * fitRoom;
    box.Add(TWorldPoint{box.minX - room / xScale, box.minY - room});
    box.Add(TWorldPoint{box.maxX + room / xScale, box.maxY + room});
    projection.Fit(box);
    rasterValid = false;
}

bool TCanvasView::Refollow(TWorldPoint p) {
    if (!following || projection.Visible().Contains(p)) return false;
    Fit();
    return true;
}

void TCanvasView::AddMark(size_t layer, TWorldPoint at, TMarkKind kind, double bearing) {
    if (!layers[layer]->AddMark(at, kind, bearing) || !layers[layer]->visible) return;
    Changed();
    if (!Refollow(at) && rasterValid) DrawMark(layers[layer]->Marks().back(), uint8_t(layer + 1));
}

void TCanvasView::StrokeTo(size_t layer, TWorldPoint p) {
    TCanvasLayer& l = *layers[layer];
    bool extends = l.StrokeOpen() && l.StrokeCount() > 0;
    TWorldPoint from = extends ? l.Stroke(l.StrokeCount() - 1).back() : p;
    if (!l.StrokeTo(p) || !l.visible) return;
    Changed();
    if (!Refollow(p) && rasterValid) DrawSegment(from, p, uint8_t(layer + 1));
}

void TCanvasView::SetCross(TWorldPoint p) {
    if (!IsFinite(p)) return HideCross();
    if (crossShown && crossAt == p) return;
    bool first = !crossShown;
    crossAt = p;
    crossShown = true;
    Changed();
    if (!following) return;
    bool alone =
        baseBox.Empty() && std::all_of(layers.begin(), layers.end(), [](auto& l) { return l->Empty() || !l->visible; });
    if (alone && !projection.Visible().Contains(p)) {
        // Nothing else to show: the view goes where the cross goes.
        projection.CentreOn(p);
        rasterValid = false;
    } else if (first) {
        LayersChanged();
    }
}

void TCanvasView::HideCross() {
    if (!crossShown) return;
    crossShown = false;
    Changed();
}

TWorldPoint TCanvasView::ZoomPoint() const {
    if (crossShown && projection.Visible().Contains(crossAt)) return crossAt;
    return projection.Centre();
}

void TCanvasView::ZoomBy(TWorldPoint at, double factor) {
    following = false;
    projection.ZoomAt(at, factor);
    Invalidate();
}

void TCanvasView::ZoomIn() { ZoomBy(ZoomPoint(), zoomStep); }
void TCanvasView::ZoomOut() { ZoomBy(ZoomPoint(), 1 / zoomStep); }

void TCanvasView::Pan(int across, int up) {
    following = false;
    projection.Pan(across / 4.0, up / 4.0);
    Invalidate();
}

void TCanvasView::ShowAll() {
    following = true;
    Fit();
    Invalidate();
}

void TCanvasView::ShowArea(const TWorldBox& box) {
    following = false;
    projection.Fit(box);
    Invalidate();
}

void TCanvasView::Update() {
    if (pending) DrawView();
}

void TCanvasView::Rasterize() {
    raster.Clear();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i]->visible) continue;
        uint8_t ink = uint8_t(std::min<size_t>(i + 1, crossInk - 1));
        for (const TMark& m : layers[i]->Marks()) DrawMark(m, ink);
        for (size_t s = 0; s < layers[i]->StrokeCount(); ++s) DrawStroke(layers[i]->Stroke(s), ink);
    }
    rasterValid = true;
}

void TCanvasView::DrawStroke(std::span<const TWorldPoint> stroke, uint8_t ink) {
    if (stroke.empty()) return;
    TDotPoint prev = projection.ToDots(stroke[0]);
    if (Near(prev)) raster.Line(prev.x, prev.y, prev.x, prev.y, ink);
    for (size_t i = 1; i < stroke.size(); ++i) {
        TDotPoint next = projection.ToDots(stroke[i]);
        if (Near(prev) && Near(next)) raster.Line(prev.x, prev.y, next.x, next.y, ink);
        else DrawFarSegment(stroke[i - 1], stroke[i], ink);
        prev = next;
    }
}

void TCanvasView::DrawSegment(TWorldPoint a, TWorldPoint b, uint8_t ink) {
    TDotPoint da = projection.ToDots(a), db = projection.ToDots(b);
    if (Near(da) && Near(db)) raster.Line(da.x, da.y, db.x, db.y, ink);
    else DrawFarSegment(a, b, ink);
}

void TCanvasView::DrawFarSegment(TWorldPoint a, TWorldPoint b, uint8_t ink) {
    // Far out, a dot position is a large number whose last digits are
    // lost, and the part of the line in sight would be drawn from those:
    // askew, elsewhere or not at all. So the line is halved in world units,
    // where its points are as exact as the data, and each half that can
    // reach into sight is halved again until both its ends are near.
    TWorldBox sight;
    sight.Add(projection.ToWorld({-sightRoom, projection.DotsHigh() - 1 + sightRoom}));
    sight.Add(projection.ToWorld({projection.DotsWide() - 1 + sightRoom, -sightRoom}));
    auto outOfSight = [&](TWorldPoint p, TWorldPoint q) {
        return std::max(p.x, q.x) < sight.minX || std::min(p.x, q.x) > sight.maxX || std::max(p.y, q.y) < sight.minY ||
            std::min(p.y, q.y) > sight.maxY;
    };
    // Most lines far out are nowhere near the view: they cost one look.
    if (outOfSight(a, b)) return;
    std::vector<std::pair<TWorldPoint, TWorldPoint>> parts{{a, b}};
    while (!parts.empty()) {
        auto [p, q] = parts.back();
        parts.pop_back();
        if (outOfSight(p, q)) continue;
        TDotPoint dp = projection.ToDots(p), dq = projection.ToDots(q);
        if (Near(dp) && Near(dq)) {
            raster.Line(dp.x, dp.y, dq.x, dq.y, ink);
            continue;
        }
        // Halves, not the sum halved: the sum of two ends near the largest
        // double would overflow.
        TWorldPoint m{p.x / 2 + q.x / 2, p.y / 2 + q.y / 2};
        if (m == p || m == q) continue;  // no double between them
        parts.push_back({p, m});
        parts.push_back({m, q});
    }
}

void TCanvasView::DrawMark(const TMark& mark, uint8_t ink) {
    TDotPoint d = projection.ToDots(mark.at);
    if (!Near(d)) return;
    int x = Round(d.x), y = Round(d.y);
    switch (mark.kind) {
    case TMarkKind::dot:
        raster.SetDot(x, y, ink);
        break;
    case TMarkKind::ring:
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) raster.SetDot(x + dx, y + dy, ink);
        break;
    case TMarkKind::tick: {
        // Up the view is the world's y, so a bearing turns clockwise from it.
        double sx = std::sin(mark.bearing) * tickReach, sy = -std::cos(mark.bearing) * tickReach;
        raster.Line(d.x - sx, d.y - sy, d.x + sx, d.y + sy, ink);
        break;
    }
    }
}

void TCanvasView::DrawCross(TDotRaster& shown) const {
    TDotPoint d = projection.ToDots(crossAt);
    if (!Near(d)) return;
    int x = Round(d.x), y = Round(d.y);
    for (int k = -crossReach; k <= crossReach; ++k) {
        shown.SetDot(x + k, y, crossInk);
        shown.SetDot(x, y + k, crossInk);
    }
}

uint8_t TCanvasView::InkAttr(uint8_t ink, uint8_t normal) const {
    if (TProgram::appPalette != apColor) return normal;
    uint8_t colour = ink == crossInk ? crossColour : layers[ink - 1]->colour;
    uint8_t fg = colour & 0x0F, bg = normal & 0xF0;
    // Ink the colour of the paper would not show.
    if (fg == bg >> 4) return normal;
    return uint8_t(bg | fg);
}

void TCanvasView::Draw() {
    SyncSize();
    if (!rasterValid) Rasterize();
    TDotRaster shown = raster;
    if (crossShown) DrawCross(shown);
    uint8_t normal = uint8_t(GetColor(1) & 0xFF);
    TDrawBuffer b(size_t(std::max(size.x, 1)));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            uint8_t bits = shown.Bits(x, y);
            b[size_t(x)] =
                bits ? TScreenCell{BrailleChar(bits), InkAttr(shown.Ink(x, y), normal)} : TScreenCell{U' ', normal};
        }
        WriteLine(0, y, size.x, 1, b);
    }
    pending = false;
}

void TCanvasView::DragPan(TEvent& event) {
    TPoint last = event.mouse.where;
    while (MouseEvent(event, evMouseMove)) {
        TPoint now = event.mouse.where;
        if (now == last) continue;
        // The world point under the mouse stays under it.
        double s = projection.Scale();
        TWorldPoint c = projection.Centre();
        c.x -= (now.x - last.x) * 2 / (s * projection.XScale());
        c.y += (now.y - last.y) * 4 / s;
        projection.CentreOn(c);
        following = false;
        last = now;
        Invalidate();
        Update();
    }
}

void TCanvasView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evKeyDown: {
        char c = char(event.keyDown.CharCode());
        if (c == '+' || c == '=') ZoomIn();
        else if (c == '-') ZoomOut();
        else if (event.keyDown.keyCode == kbUp) Pan(0, 1);
        else if (event.keyDown.keyCode == kbDown) Pan(0, -1);
        else if (event.keyDown.keyCode == kbLeft) Pan(-1, 0);
        else if (event.keyDown.keyCode == kbRight) Pan(1, 0);
        else if (event.keyDown.keyCode == kbHome) ShowAll();
        else return;
        break;
    }
    case evMouseWheel: {
        TPoint at = MakeLocal(event.mouse.where);
        TWorldPoint under = projection.ToWorld({at.x * 2 + 0.5, at.y * 4 + 1.5});
        // Away from the user brings the map nearer.
        ZoomBy(under, std::pow(zoomStep, -event.mouse.wheel));
        break;
    }
    case evMouseDown:
        DragPan(event);
        break;
    default:
        return;
    }
    ClearEvent(event);
    Update();
}
