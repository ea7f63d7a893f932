// A USB tablet tried without one: tablet-sim speaks the kernel's input
// events into a FIFO, the built program in a terminal is set up for the
// input device, calibrated to a map and traces a line, and the file holds
// the map coordinates of the points the pen touched.
#include <gmock/gmock.h>
#include "tablet_session.h"
#include "support/support.h"

using ::testing::HasSubstr;

using namespace tablet_session;

namespace {
class InputDeviceSessionTest : public TTabletSessionTest {};
}

TEST_F(InputDeviceSessionTest, ALinesRunFromTheInputDeviceWritesMapCoordinates) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log", "evdev", "--fifo");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command("VORNEL_INPUT"));
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    // Data Format: the input device; its dialog accepted as it is, since
    // VORNEL_INPUT names the link.
    s.Keys("M-s");
    Expect(s, "Advanced Setup");
    s.Keys("a");
    Expect(s, "Data Format...");
    s.Keys("d");
    Expect(s, "Input device (USB)");
    s.Keys("i Enter");
    Expect(s, "Range of a link:");
    s.Keys("F9");
    ExpectGone(s, "Range of a link:");
    if (HasFatalFailure()) return;

    // Tablet counts 1000..9000 on each axis are the map's 0..800.
    const std::array<std::array<long, 2>, 4> raw = {{{1000, 1000}, {9000, 1000}, {1000, 9000}, {9000, 9000}}};
    const std::array<std::array<long, 2>, 4> map = {{{0, 0}, {800, 0}, {0, 800}, {800, 800}}};
    CalibrateMap(s, tablet, raw, map);
    Expect(s, "Digitize SOUTH end of north-striking line...");
    s.Keys("Escape");
    ExpectGone(s, "north-striking line");
    Expect(s, "F9 Coords on/off");
    if (HasFatalFailure()) return;

    StartRun(s, "l", "lines.dat");
    Expect(s, "Digitizing lines...");
    const long line[3][2] = {{2000, 3000}, {2500, 3500}, {3010, 4220}};
    for (size_t i = 0; i < 3; ++i) {
        tablet.PressAt(line[i][0], line[i][1]);
        ExpectFileLines(s, dir / "lines.dat", i + 1);
    }
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    std::vector<std::string> lines = FileLines(dir / "lines.dat");
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        std::vector<double> v = Numbers(lines[i]);
        ASSERT_EQ(v.size(), 2u) << lines[i];
        EXPECT_NEAR(v[0], (double(line[i][0]) - 1000) / 10, 0.006) << lines[i];
        EXPECT_NEAR(v[1], (double(line[i][1]) - 1000) / 10, 0.006) << lines[i];
    }
    // The setup file keeps a serial format; its companion says the tablet is
    // the input device.
    const std::string text = ReadWholeFile(dir / "VORNEL.INI");
    EXPECT_THAT(text, HasSubstr("format.device = input"));
}
