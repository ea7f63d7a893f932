/*
 * Checks how a dialog ends and what it answers. A dialog is run with ExecView, whose result is the
 * command that ended it, while the driver supplies keys, clicks and steps queued beforehand. The
 * dialogs live on the stack and outlast ExecView, so their state can still be read afterwards.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/program.h"

namespace {
// Answers the cmDefault broadcast, as a default button does.
class TDefaultAnswer : public TView {
public:
    // Without this bit in the mask the view would not be handed the broadcast it has to answer.
    explicit TDefaultAnswer(const TRect& r) : TView(r) { eventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.what == evBroadcast && e.message.command == cmDefault) {
            ++defaults;
            ClearEvent(e);
        }
    }
    int defaults = 0;
};

class DialogTest : public HeadlessTest {};
}

TEST_F(DialogTest, EscEndsTheDialogWithCancel) {
    TProgram app(driver);
    app.InitApplication();
    TDialog d(TRect(10, 2, 40, 10), "Ask");
    driver.Key(kbEsc);
    EXPECT_EQ(app.deskTop->ExecView(&d), cmCancel);
}

TEST_F(DialogTest, EnterBroadcastsDefaultAndTheAnswerEndsTheDialog) {
    TProgram app(driver);
    app.InitApplication();
    TDialog d(TRect(10, 2, 40, 10), "Ask");
    auto* answer = new TDefaultAnswer(TRect(1, 1, 5, 2));
    d.Insert(answer);
    driver.Key(kbEnter).Then([&] {
        EXPECT_EQ(answer->defaults, 1);
        Message(&d, evCommand, cmOK, nullptr);
    });
    EXPECT_EQ(app.deskTop->ExecView(&d), cmOK);
}

TEST_F(DialogTest, EndingCommandsEndOnlyAModalDialog) {
    for (uint16_t command : {cmOK, cmCancel, cmYes, cmNo}) {
        TProgram app(driver);
        app.InitApplication();
        TDialog d(TRect(10, 2, 40, 10), "Ask");
        app.deskTop->Insert(&d);
        // A null result means that nobody took the command, so the dialog did not clear the event.
        EXPECT_EQ(Message(&d, evCommand, command, nullptr), nullptr) << "not modal: left alone";
        // ExecView puts the dialog on the desktop itself, so it must not be there already.
        app.deskTop->Remove(&d);
        driver.Then([&] { Message(&d, evCommand, command, nullptr); });
        EXPECT_EQ(app.deskTop->ExecView(&d), command);
    }
}

TEST_F(DialogTest, CloseIconClickEndsAModalDialogWithCancel) {
    TProgram app(driver);
    app.InitApplication();
    TDialog d(TRect(10, 2, 40, 10), "Ask");
    // The desktop starts on screen row 1; the close icon is at columns 2..4.
    driver.Click(10 + 3, 2 + 1);
    EXPECT_EQ(app.deskTop->ExecView(&d), cmCancel);
}

TEST_F(DialogTest, CancelIsAlwaysValid) {
    class TRefuser : public TView {
    public:
        using TView::TView;
        // The dialog asks its children before it accepts a command, and this child refuses them
        // all. Cancel has to pass regardless, or a dialog with a bad field could not be left.
        bool Valid(uint16_t) override { return false; }
    };
    TDialog d(TRect(0, 0, 30, 8), "Ask");
    d.Insert(new TRefuser(TRect(1, 1, 3, 2)));
    EXPECT_TRUE(d.Valid(cmCancel));
    EXPECT_FALSE(d.Valid(cmOK));
}

TEST_F(DialogTest, WindowCommandsGoOffWhenTheLastDialogEnds) {
    TProgram app(driver);
    app.InitApplication();
    TDialog d(TRect(10, 2, 40, 10), "Ask");
    // This runs while the dialog is open, which shows that the command was on before it went off.
    driver.Then([&] { EXPECT_TRUE(TView::CommandEnabled(cmClose)) << "the running dialog can close"; });
    driver.Key(kbEsc);
    EXPECT_EQ(app.deskTop->ExecView(&d), cmCancel);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(d.GetState(sfSelected));
}
