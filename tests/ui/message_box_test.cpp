/*
 * Exercises the alert, notice, message-lines, timed and prompt boxes as a user would meet them:
 * size, picture, colours, keys and return values. Except for the prompt window, which is inserted
 * into the desktop and not run, a box holds control until it closes, so the tests queue their
 * steps and keys in the driver beforehand. What a step sees mostly goes into variables captured by
 * reference and is checked after the call, when the box has closed.
 */
#include <gmock/gmock.h>
#include "ui_fixture.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "ui/prompt_window.h"

using ::testing::HasSubstr;

namespace {
class MessageBoxTest : public UiTest {};
}

TEST_F(MessageBoxTest, OneLineBoxesAreAtLeastFortyColumnsAndSixMoreThanTheirText) {
    // The width is the larger of 40 and length + 6: 34 characters still give 40, 35 give 41, and
    // an empty text gives 40.
    for (auto [length, width] : {std::pair{33, 40}, {34, 40}, {35, 41}, {0, 40}, {60, 66}}) {
        TPoint size;
        driver.Then([&] { size = Front()->size; }).Key(kbEnter);
        EXPECT_TRUE(AlertBox("ERROR!", std::string(size_t(length), 'x'), cmOK, hcMessageBox));
        EXPECT_EQ(size.x, width) << length;
        EXPECT_EQ(size.y, 7);
    }
}

TEST_F(MessageBoxTest, TheTextStandsCentredOnTheThirdRowWithOkBelow) {
    // A 40 x 7 box centred on the 80 x 23 desktop below the menu bar: its
    // frame at columns 20..59, rows 9..15. Mid is 20: the 11 characters
    // start at column 20 - 11 / 2 = 15 of the box, on its row 2; the OK
    // button takes columns 15..24 of rows 4 and 5, its shadow the last
    // column and the row below the face.
    std::string picture;
    TPoint text, title;
    driver
        .Then([&] {
            picture = Region(20, 9, 40, 7);
            text = Find("Hello there");
            title = Find(" NOTE: ");
        })
        .Key(kbEsc);
    NoticeBox("NOTE:", "Hello there", cmOK, hcMessageBox);
    EXPECT_EQ(text.x, 35);
    EXPECT_EQ(text.y, 11);
    EXPECT_EQ(title.y, 9);
    EXPECT_EQ(picture,
              "╔═[■]═══════════ NOTE: ════════════════╗\n"
              "║                                      ║\n"
              "║              Hello there             ║\n"
              "║                                      ║\n"
              "║                  OK   ▄              ║\n"
              "║                ▀▀▀▀▀▀▀▀              ║\n"
              "╚══════════════════════════════════════╝");
}

TEST_F(MessageBoxTest, YesAndNoStandSideBySideUnderTheText) {
    // Mid - 10 = 10: Yes at columns 10..18 of the box, No at 20..27, so on
    // the screen Yes at 30..38 and No at 40..47, both on row 13.
    TPoint text, yes, no;
    char32_t yesShadow = 0, noShadow = 0;
    driver
        .Then([&] {
            text = Find("Overwrite?");
            yes = Find("Yes");
            no = Find("No ");
            yesShadow = TheScreen().At(38, 13).ch;
            noShadow = TheScreen().At(47, 13).ch;
        })
        .Key(kbEsc);
    AlertBox("", "Overwrite?", cmYes, hcMessageBox);
    EXPECT_EQ(text.x, 20 + 20 - 10 / 2);
    EXPECT_EQ(text.y, 11);
    EXPECT_EQ(yes.y, 13);
    EXPECT_EQ(no.y, 13);
    EXPECT_GE(yes.x, 30);
    EXPECT_LE(yes.x + 3, 38) << "inside Yes's face";
    EXPECT_GE(no.x, 40);
    EXPECT_LE(no.x + 2, 47);
    EXPECT_EQ(yesShadow, U'▄') << "Yes's shadow";
    EXPECT_EQ(noShadow, U'▄') << "No's shadow";
}

