/*
 * Drives the menus from the keyboard and checks the screen, the innermost modal view and the
 * recorded commands. A test queues keys on the driver with checks between them as Then steps, and
 * Run plays that script. Screen checks therefore sit inside the steps, where they see the state
 * left by the keys before them, while the list of commands is compared after Run. Two
 * parameterised suites cover choices by letter and by item key from tables.
 */
#include <gtest/gtest.h>
#include "menu_fixture.h"

namespace {
class MenuKeysTest : public MenuTest {};

// Where the boxes of the test tree appear on an 80 x 25 screen.
constexpr int setupBoxX = 6, setupBoxWidth = 23;
}

TEST_F(MenuKeysTest, F10OpensTheBarWithTheFirstTitleHighlighted) {
    Start();
    driver.Key(kbF10).Then([&] {
        EXPECT_EQ(app->TopView(), app->menuBar) << "the bar runs modally";
        EXPECT_EQ(Row(0), " File  Setup  Digitize  Window  Help");
        // The File title covers columns 0 to 5, its name with a blank on either side. Column 1 is
        // left out of the loop because the hot letter F has a colour of its own; column 6 already
        // belongs to Setup, whose S is at 7.
        for (int x : {0, 2, 3, 4, 5}) EXPECT_EQ(Attr(x, 0), colors.selected) << "column " << x;
        EXPECT_EQ(Attr(1, 0), colors.selectedShortcut);
        EXPECT_EQ(Attr(6, 0), colors.normal);
        EXPECT_EQ(Attr(7, 0), colors.shortcut);
        EXPECT_EQ(Find("┌"), (TPoint{-1, -1})) << "no box is open yet";
        EXPECT_EQ(TopHelp(), hcTFileMenu);
    });
    driver.Key(kbEsc).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_EQ(Attr(0, 0), colors.normal);
        EXPECT_EQ(Attr(1, 0), colors.shortcut);
    });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuKeysTest, RightMovesToSetupAndDownOpensItsBox) {
    Start();
    driver.Key(kbF10).Key(kbRight).Then([&] {
        EXPECT_EQ(Attr(7, 0), colors.selectedShortcut);
        EXPECT_EQ(Attr(1, 0), colors.shortcut);
        EXPECT_EQ(TopHelp(), hcTSetupMenu);
    });
    driver.Key(kbDown).Then([&] {
        // The box spans columns 6 to 28 and starts in row 1, right under the bar. Its first item
        // is therefore in row 2, and the separator takes up row 5 like an item.
        EXPECT_EQ(Region(setupBoxX, 1, setupBoxWidth, 9),
                  "┌─────────────────────┐\n"
                  "│ Calibrate         ► │\n"
                  "│ Advanced Setup    ► │\n"
                  "│ Set Precision...    │\n"
                  "├─────────────────────┤\n"
                  "│ Load Setup...       │\n"
                  "│ Save Setup...       │\n"
                  "│ Reset...            │\n"
                  "└─────────────────────┘");
        EXPECT_EQ(Attr(setupBoxX + 1, 2), colors.selected) << "the first item is highlighted";
        EXPECT_EQ(Attr(setupBoxX + 2, 2), colors.selectedShortcut);
        EXPECT_EQ(Attr(setupBoxX + 1, 3), colors.normal);
        EXPECT_EQ(Attr(setupBoxX + 2, 3), colors.shortcut);
        // 6 + 23 = 29 is the first column to the right of the box.
        EXPECT_EQ(Attr(setupBoxX + setupBoxWidth, 3), shadowAttr) << "the box casts a shadow";
        EXPECT_EQ(TopHelp(), hcTCalibrateMenu);
    });
    // One Esc for the box and one for the bar, as each closes a single level.
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuKeysTest, DownAndUpSkipTheSeparatorAndWrap) {
    Start();
    driver.Key(GetAltCode('S'));
    // Alt+S opens Setup on Calibrate. Three Downs go to Advanced Setup, Set Precision and Load
    // Setup, so the separator in row 5 costs no key press and the highlight lands in row 6.
    driver.Key(kbDown).Key(kbDown).Key(kbDown).Then([&] {
        EXPECT_EQ(TopHelp(), hcTLoad) << "the separator is skipped";
        EXPECT_EQ(Attr(setupBoxX + 1, 6), colors.selected);
        EXPECT_EQ(Attr(setupBoxX + 1, 5), colors.normal) << "the separator row keeps the frame colour";
    });
    driver.Key(kbUp).Then([&] { EXPECT_EQ(TopHelp(), cmTPrecision); });
    driver.Key(kbHome).Key(kbUp).Then([&] { EXPECT_EQ(TopHelp(), cmTReset) << "Up from the top wraps"; });
    driver.Key(kbDown).Then([&] { EXPECT_EQ(TopHelp(), hcTCalibrateMenu) << "Down from the bottom wraps"; });
    driver.Key(kbEnd).Then([&] { EXPECT_EQ(TopHelp(), cmTReset); });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
}

