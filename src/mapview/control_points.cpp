#include "mapview/control_points.h"
#include <algorithm>

namespace {
// Twice the signed area of the triangle o, a, b: positive when b lies to
// the left of the line from o through a.
double Turn(TWorldPoint o, TWorldPoint a, TWorldPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}

std::vector<TWorldPoint> ConvexHull(std::vector<TWorldPoint> points) {
    std::erase_if(points, [](TWorldPoint p) { return !IsFinite(p); });
    std::sort(points.begin(), points.end(),
              [](TWorldPoint a, TWorldPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    // The lower chain left to right, then the upper one back.
    std::vector<TWorldPoint> hull;
    for (int pass = 0; pass < 2; ++pass) {
        size_t floor = hull.size();
        for (TWorldPoint p : points) {
            while (hull.size() >= floor + 2 && Turn(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();  // the chain's last point starts the other one
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

void DrawControlPoints(TCanvasLayer& layer, const std::vector<TWorldPoint>& points) {
    for (TWorldPoint p : points) layer.AddMark(p, TMarkKind::ring);
    std::vector<TWorldPoint> hull = ConvexHull(points);
    if (hull.size() >= 3) layer.AddOutline(hull);
    else if (hull.size() == 2) {
        layer.StrokeTo(hull[0]);
        layer.StrokeTo(hull[1]);
        layer.EndStroke();
    }
}
