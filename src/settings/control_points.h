#pragma once
#include <cstddef>
#include <vector>

// The known points of a map calibration: where each was digitized on the
// tablet (raw counts) and the map coordinates typed for it. A point that
// is not in use is kept, but the fit does not take it.
struct TControlPoint {
    long double TabletX = 0, TabletY = 0;
    long double MapX = 0, MapY = 0;
    bool InUse = true;
    bool operator==(const TControlPoint&) const = default;
};

using TControlPoints = std::vector<TControlPoint>;

// The most control points one calibration takes.
constexpr size_t MaxControlPoints = 20;
