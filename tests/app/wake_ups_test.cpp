// The program sleeps until the next thing that is due: each moment the
// design times in ticks or seconds wakes the loop when it comes, and
// nothing else does. Each test reads the timeout of the waits its steps
// run in.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/memory_view.h"
#include "digitizer/serial_driver.h"
#include "support/app_folder_test.h"
#include "ui/prompt_window.h"

namespace {
// A time of day whose next second is an hour away, so that what else is
// due shows in the waits.
class TQuietClock : public TFixedClock {
public:
    int MillisecondsToNextSecond() override { return 3600000; }
};

int TicksInMs(uint32_t n) { return int(std::ceil(n * 1000.0 / TicksPerSecond)); }

class WakeUpsTest : public TabletFolderTest {
protected:
    WakeUpsTest() : TabletFolderTest("wake-ups") {}
    // The About box and the not-configured note, closed by keys.
    void Start(const std::vector<std::string>& args = {}) {
        driver.Key(kbEsc).Key(kbEnter);
        app.Init(args);
    }
    // One tick goes by on both clocks, the program's and the tablet's.
    void Tick(uint32_t n = 1) {
        ticks.Advance(n);
        pc.AdvanceTicks(n);
    }
    void NoteWait() { waits.push_back(driver.lastTimeoutMs); }
    std::vector<int> waits;
    TDigitizerApp app{driver};
};
}

// With the clock on the top line and nothing else due, the loop wakes once
// a second, for the clock.
TEST_F(WakeUpsTest, TheClockIsAllThatIsDueOnAnIdleDesktop) {
    Start();
    for (int i = 0; i < 3; ++i) driver.Then([&] { NoteWait(); });
    driver.Key(kbAltX);
    app.Run();
    EXPECT_EQ(waits, (std::vector<int>{1000, 1000, 1000}));
}

// With the coordinates on (no clock) and a silent tablet nothing is due at
// all; the free-memory view, when shown, refreshes with the clock's second
// and wakes the loop for it.
TEST_F(WakeUpsTest, TheFreeMemoryViewWakesTheLoopOnceASecondAndLooksOnlyThen) {
    Start({"/D"});
    std::string sameSecond, nextSecond;
    driver.Key(kbF9)
        .Then([&] {
            NoteWait();
            memory.bytes = 777777;
        })
        .Idle()
        .Then([&] {
            sameSecond = Region(40, 0, 10, 1);
            ++clock.time.second;
        })
        .Idle()
        .Then([&] { nextSecond = Region(40, 0, 10, 1); })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(waits, std::vector<int>{1000});
    EXPECT_EQ(sameSecond, "    400000") << "not looked at again within the second";
    EXPECT_EQ(nextSecond, "    777777");
}

TEST_F(WakeUpsTest, WithTheCoordinatesOnAndTheTabletSilentNothingIsDue) {
    Start();
    driver.Key(kbF9).Then([&] { NoteWait(); }).Idle().Then([&] { NoteWait(); }).Key(kbAltX);
    app.Run();
    EXPECT_EQ(waits, (std::vector<int>{-1, -1}));
}

// The About box at the start closes by itself after 182 ticks: the loop
// sleeps until then, and wakes for it.
TEST_F(WakeUpsTest, TheAboutBoxWakesTheLoopWhenItsTimeIsUp) {
    TQuietClock quiet;
    Host().clock = &quiet;
    bool open = false, closed = false;
    driver.Then([&] { NoteWait(); })
        .Then([&] { ticks.Advance(181); })
        .Then([&] {
            NoteWait();
            open = Find("A quick and easy").x >= 0;
            ticks.Advance(1);
        })
        .Then([&] { closed = Find("A quick and easy").x < 0; })
        .Key(kbEnter);  // the not-configured note
    app.Init({});
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0], TicksInMs(182));
    EXPECT_EQ(waits[1], TicksInMs(182) - TicksInMs(181));
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed);
}

// A notice that closes itself wakes the loop at its close tick.
TEST_F(WakeUpsTest, ATimedNoticeWakesTheLoopWhenItCloses) {
    TQuietClock quiet;
    Start();
    Host().clock = &quiet;
    bool shown = false;
    driver.Then([&] {
        NoteWait();
        shown = Find("All done.").x >= 0;
        ticks.Advance(20);
    });
    TimedNotice("All done.", 20);
    EXPECT_TRUE(shown);
    EXPECT_EQ(waits, std::vector<int>{TicksInMs(20)});
    EXPECT_LT(Find("All done.").x, 0);
}

// A record begun and never finished is dropped once the line has been
// silent past its timeout (more than 4 ticks after its last byte): the
// loop wakes for that, then sleeps again with nothing due.
TEST_F(WakeUpsTest, ARecordBegunWakesTheLoopWhenItsTimeoutRunsOut) {
    Start();
    uint16_t left = 0xFFFF;
    driver.Key(kbF9)
        .Then([&] {
            pc.Receive({'#', '1', ' ', ' ', '1', '2'});
        })
        .Then([&] {
            NoteWait();
            Tick(5);
        })
        .Then([&] {
            NoteWait();
            left = SerialDriver.ReceiveCount;
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(waits, (std::vector<int>{TicksInMs(5), -1}));
    EXPECT_EQ(left, 0) << "the unfinished record was dropped";
}
