// A whole session at the simulated tablet: a map calibrated from four points
// of a quadrilateral, north calibrated, then points, wells, lines, contours
// and outcrops recorded. The files are read back and held against what the
// screen showed and against map coordinates worked out here from the known
// points (a linear solve of the projective map, not the program's own
// arithmetic).
#include <gmock/gmock.h>
#include <array>
#include <cmath>
#include <csignal>
#include <memory>
#include "tablet_session.h"

using ::testing::HasSubstr;

using namespace tablet_session;

namespace {

// The projective map through four point pairs, found by solving the eight
// equations u = (a x + b y + c) / (g x + h y + 1), v = (d x + e y + f) /
// (g x + h y + 1) by Gaussian elimination.
class TExpectedMap {
public:
    TExpectedMap(const std::array<std::array<double, 2>, 4>& raw, const std::array<std::array<double, 2>, 4>& map) {
        double m[8][9] = {};
        for (size_t k = 0; k < 4; ++k) {
            double x = raw[k][0], y = raw[k][1], u = map[k][0], v = map[k][1];
            double r1[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
            double r2[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
            for (int j = 0; j < 9; ++j) {
                m[2 * k][j] = r1[j];
                m[2 * k + 1][j] = r2[j];
            }
        }
        for (int c = 0; c < 8; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 8; ++r)
                if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
            for (int j = 0; j < 9; ++j) std::swap(m[c][j], m[pivot][j]);
            for (int r = 0; r < 8; ++r) {
                if (r == c) continue;
                double f = m[r][c] / m[c][c];
                for (int j = c; j < 9; ++j) m[r][j] -= f * m[c][j];
            }
        }
        for (int i = 0; i < 8; ++i) h[i] = m[i][8] / m[i][i];
    }
    std::array<double, 2> At(double x, double y) const {
        double w = h[6] * x + h[7] * y + 1;
        return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
    }

private:
    double h[8];
};

// The dip direction worked out on the map: the strike line's components
// along map north and map east (a quarter turn clockwise from north), its
// compass bearing from them, less a quarter turn.
double ExpectedDipDirection(std::array<double, 4> northLine, std::array<double, 4> strike) {
    double nx = northLine[2] - northLine[0], ny = northLine[3] - northLine[1];
    double length = std::hypot(nx, ny);
    nx /= length;
    ny /= length;
    double ex = ny, ey = -nx;
    double sx = strike[2] - strike[0], sy = strike[3] - strike[1];
    double bearing = std::atan2(sx * ex + sy * ey, sx * nx + sy * ny) * 180 / M_PI;
    return std::fmod(bearing - 90 + 720, 360);
}

class DigitizingSessionTest : public TTabletSessionTest {};

}

TEST_F(DigitizingSessionTest, CalibrateThenRecordEveryKindOfDataInMapCoordinates) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;

    // The map's rectangle from (1000, 5000) to (2000, 6000), seen in
    // perspective on the tablet.
    const std::array<std::array<long, 2>, 4> raw = {{{1000, 1000}, {9000, 1500}, {1500, 8000}, {8500, 9500}}};
    const std::array<std::array<long, 2>, 4> map = {{{1000, 5000}, {2000, 5000}, {1000, 6000}, {2000, 6000}}};
    std::array<std::array<double, 2>, 4> rawReal, mapReal;
    for (size_t k = 0; k < 4; ++k)
        for (size_t j = 0; j < 2; ++j) {
            rawReal[k][j] = double(raw[k][j]);
            mapReal[k][j] = double(map[k][j]);
        }
    const TExpectedMap expected(rawReal, mapReal);
    CalibrateMap(s, tablet, raw, map);
    if (HasFatalFailure()) return;
    // North: a line up and a little to the right on the tablet.
    const std::array<double, 4> northLine = {2000, 2000, 2600, 7000};
    Expect(s, "Digitize SOUTH end of north-striking line...");
    SpacedPress(tablet, long(northLine[0]), long(northLine[1]));
    Expect(s, "Digitize NORTH end of north-striking line...");
    SpacedPress(tablet, long(northLine[2]), long(northLine[3]));
    ExpectGone(s, "Digitize NORTH end of north-striking line...");
    Expect(s, "F9 Coords on/off");

