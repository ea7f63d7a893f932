#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// A position in the units of what a canvas shows; y grows upwards.
struct TWorldPoint {
    double x = 0, y = 0;
    friend bool operator==(const TWorldPoint&, const TWorldPoint&) = default;
};

// The smallest box around some points; empty until the first one.
struct TWorldBox {
    double minX = std::numeric_limits<double>::infinity(), minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity(), maxY = -std::numeric_limits<double>::infinity();
    bool Empty() const { return minX > maxX || minY > maxY; }
    void Add(TWorldPoint p);
    void Add(const TWorldBox& b);
    bool Contains(TWorldPoint p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    double Width() const { return Empty() ? 0 : maxX - minX; }
    double Height() const { return Empty() ? 0 : maxY - minY; }
    // Halves summed: the sum of two ends near the largest double overflows.
    TWorldPoint Centre() const { return {minX / 2 + maxX / 2, minY / 2 + maxY / 2}; }
};

bool IsFinite(TWorldPoint p);

// How a point of a layer is marked: one dot, a ring of dots around it, or
// a short line through it (a tick) in a direction given as a bearing in
// radians clockwise from straight up.
enum class TMarkKind : uint8_t { dot, ring, tick };

struct TMark {
    TWorldPoint at;
    TMarkKind kind = TMarkKind::dot;
    float bearing = 0;
};

// How much a layer holds at one moment, to go back to.
struct TLayerPlace {
    size_t marks = 0, vertices = 0, strokes = 0;
    bool open = false;
};

// What one layer of a canvas holds, in one colour: marked points and
// strokes (lines through points, in the order given). Points that are not
// finite numbers are not taken.
class TCanvasLayer {
public:
    explicit TCanvasLayer(uint8_t colour = 0x0F) : colour(colour) {}

    // False when the point was not taken.
    bool AddMark(TWorldPoint at, TMarkKind kind, double bearing = 0);
    // Extends the open stroke to the point, or starts a stroke there.
    bool StrokeTo(TWorldPoint p);
    // The next point starts a stroke of its own.
    void EndStroke() { open = false; }
    // A closed ring through the points, as one stroke.
    void AddOutline(const std::vector<TWorldPoint>& points);
    void Clear();
    TLayerPlace Place() const { return {marks.size(), vertices.size(), starts.size(), open}; }
    // Forgets what was added since the place was taken.
    void BackTo(const TLayerPlace& place);

    bool Empty() const { return marks.empty() && vertices.empty(); }
    bool StrokeOpen() const { return open; }
    const std::vector<TMark>& Marks() const { return marks; }
    size_t StrokeCount() const { return starts.size(); }
    std::span<const TWorldPoint> Stroke(size_t i) const;
    const TWorldBox& Bounds() const { return bounds; }

    uint8_t colour;  // the foreground colour, 0 to 15
    bool visible = true;

private:
    std::vector<TMark> marks;
    std::vector<TWorldPoint> vertices;
    std::vector<size_t> starts;  // each stroke's first vertex
    bool open = false;
    TWorldBox bounds;
};
