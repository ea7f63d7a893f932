// A calibration judged at the simulated tablet as a user would: a mistyped
// map X shows in the Calibration window, more points mark it, taking it
// again mends it; the points are saved beside the setup and offered again
// after a restart.
#include <gmock/gmock.h>
#include <string>
#include "tablet_session.h"

using ::testing::HasSubstr;

using namespace tablet_session;

namespace {

class CalibrationWindowSessionTest : public TTabletSessionTest {
protected:
    // A point at the tablet and its map coordinates in the dialog.
    void Take(TTmuxSession& s, TScriptedTablet& tablet, long x, long y, const std::string& mx, const std::string& my) {
        SpacedPress(tablet, x, y);
        Expect(s, "Map Coordinates");
        s.Keys(mx + " Enter " + my + " F9");
        ExpectGone(s, "Map Coordinates");
    }
};

}  // namespace

TEST_F(CalibrationWindowSessionTest, AMistypedPointIsSeenMarkedMendedSavedAndOfferedAgainAfterARestart) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    {
        TTmuxSession s(Command());
        StartSetUp(s);
        if (HasFatalFailure()) return;
        StartMapCalibration(s);
        // The map is X = 500 + (x - 1000) / 20, Y = 200 + (y - 1000) / 20;
        // the fourth point's X typed 10 too high.
        const char* names[] = {"first", "second", "third", "fourth"};
        const long raw[4][2] = {{1000, 1000}, {9000, 1000}, {1000, 9000}, {9000, 9000}};
        const char* map[4][2] = {{"500", "200"}, {"900", "200"}, {"500", "600"}, {"910", "600"}};
        for (int k = 0; k < 4; ++k) {
            Expect(s, std::string("Digitize ") + names[k] + " known point...");
            Take(s, tablet, raw[k][0], raw[k][1], map[k][0], map[k][1]);
        }
        if (HasFatalFailure()) return;
        Expect(s, "RMS of the affine misfit 2.50, 4 points in use");
        Expect(s, "Add a fifth point.");

        s.Keys("a");
        Expect(s, "Digitize known point 5...");
        Take(s, tablet, 5000, 3000, "700", "300");
        Expect(s, "With 5 points the figures show that the points disagree");
        s.Keys("a");
        Expect(s, "Digitize known point 6...");
        Take(s, tablet, 3000, 6000, "600", "450");
        Expect(s, "Point 4 (marked *) disagrees most with the others.");
        const std::string marked = s.Capture();
        EXPECT_THAT(marked, HasSubstr("   4*   9000   9000        910        600"));

        // Up twice from the sixth point to the fourth, taken again.
        s.Keys("Up Up r");
        Expect(s, "Digitize known point 4 again...");
        SpacedPress(tablet, 9000, 9000);
        Expect(s, "Known point 4 again:");
        s.Keys("900 F9");
        Expect(s, "RMS 0.00, 6 points in use, projective fit.");
        Expect(s, "Every point is where the fit puts it.");
        s.Keys("F9");
        Expect(s, "Digitize SOUTH end of north-striking line...");
        s.Keys("Escape");
        Expect(s, "F9 Coords on/off");

        // Saved under the default name, the points beside it.
        s.Keys("M-s");
        Expect(s, "Save Setup...");
        s.Keys("s");
        Expect(s, "Setup File Name");
        s.Keys("VORNEL Enter");
        for (int waited = 0; waited < 10000 && !fs::exists(dir / "VORNEL.GCP"); waited += 50) TTmuxSession::Pause(50);
        ExpectGone(s, "Setup File Name");
        s.Keys("M-x");
        ASSERT_TRUE(s.WaitDead()) << s.Capture();
    }
    const std::vector<std::string> lines = [&] {
        std::ifstream in(dir / "VORNEL.GCP");
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }();
    ASSERT_EQ(lines.size(), 8u) << "a comment, the matrix and six points";
    EXPECT_EQ(lines[1].rfind("matrix = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[5], "4 9000 9000 900 600 1");
    EXPECT_EQ(lines[7], "6 3000 6000 600 450 1");

    TTmuxSession s(Command());
    Expect(s, "A quick and easy digitizing program");
    s.Keys("Space");
    Expect(s, "F9 Coords on/off");
    StartMapCalibration(s);
    Expect(s, "Reuse the 6 saved control points?");
    s.Keys("Enter");
    Expect(s, "Digitize first known point...");
    SpacedPress(tablet, 1000, 1000);
    Expect(s, "Map Coordinates");
    const std::string offered = s.Capture();
    EXPECT_THAT(offered, HasSubstr("Enter X coordinate:    500"));
    // One Esc at a time: two at once can reach the program as one
    // sequence and be read as Alt-Esc.
    s.Keys("Escape");
    ExpectGone(s, "Map Coordinates");
    s.Keys("Escape");
    ExpectGone(s, "Digitize first known point...");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
}