TEST_F(MenuKeysTest, EnterSendsTheHighlightedCommandAfterTheMenusClose) {
    Start();
    // Enter on the Setup title opens its box on Calibrate, and Up wraps from there to Reset, the
    // last item.
    driver.Key(kbF10).Key(kbRight).Key(kbEnter).Key(kbUp).Then(
        [&] { EXPECT_TRUE(app->commands.empty()) << "nothing is chosen while moving"; });
    driver.Key(kbEnter).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_EQ(Find("Reset..."), (TPoint{-1, -1})) << "the box is gone";
        EXPECT_EQ(Attr(7, 0), colors.shortcut) << "no title stays highlighted";
    });
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTReset});
}

TEST_F(MenuKeysTest, EscClosesOneLevelAtATime) {
    Start();
    driver.Key(GetAltCode('F')).Then([&] { EXPECT_NE(Find("Dos Shell"), (TPoint{-1, -1})); });
    driver.Key(kbEsc).Then([&] {
        EXPECT_EQ(Find("Dos Shell"), (TPoint{-1, -1})) << "the box closed";
        EXPECT_EQ(app->TopView(), app->menuBar) << "the bar is still open";
        EXPECT_EQ(Attr(1, 0), colors.selectedShortcut);
    });
    driver.Key(kbDown).Then([&] { EXPECT_NE(Find("Dos Shell"), (TPoint{-1, -1})) << "Down reopens it"; });
    driver.Key(kbEsc).Key(kbEsc).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuKeysTest, AltLetterOfTheOpenTitleKeepsItsBoxAsItIs) {
    Start();
    // Down moves the highlight from View to Print before Alt+F is repeated. Had the box been
    // opened afresh, the highlight would be back on View and the context would be hcTView.
    driver.Key(GetAltCode('F')).Key(kbDown).Key(GetAltCode('F')).Then([&] {
        EXPECT_EQ(TopHelp(), cmTPrint);
        EXPECT_TRUE(dynamic_cast<TMenuBox*>(app->TopView()));
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
}

TEST_F(MenuKeysTest, LeftAndRightCarryTheOpenBoxToTheNeighbour) {
    Start();
    // View A File has no submenu, so Right changes the title instead of opening something: the
    // File box gives way to the Setup box.
    driver.Key(GetAltCode('F')).Key(kbRight).Then([&] {
        EXPECT_NE(Find("Set Precision..."), (TPoint{-1, -1}));
        EXPECT_EQ(Find("Dos Shell"), (TPoint{-1, -1}));
    });
    // The first Left returns to File, the second wraps round to Help, whose box opens on its first
    // item.
    driver.Key(kbLeft).Key(kbLeft).Then([&] {
        EXPECT_NE(Find("About..."), (TPoint{-1, -1})) << "Left from the first title wraps to the last";
        EXPECT_EQ(TopHelp(), cmTHelp);
    });
    driver.Key(kbEnter);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTHelp});
}

struct THotKeyCase {
    const char* what;
    std::vector<uint16_t> keys;
    uint16_t command;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of THotKeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const THotKeyCase& c, std::ostream* os) { *os << c.what; }

class MenuHotKeyTest : public MenuTest, public ::testing::WithParamInterface<THotKeyCase> {};

