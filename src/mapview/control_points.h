#pragma once
#include <vector>
#include "toolkit/canvas_layer.h"

// The control points of a calibration on a map: a ring at each one and,
// around them, their outline.

// The points on the smallest convex polygon around the points, counter-
// clockwise from the lowest leftmost one, each once; fewer than three
// points (or all on one line) give the two ends, one point itself.
std::vector<TWorldPoint> ConvexHull(std::vector<TWorldPoint> points);

// Adds a ring at each point and the closed outline through the hull.
void DrawControlPoints(TCanvasLayer& layer, const std::vector<TWorldPoint>& points);
