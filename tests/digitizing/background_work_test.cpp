// Work done a piece at a time between events, as an export's writing is:
// the tablet's records and the keys are served between the pieces, and
// the loop does not sleep until the work is done.
#include <gtest/gtest.h>
#include "tablet_run_fixture.h"
#include "ui/background_work.h"

namespace {
class BackgroundWorkTest : public TabletRunTest {
protected:
    ~BackgroundWorkTest() override { ClearBackgroundWork(); }
};
}

TEST_F(BackgroundWorkTest, TheTabletAndTheKeysAreServedBetweenThePieces) {
    const int pieces = 40;
    int done = 0, readAt = -1, keyAt = -1;
    size_t waitsDuringWork = 0;
    Command(cmCoordsToggle);  // the tablet opens
    driver.Idle().Then([&] {
        pc.Receive(Record(123, 456, false));
        waitsDuringWork = driver.waits;
        SetBackgroundWork([&] {
            ++done;
            if (done == 10) driver.QueueKey(kbF9);  // typed while the work goes on: the coordinates off
            if (readAt < 0 && CoordText == Coords("123.00", "456.00")) readAt = done;
            if (keyAt < 0 && CoordsOff) keyAt = done;
            if (done == pieces) waitsDuringWork = driver.waits - waitsDuringWork;
            return done < pieces;
        });
    });
    driver.Idle();
    Run();
    EXPECT_EQ(done, pieces);
    EXPECT_GT(readAt, 0) << "the record was read while the work went on";
    EXPECT_LT(readAt, pieces);
    EXPECT_GT(keyAt, 0) << "the key was handled while the work went on";
    EXPECT_LT(keyAt, pieces);
    EXPECT_EQ(waitsDuringWork, 0u) << "the loop did not sleep while there was work";
    EXPECT_FALSE(BackgroundWorkPending());
}