// The whole list is compared, so a case fails when a second command is recorded as well as when
// the expected one is absent.
TEST_P(MenuHotKeyTest, LettersChooseTitlesAndItems) {
    Start();
    for (uint16_t k : GetParam().keys) driver.Key(k);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{GetParam().command}) << GetParam().what;
}

// A plain letter applies to the innermost open level: after Alt+S, 'a' opens Advanced Setup and
// 'd' then picks Data Format there. In the Enter case, Alt+D opens Digitize, End goes to Outcrops,
// Enter opens its box on Digitize Outcrops, Down moves to Position Outcrops and the last Enter
// chooses it.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuHotKeyTest,
    ::testing::Values(
        THotKeyCase{"Alt+letter opens a title, a letter chooses", {GetAltCode('F'), 'p'}, cmTPrint},
        THotKeyCase{"capital letters work too", {GetAltCode('D'), 'W'}, cmTWells},
        THotKeyCase{"a letter on the open bar opens a title", {kbF10, 'w', 'c'}, cmCascade},
        THotKeyCase{"Alt+letter in a box goes to another title", {GetAltCode('F'), GetAltCode('W'), 't'}, cmTile},
        THotKeyCase{"a submenu by letters", {GetAltCode('S'), 'a', 'd'}, cmTFormat},
        THotKeyCase{"a nested submenu item by Enter", {GetAltCode('D'), kbEnd, kbEnter, kbDown, kbEnter}, cmTPosition},
        THotKeyCase{"an item's key inside the menus", {GetAltCode('S'), kbF1}, cmTHelp},
        THotKeyCase{"Alt-X from an open box", {GetAltCode('D'), kbAltX}, cmQuit}),
    TPrintedCaseName());

TEST_F(MenuKeysTest, SubmenuOpensBesideItsItemAndLeftClosesIt) {
    Start();
    // The Setup box ends at column 28, so the submenu starts at 29. Its frame begins in row 2, one
    // above the Advanced Setup item, which puts Comm Settings in row 3, level with that item.
    driver.Key(GetAltCode('S')).Key(kbDown).Key(kbRight).Then([&] {
        EXPECT_EQ(Region(29, 2, 20, 5),
                  "┌──────────────────┐\n"
                  "│ Comm Settings... │\n"
                  "│ Data Format...   │\n"
                  "│ Printer Port...  │\n"
                  "└──────────────────┘");
        EXPECT_EQ(TopHelp(), hcTComm);
        EXPECT_EQ(Attr(30, 3), colors.selected);
    });
    driver.Key(kbLeft).Then([&] {
        EXPECT_EQ(Find("Comm Settings..."), (TPoint{-1, -1}));
        EXPECT_NE(Find("Advanced Setup"), (TPoint{-1, -1})) << "the parent box stays open";
        EXPECT_EQ(TopHelp(), hcTAdvancedMenu);
    });
    // Up goes from Advanced Setup to Calibrate, and Enter opens that submenu on Calibrate Map.
    driver.Key(kbUp).Key(kbEnter).Then([&] { EXPECT_EQ(TopHelp(), hcTMap); });
    driver.Key(kbEnter);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTMap});
}

struct TClosedKeyCase {
    uint16_t key;
    uint16_t command;
};

void PrintTo(const TClosedKeyCase& c, std::ostream* os) { *os << "key 0x" << std::hex << c.key << std::dec; }

class MenuItemKeyTest : public MenuTest, public ::testing::WithParamInterface<TClosedKeyCase> {};

// Start is called without a status line, so Alt-X can only be matched through the key of the menu
// item, not through the status line's own entry for it.
TEST_P(MenuItemKeyTest, AnItemsKeyWorksWithTheMenusClosed) {
    Start();
    driver.Key(GetParam().key).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{GetParam().command});
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuItemKeyTest,
                         ::testing::Values(TClosedKeyCase{kbAltX, cmQuit}, TClosedKeyCase{kbF1, cmTHelp}),
                         TPrintedCaseName());

