#pragma once
#include <cstdint>
#include "hpgl/plot_params.h"

// From map coordinates to plotter units on the sheet.

// The map rectangle that is drawn, edges included.
struct TMapWindow {
    long double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool Contains(long double x, long double y) const { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }
};

struct TMapPoint {
    long double X = 0, Y = 0;
};

// A point on the sheet in plotter units, before rounding.
struct TSheetPoint {
    long double X = 0, Y = 0;
};

struct TPlotterPoint {
    int32_t X = 0, Y = 0;
    bool operator==(const TPlotterPoint&) const = default;
};

// One scale for both axes, the largest that fits the window into the plot
// area, with map X drawn ScaleXY times as long as map Y. The window's lower
// left corner goes to the plot area's; turned 90 degrees the plot makes a
// quarter turn counter-clockwise, so map Y runs leftwards along the sheet
// and map X up it.
class TPlotMapping {
public:
    TPlotMapping(const TPlotParams& params, const TMapWindow& window);
    TSheetPoint ToSheet(TMapPoint p) const;
    // Rounded to whole units and never outside the plot area.
    TPlotterPoint ToPlotter(TMapPoint p) const;
    const TPlotArea& Area() const { return area; }
    // Plotter units per map unit along map Y.
    long double Scale() const { return scale; }

private:
    TMapWindow window;
    TPlotArea area;
    long double stretch;  // ScaleXY
    bool rotate;
    long double scale = 1;
};
