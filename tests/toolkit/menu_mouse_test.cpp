/*
 * Drives the menus with the mouse and checks which boxes are on screen, which view is modal and
 * which command comes out. Clicks, and presses, drags and releases queued separately, go to fixed
 * screen cells, so the coordinates below have to match the layout of the test tree. As with the
 * keyboard tests, the checks run as steps of the script and the recorded commands are compared
 * after Run.
 */
#include <gtest/gtest.h>
#include "menu_fixture.h"

namespace {
class MenuMouseTest : public MenuTest {
protected:
    // Searches the whole screen, so the text must be one that appears in a single box, such as
    // "Load Setup..." for Setup.
    bool BoxShows(const char* text) const { return Find(text) != TPoint{-1, -1}; }
    // True only while a box is the innermost modal view; with just the bar open, or with the menus
    // closed, the cast gives null.
    bool BoxRuns() const { return dynamic_cast<TMenuBox*>(app->TopView()) != nullptr; }
};

// Screen places of the test tree: the Setup title, its box's rows, the
// Advanced Setup submenu beside it.
constexpr int setupTitleX = 8, digitizeTitleX = 15, windowTitleX = 25;
// Column 10 is inside the Setup box, which spans 6 to 28. Its items start in row 2 and the
// separator takes row 5, so Save Setup, the sixth entry, is in row 7.
constexpr int setupItemX = 10, precisionRow = 4, saveRow = 7, advancedRow = 3;
// The submenu starts at column 29 with its frame in row 2, so its second item is in row 4.
constexpr int dataFormatX = 32, dataFormatRow = 4;
}

TEST_F(MenuMouseTest, ClickOnATitleOpensItAndClickOnAnItemChoosesIt) {
    Start();
    driver.Click(setupTitleX, 0).Then([&] {
        EXPECT_TRUE(BoxRuns());
        EXPECT_TRUE(BoxShows("Load Setup..."));
        EXPECT_EQ(Attr(7, 0), colors.selectedShortcut) << "the title stays highlighted";
        EXPECT_EQ(Attr(7, 2), colors.selected) << "the first item is highlighted";
    });
    driver.Click(setupItemX, saveRow).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTSave});
}

TEST_F(MenuMouseTest, ClickOutsideEveryMenuClosesThemAll) {
    Start();
    driver.Click(setupTitleX, 0).Click(setupItemX, advancedRow).Then([&] { EXPECT_TRUE(BoxShows("Data Format...")); });
    // The cell is clear of the bar, of the Setup box and of the submenu, which ends at column 48.
    driver.Click(60, 15).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_FALSE(BoxShows("Data Format..."));
        EXPECT_FALSE(BoxShows("Load Setup..."));
    });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuMouseTest, DraggingHighlightsItemsAndReleaseChooses) {
    Start();
    // The button stays down over these steps, so the highlight follows the pointer from row 2 to
    // row 4 without choosing anything.
    driver.Press(setupTitleX, 0).Drag(setupItemX, 2).Drag(setupItemX, precisionRow).Then([&] {
        EXPECT_EQ(Attr(7, precisionRow), colors.selected);
        EXPECT_EQ(Attr(7, 2), colors.normal);
        EXPECT_EQ(TopHelp(), cmTPrecision);
        EXPECT_TRUE(app->commands.empty()) << "nothing is chosen before the release";
    });
    driver.Release(setupItemX, precisionRow);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTPrecision});
}

TEST_F(MenuMouseTest, DraggingAlongTheBarOpensEachTitle) {
    Start();
    driver.Press(setupTitleX, 0).Drag(digitizeTitleX, 0).Then([&] {
        EXPECT_TRUE(BoxShows("Points..."));
        EXPECT_FALSE(BoxShows("Load Setup..."));
    });
    driver.Release(digitizeTitleX, 0).Then([&] {
        EXPECT_TRUE(BoxShows("Points...")) << "releasing on the title keeps its box open";
        EXPECT_EQ(TopHelp(), cmTPoints);
    });
    driver.Click(windowTitleX, 0).Then([&] { EXPECT_TRUE(BoxShows("Cascade")); });
    // Tile is in row 2 of the Window box and Cascade in row 3.
    driver.Click(windowTitleX, 3);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmCascade});
}

TEST_F(MenuMouseTest, ReleaseOutsideTheMenusClosesThem) {
    Start();
    // The drag passes over Save Setup, but only the place of the release counts, so no command is
    // sent.
    driver.Press(setupTitleX, 0).Drag(setupItemX, saveRow).Drag(60, 15).Release(60, 15).Then([&] {
        EXPECT_TRUE(MenusClosed());
    });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuMouseTest, ReleaseOnTheFrameOrSeparatorKeepsTheBoxOpen) {
    Start();
    // Row 5 is the separator, and column 6 in row 3 is the left frame beside Advanced Setup.
    // Neither is an item, yet both are inside the box, so the menus stay open.
    driver.Click(setupTitleX, 0).Click(setupItemX, 5).Click(6, 3).Then([&] {
        EXPECT_TRUE(BoxRuns());
        EXPECT_TRUE(BoxShows("Load Setup..."));
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuMouseTest, ClickOnASubmenuItemOpensItAndItsItemChooses) {
    Start();
    driver.Click(setupTitleX, 0).Click(setupItemX, advancedRow).Then([&] {
        EXPECT_TRUE(BoxShows("Comm Settings..."));
        EXPECT_EQ(TopHelp(), hcTComm);
    });
    driver.Click(dataFormatX, dataFormatRow);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTFormat});
}

TEST_F(MenuMouseTest, ClickOnTheOpenBarOpensTheTitle) {
    Start();
    driver.Key(kbF10).Click(windowTitleX, 0).Then([&] {
        EXPECT_TRUE(BoxShows("Cascade"));
        EXPECT_EQ(TopHelp(), 0x0550);
    });
    driver.Click(windowTitleX, 2);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTile});
}

TEST_F(MenuMouseTest, ClickingTheOpenTitleAgainClosesTheMenus) {
    Start();
    driver.Click(setupTitleX, 0).Then([&] { EXPECT_TRUE(BoxShows("Load Setup...")); });
    driver.Click(setupTitleX, 0).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_FALSE(BoxShows("Load Setup..."));
        EXPECT_EQ(Attr(7, 0), colors.shortcut) << "no title stays highlighted";
    });
    driver.Click(setupTitleX, 0).Then([&] {
        EXPECT_TRUE(BoxShows("Load Setup...")) << "a third click opens it again";
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuMouseTest, ClickingTheOpenTitleClosesItsSubmenusToo) {
    Start();
    // The box is opened by key and the submenu by mouse, so the click below has to close levels
    // opened in both ways.
    driver.Key(GetAltCode('S')).Click(setupItemX, advancedRow).Then([&] { EXPECT_TRUE(BoxShows("Data Format...")); });
    driver.Click(setupTitleX, 0).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_FALSE(BoxShows("Data Format..."));
        EXPECT_FALSE(BoxShows("Load Setup..."));
    });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuMouseTest, PressingTheOpenTitleAndReleasingOnAnItemChoosesIt) {
    Start();
    // Pressing the open title does not close the menus yet; that depends on where the button is
    // released, here on an item.
    driver.Click(setupTitleX, 0).Press(setupTitleX, 0).Drag(setupItemX, saveRow).Release(setupItemX, saveRow);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTSave});
}
