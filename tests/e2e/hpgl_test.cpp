// The HPGL command in a real terminal, on the file of a lines run made in
// the same session with the simulated tablet: from the File menu, the
// run's strokes become a plot on A4.
#include <gmock/gmock.h>
#include <algorithm>
#include <cmath>
#include "tablet_session.h"
#include "support/support.h"

using ::testing::HasSubstr;

using namespace tablet_session;

namespace {
class HpglSessionTest : public TTabletSessionTest {};

struct TMapXY {
    double x, y;
};

// The segments turned a quarter turn counter-clockwise about the origin.
std::vector<std::vector<TMapXY>> TurnedQuarter(std::vector<std::vector<TMapXY>> segments) {
    for (auto& segment : segments)
        for (TMapXY& p : segment) p = {-p.y, p.x};
    return segments;
}

// The plot the recorded segments make on A4 at 0 degrees with the window
// taken from the data: the plot area of 190 x 277 mm (40 units a mm) from
// (400, 400), one scale for both axes, the largest that fits, each segment
// a pen-up move to its first point and pen-down moves through the others.
// Turned 90 degrees, it is the plot of the turned segments.
std::string ExpectedPlot(const std::vector<std::vector<TMapXY>>& segments) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& segment : segments)
        for (TMapXY p : segment) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    double s = std::min(190 * 40 / (maxX - minX), 277 * 40 / (maxY - minY));
    auto at = [&](TMapXY p) {
        return std::to_string(std::lround(400 + (p.x - minX) * s)) + "," +
            std::to_string(std::lround(400 + (p.y - minY) * s));
    };
    std::string plot = "IN;\r\nSP1;\r\n";
    for (const auto& segment : segments) {
        plot += "PU " + at(segment[0]) + ";\r\n";
        for (size_t i = 1; i < segment.size(); ++i) plot += (i == 1 ? "PD " : ",") + at(segment[i]);
        plot += ";\r\n";
    }
    return plot + "PU;\r\nSP0;\r\n";
}
}

TEST_F(HpglSessionTest, ConvertToHpglPlotsTheStrokesOfALinesRunOnA4) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;

    // A lines run: a road of three points, held still a moment at its end,
    // closed with Enter; then a track of two points left open at Esc.
    StartRun(s, "l", "roads.lin");
    Expect(s, "Digitizing lines...");
    tablet.PressAt(100, 200);
    tablet.PressAt(300, 200);
    tablet.PressAt(300, 400);
    tablet.Say("stream 2 1");
    Expect(s, "300.00      400.00");
    ExpectFileLines(s, dir / "roads.lin", 5);
    s.Keys("Enter");
    Expect(s, "ENDLINE");
    tablet.PressAt(150, 250);
    tablet.PressAt(250, 350);
    Expect(s, "250.00      350.00");
    ExpectFileLines(s, dir / "roads.lin", 8);
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");

    // What the run wrote, read back as the segments of its points.
    std::vector<std::vector<TMapXY>> segments(1);
    for (const std::string& line : FileLines(dir / "roads.lin")) {
        if (line == "ENDLINE") {
            segments.emplace_back();
            continue;
        }
        std::vector<double> v = Numbers(line);
        ASSERT_EQ(v.size(), 2u) << line;
        segments.back().push_back({v[0], v[1]});
    }
    ASSERT_EQ(segments.size(), 2u);
    ASSERT_EQ(segments[0].size(), 5u) << "three presses and two records with the button held";
    ASSERT_EQ(segments[1].size(), 2u);
    // Without a calibration map coordinates are the tablet's own.
    const TMapXY pressed[] = {{100, 200}, {300, 200}, {300, 400}, {300, 400}, {300, 400}, {150, 250}, {250, 350}};
    for (size_t i = 0; i < 7; ++i) {
        TMapXY p = i < 5 ? segments[0][i] : segments[1][i - 5];
        EXPECT_EQ(p.x, pressed[i].x) << "point " << i;
        EXPECT_EQ(p.y, pressed[i].y) << "point " << i;
    }

    s.Keys("M-f");
    Expect(s, "Convert To HPGL...");
    s.Keys("Down Down Down");  // past View, Print and Plot A File
    Expect(s, "Convert a file of digitized lines to HPGL.");
    s.Keys("Enter");
    Expect(s, "Select data file:");
    s.Keys("roads.lin Enter");
    Expect(s, "Create HPGL Output");
    for (int i = 0; i < 9; ++i) s.Keys("Down");  // paper size A4
    Expect(s, "(•) A4");
    TTmuxSession::Pause();
    s.Keys("M-f");
    TTmuxSession::Pause();
    s.Keys("roads.plt");
    Expect(s, "Output File:  roads.plt");
    s.Keys("F9");
    Expect(s, "Conversion to HPGL complete.");
    s.Keys("Space");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);

    const std::string plot = ReadWholeFile(dir / "roads.plt");
    EXPECT_EQ(plot, ExpectedPlot(segments));
    // 200 x 200 map units in 7600 x 11080 units of plot area: 38 a map unit.
    EXPECT_THAT(plot, HasSubstr("PU 400,400;\r\nPD 8000,400,8000,8000,8000,8000,8000,8000;\r\n")) << plot;
}

// Turned 90 degrees: the map's X runs up the sheet and its Y to the left,
// as the segments turned a quarter turn on the map would be drawn at 0
// degrees. The line file is a contour file written here, X first.
TEST_F(HpglSessionTest, APlotTurned90DegreesIsThePlotOfTheTurnedMap) {
    const std::vector<std::vector<TMapXY>> segments = {{{1000, 5000}, {1300, 5000}, {1300, 5200}, {1050, 5150}},
                                                       {{1100, 5050}, {1250, 5100}}};
    {
        std::ofstream out(dir / "contours.dat", std::ios::binary);
        for (const auto& segment : segments) {
            for (TMapXY p : segment) {
                char line[64];
                std::snprintf(line, sizeof line, "%10.2f  %10.2f  %s\r\n", p.x, p.y, "250");
                out << line;
            }
            out << "ENDLINE\r\n";
        }
    }
    TTmuxSession s(Command());
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    s.Keys("M-f");
    Expect(s, "Convert To HPGL...");
    s.Keys("Down Down Down");  // past View, Print and Plot A File
    Expect(s, "Convert a file of digitized lines to HPGL.");
    s.Keys("Enter");
    Expect(s, "Select data file:");
    s.Keys("contours.dat Enter");
    Expect(s, "Create HPGL Output");
    for (int i = 0; i < 9; ++i) s.Keys("Down");  // paper size A4
    Expect(s, "(•) A4");
    TTmuxSession::Pause();
    s.Keys("M-r");
    TTmuxSession::Pause();
    s.Keys("Down");
    Expect(s, "(•) 90°");
    TTmuxSession::Pause();
    s.Keys("M-f");
    TTmuxSession::Pause();
    s.Keys("turned.plt");
    Expect(s, "Output File:  turned.plt");
    s.Keys("F9");
    Expect(s, "Conversion to HPGL complete.");
    s.Keys("Space");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    const std::string plot = ReadWholeFile(dir / "turned.plt");
    EXPECT_EQ(plot, ExpectedPlot(TurnedQuarter(segments)));
    // 300 x 200 map units turned: 200 across the sheet, 300 up it, 36.93
    // units a map unit (11080 / 300 against 7600 / 200): the map's lower
    // left (1000, 5000) at the right of the sheet, 200 map units from its
    // left edge, and (1300, 5000) straight above it at the top.
    EXPECT_THAT(plot, HasSubstr("PU 7787,400;\r\nPD 7787,11480,")) << plot;
}
