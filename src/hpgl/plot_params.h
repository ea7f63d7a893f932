#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "settings/settings.h"

// The sheets a plot can be made on and the parameters of the "Create HPGL
// Output" dialog read as numbers.

// Plotter units: 40 to the millimetre, origin at the sheet's lower-left
// corner. The plot area is the sheet less a 10 mm margin on every side.
constexpr long double unitsPerMm = 40;
constexpr int32_t marginUnits = 400;

// One sheet, in plotter units, width across and height up the sheet.
struct TPaperSize {
    const char* Name;
    int32_t Width, Height;
};

// Indexed by THpglParams::PaperSize: A, B, C, D, E, A0, A1, A2, A3, A4.
extern const std::array<TPaperSize, 10> PaperSizes;

// The area a plot may draw in, corners included.
struct TPlotArea {
    int32_t Left, Bottom, Right, Top;
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x <= Right && y >= Bottom && y <= Top; }
};
TPlotArea PlotArea(const TPaperSize& paper);

struct TPlotParams {
    uint16_t Paper = 0;
    // The map rectangle drawn; when both pairs of the dialog are equal the
    // data's own extent is drawn instead (WindowFromData).
    bool WindowFromData = true;
    long double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool DeleteClose = false;
    long double ToleranceMm = 0;
    bool Rotate90 = false;
    long double ScaleXY = 1;  // how much longer map X is drawn than map Y
    bool YFirst = false;      // coordinate lines hold Y before X
};

// Reads the dialog's texts. False when one is wrong, with a message for
// the "WARNING!" box that names the field. The tolerance is read only when
// close points are to be deleted.
[[nodiscard]] bool ReadPlotParams(const THpglParams& hpgl, bool yFirst, TPlotParams& params, std::string& problem);
