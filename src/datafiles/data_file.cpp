/*
 * Pulls lines from the splitter, has ReadDataLine classify them and builds one feature for each
 * call of Next. The kind given at construction picks the path: a single fitting line makes a point
 * feature, while lines and contours gather pairs until an ENDLINE, a new elevation or the end of
 * the source. A contour line read one too far waits in the pending fields and opens the segment of
 * the following call. Lines that do not fit are noted in unreadable and reading goes on.
 */
#include "datafiles/data_file.h"

void TLineNumbers::Add(uint64_t line) {
    ++Count;
    // Count goes on growing after First is full, so their difference is what Text reports as
    // "more".
    if (First.size() < keptMax) First.push_back(line);
}

std::string TLineNumbers::Text() const {
    if (Count == 0) return {};
    std::string t = Count == 1 ? "line " : "lines ";
    uint64_t more = Count - First.size();
    for (size_t i = 0; i < First.size(); ++i) {
        // The last two numbers are joined by "and" only when none was left out; otherwise the
        // closing "and 4 more" takes that place.
        if (i > 0) t += (i + 1 == First.size() && more == 0) ? " and " : ", ";
        t += std::to_string(First[i]);
    }
    if (more > 0) t += " and " + std::to_string(more) + " more";
    return t;
}

TDataFileReader::TDataFileReader(TByteSource& source, TDataKind kind, bool yFirst)
    : lines(source), kind(kind), yFirst(yFirst) {}

bool TDataFileReader::Next(TDataFeature& feature) {
    // Both paths append to Points, so a feature object used again must be emptied first.
    feature = TDataFeature{};
    return KindHasSegments(kind) ? NextSegment(feature) : NextPoint(feature);
}

bool TDataFileReader::NextPoint(TDataFeature& feature) {
    TRawLine raw;
    while (lines.Next(raw)) {
        TDataLine line = ReadDataLine(raw, yFirst);
        if (line.Shape == TLineShape::Blank) continue;
        bool fits = false;
        switch (kind) {
        case TDataKind::Points:
            fits = line.Shape == TLineShape::Pair;
            break;
        case TDataKind::Wells:
        case TDataKind::Positions:
            // A bare pair fits too and gives an empty text.
            fits = line.Shape == TLineShape::Pair || line.Shape == TLineShape::PairText;
            if (fits) feature.Text = std::string(WellText(line));
            break;
        case TDataKind::Outcrops: {
            TOutcropColumns c;
            // The dip direction need not be a number here: its text is kept and Strike stays
            // empty.
            fits = ReadOutcropColumns(line, c);
            if (fits) {
                feature.Elevation = ReadFigure(c.Elevation);
                feature.DipDirection = ReadFigure(c.DipDirection);
                feature.Dip = ReadFigure(c.Dip);
                feature.Text = std::string(c.Other);
                if (feature.DipDirection.Value) feature.Strike = StrikeFromDipDirection(*feature.DipDirection.Value);
            }
            break;
        }
        case TDataKind::Lines:
        case TDataKind::Contours:
            break;
        }
        if (!fits) {
            unreadable.Add(raw.Number);
            continue;
        }
        feature.FirstLine = feature.LastLine = raw.Number;
        feature.Points.push_back({line.X, line.Y});
        return true;
    }
    return false;
}

bool TDataFileReader::NextSegment(TDataFeature& feature) {
    std::string elevation;
    if (havePending) {
        havePending = false;
        feature.Points.push_back(pendingPoint);
        feature.FirstLine = feature.LastLine = pendingLine;
        elevation = std::move(pendingElevation);
    }
    TRawLine raw;
    bool ended = false;
    while (!ended && lines.Next(raw)) {
        TDataLine line = ReadDataLine(raw, yFirst);
        switch (line.Shape) {
        case TLineShape::Blank:
            continue;
        case TLineShape::EndLine:
            // An ENDLINE before the first point is skipped, so two in a row make no empty feature.
            ended = !feature.Points.empty();
            continue;
        case TLineShape::Pair:
        case TLineShape::PairText:
            break;
        case TLineShape::Unreadable:
            unreadable.Add(raw.Number);
            continue;
        }
        if (kind == TDataKind::Lines && line.Shape == TLineShape::PairText) {
            unreadable.Add(raw.Number);
            continue;
        }
        TDataPoint point{line.X, line.Y};
        if (kind == TDataKind::Contours) {
            // Elevations are compared as text, so "100" followed by "100.0", or by a bare pair,
            // starts a new contour.
            std::string_view e = line.Shape == TLineShape::PairText ? ContourElevationText(line) : std::string_view{};
            // Two runs appended to one file join without an ENDLINE: a
            // new elevation starts a new contour.
            if (!feature.Points.empty() && e != elevation) {
                havePending = true;
                pendingPoint = point;
                pendingLine = raw.Number;
                pendingElevation = std::string(e);
                break;
            }
            if (feature.Points.empty()) elevation = std::string(e);
        }
        if (feature.Points.empty()) feature.FirstLine = raw.Number;
        feature.LastLine = raw.Number;
        feature.Points.push_back(point);
    }
    // A read error drops the segment gathered so far, while a last segment without ENDLINE is
    // still returned.
    if (feature.Points.empty() || lines.Failed()) return false;
    if (kind == TDataKind::Contours) feature.Elevation = ReadFigure(elevation);
    return true;
}