TEST_F(MenuKeysTest, CommandMenuOpensTheBarAndF10ClosesIt) {
    Start();
    driver.Then([&] { PutCommand(*app, cmMenu); });
    // The command was put as an event by the step before, so the program gets an idle turn to
    // fetch it before the bar is checked.
    driver.Idle().Then([&] {
        EXPECT_EQ(app->TopView(), app->menuBar);
        EXPECT_EQ(TopHelp(), hcTFileMenu);
    });
    driver.Key(kbDown).Key(kbF10).Then([&] {
        EXPECT_EQ(app->TopView(), app->menuBar) << "F10 in a box goes back to the bar";
        EXPECT_EQ(Find("Dos Shell"), (TPoint{-1, -1}));
    });
    driver.Key(kbF10).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    // cmMenu is a command as well. The list stays empty because the bar consumes it before the
    // program could record it.
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuKeysTest, RightInASubmenuBoxMovesToTheNextTitleOfTheBar) {
    Start();
    // Alt+S leaves the highlight on Calibrate, which has a submenu, so Enter goes one level deeper
    // instead of sending a command.
    driver.Key(GetAltCode('S')).Key(kbEnter).Then([&] {
        EXPECT_EQ(TopHelp(), hcTMap) << "Setup > Calibrate > Calibrate Map...";
    });
    // Calibrate Map has no submenu to open, so Right passes through both boxes up to the bar,
    // which moves on to Digitize and opens its box. The checks below need one text from each box
    // to tell which of them are on screen.
    driver.Key(kbRight).Then([&] {
        EXPECT_TRUE(dynamic_cast<TMenuBox*>(app->TopView())) << "a box is open";
        EXPECT_NE(Find("Points..."), (TPoint{-1, -1})) << "the Digitize box opened";
        EXPECT_EQ(Find("Calibrate Map..."), (TPoint{-1, -1})) << "the submenu closed";
        EXPECT_EQ(Find("Load Setup..."), (TPoint{-1, -1})) << "the Setup box closed";
        EXPECT_EQ(TopHelp(), cmTPoints);
        EXPECT_EQ(Attr(14, 0), colors.selectedShortcut) << "the Digitize title is highlighted";
    });
    driver.Key(kbEnter);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTPoints});
}

TEST_F(MenuKeysTest, RightInTheLastTitlesSubmenuWrapsToTheFirstTitle) {
    Start();
    // Digitize > Outcrops > Digitize Outcrops..., Right: Window; Help's box, Right: File.
    driver.Key(GetAltCode('D')).Key(kbEnd).Key(kbEnter).Then([&] { EXPECT_EQ(TopHelp(), cmTOutcrops); });
    driver.Key(kbRight).Then([&] {
        EXPECT_NE(Find("Cascade"), (TPoint{-1, -1}));
        EXPECT_EQ(Find("Points..."), (TPoint{-1, -1}));
    });
    // Window is open on Tile, an item without a submenu, so Right changes the title both times:
    // first to Help, then round to File.
    driver.Key(kbRight).Key(kbRight).Then([&] {
        EXPECT_NE(Find("Dos Shell"), (TPoint{-1, -1})) << "from Help, Right wraps to File";
        EXPECT_EQ(TopHelp(), hcTView);
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuKeysTest, LeftInASubmenuBoxClosesOnlyThatBox) {
    Start();
    driver.Key(GetAltCode('S')).Key(kbEnter).Key(kbLeft).Then([&] {
        EXPECT_EQ(Find("Calibrate Map..."), (TPoint{-1, -1}));
        EXPECT_NE(Find("Load Setup..."), (TPoint{-1, -1})) << "back in the Setup box";
        EXPECT_EQ(TopHelp(), hcTCalibrateMenu);
    });
    // After Left the highlight is still on Calibrate. As that item has a submenu, Right goes back
    // into it and does not move on to Digitize.
    driver.Key(kbRight).Then([&] {
        EXPECT_NE(Find("Calibrate Map..."), (TPoint{-1, -1})) << "Right on an item with a submenu opens it";
    });
    // Three levels are open here, the submenu, the Setup box and the bar, hence three Escs.
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    EXPECT_TRUE(app->commands.empty());
}