    // Points: two presses, each shown in the prompt.
    const long pointRaw[2][2] = {{4000, 4000}, {7000, 2500}};
    std::vector<std::string> shownPoints;
    StartRun(s, "p", "points.dat");
    Expect(s, "Digitizing points...");
    for (auto& p : pointRaw) {
        SpacedPress(tablet, p[0], p[1]);
        shownPoints.push_back(ShownOnceWritten(s, "Digitizing points...", dir / "points.dat", shownPoints.size() + 1));
    }
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");

    // Wells: one press and its name.
    StartRun(s, "w", "wells.dat");
    Expect(s, "Digitizing wells...");
    SpacedPress(tablet, 3000, 6000);
    Expect(s, "Enter well name and/or other data:");
    s.Keys("'Dry hole 7' F9");
    Expect(s, "Digitizing wells...");
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");

    // Lines: a segment of three points ended by Enter, then one point more.
    const long lineRaw[4][2] = {{2000, 3000}, {2500, 3500}, {3000, 4200}, {6000, 6000}};
    StartRun(s, "l", "lines.dat");
    Expect(s, "Digitizing lines...");
    std::string lastShown;
    for (int i = 0; i < 4; ++i) {
        tablet.PressAt(lineRaw[i][0], lineRaw[i][1]);
        size_t written = size_t(i < 3 ? i + 1 : i + 2);  // the ENDLINE after the third
        if (i == 2) {
            lastShown = ShownOnceWritten(s, "Digitizing lines...", dir / "lines.dat", written);
            s.Keys("Enter");
            Expect(s, "ENDLINE");
        } else {
            ExpectFileLines(s, dir / "lines.dat", written);
        }
    }
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");

    // Contours at 250.
    StartRun(s, "c", "contours.dat");
    Expect(s, "Enter contour elevation:");
    s.Keys("250 F9");
    Expect(s, "Digitizing 250 contour...");
    tablet.PressAt(5000, 5000);
    ExpectFileLines(s, dir / "contours.dat", 1);
    s.Keys("Enter");
    Expect(s, "ENDLINE");
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");

    // One outcrop: centre, counter-clockwise end, clockwise end.
    const std::array<double, 4> strike = {4000, 5200, 6000, 4800};
    s.Keys("M-d");
    Expect(s, "Well Locations...");
    s.Keys("o");
    Expect(s, "Digitize Outcrops...");
    s.Keys("d");
    Expect(s, "Select output file:");
    s.Keys("outcrops.dat Enter");
    Expect(s, "Digitize centre of outcrop symbol:");
    SpacedPress(tablet, 5000, 5000);
    Expect(s, "Digitize strike line CCW to dip direction:");
    SpacedPress(tablet, long(strike[0]), long(strike[1]));
    Expect(s, "Digitize strike line CW to dip direction:");
    SpacedPress(tablet, long(strike[2]), long(strike[3]));
    Expect(s, "Outcrop Data");
    std::string dataDialog = s.Capture();
    s.Keys("30 Enter 1200 Enter sandstone F9");
    Expect(s, "Digitize centre of outcrop symbol:");
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    auto expectAt = [&](const std::string& line, double x, double y, const std::string& what) {
        std::vector<double> v = Numbers(line);
        ASSERT_GE(v.size(), 2u) << what << ": " << line;
        std::array<double, 2> m = expected.At(x, y);
        EXPECT_NEAR(v[0], m[0], 0.011) << what << ": " << line;
        EXPECT_NEAR(v[1], m[1], 0.011) << what << ": " << line;
    };

    std::vector<std::string> points = FileLines(dir / "points.dat");
    ASSERT_EQ(points.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        expectAt(points[i], double(pointRaw[i][0]), double(pointRaw[i][1]), "point");
        EXPECT_EQ(points[i].size(), 22u);
        EXPECT_EQ(Trim(points[i]), shownPoints[i]) << "the file holds what the prompt showed";
    }

    std::vector<std::string> wells = FileLines(dir / "wells.dat");
    ASSERT_EQ(wells.size(), 1u);
    expectAt(wells[0], 3000, 6000, "well");
    EXPECT_EQ(wells[0].substr(22), "  Dry hole 7");

