/*
 * Checks where the message boxes put their frame, text rows and buttons, from a one-line text up
 * to one taller than the desktop. The box calls return only when the box closes, so each test
 * first queues a driver step that inspects the open box and a key that closes it, and only then
 * calls the box. Bounds are relative to the desktop or the box, while Region and Find use screen
 * coordinates, one row further down than the desktop's.
 */
#include "toolkit/button.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "ui_fixture.h"

// The desktop of the 80 x 25 terminal is 80 x 23, from screen row 1.
namespace {
class MessageBoxLayoutTest : public UiTest {
protected:
    // The front box's buttons' bounds, in the box.
    std::vector<TRect> ButtonBounds() const {
        std::vector<TRect> r;
        // The order is that of Children(), and the tests rely on it: Yes comes before No. The
        // static_cast is unchecked, so Front() has to be a group.
        for (TView* v : static_cast<TGroup*>(Front())->Children())
            if (dynamic_cast<TButton*>(v)) r.push_back(v->GetBounds());
        return r;
    }
    // The rows of a box's text, from column 3 of the box, blanks at the end removed.
    std::vector<std::string> TextRows(int firstRow, int count) const {
        TPoint at = Front()->MakeGlobal({3, firstRow});
        std::vector<std::string> rows;
        rows.reserve(size_t(count));
        // Three columns stay out on each side, so an 80-column box gives rows of 74 cells.
        for (int i = 0; i < count; ++i) rows.push_back(RightTrim(Region(at.x, at.y + i, Front()->size.x - 6, 1)));
        return rows;
    }
};

std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// A program directory of 135 characters, as a deep Linux path easily is.
const std::string longDir = "/home/annemarie/north-basin-field-campaign-2024/survey-sheets-digitized-by-hand/"
                            "contour-maps-of-the-upper-valley/sheet-0042-revision-b/";
}

TEST_F(MessageBoxLayoutTest, ATextThatFitsStandsCentredOnRowTwoWithOkBelow) {
    driver.Then([&] {
        // Centring gives column (80 - 40) / 2 = 20 and desktop row (23 - 7) / 2 = 8, which is
        // screen row 9.
        EXPECT_EQ(Front()->GetBounds(), TRect(20, 8, 60, 15)) << "40 x 7, centred on the desktop";
        EXPECT_EQ(ButtonBounds(), std::vector<TRect>{TRect(15, 4, 25, 6)});
        app.Flush();
        // Mid 20 less half the text's 11 cells: the text starts in column 15.
        EXPECT_EQ(Region(20, 9, 40, 5),
                  "╔═[■]═══════════ NOTE: ════════════════╗\n"
                  "║" +
                      Blanks(38) +
                      "║\n"
                      "║" +
                      Blanks(14) + "Hello there" + Blanks(13) +
                      "║\n"
                      "║" +
                      Blanks(38) +
                      "║\n"
                      "║" +
                      Blanks(14) + "    OK   ▄" + Blanks(14) + "║");
    });
    driver.Key(kbEnter);
    EXPECT_TRUE(NoticeBox("NOTE:", "Hello there", cmOK, hcMessageBox));
}

TEST_F(MessageBoxLayoutTest, YesAndNoStandBelowTheText) {
    driver.Then([&] {
        EXPECT_EQ(Front()->GetBounds(), TRect(20, 8, 60, 15));
        // The outer parentheses keep the comma between the two rectangles from splitting the
        // macro's arguments.
        EXPECT_EQ(ButtonBounds(), (std::vector<TRect>{TRect(10, 4, 19, 6), TRect(20, 4, 28, 6)}));
        app.Flush();
        // Box left 20 plus mid 20, less 19 / 2 = 9 for the 19 characters; the box's top is screen
        // row 9 and the text is on its row 2.
        EXPECT_EQ(Find("Overwrite the file?"), (TPoint{20 + 20 - 9, 9 + 2}));
    });
    driver.Key(kbEsc);
    EXPECT_FALSE(AlertBox("WARNING!", "Overwrite the file?", cmYes, hcMessageBox));
}

