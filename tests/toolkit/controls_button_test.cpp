/*
 * Runs a dialog with an input line and two buttons through scripted keys and mouse events, and
 * checks how the buttons look, which of them is the default and which command a press sends. Steps
 * are queued on the driver first and happen when Run starts the dialog; checks placed in Then see
 * the state between two events. Run returns the command that closed the dialog, and the recording
 * dialog keeps the commands that passed through it. The tests of looks use Show and read the
 * button's cells instead.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/inputline.h"

namespace {
// Keeps every command that reaches the dialog, with its info pointer.
class TRecordingDialog : public TDialog {
public:
    using TDialog::TDialog;
    // The command is noted before the base class sees the event, so what the base class does with
    // it cannot change the record.
    void HandleEvent(TEvent& e) override {
        if (e.what == evCommand) commands.emplace_back(e.message.command, e.message.infoPtr);
        TDialog::HandleEvent(e);
    }
    std::vector<std::pair<uint16_t, void*>> commands;
};

// A dialog with a name line, a default OK and a normal Cancel button.
class ButtonTest : public ControlsTest {
protected:
    // The order of insertion is the order in which Tab visits the views. The line is selected
    // last, so a test starts with the focus there unless it moves it.
    ButtonTest() {
        line = new TInputLine(TRect(2, 2, 22, 3), 20);
        ok = new TButton(TRect(2, 4, 12, 6), "~O~K", cmOK, bfDefault);
        cancel = new TButton(TRect(14, 4, 26, 6), "~C~ancel", cmCancel, bfNormal);
        d.Insert(line);
        d.Insert(ok);
        d.Insert(cancel);
        line->Select();
    }
    TRecordingDialog d{TRect(0, 0, 40, 10), "Buttons"};
    TInputLine* line;
    TButton *ok, *cancel;
};
}

TEST_F(ButtonTest, DrawsTheFaceWithItsShadowInThePaletteColours) {
    Show(d);
    // The button is 10 x 2, but its last column and bottom row are shadow, and the title is
    // centred in what is left.
    EXPECT_EQ(Picture(ok),
              "    OK   ▄\n"
              "  ▀▀▀▀▀▀▀▀");
    EXPECT_EQ(Picture(cancel),
              "   Cancel  ▄\n"
              "  ▀▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(AttrIn(ok, 0, 0), AppAttr(46)) << "the left column belongs to the shadow colour";
    EXPECT_EQ(AttrIn(ok, 9, 0), AppAttr(46));
    EXPECT_EQ(AttrIn(ok, 5, 1), AppAttr(46));
    // A fixed value beside the palette lookup: a wrong palette would change both sides of the next
    // check alike and go unnoticed.
    EXPECT_EQ(AttrIn(ok, 1, 0), 0x2B) << "the default button under the colour palette";
    EXPECT_EQ(AttrIn(ok, 1, 0), AppAttr(42));
    EXPECT_EQ(AttrIn(ok, 4, 0), AppAttr(45)) << "its hot letter";
    EXPECT_EQ(AttrIn(cancel, 1, 0), AppAttr(41)) << "a normal button";
    EXPECT_EQ(AttrIn(cancel, 3, 0), AppAttr(45));
    // Focusing a normal button gives it the default role, so two buttons change their colour at
    // once.
    cancel->Select();
    app.Flush();
    EXPECT_EQ(AttrIn(cancel, 1, 0), AppAttr(43)) << "the focused button";
    EXPECT_EQ(AttrIn(ok, 1, 0), AppAttr(41)) << "no longer the default";
}

TEST_F(ButtonTest, LeftJustifiedTitleAndTallerButtons) {
    auto* left = new TButton(TRect(2, 6, 14, 9), "~L~eft", 100, bfLeftJust);
    d.Insert(left);
    Show(d);
    // With three rows the shadow's right edge starts with a half block and goes on with a full
    // one.
    EXPECT_EQ(Picture(left),
              "  Left     ▄\n"
              "           █\n"
              "  ▀▀▀▀▀▀▀▀▀▀");
}

TEST_F(ButtonTest, ExactlyOneButtonIsTheDefaultAndEnterPressesIt) {
    struct Case {
        const char* focus;
        uint16_t expected;
    };
    for (Case c : {Case{"line", cmOK}, Case{"ok", cmOK}, Case{"cancel", cmCancel}}) {
        TView* focus = std::string(c.focus) == "line" ? static_cast<TView*>(line)
            : std::string(c.focus) == "ok"            ? static_cast<TView*>(ok)
                                                      : static_cast<TView*>(cancel);
        driver
            .Then([&] {
                focus->Select();
                // Two booleans that differ mean that exactly one button is the default.
                EXPECT_NE(ok->IsDefault(), cancel->IsDefault()) << c.focus;
            })
            .Key(kbEnter);
        // The dialog runs once per case with the same views. The step captures focus by reference,
        // which holds because Run plays it before the iteration ends.
        EXPECT_EQ(Run(d), c.expected) << "focus on " << c.focus;
    }
}

TEST_F(ButtonTest, TabMovesTheFocusAndTheDefaultRoleFollows) {
    driver.Then([&] { EXPECT_EQ(d.Current(), line); })
        .Key(kbTab)
        .Then([&] {
            EXPECT_EQ(d.Current(), ok);
            EXPECT_TRUE(ok->IsDefault());
        })
        .Key(kbTab)
        .Then([&] {
            EXPECT_EQ(d.Current(), cancel);
            EXPECT_TRUE(cancel->IsDefault());
            EXPECT_FALSE(ok->IsDefault());
        })
        .Key(kbShiftTab, kbLeftShift)
        .Key(kbShiftTab, kbLeftShift)
        .Then([&] {
            EXPECT_EQ(d.Current(), line);
            EXPECT_TRUE(ok->IsDefault()) << "handed back when the focus left the normal button";
            EXPECT_FALSE(cancel->IsDefault());
        })
        .Key(kbEsc);
    EXPECT_EQ(Run(d), cmCancel);
}

TEST_F(ButtonTest, SpacePressesOnlyTheFocusedButton) {
    // Typed while the line has the focus, so the space lands in its text and the dialog stays
    // open.
    driver.Type(" ")
        .Then([&] {
            EXPECT_EQ(line->Text(), " ") << "in the input line Space is text";
            cancel->Select();
        })
        .Key(kbSpace);
    EXPECT_EQ(Run(d), cmCancel);
    driver.Then([&] { ok->Select(); }).Key(kbSpace);
    EXPECT_EQ(Run(d), cmOK);
}

TEST_F(ButtonTest, PressingPutsTheCommandWithTheButtonAsInfo) {
    // Cancel is focused but not the default at the start, and Space presses the focused button.
    driver.Then([&] { cancel->Select(); }).Key(kbSpace);
    Run(d);
    ASSERT_FALSE(d.commands.empty());
    // The info pointer is the button itself, which lets a receiver tell apart two buttons with the
    // same command.
    EXPECT_EQ(d.commands.back(), std::make_pair(cmCancel, static_cast<void*>(cancel)));
}

TEST_F(ButtonTest, HotLetterWithAltAlwaysAndAloneOnlyOutsideAnInputLine) {
    driver.Key(GetAltCode('C'));
    EXPECT_EQ(Run(d), cmCancel) << "Alt+C from the input line";
    // The first run has already left commands in the record, so the check compares with this count
    // and not with zero.
    size_t before = d.commands.size();
    driver.Then([&] { line->Select(); })
        .Type("c")
        .Then([&] {
            EXPECT_EQ(line->Text(), "c");
            EXPECT_EQ(d.commands.size(), before) << "the letter pressed nothing";
            // With the focus on a button no view takes letters as text, so the same "c" now counts
            // as a hot key.
            ok->Select();
        })
        .Type("c");
    EXPECT_EQ(Run(d), cmCancel) << "the letter alone with a button focused";
    driver.Then([&] { cancel->Select(); }).Type("O");
    EXPECT_EQ(Run(d), cmOK) << "upper case works too";
}

TEST_F(ButtonTest, MouseReleaseOnTheButtonPressesItAndShowsItHeldMeanwhile) {
    // Positions are relative to the button, not to the dialog or the screen.
    MouseAt(evMouseDown, ok, 3, 0).Then([&] {
        EXPECT_EQ(Picture(ok),
                  "     OK   \n"
                  "          ")
            << "held down: moved right, no shadow";
        // While held, the face moves one column to the right: column 1 takes the shadow colour,
        // and column 9, shadow before, is now face.
        EXPECT_EQ(AttrIn(ok, 1, 0), AppAttr(46));
        EXPECT_EQ(AttrIn(ok, 9, 0), AppAttr(42));
    });
    MouseAt(evMouseUp, ok, 3, 0);
    EXPECT_EQ(Run(d), cmOK);
    EXPECT_EQ(d.Current(), line) << "a click does not take the focus from the field";
}

TEST_F(ButtonTest, MouseReleasedOffTheButtonDoesNotPressIt) {
    MouseAt(evMouseDown, ok, 3, 0);
    // Row 3 lies below a button two rows high. The mouse is still held, so the button must come up
    // on the move alone, before the release.
    MouseAt(evMouseMove, ok, 3, 3).Then([&] {
        EXPECT_EQ(Picture(ok),
                  "    OK   ▄\n"
                  "  ▀▀▀▀▀▀▀▀")
            << "up again once the mouse left it";
    });
    MouseAt(evMouseUp, ok, 3, 3);
    // Row 1 is the shadow: a click there is inside the button's rectangle and still presses
    // nothing.
    ClickAt(ok, 5, 1).Then([&] { EXPECT_TRUE(d.commands.empty()); }).Key(kbEsc);
    EXPECT_EQ(Run(d), cmCancel);
}

TEST_F(ButtonTest, GrabFocusButtonTakesTheFocusWhenClicked) {
    auto* grab = new TButton(TRect(28, 4, 38, 6), "~Y~es", cmYes, bfGrabFocus);
    d.Insert(grab);
    // Puts the focus back on the field, so that the click has to move it for the last check to
    // hold.
    line->Select();
    ClickAt(grab, 3, 0);
    EXPECT_EQ(Run(d), cmYes);
    EXPECT_EQ(d.Current(), grab);
}

TEST_F(ButtonTest, ADisabledCommandGreysTheButtonAndItCannotBePressed) {
    // The command is disabled before the button is made, so the button has to look up the state as
    // it starts and not wait for a change.
    TView::DisableCommand(cmYes);
    auto* yes = new TButton(TRect(28, 4, 38, 6), "~Y~es", cmYes, bfNormal);
    d.Insert(yes);
    line->Select();
    driver
        .Then([&] {
            EXPECT_TRUE(yes->GetState(sfDisabled));
            EXPECT_EQ(AttrIn(yes, 1, 0), AppAttr(44));
            EXPECT_EQ(AttrIn(yes, 3, 0), AppAttr(44)) << "the hot letter greyed too";
        })
        .Key(GetAltCode('Y'));
    // Neither the Alt key queued above nor this click may send a command, which the next step
    // checks before it enables the command.
    ClickAt(yes, 3, 0)
        .Then([&] {
            EXPECT_TRUE(d.commands.empty());
            // Enabling does not touch the button directly. The idle step after this gives the
            // program the chance to pass the change on, and then the same Alt key works.
            TView::EnableCommand(cmYes);
        })
        .Idle()
        .Then([&] {
            EXPECT_FALSE(yes->GetState(sfDisabled)) << "the command set change reached the button";
            EXPECT_EQ(AttrIn(yes, 1, 0), AppAttr(41));
        })
        .Key(GetAltCode('Y'));
    // The command comes from the second Alt+Y; had the button stayed disabled, nothing in the
    // script would close the dialog.
    EXPECT_EQ(Run(d), cmYes);
}

TEST_F(ButtonTest, BroadcastButtonBroadcastsItsCommandToTheOwner) {
    struct TListener : TView {
        // The listener adds broadcasts to its event mask so that they are delivered to it.
        explicit TListener(const TRect& r) : TView(r) { eventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == 200) heard = e.message.infoPtr;
        }
        void* heard = nullptr;
    };
    auto* listener = new TListener(TRect(1, 8, 2, 9));
    auto* b = new TButton(TRect(28, 4, 38, 6), "~S~end", 200, bfBroadcast);
    d.Insert(listener);
    d.Insert(b);
    // No Select comes before this, so the test relies on the button inserted last having the
    // focus.
    driver.Key(kbSpace)
        .Then([&] {
            EXPECT_EQ(listener->heard, b);
            EXPECT_TRUE(d.commands.empty()) << "no command event is put";
        })
        .Key(kbEsc);
    Run(d);
}

TEST_F(ButtonTest, MonochromeScreensShowMarkersForTheFocusedAndTheDefaultButton) {
    // Set before the first drawing, since the look is chosen by palette: markers in place of
    // colour and shadow.
    TProgram::appPalette = apMonochrome;
    Show(d);
    cancel->Select();
    // Going to Cancel and back to the line hands the default role to OK again, which is the state
    // the arrows mark.
    line->Select();
    ok->DrawView();
    EXPECT_EQ(Picture(ok),
              "→[  OK  ]←\n"
              "          ")
        << "the default button";
    cancel->Select();
    app.Flush();
    EXPECT_EQ(Picture(cancel),
              "»[ Cancel ]«\n"
              "            ")
        << "the focused button";
    // Cancel has the focus and with it the default role, so OK shows blanks where its arrows were.
    EXPECT_EQ(Picture(ok),
              " [  OK  ] \n"
              "          ");
}
