// Calibrations at the simulated tablet in a real terminal, beside the long
// journey: the axis transform a setup file asks for, which writes Y before
// X, and a map calibrated on tablet positions below the origin, which the
// ASCII format carries with a minus sign. The files are held against map
// coordinates worked out here by another way than the program's.
#include <array>
#include <cmath>
#include <fstream>
#include "settings/config_fixtures.h"
#include "tablet_session.h"

using namespace tablet_session;

namespace {

class CalibrationSessionTest : public TTabletSessionTest {
protected:
    // Past the About box of a start whose setup file loads: no note.
    void StartWithSetup(TTmuxSession& s) {
        Expect(s, "A quick and easy digitizing program");
        s.Keys("Space");
        Expect(s, "F9 Coords on/off");
    }
    // The north prompts that follow a map calibration, left with Esc.
    void SkipNorth(TTmuxSession& s) {
        Expect(s, "Digitize SOUTH end of north-striking line...");
        s.Keys("Escape");
        ExpectGone(s, "Digitize SOUTH end of north-striking line...");
        Expect(s, "F9 Coords on/off");
    }
    // A points run pressing at each of the raw positions; the lines written.
    std::vector<std::string> PointsAt(TTmuxSession& s, TScriptedTablet& tablet,
                                      const std::vector<std::array<long, 2>>& raw) {
        StartRun(s, "p", "points.dat");
        Expect(s, "Digitizing points...");
        for (size_t i = 0; i < raw.size(); ++i) {
            SpacedPress(tablet, raw[i][0], raw[i][1]);
            ExpectFileLines(s, dir / "points.dat", i + 1);
        }
        s.Keys("Escape");
        Expect(s, "F9 Coords on/off");
        return FileLines(dir / "points.dat");
    }
};

struct TVector {
    double x, y;
};
double Dot(TVector a, TVector b) { return a.x * b.x + a.y * b.y; }
double Length(TVector a) { return std::sqrt(Dot(a, a)); }

}  // namespace

// The axis transform: the tablet's frame along the first two known points,
// map X measured along it and map Y across it, each with its own scale.
// Worked out here by projecting onto that frame.
TEST_F(CalibrationSessionTest, AnAxisCalibrationWritesEachPointYFirst) {
    std::string setup = DefaultFile();
    setup[296] = 1;  // the axis transform
    std::ofstream(dir / "site.def", std::ios::binary) << setup;
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command() + " /C site.def");
    StartWithSetup(s);
    if (HasFatalFailure()) return;

    // The tablet's frame turned by the 3-4-5 triangle's angle: point 2 is
    // 2000 counts along it, point 3 1000 across it.
    const std::array<std::array<long, 2>, 4> raw = {{{1000, 1000}, {2600, 2200}, {400, 1800}, {2000, 3000}}};
    const std::array<std::array<long, 2>, 4> map = {{{0, 0}, {1000, 0}, {0, 500}, {1000, 500}}};
    CalibrateMap(s, tablet, raw, map);
    if (HasFatalFailure()) return;
    SkipNorth(s);
    if (HasFatalFailure()) return;

    const std::vector<std::array<long, 2>> pressed = {{1500, 2500}, {3000, 1000}, {1000, 1000}, {400, 1800}};
    const std::vector<std::string> lines = PointsAt(s, tablet, pressed);
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    const TVector origin{double(raw[0][0]), double(raw[0][1])};
    const TVector along{double(raw[1][0]) - origin.x, double(raw[1][1]) - origin.y};
    const TVector across{double(raw[2][0]) - origin.x, double(raw[2][1]) - origin.y};
    const double scaleX = double(map[1][0]) / Length(along), scaleY = double(map[2][1]) / Length(across);
    ASSERT_EQ(lines.size(), pressed.size());
    for (size_t i = 0; i < pressed.size(); ++i) {
        const TVector t{double(pressed[i][0]) - origin.x, double(pressed[i][1]) - origin.y};
        const double x = scaleX * Dot(t, along) / Length(along), y = scaleY * Dot(t, across) / Length(across);
        const std::vector<double> v = Numbers(lines[i]);
        ASSERT_EQ(v.size(), 2u) << lines[i];
        EXPECT_NEAR(v[0], y, 0.006) << "Y first: " << lines[i];
        EXPECT_NEAR(v[1], x, 0.006) << "then X: " << lines[i];
        EXPECT_EQ(lines[i].size(), 22u) << lines[i];
    }
    EXPECT_EQ(Trim(lines[0]), "450.00      650.00");
    EXPECT_EQ(Trim(lines[1]), "-600.00      800.00");
}

// Tablet positions below the origin, sent with a minus sign in the ASCII
// format: the calibration takes them and the points map by proportion
// across the rectangle of the known points.
TEST_F(CalibrationSessionTest, NegativeTabletPositionsInTheAsciiFormatCalibrateAndRecord) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;

    const std::array<std::array<long, 2>, 4> raw = {{{-8000, -6000}, {-2000, -6000}, {-8000, -1000}, {-2000, -1000}}};
    const std::array<std::array<long, 2>, 4> map = {{{100, 200}, {700, 200}, {100, 700}, {700, 700}}};
    CalibrateMap(s, tablet, raw, map);
    if (HasFatalFailure()) return;
    SkipNorth(s);
    if (HasFatalFailure()) return;
    // The top line shows where the puck is, below the origin on the tablet.
    tablet.Say("move -5000 -3500");
    Expect(s, "400.00      450.00");

    const std::vector<std::array<long, 2>> pressed = {{-5000, -3500}, {-99999, -99999}, {-500, 0}, {0, -7}};
    const std::vector<std::string> lines = PointsAt(s, tablet, pressed);
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    auto proportion = [](long v, long from, long to, long mapFrom, long mapTo) {
        return double(mapFrom) + double(v - from) / double(to - from) * double(mapTo - mapFrom);
    };
    ASSERT_EQ(lines.size(), pressed.size());
    for (size_t i = 0; i < pressed.size(); ++i) {
        const double x = proportion(pressed[i][0], raw[0][0], raw[1][0], map[0][0], map[1][0]);
        const double y = proportion(pressed[i][1], raw[0][1], raw[2][1], map[0][1], map[2][1]);
        const std::vector<double> v = Numbers(lines[i]);
        ASSERT_EQ(v.size(), 2u) << lines[i];
        EXPECT_NEAR(v[0], x, 0.006) << lines[i];
        EXPECT_NEAR(v[1], y, 0.006) << lines[i];
    }
    EXPECT_EQ(Trim(lines[1]), "-9099.90    -9199.90");
}
