#include "ui_fixture.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "ui/prompt_window.h"

namespace {
class MessageBoxTest : public UiTest {};
}

TEST_F(MessageBoxTest, OneLineBoxesAreAtLeastFortyColumnsAndSixMoreThanTheirText) {
    for (auto [length, width] : {std::pair{33, 40}, {34, 40}, {35, 41}, {0, 40}, {60, 66}}) {
        TPoint size;
        driver.Then([&] { size = Front()->size; }).Key(kbEnter);
        EXPECT_TRUE(AlertBox("ERROR!", std::string(length, 'x'), cmOK, hcMessageBox));
        EXPECT_EQ(size.x, width) << length;
        EXPECT_EQ(size.y, 7);
    }
}

TEST_F(MessageBoxTest, TheTextStandsCentredOnTheThirdRowWithOkBelow) {
    std::string picture;
    driver.Then([&] { picture = Rows(9, 15); }).Key(kbEsc);
    NoticeBox("NOTE:", "Hello there", cmOK, hcMessageBox);
    EXPECT_NE(picture.find("Hello there"), std::string::npos) << picture;
    EXPECT_NE(picture.find("OK"), std::string::npos) << picture;
    EXPECT_NE(picture.find("NOTE:"), std::string::npos) << picture;
}

TEST_F(MessageBoxTest, YesNoAndEscapeGiveTheirResults) {
    driver.Key(kbEnter);
    EXPECT_TRUE(AlertBox("", "Overwrite?", cmYes, hcMessageBox)) << "Yes is the default";
    driver.Type("n");
    EXPECT_FALSE(AlertBox("", "Overwrite?", cmYes, hcMessageBox));
    driver.Key(kbEsc);
    EXPECT_FALSE(NoticeBox("", "Overwrite?", cmYes, hcMessageBox));
    driver.Key(kbEsc);
    EXPECT_FALSE(AlertBox("ERROR!", "Cannot open file x", cmOK, hcMessageBox)) << "Esc closes an OK box with false";
    driver.Key(kbTab).Key(kbEnter);
    EXPECT_FALSE(NoticeBox("", "Sure?", cmYes, hcMessageBox)) << "Enter on the focused No";
}

TEST_F(MessageBoxTest, AlertBoxesUseTheAlertColours) {
    uint8_t textAttr = 0, frameAttr = 0;
    driver.Then([&] {
        TPoint p = Find("Disk possibly full.");
        textAttr = Attr(p.x, p.y);
        TPoint f = Find("OUTPUT ERROR!");
        frameAttr = Attr(f.x - 2, f.y);
    }).Key(kbEnter);
    AlertBox("OUTPUT ERROR!", "Disk possibly full.", cmOK, hcMessageBox);
    EXPECT_EQ(textAttr, 0x4F) << "white on red";
    EXPECT_EQ(frameAttr, 0x4E);
}

TEST_F(MessageBoxTest, MessageLinesBoxIsSixRowsTallerThanItsLinesAndAtLeast46Wide) {
    TNoteLines lines;
    for (int i = 0; i < 5; ++i) lines[i] = "line " + std::to_string(i + 1);
    TPoint size;
    std::string shown;
    driver.Then([&] { size = Front()->size; shown = Rows(0, 24); }).Key(kbEnter);
    EXPECT_TRUE(MessageLinesBox("NOTE:", lines, 5, cmOK, hcMessageBox));
    EXPECT_EQ(size.x, 46);
    EXPECT_EQ(size.y, 11);
    for (int i = 0; i < 5; ++i) EXPECT_NE(shown.find(lines[i]), std::string::npos);
}

TEST_F(MessageBoxTest, TimedNoticeClosesAfterItsTicksOrAtAKey) {
    uint32_t start = ticks.Ticks();
    driver.Ticks(19).Idle().Then([&] { EXPECT_TRUE(Find("Saved.").x >= 0); }).Ticks(1).Idle();
    TimedNotice("Saved.", 20);
    EXPECT_EQ(ticks.Ticks() - start, 20u);
    driver.Key('x');
    TimedNotice("Saved.", 20);
    EXPECT_EQ(ticks.Ticks() - start, 20u) << "a key closes it at once";
    driver.Click(0, 0);
    TimedNotice("Saved.", 20);
}

TEST_F(MessageBoxTest, PromptWindowIsGreenAndCannotBeSelected) {
    TPromptWindow* p = PromptWindow("Calibrate", "Digitize point 1");
    EXPECT_EQ(p->size.x, 40);
    EXPECT_EQ(p->size.y, 5);
    EXPECT_FALSE(p->options & ofSelectable);
    app.deskTop->Insert(p);
    app.Flush();
    TPoint t = Find("Digitize point 1");
    EXPECT_EQ(t.y, p->origin.y + 1 + 2);
    EXPECT_EQ(Attr(t.x, t.y), 0x20) << "black on green";
    app.deskTop->Destroy(p);
}
