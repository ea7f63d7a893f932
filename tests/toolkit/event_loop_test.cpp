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
