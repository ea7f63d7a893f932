/*
 * Collects the marks and strokes of a layer and grows a box around them. Points that are not
 * finite are refused before anything is stored. All strokes share one vertex list, cut by start
 * indexes, and the open flag decides whether a point extends the last stroke or starts another.
 */
#include "toolkit/canvas_layer.h"
#include <algorithm>
#include <cmath>

bool IsFinite(TWorldPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void TWorldBox::Add(TWorldPoint p) {
    if (!IsFinite(p)) return;
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void TWorldBox::Add(const TWorldBox& b) {
    if (b.Empty()) return;
    Add(TWorldPoint{b.minX, b.minY});
    Add(TWorldPoint{b.maxX, b.maxY});
}

bool TCanvasLayer::AddMark(TWorldPoint at, TMarkKind kind, double bearing) {
    if (!IsFinite(at)) return false;
    marks.push_back({at, kind, std::isfinite(bearing) ? float(bearing) : 0.0f});
    bounds.Add(at);
    return true;
}

bool TCanvasLayer::StrokeTo(TWorldPoint p) {
    if (!IsFinite(p)) return false;
    if (!open) starts.push_back(vertices.size());
    open = true;
    vertices.push_back(p);
    bounds.Add(p);
    return true;
}

void TCanvasLayer::AddOutline(const std::vector<TWorldPoint>& points) {
    EndStroke();
    bool any = false;
    // StrokeTo stands first: after any, the short circuit would skip every point following the
    // first one taken.
    for (TWorldPoint p : points) any = StrokeTo(p) || any;
    // Closes on the first point taken, which need not be points[0].
    if (any) StrokeTo(vertices[starts.back()]);
    EndStroke();
}

void TCanvasLayer::Clear() {
    marks.clear();
    vertices.clear();
    starts.clear();
    open = false;
    bounds = TWorldBox{};
}

void TCanvasLayer::BackTo(const TLayerPlace& place) {
    if (place.marks > marks.size() || place.vertices > vertices.size() || place.strokes > starts.size()) return;
    marks.resize(place.marks);
    vertices.resize(place.vertices);
    starts.resize(place.strokes);
    open = place.open && !starts.empty();
    // A box only grows, so shrinking means rebuilding it from what remains.
    bounds = TWorldBox{};
    for (const TMark& m : marks) bounds.Add(m.at);
    for (TWorldPoint p : vertices) bounds.Add(p);
}

std::span<const TWorldPoint> TCanvasLayer::Stroke(size_t i) const {
    // With starts {0, 3} and 5 vertices, stroke 0 is vertices 0..2 and stroke 1 is 3..4; i must be
    // below StrokeCount().
    size_t end = i + 1 < starts.size() ? starts[i + 1] : vertices.size();
    return std::span<const TWorldPoint>(vertices).subspan(starts[i], end - starts[i]);
}
