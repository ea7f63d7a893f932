/*
 * Runs modal boxes on a headless desktop and checks who gets the keys, the clicks and the drawing
 * meanwhile. A test queues its whole script on the driver first, then calls ExecView, which takes
 * the steps as it waits and returns the command that ended the run. As that call blocks, what must
 * be seen in mid-run is stored by a queued callback and compared afterwards. A nested run draws on
 * the same queue, so the order of the steps decides which box gets a key.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/inputline.h"
#include "toolkit/modal.h"
#include "toolkit/program.h"
#include "toolkit/statusline.h"

namespace {
class ModalTest : public HeadlessTest {
protected:
    // The driver comes with the base fixture, so it exists before app is built on it.
    ModalTest() : app(driver) { app.InitApplication(); }
    // A dialog with a context, one input line and Yes / No buttons.
    TDialog* NewBox(uint16_t ctx, TInputLine** line = nullptr) {
        auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
        d->helpCtx = ctx;
        d->options |= ofCentered;
        auto* l = new TInputLine(TRect(2, 2, 20, 3), 10);
        d->Insert(l);
        d->Insert(new TButton(TRect(2, 5, 12, 7), "~Y~es", cmYes, bfDefault));
        d->Insert(new TButton(TRect(14, 5, 24, 7), "~N~o", cmNo, bfNormal));
        // Leaves the input line focused. The tests count on it: keys typed first go into the line,
        // and two Tabs lead past Yes to No.
        d->SelectNext(false);
        if (line) *line = l;
        return d;
    }
    TProgram app;
};
}

TEST_F(ModalTest, RunsNestAndEachReturnsTheCommandThatEndedIt) {
    TInputLine* outerLine = nullptr;
    TDialog* outer = NewBox(0x3110, &outerLine);
    TDialog* inner = NewBox(0x3120);
    uint16_t innerResult = 0;
    TView* topDuringInner = nullptr;
    TView* topAfterInner = nullptr;
    std::string textAfterInner;
    // Steps run one per wait, whichever run waits: the inner run takes the
    // steps after the one that started it, until it ends.
    driver.Type("ab")
        .Then([&] {
            // Blocks inside the outer run's step until the inner box ends, so the callback below
            // it in the queue and the first Enter belong to the inner run. The two lines after
            // this one see the state once the outer box is on top again.
            innerResult = app.deskTop->ExecView(inner);
            topAfterInner = ModalTop();
            textAfterInner = outerLine->Text();
        })
        .Then([&] { topDuringInner = ModalTop(); })
        .Key(kbEnter)
        .Type("c")
        .Key(kbTab)
        .Key(kbTab)
        .Key(kbEnter);
    uint16_t outerResult = app.deskTop->ExecView(outer);
    EXPECT_EQ(innerResult, cmYes) << "Enter pressed the inner box's default button";
    EXPECT_EQ(outerResult, cmNo) << "the focused No became the default";
    EXPECT_EQ(topDuringInner, inner);
    EXPECT_EQ(topAfterInner, outer);
    EXPECT_EQ(textAfterInner, "ab") << "the outer line kept its text";
    EXPECT_EQ(outerLine->Text(), "c") << "and its focus: back in it, the text shows selected and typing replaces it";
    EXPECT_EQ(ModalTop(), nullptr);
    delete inner;
    delete outer;
}

TEST_F(ModalTest, ViewsOutsideTheModalViewIgnoreKeysAndClicksButGoOnDrawing) {
    TInputLine* behindLine = nullptr;
    TDialog* behind = NewBox(0x3110, &behindLine);
    // Uncentred, this box keeps columns 0..39 and rows 0..8 of the desktop. The front box starts
    // at (40, 12), so the two don't overlap and the text drawn behind stays visible to Find.
    behind->options &= ~ofCentered;
    app.deskTop->Insert(behind);
    TDialog* front = NewBox(0x3120);
    front->MoveTo(40, 12);
    front->options &= ~ofCentered;
    // Both start at the failing value, so a callback that never ran can't pass for a success.
    bool focusedDuring = true, drawn = false;
    TPoint line = behindLine->MakeGlobal({1, 0});
    driver.Click(line.x, line.y)
        .Type("x")
        .Then([&] {
            focusedDuring = behindLine->GetState(sfFocused);
            behindLine->SetText("drawn");
            behindLine->DrawView();
            app.Flush();
            drawn = Find("drawn").x != -1;
        })
        .Key(kbEsc);
    EXPECT_EQ(app.deskTop->ExecView(front), cmCancel);
    EXPECT_FALSE(focusedDuring) << "the click did not reach the view behind";
    EXPECT_TRUE(drawn) << "the view behind still draws";
    EXPECT_EQ(behindLine->Text(), "drawn") << "the key went to the modal box only";
    // This box is still in the desktop, so Destroy takes it out and deletes it; the front box left
    // with the end of its run and needs a plain delete.
    app.deskTop->Destroy(behind);
    delete front;
}

TEST_F(ModalTest, TheStatusLineFollowsTheInnermostModalViewsContext) {
    std::vector<TStatusDef> defs = {{0x3110, 0x3110, {{"~F1~ Outer", kbF1, 1}}},
                                    {0x3120, 0x3120, {{"~F2~ Inner", kbF2, 1}}}};
    auto* status = new TStatusLine(TRect(0, 24, 80, 25), defs);
    app.Insert(status);
    // The line is inserted by hand after InitApplication, so the shared pointer has to be set by
    // hand too.
    TProgram::statusLine = status;
    TDialog* outer = NewBox(0x3110);
    TDialog* inner = NewBox(0x3120);
    std::string duringOuter, duringInner, afterInner;
    driver.Then([&] { duringOuter = Row(24); })
        .Then([&] { app.deskTop->ExecView(inner); })
        .Then([&] { duringInner = Row(24); })
        .Key(kbEsc)
        .Then([&] { afterInner = Row(24); })
        .Key(kbEsc);
    app.deskTop->ExecView(outer);
    EXPECT_EQ(duringOuter, " F1 Outer");
    EXPECT_EQ(duringInner, " F2 Inner");
    EXPECT_EQ(afterInner, " F1 Outer");
    delete inner;
    delete outer;
}
