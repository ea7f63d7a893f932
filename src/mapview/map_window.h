#pragma once
#include <string>
#include "toolkit/canvas_view.h"
#include "toolkit/window.h"

// A desktop window that draws digitized data on a canvas filling its
// frame. Its keys are the canvas's: '+' and '-' zoom, the arrows pan, Home
// shows everything; F1 gives the Map window's help, F3 closes it.
class TMapViewWindow : public TWindow {
public:
    TMapViewWindow(const TRect& bounds, const std::string& title);
    TCanvasView* Canvas() const { return canvas; }
    size_t plotted = 0;  // the files plotted in it

private:
    TCanvasView* canvas;
};

// Where a Map window opens on its own: three quarters of the owner (the
// desktop), centred.
TRect MapWindowBounds(const TView& owner);

// The colours of what a Map window shows.
constexpr uint8_t mapControlColour = 0x0D;  // light magenta: control points and their outline
constexpr uint8_t mapRunColour = 0x0F;      // white: the run being digitized
constexpr uint8_t mapPuckColour = 0x0C;     // light red: the puck's cross
// The colour of the nth plotted file (0, 1, ...), in turn.
uint8_t PlotColour(size_t n);

// The x scale that makes a degree of longitude as wide as on the ground at
// the given latitude (in degrees), under a longitude-latitude calibration;
// 1 otherwise or where the latitude is none.
double LongitudeScale(bool lonLat, double latitude);
