// The event loop shows what an event drew before Idle asks its sources
// (a tablet, a clock) for more: whatever they do, a key's effect is on the
// terminal first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <functional>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/inputline.h"
#include "toolkit/program.h"
#include "host/wake_times.h"

using ::testing::HasSubstr;

namespace {
class TWatchedProgram : public TProgram {
public:
    using TProgram::TProgram;
    void Idle() override {
        if (onIdle) onIdle();
        TProgram::Idle();
    }
    std::function<void()> onIdle;
};

class EventLoopTest : public HeadlessTest {
protected:
    EventLoopTest() : app(driver) { app.InitApplication(); }
    TWatchedProgram app;
};
}

TEST_F(EventLoopTest, WhatAKeyDrewIsOnTheTerminalWhenIdleRuns) {
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    d->options |= ofCentered;
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    d->Insert(line);
    int idles = 0, behind = 0;
    std::string seenAfterTyping;
    app.onIdle = [&] {
        ++idles;
        if (driver.Shown().AllText() != TheScreen().AllText()) ++behind;
        if (line->Text() == "ab" && seenAfterTyping.empty()) seenAfterTyping = driver.Shown().AllText();
    };
    driver.Type("a").Type("b").Key(kbEsc);
    app.deskTop->ExecView(d);
    delete d;
    EXPECT_GT(idles, 2);
    EXPECT_EQ(behind, 0) << "Idle ran while the terminal still missed what was drawn";
    EXPECT_THAT(seenAfterTyping, HasSubstr("ab"));
}

namespace {
// A view that counts the mouse events it gets.
class TMouseCounter : public TView {
public:
    explicit TMouseCounter(const TRect& r) : TView(r) { eventMask |= evMouseAuto; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evMouseDown) ++downs;
        if (e.what == evMouseAuto) ++autos;
        if (e.what & evMouse) ClearEvent(e);
    }
    int downs = 0, autos = 0;
};
}

// An idle program sleeps until input arrives: nothing asked it to wake.
TEST_F(EventLoopTest, WithNothingDueTheLoopSleepsUntilInput) {
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    std::vector<int> timeouts;
    for (int i = 0; i < 3; ++i) driver.Then([&] { timeouts.push_back(driver.lastTimeoutMs); });
    driver.Key(kbEsc);
    app.deskTop->ExecView(d);
    delete d;
    EXPECT_EQ(timeouts, (std::vector<int>{-1, -1, -1}));
}

// The wait ends at the earliest moment asked for in the pass, whichever
// clock it was asked on; a moment asked for once is not kept.
TEST_F(EventLoopTest, TheLoopSleepsUntilTheEarliestMomentAskedFor) {
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    bool ask = true;
    app.onIdle = [&] {
        if (!ask) return;
        WakeInMilliseconds(300);
        WakeAtTick(ticks.Ticks() + 2);  // 110 ms
        WakeInMilliseconds(700);
    };
    int asked = 0, after = 0;
    driver.Then([&] {
        asked = driver.lastTimeoutMs;
        ask = false;
    });
    driver.Then([&] { after = driver.lastTimeoutMs; }).Key(kbEsc);
    app.deskTop->ExecView(d);
    delete d;
    EXPECT_EQ(asked, 110);
    EXPECT_EQ(after, -1);
}

// What only idle work drew waits for the end of the frame, one update for
// all of it; what a key drew goes at once, frame or no frame.
TEST_F(EventLoopTest, IdleDrawingWaitsForTheFrameAndAKeysDrawingGoesAtOnce) {
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    d->options |= ofCentered;
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    d->Insert(line);
    std::string draw;
    app.onIdle = [&] {
        for (size_t i = 0; i < draw.size(); ++i) TheScreen().Set(int(i), 3, TScreenCell{char32_t(draw[i]), 0x07});
        draw.clear();
    };
    int64_t drawnAt = 0, shownAt = -1, keyAt = 0, keyShownAt = -1;
    uint64_t flushesBefore = 0, flushesAfter = 0;
    bool shownIdle = false, shownKey = false;
    driver.Then([&] {
        drawnAt = ticks.Milliseconds();
        flushesBefore = driver.counters.flushes;
        draw = "ABC";
    });
    driver.Then([&] {
        shownAt = ticks.Milliseconds();
        flushesAfter = driver.counters.flushes;
        shownIdle = driver.Shown().RowText(3).rfind("ABC", 0) == 0;
        // Within the next frame, a key.
        draw = "DEF";
    });
    driver.Then([&] {
        keyAt = ticks.Milliseconds();
        driver.QueueKey('q', 0, U'q');
    });
    driver.Then([&] {
        keyShownAt = ticks.Milliseconds();
        shownKey = driver.Shown().AllText().find('q') != std::string::npos;
    });
    driver.Key(kbEsc);
    app.deskTop->ExecView(d);
    delete d;
    EXPECT_TRUE(shownIdle);
    EXPECT_EQ(shownAt - drawnAt, TProgram::frameMs) << "the idle drawing went at the end of the frame";
    EXPECT_EQ(flushesAfter - flushesBefore, 1u);
    EXPECT_TRUE(shownKey);
    EXPECT_EQ(keyShownAt, keyAt) << "the key's drawing did not wait";
}

// A button held without moving repeats once a tick after its delay: the
// loop wakes for the delay, then every tick, and sleeps again once it is
// let go.
TEST_F(EventLoopTest, AHeldButtonWakesTheLoopFromItsDelayOnEveryTick) {
    auto* counter = new TMouseCounter(TRect(10, 5, 30, 10));
    app.deskTop->Insert(counter);
    int untilDelay = 0, everyTick = 0, released = 0;
    driver.Press(12, 7)
        .Then([&] { untilDelay = driver.lastTimeoutMs; })
        .Ticks(8)
        .Idle()
        .Then([&] { everyTick = driver.lastTimeoutMs; })
        .Release(12, 7)
        .Then([&] { released = driver.lastTimeoutMs; })
        .Then([&] { app.EndModal(cmQuit); });
    app.Run();
    EXPECT_EQ(counter->downs, 1);
    EXPECT_GE(counter->autos, 1);
    EXPECT_EQ(untilDelay, 440) << "eight ticks";
    EXPECT_EQ(everyTick, 55);
    EXPECT_EQ(released, -1);
}

// Idle work that ends the run in front (a tablet press that takes a point
// ends its prompt) lets that run end without a sleep in between: the wait
// after it only looks at the terminal.
TEST_F(EventLoopTest, AnIdlePassThatEndsTheRunInFrontGoesOnWithoutSleeping) {
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    app.onIdle = [&] { d->EndModal(cmOK); };
    int wait = -2;
    driver.Then([&] { wait = driver.lastTimeoutMs; });
    EXPECT_EQ(app.deskTop->ExecView(d), cmOK);
    delete d;
    EXPECT_EQ(wait, 0);
    EXPECT_TRUE(driver.ScriptDone()) << "the run ended at that wait";
}
