#pragma once
#include "toolkit/canvas_layer.h"

// A position in dots of a view: (0, 0) is the centre of its top-left dot,
// y grows downwards.
struct TDotPoint {
    double x = 0, y = 0;
};

// How world positions fall on the dots of a view. Both axes have the same
// scale once x is multiplied by xScale (a map in longitude and latitude
// passes the cosine of its latitude, so that a degree of longitude is as
// wide as it is on the ground); the world's y axis points up the view.
class TCanvasProjection {
public:
    // The view's size in dots; its centre stays on the same world point.
    void SetDots(int wide, int high);
    // A factor that is not a finite positive number counts as 1; one below
    // 1e-6 or above 1e6 as that bound.
    void SetXScale(double factor);
    // The largest scale at which the box is all in sight, centred. A box
    // without width and height keeps the scale and is only centred.
    void Fit(const TWorldBox& box);
    // Scales by factor, keeping the world point on the dot where it is.
    // The scale stays within what a double can tell apart.
    void ZoomAt(TWorldPoint fixed, double factor);
    // Moves the view by fractions of its width and height (right and up
    // positive).
    void Pan(double acrossViews, double upViews);
    // A centre that is not finite is not taken.
    void CentreOn(TWorldPoint p);

    TDotPoint ToDots(TWorldPoint p) const;
    TWorldPoint ToWorld(TDotPoint d) const;
    // The world area that the view's dots show.
    TWorldBox Visible() const;

    double Scale() const { return scale; }  // dots per world unit of y
    double XScale() const { return xScale; }
    TWorldPoint Centre() const { return centre; }
    int DotsWide() const { return wide; }
    int DotsHigh() const { return high; }

private:
    int wide = 0, high = 0;
    double xScale = 1;
    double scale = 1;
    TWorldPoint centre;
};