    std::vector<std::string> lines = FileLines(dir / "lines.dat");
    ASSERT_EQ(lines.size(), 5u) << "three points, ENDLINE, one point";
    for (int i : {0, 1, 2}) expectAt(lines[size_t(i)], double(lineRaw[i][0]), double(lineRaw[i][1]), "line");
    EXPECT_EQ(Trim(lines[2]), lastShown);
    EXPECT_EQ(lines[3], "ENDLINE");
    expectAt(lines[4], double(lineRaw[3][0]), double(lineRaw[3][1]), "line");

    std::vector<std::string> contours = FileLines(dir / "contours.dat");
    ASSERT_EQ(contours.size(), 2u);
    expectAt(contours[0], 5000, 5000, "contour");
    EXPECT_EQ(contours[0].substr(contours[0].size() - 5), "  250");
    EXPECT_EQ(contours[1], "ENDLINE");

    std::vector<std::string> outcrops = FileLines(dir / "outcrops.dat");
    ASSERT_EQ(outcrops.size(), 1u);
    const std::string& o = outcrops[0];
    ASSERT_GE(o.size(), 42u) << o;
    expectAt(o.substr(0, 22), 5000, 5000, "outcrop");
    EXPECT_EQ(o.substr(22, 12), "        1200");
    double dipDirection = std::round(ExpectedDipDirection(northLine, strike));
    char dipText[8];
    std::snprintf(dipText, sizeof dipText, "%5.0f", dipDirection);
    EXPECT_EQ(o.substr(34, 5), dipText) << o;
    EXPECT_EQ(o.substr(39), " 30  sandstone");
    EXPECT_THAT(dataDialog, HasSubstr(Trim(dipText))) << "the dialog showed it\n" << dataDialog;
}

// The tablet's cable pulled in the middle of a lines run (here tablet-sim
// ends, and its end of the line goes): the run ends with a message and the
// file keeps every point the prompt showed.
TEST_F(DigitizingSessionTest, ATabletThatGoesAwayEndsTheRunAndTheFileKeepsItsPoints) {
    auto tablet = std::make_unique<TScriptedTablet>(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet->Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;
    StartRun(s, "l", "cut.dat");
    Expect(s, "Digitizing lines...");
    tablet->PressAt(100, 200);
    tablet->PressAt(300, 400);
    tablet->PressAt(500, 600);
    Expect(s, "500.00      600.00");
    tablet.reset();
    Expect(s, "Digitizer disconnected.");
    s.Keys("Enter");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    std::vector<std::string> lines = FileLines(dir / "cut.dat");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "    500.00      600.00");
}

// A termination request (kill, a shutdown) in the middle of a lines run:
// the program ends as Alt-X ends it, with exit status 128 + 15; the file
// holds every point the prompt showed, each line whole, and the setup is
// saved on the way out.
TEST_F(DigitizingSessionTest, ATerminationRequestDuringALinesRunEndsAsAltXDoes) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(dir / "site.DEF"));
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(dir / "site.DEF", longAgo);
    StartRun(s, "l", "held.dat");
    Expect(s, "Digitizing lines...");
    tablet.PressAt(100, 200);
    tablet.PressAt(300, 400);
    // Recorded: the prompt shows the point (the top line shows every
    // position, pressed or not).
    for (int i = 0; i < 100 && PromptLine(s.Capture(), "Digitizing lines...") != "300.00      400.00"; ++i)
        TTmuxSession::Pause(50);
    ASSERT_EQ(PromptLine(s.Capture(), "Digitizing lines..."), "300.00      400.00") << s.Capture();
    int pid = std::atoi(s.PaneValue("#{pane_pid}").c_str());
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 128 + SIGTERM);
    std::vector<std::string> lines = FileLines(dir / "held.dat");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "    100.00      200.00");
    EXPECT_EQ(lines[1], "    300.00      400.00");
    EXPECT_GT(fs::last_write_time(dir / "site.DEF"), longAgo) << "the exit steps saved the setup";
    EXPECT_EQ(fs::file_size(dir / "site.DEF"), 493u);
}
