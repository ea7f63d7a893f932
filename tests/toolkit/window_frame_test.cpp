/*
 * Draws single windows and a dialog through a headless application and compares the frame, cell by
 * cell, with the expected text. A view shows up in Region after Insert and then Flush. The desktop
 * starts at screen row 1, so a window at desktop row 1 is read from row 2.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/frame.h"
#include "toolkit/program.h"
#include "toolkit/window.h"

namespace {
class WindowFrameTest : public HeadlessTest {};
}

TEST_F(WindowFrameTest, ActiveWindowHasDoubleLineTitleNumberAndIcons) {
    TProgram app(driver);
    app.InitApplication();
    app.deskTop->Insert(new TWindow(TRect(2, 1, 22, 5), "Demo", 1));
    app.Flush();
    EXPECT_EQ(Region(2, 2, 20, 4),
              "╔═[■]══ Demo 1═[↑]═╗\n"
              "║                  ║\n"
              "║                  ║\n"
              "╚═════════════════─┘");
}

TEST_F(WindowFrameTest, PassiveWindowHasSingleLineAndNoIcons) {
    TProgram app(driver);
    app.InitApplication();
    auto* back = new TWindow(TRect(2, 1, 22, 5), "Back", 2);
    app.deskTop->Insert(back);
    // Inserting a second window takes the active state from the first, which is what changes the
    // frame of "Back".
    app.deskTop->Insert(new TWindow(TRect(40, 1, 60, 5), "Front", 3));
    app.Flush();
    EXPECT_FALSE(back->GetState(sfActive));
    EXPECT_EQ(Region(2, 2, 20, 4),
              "┌────── Back 2─────┐\n"
              "│                  │\n"
              "│                  │\n"
              "└──────────────────┘");
}

TEST_F(WindowFrameTest, DialogIsGreyWithCloseIconOnlyAndNoNumber) {
    TProgram app(driver);
    app.InitApplication();
    auto* d = new TDialog(TRect(10, 2, 30, 6), "Ask");
    app.deskTop->Insert(d);
    app.Flush();
    EXPECT_EQ(Region(10, 3, 20, 4),
              "╔═[■]══ Ask ═══════╗\n"
              "║                  ║\n"
              "║                  ║\n"
              "╚══════════════════╝");
    // Dialog entry 2 (active frame) is application entry 33.
    EXPECT_EQ(Attr(10, 3), uint8_t(AppPalette(apColor)[33 - 1]));
    // Palette entries count from 1 but the string is indexed from 0, hence the - 1: entry 34 is at
    // index 33.
    EXPECT_EQ(Attr(13, 3), uint8_t(AppPalette(apColor)[34 - 1])) << "the icon colour";
    EXPECT_EQ(d->flags, wfMove | wfClose);
}
