/*
 * Shows topics from a small help file in the modal help window and checks the topic picked, the
 * window's size and its text. ShowHelp returns only when the window is closed, so each test first
 * queues driver steps that read the screen and press a key, then calls it. The fixture's Show does
 * this for one context and leaves the result in size and text for the checks after it.
 */
#include "files/help_window.h"
#include "ui/commands.h"
#include "viewer_fixture.h"

namespace {
std::string Lines(int n, const std::string& word) {
    std::string s;
    // Lines end in CR LF, so the help reader has to drop the CR too.
    for (int i = 1; i <= n; ++i) s += word + " " + std::to_string(i) + "\r\n";
    return s;
}

class HelpWindowTest : public ViewerTest {
protected:
    HelpWindowTest() {
        // In hex the topics start at 0x1110 (4368), 0x2320 (8992), 0x1120 (4384) and 0x1130
        // (4400). The first line reads as topic 0, the one at 0x1120 holds a single empty line,
        // and the last has no end mark.
        helpFile = Write("VORNEL.HLP",
                         "Desktop help\r\n"
                         "welcome text\r\n"
                         "\x01\r\n"
                         "  4368 Communication settings\r\n" +
                             Lines(3, "comm") +
                             "\x01\r\n"
                             "  8992\r\n" +
                             Lines(30, "viewer") +
                             "\x01\r\n"
                             "  4384\r\n"
                             "\r\n"
                             "\x01\r\n"
                             "  4400\r\n"
                             "calibrate to the end of the file\r\n");
    }
    // Shows help for ctx and reports the window's size and text.
    void Show(uint16_t ctx) {
        driver
            .Then([&] {
                TView* top = app.Current();
                size = top->size;
                text = Rows(0, 24);
            })
            .Key(kbEsc);
        ShowHelp(ctx, helpFile);
    }
    std::string helpFile, text;
    TPoint size;
};
}

TEST_F(HelpWindowTest, TheTopicCoveringTheContextIsShownInAWindowAsTallAsItNeeds) {
    Show(0x1110);
    // Three lines of text and two rows of frame make 5.
    EXPECT_EQ(size, (TPoint{70, 5}));
    EXPECT_NE(text.find("comm 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("viewer 1"), std::string::npos);
    Show(0x111F);
    EXPECT_NE(text.find("comm 1"), std::string::npos) << "a topic serves sixteen contexts";
    Show(hcViewer);
    // Thirty lines would need 32 rows; the window stops at 18 and leaves the rest to scrolling.
    EXPECT_EQ(size, (TPoint{70, 18})) << "30 lines give the highest window";
    EXPECT_NE(text.find("viewer 1"), std::string::npos);
}

TEST_F(HelpWindowTest, ContextZeroShowsTheFirstTopicThatReadsAsZero) {
    Show(0);
    EXPECT_NE(text.find("welcome text"), std::string::npos) << text;
    EXPECT_EQ(size.y, 3) << "one line and the frame";
}

TEST_F(HelpWindowTest, NoTopicOrAnEmptyTopicSaysHelpIsNotAvailable) {
    // No topic covers 0x5000, so only the message is shown, 4 rows high; 0x1120 finds its empty
    // line, which adds one.
    for (auto [ctx, height] : {std::pair{uint16_t(0x5000), 4}, {uint16_t(0x1120), 5}}) {
        Show(ctx);
        EXPECT_EQ(size, (TPoint{70, height})) << std::hex << ctx << ": an empty topic keeps its empty line";
        EXPECT_NE(text.find("                 Help not available in this context."), std::string::npos) << text;
    }
}

TEST_F(HelpWindowTest, ATopicEndingAtTheEndOfTheFileIsShownWhole) {
    Show(0x1130);
    EXPECT_NE(text.find("calibrate to the end of the file"), std::string::npos) << text;
}

TEST_F(HelpWindowTest, TheHelpWindowIsYellowOnMagentaAndTitledHelp) {
    std::string title;
    uint8_t attr = 0;
    driver
        .Then([&] {
            TPoint p = Find("comm 1");
            attr = Attr(p.x, p.y);
            title = Rows(0, 24);
        })
        .Key(kbEsc);
    ShowHelp(0x1110, helpFile);
    // Background 5 is magenta and foreground 0xE is yellow.
    EXPECT_EQ(attr, 0x5E);
    EXPECT_NE(title.find(" Help "), std::string::npos);
}

TEST_F(HelpWindowTest, AHelpRequestWhileHelpIsOpenDoesNothing) {
    int inner = 0;
    driver
        .Then([&] {
            // If this opened a second window, the single queued Esc would close only that one, and
            // the outer window would be left without its key.
            ShowHelp(0, helpFile);  // returns at once
            ++inner;
        })
        .Key(kbEsc);
    ShowHelp(0x1110, helpFile);
    EXPECT_EQ(inner, 1);
    // The flag must be cleared on closing, or later help requests would be ignored.
    EXPECT_FALSE(HelpShowing);
}

TEST_F(HelpWindowTest, AMissingHelpFileGivesTheErrorWithItsFullName) {
    std::string shown;
    std::string missing = (dir / "NOPE.HLP").string();
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    ShowHelp(0, missing);
    EXPECT_NE(shown.find("ERROR!"), std::string::npos);
    EXPECT_NE(shown.find("Cannot open file " + missing), std::string::npos) << shown;
}

TEST_F(HelpWindowTest, TheWheelScrollsALongTopic) {
    TPoint first;
    std::string shown, row;
    // The blank after the 1 keeps the search from matching "viewer 10" and the lines after it.
    driver.Then([&] { first = Find("viewer 1 "); })
        .Wheel(40, 12, 2)
        .Then([&] {
            shown = Rows(0, 24);
            // The row that held "viewer 1" is read again at the same place: two notches of three
            // lines bring up "viewer 7".
            row = Region(first.x, first.y, 8, 1);
        })
        .Key(kbEsc);
    ShowHelp(hcViewer, helpFile);
    ASSERT_NE(first.x, -1);
    EXPECT_EQ(row, "viewer 7") << "two notches scroll six lines:\n" << shown;
}
