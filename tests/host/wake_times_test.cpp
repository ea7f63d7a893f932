// The moments the event loop is asked to wake for, and the clocks they are
// counted on.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "host/host.h"
#include "host/wake_times.h"

namespace {
class WakeTimesTest : public ::testing::Test {
protected:
    WakeTimesTest() {
        Host().ticks = &ticks;
        TakeWakeTimeout();
    }
    ~WakeTimesTest() override { ResetHost(); }
    THandClock ticks;
};
}

TEST_F(WakeTimesTest, NothingAskedForMeansNoTimeout) {
    EXPECT_EQ(TakeWakeTimeout(), -1);
    WakeInMilliseconds(30);
    EXPECT_EQ(TakeWakeTimeout(), 30);
    EXPECT_EQ(TakeWakeTimeout(), -1) << "taken moments are forgotten";
}

TEST_F(WakeTimesTest, TheEarliestMomentCountsWhicheverWayItWasAskedFor) {
    ticks.Set(100);
    WakeAtTick(110);  // 10 ticks: 550 ms
    WakeInMilliseconds(1000);
    WakeAtTick(102);  // 2 ticks: 110 ms
    WakeInMilliseconds(400);
    EXPECT_EQ(WakeTimeout(), 110);
    EXPECT_EQ(WakeTimeout(), 110) << "looking does not forget";
    ticks.AdvanceMilliseconds(100);
    EXPECT_EQ(TakeWakeTimeout(), 10) << "the time gone by counts";
}

TEST_F(WakeTimesTest, AMomentGoneByOrComeIsDueNow) {
    ticks.Set(50);
    WakeAtTick(50);
    EXPECT_EQ(TakeWakeTimeout(), 0);
    WakeAtTick(40);
    EXPECT_EQ(TakeWakeTimeout(), 0) << "a deadline already passed";
    WakeInMilliseconds(-5);
    EXPECT_EQ(TakeWakeTimeout(), 0);
}

TEST_F(WakeTimesTest, ATickDeadlineCountsAcrossTheWrapOfTheCount) {
    ticks.Set(0xFFFFFFFEu);
    WakeAtTick(2);  // four ticks on, past the wrap
    EXPECT_EQ(TakeWakeTimeout(), 220);
}

TEST_F(WakeTimesTest, PuttingTheHostBackForgetsMomentsOfTheTestClock) {
    WakeInMilliseconds(5);
    ResetHost();
    EXPECT_EQ(TakeWakeTimeout(), -1);
}

// The host's count is reached at the moment the loop would wake for it.
TEST(MonotonicTicks, TheMillisecondsToATickEndWhenTheCountHasReachedIt) {
    TMonotonicTicks ticks;
    for (int i = 0; i < 3; ++i) {
        uint32_t next = ticks.Ticks() + 1;
        int ms = ticks.MillisecondsToTick(next);
        EXPECT_GT(ms, 0);
        EXPECT_LE(ms, 57);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        EXPECT_GE(int32_t(ticks.Ticks() - next), 0) << "woken before the tick";
        EXPECT_EQ(ticks.MillisecondsToTick(next), 0);
    }
    EXPECT_EQ(ticks.MillisecondsToTick(ticks.Ticks() - 3), 0) << "a tick gone by";
}

TEST(LocalClock, TheNextSecondIsAtMostASecondAway) {
    TLocalClock clock;
    int ms = clock.MillisecondsToNextSecond();
    EXPECT_GE(ms, 1);
    EXPECT_LE(ms, 1001);
}

// The clock view wakes when the clock says the next second is due and shows
// the time read then: that reading must have turned over already, or the
// clock stays a second behind. Two turns, since a clock read with too coarse
// a source can still come out right by chance.
TEST(LocalClock, ANextSecondWaitedForHasCome) {
    TLocalClock clock;
    for (int i = 0; i < 2; ++i) {
        TTimeOfDay before = clock.Now();
        std::this_thread::sleep_for(std::chrono::milliseconds(clock.MillisecondsToNextSecond()));
        TTimeOfDay after = clock.Now();
        EXPECT_NE(after.second, before.second) << "turn " << i;
    }
}
