#pragma once
#include <initializer_list>
#include <ostream>
#include <string>
#include "hpgl/hpgl_conversion.h"
#include "settings/settings.h"
#include "support/case_names.h"

// Small line files with the plot expected of them, worked out by hand.
// On A4 the plot area is 7600 x 11080 plotter units from (400, 400).

// Lines joined with the given line end (and one after the last).
inline std::string Lines(std::initializer_list<const char*> lines, const char* end = "\n") {
    std::string s;
    for (const char* l : lines) s += std::string(l) + end;
    return s;
}

// HPGL commands, each ended by CR LF.
inline std::string Hpgl(std::initializer_list<const char*> commands) { return Lines(commands, "\r\n"); }

// The dialog's parameters. Equal extents take the window from the data.
inline THpglParams Params(uint16_t paper, const char* minX, const char* minY, const char* maxX, const char* maxY,
                          uint16_t rotate = 0, const char* scale = "1.0", uint16_t deleteClose = 0,
                          const char* tolerance = "0.5") {
    THpglParams p;
    p.PaperSize = paper;
    p.MinX = minX;
    p.MinY = minY;
    p.MaxX = maxX;
    p.MaxY = maxY;
    p.Rotate = rotate;
    p.Scale = scale;
    p.DeleteClose = deleteClose;
    p.Tolerance = tolerance;
    return p;
}

constexpr uint16_t paperA4 = 9;

inline THpglParams A4FromData(uint16_t rotate = 0, const char* scale = "1.0") {
    return Params(paperA4, "0", "0", "0", "0", rotate, scale);
}

struct PlotCase {
    const char* name;
    std::string lineFile;
    THpglParams params;
    bool yFirst = false;
    THpglOutcome outcome = THpglOutcome::Done;
    std::string expected;  // the whole plot when the outcome is Done
    size_t skipped = 0;
};

inline void PrintTo(const PlotCase& c, std::ostream* os) {
    *os << c.name << " (paper " << c.params.PaperSize << ", extents " << c.params.MinX << " " << c.params.MinY << " "
        << c.params.MaxX << " " << c.params.MaxY << ", rotate " << c.params.Rotate << ", scale " << c.params.Scale
        << ", delete " << c.params.DeleteClose << " " << c.params.Tolerance << (c.yFirst ? ", Y first" : "")
        << "), line file of " << c.lineFile.size() << " bytes: ";
    // The file's start, every byte that is not plain text escaped.
    *os << Quoted(c.lineFile.substr(0, 60)) << (c.lineFile.size() > 60 ? "..." : "");
}

// A 100 x 100 square from the origin, then a dot at (10, 20) that shows
// which way the plot is turned.
inline std::string SquareWithDot(const char* end = "\n") {
    return Lines({"      0.00        0.00", "    100.00        0.00", "    100.00      100.00",
                  "      0.00      100.00", "      0.00        0.00", "ENDLINE", "     10.00       20.00", "ENDLINE"},
                 end);
}

// The square at 0 degrees: 76 units per map unit, the width of the area
// being the tighter fit (7600 / 100 against 11080 / 100).
inline std::string SquarePlot() {
    return Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 8000,400,8000,8000,400,8000,400,400;", "PU 1160,1920;", "PD;", "PU;",
                 "SP0;"});
}

// A 200 x 100 rectangle from the origin.
inline std::string Rectangle() { return Lines({"0 0", "200 0", "200 100", "0 100", "0 0", "ENDLINE"}); }

// The rectangle, or the square with Scale X/Y 2.0, at 0 degrees: 38 units
// per map unit (7600 / 200), X twice as long.
inline std::string WidePlot() {
    return Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 8000,400,8000,4200,400,4200,400,400;", "PU;", "SP0;"});
}