TEST_F(MessageBoxLayoutTest, ALongNameWrapsOverMoreRowsAndTheBoxStaysOnTheScreen) {
    const std::string text = "Cannot open file " + longDir + "VORNEL.HLP";
    driver.Then([&] {
        EXPECT_EQ(Front()->GetBounds(), TRect(0, 7, 80, 16)) << "as wide as the screen, three rows of text";
        // A row ends after a slash and not after a hyphen: the first is 65 cells long, and
        // "survey-" would still fit in the 74, at 72.
        EXPECT_EQ(TextRows(2, 3),
                  (std::vector<std::string>{"Cannot open file /home/annemarie/north-basin-field-campaign-2024/",
                                            "survey-sheets-digitized-by-hand/contour-maps-of-the-upper-valley/",
                                            "sheet-0042-revision-b/VORNEL.HLP"}));
        EXPECT_EQ(ButtonBounds(), std::vector<TRect>{TRect(35, 6, 45, 8)}) << "OK centred below the text";
        app.Flush();
        EXPECT_EQ(Region(0, 8, 5, 1), "╔═[■]") << "the close icon is on the screen";
        EXPECT_EQ(Region(0, 10, 3, 1), "║  ");
        EXPECT_EQ(Region(76, 10, 4, 1), "   ║") << "three cells from the right edge";
        EXPECT_NE(Find(" ERROR! ").y, -1);
    });
    driver.Key(kbEnter);
    EXPECT_TRUE(AlertBox("ERROR!", text, cmOK, hcMessageBox));
}

TEST_F(MessageBoxLayoutTest, ATextTallerThanTheDesktopShowsItsEnd) {
    std::string parts;
    for (int i = 0; i < 150; ++i) parts += "abcdefghij/";
    const std::string text = "Cannot open file /" + parts + "end.txt";
    std::string six;
    for (int i = 0; i < 6; ++i) six += "abcdefghij/";
    driver.Then([&] {
        EXPECT_EQ(Front()->GetBounds(), TRect(0, 0, 80, 23)) << "the whole desktop, no more";
        // A height of 23 leaves 23 - 6 = 17 rows for a text that would need 26 at this width.
        std::vector<std::string> rows = TextRows(2, 17);
        EXPECT_EQ(rows[0], "Cannot open file /abcdefghij/abcdefghij/abcdefghij/abcdefghij/abcdefghij/");
        EXPECT_EQ(rows[1], six);
        EXPECT_EQ(rows[15], six);
        // The last row is filled from the end of the text: 1 + 66 + 7 = 74 cells, the ellipsis
        // standing for what was left out.
        EXPECT_EQ(rows[16], "…" + six + "end.txt") << "the last row ends with the file name";
        EXPECT_EQ(ButtonBounds(), std::vector<TRect>{TRect(35, 20, 45, 22)});
    });
    driver.Key(kbEnter);
    EXPECT_TRUE(AlertBox("ERROR!", text, cmOK, hcMessageBox));
}

TEST_F(MessageBoxLayoutTest, ALongLineOfAMessageLinesBoxGoesOnOverTheNextRows) {
    TNoteLines lines;
    lines[0] = "The configuration file";
    lines[1] = "Cannot open file " + longDir + "VORNEL.DEF";
    lines[2] = "was not read.";
    driver.Then([&] {
        EXPECT_EQ(Front()->GetBounds(), TRect(0, 6, 80, 17)) << "five rows of text and the six around them";
        // The path takes three rows and its neighbours one each; the sixth row read is the blank
        // one above the button.
        EXPECT_EQ(TextRows(2, 6),
                  (std::vector<std::string>{"The configuration file",
                                            "Cannot open file /home/annemarie/north-basin-field-campaign-2024/",
                                            "survey-sheets-digitized-by-hand/contour-maps-of-the-upper-valley/",
                                            "sheet-0042-revision-b/VORNEL.DEF", "was not read.", ""}));
        EXPECT_EQ(ButtonBounds(), std::vector<TRect>{TRect(35, 8, 45, 10)});
    });
    driver.Key(kbEnter);
    EXPECT_TRUE(MessageLinesBox("NOTE:", lines, 3, cmOK, hcMessageBox));
}
