#pragma once
#include <optional>
#include <string_view>
#include "datafiles/data_file.h"
#include "datafiles/data_kind.h"
#include "toolkit/canvas_layer.h"

// How the features of a data file are drawn on a map: points, wells and
// outcrop positions as dots; lines and contours as strokes through their
// points, broken where a segment ends; outcrops as a short tick along the
// strike (a dot where the dip direction is not a number).

TWorldPoint WorldPoint(const TDataPoint& p);
TMarkKind FeatureMark(TDataKind kind, const std::optional<double>& strike);
// The strike, in degrees clockwise from map north, as a bearing in radians.
double StrikeBearing(const std::optional<double>& strike);

// Adds one feature the reader gave to the layer.
void AddFeature(TCanvasLayer& layer, TDataKind kind, const TDataFeature& feature);

// What one line that a run writes adds to its map, read as the line is read
// when its file is plotted, so that the live map and the plot agree.
struct TRunLineFeature {
    enum TWhat { nothing, point, segmentEnd } what = nothing;
    TDataPoint at;
    std::optional<double> strike;
};
TRunLineFeature ReadRunLine(std::string_view line, TDataKind kind, bool yFirst);