inline std::vector<PlotCase> PlotCases() {
    return {
        {"SquareOnA4At0Degrees", SquareWithDot(), A4FromData(), false, THpglOutcome::Done, SquarePlot()},
        // Turned a quarter turn counter-clockwise: X = 400 + (100 - y) * 76,
        // Y = 400 + x * 76, so the dot (10, 20) goes to (6480, 1160).
        {"SquareOnA4At90Degrees", SquareWithDot(), A4FromData(1), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 8000,400;", "PD 8000,8000,400,8000,400,400,8000,400;", "PU 6480,1160;", "PD;", "PU;",
               "SP0;"})},
        {"RectangleAt0Degrees", Rectangle(), A4FromData(), false, THpglOutcome::Done, WidePlot()},
        // With the axes swapped the fit is min(7600 / 100, 11080 / 200) = 55.4.
        {"RectangleAt90DegreesRunsUpTheSheet", Rectangle(), A4FromData(1), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 5940,400;", "PD 5940,11480,400,11480,400,400,5940,400;", "PU;", "SP0;"})},
        {"ScaleXY2DrawsXTwiceAsLong", Lines({"0 0", "100 0", "100 100", "0 100", "0 0", "ENDLINE"}),
         A4FromData(0, "2.0"), false, THpglOutcome::Done, WidePlot()},
        // Turned, the stretched X runs up the sheet: 55.4 units per map unit
        // across, 110.8 up.
        {"ScaleXY2At90Degrees", Lines({"0 0", "100 0", "100 100", "0 100", "0 0", "ENDLINE"}), A4FromData(1, "2.0"),
         false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 5940,400;", "PD 5940,11480,400,11480,400,400,5940,400;", "PU;", "SP0;"})},
        // Window 0..100 both ways, 76 units per map unit: a line across it is
        // cut at its edges; a line that leaves and comes back becomes two
        // strokes; a line wholly outside and a dot outside draw nothing; a
        // dot on the corner is drawn.
        {"ClippedToTheWindow",
         Lines({"-50 50", "150 50", "ENDLINE", "50 50", "50 150", "60 150", "60 50", "ENDLINE", "200 200", "300 300",
                "ENDLINE", "-1 -1", "ENDLINE", "100 100", "ENDLINE"}),
         Params(paperA4, "0", "0", "100", "100"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,4200;", "PD 8000,4200;", "PU 4200,4200;", "PD 4200,8000;", "PU 4960,8000;",
               "PD 4960,4200;", "PU 8000,8000;", "PD;", "PU;", "SP0;"})},
        // Edges that cross the window's sides at a slant are cut where they
        // cross, which no pulling of the points onto the plot area would
        // give: in through the left side at (0, 50); out through the right
        // side at (100, 50); out through the bottom at (30, 0) and back in at
        // (70, 0); out through the top at (75, 100).
        {"ClippedAtASlantOnEverySide",
         Lines({"-50 0", "50 100", "ENDLINE", "50 0", "150 100", "ENDLINE", "20 20", "50 -40", "80 20", "ENDLINE",
                "50 50", "100 150", "ENDLINE"}),
         Params(paperA4, "0", "0", "100", "100"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,4200;", "PD 4200,8000;", "PU 4200,400;", "PD 8000,4200;", "PU 1920,1920;",
               "PD 2680,400;", "PU 5720,400;", "PD 6480,1920;", "PU 4200,4200;", "PD 6100,8000;", "PU;", "SP0;"})},
        // One map unit is 1.9 mm. (0.2, 0) is 0.38 mm from the kept origin and
        // goes; (0.4, 0) is 0.76 mm from it and stays, though only 0.38 mm
        // from the point before; (100, 0.1) is close to (100, 0) but ends
        // its segment, so it takes that point's place. In the second segment
        // (0.1, 50) goes and (0.2, 50), close to the segment's first point,
        // ends it.
        {"ToleranceDropsClosePoints",
         Lines({"0 0", "0.2 0", "0.4 0", "100 0", "100 0.1", "ENDLINE", "0 50", "0.1 50", "0.2 50", "ENDLINE", "0 100",
                "ENDLINE"}),
         Params(paperA4, "0", "0", "0", "0", 0, "1.0", 1, "0.5"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 430,400,8000,408;", "PU 400,4200;", "PD 415,4200;", "PU 400,8000;",
               "PD;", "PU;", "SP0;"})},
        // One plotter unit per map unit. The end (100.3, 0) is within the
        // tolerance of (100, 0) and in the same plotter unit: it takes its
        // place, and no PD goes to where the pen already is.
        {"AnEndWithinTheToleranceTakesTheLastPointsPlace", Lines({"0 0", "100 0", "100.3 0", "ENDLINE"}),
         Params(paperA4, "0", "0", "7600", "7600", 0, "1.0", 1, "0.5"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 500,400;", "PU;", "SP0;"})},
        // An end that takes the last point's place but is back in the
        // plotter unit of the point before ends the segment there; back at
        // the segment's start, the segment is a dot.
        {"AnEndBackAtThePointBeforeEndsThere",
         Lines({"0 0", "100 0", "120 0", "100.2 0", "ENDLINE", "0 100", "20 100", "0.3 100", "ENDLINE"}),
         Params(paperA4, "0", "0", "7600", "7600", 0, "1.0", 1, "0.5"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 500,400;", "PU 400,500;", "PD;", "PU;", "SP0;"})},
        // A tolerance of 0 keeps every point that moves the pen and drops
        // those that repeat one: a repeated first point, a repeated end.
        {"ToleranceZeroDropsOnlyRepeatedPoints", Lines({"0 0", "0 0", "50 0", "100 0", "100 0", "ENDLINE"}),
         Params(paperA4, "0", "0", "7600", "7600", 0, "1.0", 1, "0"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 450,400,500,400;", "PU;", "SP0;"})},
        // Below a plotter unit: (100.3, 0) is farther than 0.001 mm from
        // (100, 0) but in its plotter unit, and goes; so does the end's.
        {"ASubUnitToleranceDropsPointsThatDoNotMoveThePen",
         Lines({"0 0", "100 0", "100.3 0", "200 0", "200.3 0", "ENDLINE", "300 0", "300.2 0", "ENDLINE"}),
         Params(paperA4, "0", "0", "7600", "7600", 0, "1.0", 1, "0.001"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 500,400,600,400;", "PU 700,400;", "PD;", "PU;", "SP0;"})},
        // One plotter unit per map unit, so 0.5 mm is 20 map units: (19.9, 0)
        // is closer and goes, (20, 0) is not closer and stays.
        {"ToleranceDropsOnlyWhatIsCloser", Lines({"0 0", "19.9 0", "20 0", "7600 0", "ENDLINE"}),
         Params(paperA4, "0", "0", "0", "0", 0, "1.0", 1, "0.5"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 420,400,8000,400;", "PU;", "SP0;"})},
        {"WithoutDeleteEveryPointStays",
         Lines({"0 0", "0.2 0", "0.4 0", "100 0", "100 0.1", "ENDLINE", "0 50", "0.1 50", "0.2 50", "ENDLINE", "0 100",
                "ENDLINE"}),
         Params(paperA4, "0", "0", "0", "0", 0, "1.0", 0, "0.5"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 415,400,430,400,8000,400,8000,408;", "PU 400,4200;",
               "PD 408,4200,415,4200;", "PU 400,8000;", "PD;", "PU;", "SP0;"})},
        // Equal extents (3 and 3): the data's own 100 x 50 extent fills the
        // width, 76 units per map unit.
        {"EqualExtentsTakeTheDataWindow", Lines({"1000 5000", "1100 5050", "ENDLINE"}),
         Params(paperA4, "3", "3", "3", "3"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 8000,4200;", "PU;", "SP0;"})},
        // The dialog's 200 x 100 window: 38 units per map unit.
        {"GivenExtentsAreTheWindow", Lines({"1000 5000", "1100 5050", "ENDLINE"}),
         Params(paperA4, "1000", "5000", "1200", "5100"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 4200,2300;", "PU;", "SP0;"})},
        // The axis transform writes Y first.
        {"YFirstLines", Lines({"0 0", "0 200", "100 200", "100 0", "0 0", "ENDLINE"}), A4FromData(), true,
         THpglOutcome::Done, WidePlot()},
        // Paper A: 7836 x 10376 units of plot area; 100 x 100 fits 78.36.
        {"PaperA", Lines({"0 0", "100 100", "ENDLINE"}), Params(0, "0", "0", "0", "0"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 8236,8236;", "PU;", "SP0;"})},
        // A0: 32840 x 46760 units of plot area; a 100 x 200 line fits 233.8.
        {"PaperA0", Lines({"0 0", "100 200", "ENDLINE"}), Params(5, "0", "0", "0", "0"), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 23780,47160;", "PU;", "SP0;"})},

        // Awkward files.
        {"EmptyFile", "", A4FromData(), false, THpglOutcome::NoCoordinates, ""},
        {"OnlyTextAndEndlines", Lines({"header", "ENDLINE", "", "ENDLINE"}), A4FromData(), false,
         THpglOutcome::NoCoordinates, "", 1},
        {"WindowsLineEnds", SquareWithDot("\r\n"), A4FromData(), false, THpglOutcome::Done, SquarePlot()},
        {"LastLineWithoutLineEnd", SquareWithDot().substr(0, SquareWithDot().size() - 1), A4FromData(), false,
         THpglOutcome::Done, SquarePlot()},
        // A points file: no ENDLINE, so one line through every point.
        {"PointsFileWithoutEndline",
         Lines({"      0.00        0.00", "    100.00      100.00", "      0.00      100.00"}), A4FromData(), false,
         THpglOutcome::Done, Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 8000,8000,400,8000;", "PU;", "SP0;"})},
        {"ContourFileElevationIgnored",
         Lines({"      0.00        0.00  250", "    100.00        0.00  250", "    100.00      100.00  250",
                "      0.00      100.00  250", "      0.00        0.00  250", "ENDLINE", "     10.00       20.00  300",
                "ENDLINE"},
               "\r\n"),
         A4FromData(), false, THpglOutcome::Done, SquarePlot()},
        {"ExponentForm",
         Lines({"0.0E0 0e0", "1.0E2 0", "1e2 1E+2", "+0 1.0e2", "-0 0.0", "ENDLINE", "1e1 2.0E1", "ENDLINE"}),
         A4FromData(), false, THpglOutcome::Done, SquarePlot()},
        // Lines that are not coordinates are skipped without ending the
        // segment, and counted.
        {"NaNAndInfinitiesAreSkipped",
         Lines({"0 0", "nan 5", "100 0", "inf 0", "NaN NaN", "100 100", "0 -inf", "1e400 0", "0 100", "0 0", "ENDLINE",
                "10 20", "ENDLINE"}),
         A4FromData(), false, THpglOutcome::Done, SquarePlot(), 5},
        {"TextLinesAreSkipped",
         Lines({"Lines of the north map", "0 0", "100 0", "100 100", "0 100", "12,5 3", "0x10 4", "0 0", "ENDLINE",
                "10 20", "endline", "ENDLINE"}),
         A4FromData(), false, THpglOutcome::Done, SquarePlot(), 4},
        {"BlankLinesAreIgnored",
         Lines({"", "0 0", "   ", "100 0", "\t", "100 100", "0 100", "0 0", "ENDLINE", "", "10 20", "ENDLINE"}),
         A4FromData(), false, THpglOutcome::Done, SquarePlot()},
        {"EndlineWithBlanksAroundIt",
         Lines({"0 0", "100 0", "100 100", "0 100", "0 0", "  ENDLINE  ", "10 20", "ENDLINE\t"}), A4FromData(), false,
         THpglOutcome::Done, SquarePlot()},
        {"OneVeryLongLine", std::string(1 << 20, '7'), A4FromData(), false, THpglOutcome::NoCoordinates, "", 1},
        // A megabyte of text is one skipped line; numbers followed by a
        // megabyte of blanks or of text are still a point.
        {"VeryLongLinesAmongTheSquare",
         Lines({"0 0", "100 0"}) + std::string(1 << 20, 'x') + "\n" + "100 100" + std::string(1 << 20, ' ') + "\n" +
             "0 100  " + std::string(1 << 20, '9') + "\n" + Lines({"0 0", "ENDLINE", "10 20", "ENDLINE"}),
         A4FromData(), false, THpglOutcome::Done, SquarePlot(), 1},
        // All points the same: a window of one point.
        {"OnePointWindow", Lines({"5 5", "5 5", "ENDLINE", "5 5", "ENDLINE"}), A4FromData(), false, THpglOutcome::Done,
         Hpgl({"IN;", "SP1;", "PU 400,400;", "PD 400,400;", "PU 400,400;", "PD;", "PU;", "SP0;"})},
        {"NothingInTheWindow", Lines({"0 0", "10 10", "ENDLINE"}), Params(paperA4, "50", "50", "60", "60"), false,
         THpglOutcome::NothingInWindow, ""},
    };
}