TEST_F(MessageBoxTest, YesNoAndEscapeGiveTheirResults) {
    // Each key is queued just before the box that takes it; one left over would go to the next
    // box.
    driver.Key(kbEnter);
    EXPECT_TRUE(AlertBox("", "Overwrite?", cmYes, hcMessageBox)) << "Yes is the default";
    driver.Type("n");
    EXPECT_FALSE(AlertBox("", "Overwrite?", cmYes, hcMessageBox));
    driver.Key(kbEsc);
    EXPECT_FALSE(NoticeBox("", "Overwrite?", cmYes, hcMessageBox));
    driver.Key(kbEsc);
    EXPECT_FALSE(AlertBox("ERROR!", "Cannot open file x", cmOK, hcMessageBox)) << "Esc closes an OK box with false";
    // Tab moves the focus from Yes to No, so Enter gives false here although Yes is the default.
    driver.Key(kbTab).Key(kbEnter);
    EXPECT_FALSE(NoticeBox("", "Sure?", cmYes, hcMessageBox)) << "Enter on the focused No";
}

TEST_F(MessageBoxTest, AlertBoxesUseTheAlertColours) {
    uint8_t textAttr = 0, frameAttr = 0;
    driver
        .Then([&] {
            TPoint p = Find("Disk possibly full.");
            textAttr = Attr(p.x, p.y);
            TPoint f = Find("OUTPUT ERROR!");
            // The title has a blank on each side, so the frame's line begins two cells left of its
            // first letter.
            frameAttr = Attr(f.x - 2, f.y);
        })
        .Key(kbEnter);
    AlertBox("OUTPUT ERROR!", "Disk possibly full.", cmOK, hcMessageBox);
    // The high digit of an attribute is the background and the low one the foreground: text and
    // frame share the red 4.
    EXPECT_EQ(textAttr, 0x4F) << "white on red";
    EXPECT_EQ(frameAttr, 0x4E);
}

TEST_F(MessageBoxTest, MessageLinesBoxIsSixRowsTallerThanItsLinesAndAtLeast46Wide) {
    TNoteLines lines;
    for (size_t i = 0; i < 5; ++i) lines[i] = "line " + std::to_string(i + 1);
    TPoint size;
    std::string shown;
    driver
        .Then([&] {
            size = Front()->size;
            // Takes all 25 rows of the screen while the box is open, for the search after it has
            // closed.
            shown = Rows(0, 24);
        })
        .Key(kbEnter);
    EXPECT_TRUE(MessageLinesBox("NOTE:", lines, 5, cmOK, hcMessageBox));
    EXPECT_EQ(size.x, 46);
    EXPECT_EQ(size.y, 11);
    for (size_t i = 0; i < 5; ++i) EXPECT_THAT(shown, HasSubstr(lines[i]));
}

TEST_F(MessageBoxTest, TimedNoticeClosesAfterItsTicksOrAtAKeyOrAMousePress) {
    // Set once for all three notices: only the first may use up ticks, so the difference stays 20
    // after the key and the mouse press.
    uint32_t start = ticks.Ticks();
    // After 19 of the 20 ticks the notice must still be up; the twentieth closes it.
    driver.Ticks(19).Idle().Then([&] { EXPECT_TRUE(Find("Saved.").x >= 0); }).Ticks(1).Idle();
    TimedNotice("Saved.", 20);
    EXPECT_EQ(ticks.Ticks() - start, 20u);
    driver.Key('x');
    TimedNotice("Saved.", 20);
    EXPECT_EQ(ticks.Ticks() - start, 20u) << "a key closes it at once";
    bool shownAtTheClick = false;
    driver.Then([&] {
        shownAtTheClick = Find("Saved.").x >= 0;
        // Queued from inside the step, so that the press comes while the notice is open.
        driver.QueueMouse(evMouseDown, {0, 0}, mbLeftButton);
    });
    TimedNotice("Saved.", 20);
    EXPECT_TRUE(shownAtTheClick);
    EXPECT_EQ(ticks.Ticks() - start, 20u) << "a mouse press closes it at once";
    EXPECT_TRUE(driver.ScriptDone());
    app.Flush();
    EXPECT_EQ(Find("Saved.").x, -1);
}

TEST_F(MessageBoxTest, PromptWindowIsGreenAndCannotBeSelected) {
    TOwnedView<TPromptWindow> p = PromptWindow("Calibrate", "Digitize point 1");
    EXPECT_EQ(p->size.x, 40);
    EXPECT_EQ(p->size.y, 5);
    EXPECT_FALSE(p->options & ofSelectable);
    app.deskTop->Insert(p.get());
    app.Flush();
    TPoint t = Find("Digitize point 1");
    // One row for the desktop's offset on the screen and two for the text's row in the window.
    EXPECT_EQ(t.y, p->origin.y + 1 + 2);
    EXPECT_EQ(Attr(t.x, t.y), 0x20) << "black on green";
}
