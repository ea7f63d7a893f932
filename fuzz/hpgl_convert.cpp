// Reading a line file and turning it into HPGL: whatever the bytes and the
// dialog's texts, no crash; a plot is IN; SP1; strokes of PU x,y; with PD
// and its points (or PD; for a dot), then PU; SP0;, each command ended by
// CR LF, with every point inside the sheet's plot area; and the plot does
// not depend on how the file's bytes arrive.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "hpgl/hpgl_conversion.h"
#include "datafiles/line_file.h"
#include "hpgl/plot_params.h"
#include "pieces_source.h"

namespace {
// A whole decimal number without sign or other characters.
bool ReadUnits(std::string_view s, long& value) {
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The points of "x,y,x,y..." inside the area, counted; false when malformed.
bool ReadPoints(std::string_view s, const TPlotArea& area, size_t& points) {
    size_t n = 0;
    std::vector<long> values;
    while (true) {
        size_t comma = s.find(',');
        long v;
        if (!ReadUnits(s.substr(0, comma), v)) return false;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (values.size() % 2 != 0) return false;
    for (size_t i = 0; i < values.size(); i += 2) {
        if (!area.Contains(int32_t(values[i]), int32_t(values[i + 1]))) return false;
        ++n;
    }
    points += n;
    return true;
}

void CheckPlot(const std::string& plot, const TPlotArea& area, size_t plotted) {
    std::vector<std::string_view> lines;
    std::string_view rest = plot;
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        Check(end != std::string_view::npos);
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    Check(lines.size() >= 4);
    Check(lines[0] == "IN;" && lines[1] == "SP1;");
    Check(lines[lines.size() - 2] == "PU;" && lines.back() == "SP0;");
    size_t points = 0;
    for (size_t i = 2; i + 2 < lines.size(); i += 2) {
        std::string_view pu = lines[i], pd = lines[i + 1];
        Check(pu.size() > 4 && pu.substr(0, 3) == "PU " && pu.back() == ';');
        size_t before = points;
        Check(ReadPoints(pu.substr(3, pu.size() - 4), area, points) && points == before + 1);
        if (pd == "PD;") continue;
        Check(pd.size() > 4 && pd.substr(0, 3) == "PD " && pd.back() == ';');
        Check(ReadPoints(pd.substr(3, pd.size() - 4), area, points));
    }
    Check(lines.size() % 2 == 0);
    Check(points == plotted);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t flags = data[0];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first line holds the dialog's texts: extents, tolerance, scale.
    size_t nl = input.find('\n');
    std::string_view texts = input.substr(0, nl);
    std::string_view lineFile = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
    std::string fields[6] = {"0", "0", "0", "0", "0.5", "1"};
    for (int i = 0; i < 6 && !texts.empty(); ++i) {
        size_t blank = texts.find(' ');
        fields[i] = std::string(texts.substr(0, std::min<size_t>(blank, HpglTextMax)));
        texts = blank == std::string_view::npos ? std::string_view() : texts.substr(blank + 1);
    }
    THpglParams hpgl;
    hpgl.PaperSize = uint16_t((flags & 0x0F) % 11);
    hpgl.MinX = fields[0];
    hpgl.MinY = fields[1];
    hpgl.MaxX = fields[2];
    hpgl.MaxY = fields[3];
    hpgl.Tolerance = fields[4];
    hpgl.Scale = fields[5];
    hpgl.Rotate = (flags >> 4) & 1;
    hpgl.DeleteClose = (flags >> 5) & 1;
    bool yFirst = (flags >> 6) & 1;

    for (const std::string& f : fields) {
        auto v = ReadNumber(f);
        if (v) Check(std::isfinite(*v));
    }

    TPlotParams params;
    std::string problem;
    if (!ReadPlotParams(hpgl, yFirst, params, problem)) {
        Check(!problem.empty());
        return 0;
    }
    Check(params.Paper < PaperSizes.size());

    TMemoryByteSource whole(lineFile);
    TStringPlotOutput plot;
    THpglResult result = ConvertLineFile(whole, params, plot);
    TMemoryByteSource again(lineFile);
    TLineFileSummary summary = ScanLineFile(again, yFirst);
    Check(!summary.ReadFailed);
    Check(result.Skipped == summary.Skipped);
    switch (result.Outcome) {
    case THpglOutcome::NoCoordinates:
        Check(summary.CoordinateLines == 0 && plot.text.empty());
        return 0;
    case THpglOutcome::Done:
        Check(result.Plotted > 0);
        break;
    case THpglOutcome::NothingInWindow:
        Check(result.Plotted == 0);
        break;
    default:
        std::abort();  // memory neither fails to read nor to write
    }
    Check(summary.CoordinateLines > 0);
    CheckPlot(plot.text, PlotArea(PaperSizes[params.Paper]), result.Plotted);

    TPiecesSource pieces(lineFile, 7, 11);
    TStringPlotOutput piecewise;
    THpglResult inPieces = ConvertLineFile(pieces, params, piecewise);
    Check(inPieces.Outcome == result.Outcome && inPieces.Plotted == result.Plotted);
    Check(piecewise.text == plot.text);
    return 0;
}
