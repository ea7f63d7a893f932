// What the program shows of a tablet that sends noise, of positions the
// calibration has no map coordinates for, of a tablet unplugged with no run
// open, and of a data file at the file-size limit: the real program in a
// terminal with tablet-sim.
#include <gmock/gmock.h>
#include <memory>
#include "tablet_session.h"

using ::testing::HasSubstr;
using ::testing::Not;

using namespace tablet_session;

namespace {
class TabletTroubleSessionTest : public TTabletSessionTest {
protected:
    // The top line's right end: the coordinate display.
    std::string TopRight(TTmuxSession& s) {
        std::string screen = s.Capture();
        std::string top = screen.substr(0, screen.find('\n'));
        return Trim(top.size() > 56 ? top.substr(56) : "");
    }
    // Waits until the coordinate display shows text.
    void ExpectTopRight(TTmuxSession& s, const std::string& text) {
        for (int waited = 0; waited < 5000 && TopRight(s) != text; waited += 50) TTmuxSession::Pause(50);
        ASSERT_EQ(TopRight(s), text) << s.Capture();
    }
};
}

TEST_F(TabletTroubleSessionTest, NoiseOnTheLineIsCountedAndNeverRecorded) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;
    StartRun(s, "l", "noise.dat");
    Expect(s, "Digitizing lines...");
    tablet.PressAt(100, 200);
    ExpectFileLines(s, dir / "noise.dat", 1);
    tablet.Say("text #1 abcde fghij");
    tablet.Say("text #1   nan   inf");
    tablet.Say("text #1  --500   200");
    Expect(s, "3 unreadable records");
    tablet.PressAt(300, 400);
    ExpectFileLines(s, dir / "noise.dat", 2);
    std::string top = s.Capture().substr(0, 80);
    EXPECT_THAT(top, HasSubstr("3 unreadable"));
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(FileLines(dir / "noise.dat"),
              (std::vector<std::string>{"    100.00      200.00", "    300.00      400.00"}))
        << "no point at the tablet's origin";
}

// A calibration of the map's square in strong perspective: its vanishing
// line, where the map's infinity lies, is x + y = 4500 on the tablet (the
// square's corners (1000, 1000) and (2000, 2000) map onto (0, 0) and
// (300, 300)). On it there is no map position; inside, (1500, 1500) is at
// w = 1 - 3000 / 4500 = 1/3, (1500 / 30 - 100 / 3) * 3 = 50 on both axes.
TEST_F(TabletTroubleSessionTest, WhereTheCalibrationGivesNoPositionNothingIsRecordedAndTheScreenSaysSo) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;
    CalibrateMap(s, tablet, {{{1000, 1000}, {2000, 1000}, {1000, 2000}, {2000, 2000}}},
                 {{{0, 0}, {100, 0}, {0, 100}, {300, 300}}});
    Expect(s, "Digitize SOUTH end of north-striking line...");
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    tablet.Say("move 2500 2000");
    ExpectTopRight(s, "-- no map position --");
    if (HasFatalFailure()) return;

    StartRun(s, "p", "points.dat");
    Expect(s, "Digitizing points...");
    SpacedPress(tablet, 2500, 2000);
    Expect(s, "No map position - not recorded.");
    SpacedPress(tablet, 1500, 1500);
    ExpectFileLines(s, dir / "points.dat", 1);
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    std::vector<std::string> lines = FileLines(dir / "points.dat");
    ASSERT_EQ(lines.size(), 1u) << "nothing for the press on the vanishing line";
    std::vector<double> v = Numbers(lines[0]);
    ASSERT_EQ(v.size(), 2u) << lines[0];
    EXPECT_NEAR(v[0], 50, 0.006);
    EXPECT_NEAR(v[1], 50, 0.006);
}

TEST_F(TabletTroubleSessionTest, ATabletUnpluggedWithNoRunOpenShowsOnTheTopLineAndOneF9BringsItBack) {
    auto tablet = std::make_unique<TScriptedTablet>(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet->Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;
    s.Keys("F9");
    tablet->Say("move 120 340");
    ExpectTopRight(s, "120.00      340.00");
    if (HasFatalFailure()) return;
    tablet.reset();
    ExpectTopRight(s, "Digitizer disconnected.");
    if (HasFatalFailure()) return;
    EXPECT_THAT(s.Capture(), Not(HasSubstr("ERROR!"))) << "no box\n" << s.Capture();
    tablet = std::make_unique<TScriptedTablet>(dir / "tablet", dir / "tablet2.log");
    ASSERT_TRUE(tablet->Ready());
    s.Keys("F9");
    ExpectTopRight(s, "120.00      340.00");
    tablet->Say("move 560 780");
    ExpectTopRight(s, "560.00      780.00");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
}

// ulimit -f: a points run whose file reaches the limit tells the output
// error and goes on; the program is not ended by the limit's signal, and
// the file keeps only whole lines.
TEST_F(TabletTroubleSessionTest, AtTheFileSizeLimitAPointsRunShowsTheOutputErrorAndTheFileStaysWhole) {
    constexpr size_t limit = size_t(64) * 1024, lineBytes = 24;
    // Room for one more line, and 16 bytes of the next: whole lines and
    // one of blanks before them, limit - 40 bytes.
    const size_t before = limit - lineBytes - 16, lines = (before - 2) / lineBytes;
    {
        std::ofstream out(dir / "points.dat", std::ios::binary);
        for (size_t i = 0; i < lines; ++i) out << "      1.00        1.00\r\n";
        out << std::string(before - lines * lineBytes - 2, ' ') << "\r\n";
    }
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s("exec bash -c " + TTmuxSession::Quote("ulimit -f 64 && " + Command()));
    StartSetUp(s);
    if (HasFatalFailure()) return;
    StartRun(s, "p", "points.dat");
    Expect(s, "Digitizing points...");
    SpacedPress(tablet, 200, 300);
    ExpectFileLines(s, dir / "points.dat", lines + 2);
    SpacedPress(tablet, 400, 500);
    Expect(s, "OUTPUT ERROR!");
    Expect(s, "Disk possibly full.");
    s.Keys("Enter");
    Expect(s, "Digitizing points...");
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    EXPECT_EQ(s.ExitStatus(), 0) << s.Capture();
    std::vector<std::string> written = FileLines(dir / "points.dat");
    ASSERT_EQ(written.size(), lines + 2);
    EXPECT_EQ(written.back(), "    200.00      300.00") << "the line that did not fit is not half there";
    EXPECT_EQ(fs::file_size(dir / "points.dat"), limit - 16);
}
