/*
 * Turns data features into canvas strokes and marks, for a whole file through AddFeature or for
 * one written line through ReadRunLine, which runs the same reader over that line alone.
 */
#include "mapview/feature_marks.h"
#include <numbers>
#include "datafiles/byte_source.h"
#include "datafiles/data_line.h"

TWorldPoint WorldPoint(const TDataPoint& p) { return {p.X, p.Y}; }

TMarkKind FeatureMark(TDataKind kind, const std::optional<double>& strike) {
    return kind == TDataKind::Outcrops && strike ? TMarkKind::tick : TMarkKind::dot;
}

double StrikeBearing(const std::optional<double>& strike) { return strike ? *strike * std::numbers::pi / 180 : 0; }

void AddFeature(TCanvasLayer& layer, TDataKind kind, const TDataFeature& feature) {
    if (KindHasSegments(kind)) {
        for (const TDataPoint& p : feature.Points) layer.StrokeTo(WorldPoint(p));
        // Without this the next feature's first point would be joined to this one's last.
        layer.EndStroke();
        return;
    }
    for (const TDataPoint& p : feature.Points)
        layer.AddMark(WorldPoint(p), FeatureMark(kind, feature.Strike), StrikeBearing(feature.Strike));
}

TRunLineFeature ReadRunLine(std::string_view line, TDataKind kind, bool yFirst) {
    TRunLineFeature read;
    TMemoryByteSource source(line);
    TDataFileReader reader(source, kind, yFirst);
    TDataFeature feature;
    if (reader.Next(feature) && !feature.Points.empty()) {
        read.what = TRunLineFeature::point;
        read.at = feature.Points.front();
        read.strike = feature.Strike;
    } else if (KindHasSegments(kind) &&
               ReadDataLine(TRawLine{line, 1, false, false}, yFirst).Shape == TLineShape::EndLine) {
        // Reached only when the reader gave no point: the line is read again by itself, to tell an
        // end line from one that adds nothing.
        read.what = TRunLineFeature::segmentEnd;
    }
    return read;
}
