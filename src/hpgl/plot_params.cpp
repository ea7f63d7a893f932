/*
 * Turns the dialog's texts into checked numbers and holds the paper table. ReadPlotParams goes
 * through the fields in turn and stops at the first bad one, with ReadField parsing a text and
 * wording the message when it is not a number. PlotArea takes the margins off a sheet of the
 * table.
 */
#include "hpgl/plot_params.h"
#include "datafiles/line_file.h"

namespace {
// Millimetres in tenths to plotter units.
constexpr int32_t Units(int32_t tenthsMm) { return tenthsMm * 4; }

bool ReadField(const std::string& text, const char* field, long double& value, std::string& problem) {
    auto v = ReadNumber(text);
    if (!v) {
        problem = std::string(field) + " is not a number.";
        return false;
    }
    value = *v;
    return true;
}
}

const std::array<TPaperSize, 10> PaperSizes = {{
    {"A", Units(2159), Units(2794)},
    {"B", Units(2794), Units(4318)},
    {"C", Units(4318), Units(5588)},
    {"D", Units(5588), Units(8636)},
    {"E", Units(8636), Units(11176)},
    {"A0", Units(8410), Units(11890)},
    {"A1", Units(5940), Units(8410)},
    {"A2", Units(4200), Units(5940)},
    {"A3", Units(2970), Units(4200)},
    {"A4", Units(2100), Units(2970)},
}};

// A4 is 8400 by 11880 units, so its area runs from 400, 400 to 8000, 11480.
TPlotArea PlotArea(const TPaperSize& paper) {
    return {marginUnits, marginUnits, paper.Width - marginUnits, paper.Height - marginUnits};
}

bool ReadPlotParams(const THpglParams& hpgl, bool yFirst, TPlotParams& params, std::string& problem) {
    TPlotParams p;
    p.YFirst = yFirst;
    // Checked before it is stored, because the mapping later uses Paper to index PaperSizes.
    if (hpgl.PaperSize >= PaperSizes.size()) {
        problem = "Paper Size is not one of the ten sizes.";
        return false;
    }
    p.Paper = hpgl.PaperSize;
    if (!ReadField(hpgl.MinX, "Minimum X coordinate", p.MinX, problem) ||
        !ReadField(hpgl.MinY, "Minimum Y coordinate", p.MinY, problem) ||
        !ReadField(hpgl.MaxX, "Maximum X coordinate", p.MaxX, problem) ||
        !ReadField(hpgl.MaxY, "Maximum Y coordinate", p.MaxY, problem))
        return false;
    // Both pairs must be equal: X 5 to 5 with Y 0 to 10 is still taken as a window, one of no
    // width.
    p.WindowFromData = p.MinX == p.MaxX && p.MinY == p.MaxY;
    if (!p.WindowFromData) {
        if (p.MaxX < p.MinX) {
            problem = "Maximum X coordinate is below the minimum.";
            return false;
        }
        if (p.MaxY < p.MinY) {
            problem = "Maximum Y coordinate is below the minimum.";
            return false;
        }
    }
    p.DeleteClose = hpgl.DeleteClose != 0;
    if (p.DeleteClose) {
        if (!ReadField(hpgl.Tolerance, "Tolerance", p.ToleranceMm, problem)) return false;
        if (p.ToleranceMm < 0) {
            problem = "Tolerance is below zero.";
            return false;
        }
    }
    if (hpgl.Rotate > 1) {
        problem = "Rotate is neither 0° nor 90°.";
        return false;
    }
    p.Rotate90 = hpgl.Rotate == 1;
    if (!ReadField(hpgl.Scale, "Scale X/Y", p.ScaleXY, problem)) return false;
    // Zero would draw every X at the same place, and a negative value would run X backwards.
    if (p.ScaleXY <= 0) {
        problem = "Scale X/Y is not above zero.";
        return false;
    }
    // Stored only now, so a refusal leaves the caller's params as they were.
    params = p;
    return true;
}
