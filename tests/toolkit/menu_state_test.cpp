/*
 * Checks how the menus reflect state held elsewhere: the set of enabled commands, the status line,
 * the focus and the limits of the screen. Most tests play a script through the program, while
 * those for the closed bar, the help context and box placement call the views directly without
 * running it. The disabled flags in the tree follow the command set on idle turns, which is why
 * scripts insert an idle step after changing it.
 */
#include <gtest/gtest.h>
#include "menu_fixture.h"
#include "toolkit/desktop.h"

namespace {
class MenuStateTest : public MenuTest {};

// File box rows on the screen: View 2, Print 3, separator 4, Dos Shell 5, Exit 6.
constexpr int printRow = 3, shellRow = 5;
}

TEST_F(MenuStateTest, TheClosedBarShowsTitlesWithTheirHotLetters) {
    Start();
    // The program is never run in this test, so the screen has to be brought up to date by hand.
    app->Flush();
    EXPECT_EQ(Row(0), " File  Setup  Digitize  Window  Help");
    for (int x = 0; x < 80; ++x) {
        // A title takes its name plus two blanks, so they start at columns 0, 6, 13, 23 and 31 and
        // each hot letter is one further on.
        bool hot = x == 1 || x == 7 || x == 14 || x == 24 || x == 32;
        EXPECT_EQ(Attr(x, 0), hot ? colors.shortcut : colors.normal) << "column " << x;
    }
}

TEST_F(MenuStateTest, TitlesThatDoNotFitAreLeftOut) {
    TProgram program(driver);
    // File needs 6 columns and Setup 7, together 13 of the 14. Digitize would need 10 more, so it
    // is dropped whole and column 13 stays blank.
    auto* bar = new TMenuBar(TRect(0, 0, 14, 1), TestMenuTree());
    program.Insert(bar);
    program.Flush();
    EXPECT_EQ(Region(0, 0, 14, 1), " File  Setup  ");
}

TEST_F(MenuStateTest, DisabledItemsAreDrawnDisabledAndCannotBeChosen) {
    TView::DisableCommand(cmTPrint);
    Start();
    driver.Key(GetAltCode('F')).Then([&] {
        EXPECT_EQ(Attr(1, printRow), colors.disabled);
        EXPECT_EQ(Attr(2, printRow), colors.disabled) << "its hot letter too";
        EXPECT_EQ(Attr(2, 2), colors.selectedShortcut);
    });
    driver.Key(kbDown).Then([&] { EXPECT_EQ(TopHelp(), cmTShell) << "Down skips it"; });
    driver.Key(kbUp).Then([&] { EXPECT_EQ(TopHelp(), hcTView) << "Up skips it"; });
    // Neither the letter nor the click may choose Print. The arrow keys skip a disabled item, but
    // the mouse can still highlight it, hence the separate colour.
    driver.Type("p").Click(5, printRow).Then([&] {
        EXPECT_TRUE(dynamic_cast<TMenuBox*>(app->TopView())) << "the box stays open";
        EXPECT_EQ(Attr(1, printRow), colors.selectedDisabled);
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuStateTest, AnOpenBoxFollowsChangesOfTheCommandSet) {
    Start();
    driver.Key(GetAltCode('F')).Then([&] {
        EXPECT_EQ(Attr(1, shellRow), colors.normal);
        TView::DisableCommand(cmTShell);
    });
    driver.Idle().Then([&] {
        EXPECT_EQ(Attr(1, shellRow), colors.disabled);
        // items[0] is File, and in its submenu items[3] is Dos Shell, because the separator counts
        // as items[2].
        EXPECT_TRUE(app->Bar()->menu->items[0].subMenu->items[3].disabled) << "the item follows the set";
    });
    // From View the first Down reaches Print; the second passes both the separator and the
    // disabled Dos Shell and stops at Exit.
    driver.Key(kbDown).Key(kbDown).Then([&] { EXPECT_EQ(TopHelp(), hcTExit); });
    driver.Then([&] { TView::EnableCommand(cmTShell); });
    driver.Idle().Then([&] { EXPECT_EQ(Attr(1, shellRow), colors.normal); });
    // With the command enabled again, Up from Exit stops at Dos Shell, and Enter can choose it.
    driver.Key(kbUp).Key(kbEnter);
    Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTShell});
}

TEST_F(MenuStateTest, TheKeyOfADisabledItemDoesNothing) {
    TView::DisableCommand(cmTHelp);
    Start();
    driver.Key(kbF1).Then([&] { EXPECT_TRUE(MenusClosed()); });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuStateTest, TheStatusLineFollowsTheHighlightedEntry) {
    Start(true);
    driver.Key(kbF10).Then([&] {
        EXPECT_EQ(app->TopView(), app->menuBar) << "F10 reached the bar as cmMenu through the status line";
        EXPECT_EQ(app->statusLine->CurrentContext(), hcTFileMenu);
        EXPECT_EQ(Row(24), " Alt-X Exit program");
    });
    driver.Key(kbDown).Then([&] { EXPECT_EQ(app->statusLine->CurrentContext(), hcTView); });
    driver.Key(kbEnd).Then([&] { EXPECT_EQ(app->statusLine->CurrentContext(), hcTExit); });
    // Right carries the open box over to Setup, so the context is that of its first item; the next
    // Esc leaves only the title highlighted.
    driver.Key(kbRight).Then([&] { EXPECT_EQ(app->statusLine->CurrentContext(), hcTCalibrateMenu); });
    driver.Key(kbEsc).Then([&] { EXPECT_EQ(app->statusLine->CurrentContext(), hcTSetupMenu); });
    driver.Key(kbEsc).Then([&] {
        EXPECT_EQ(app->statusLine->CurrentContext(), hcNoContext);
        EXPECT_EQ(Row(24), " F10 Menu");
    });
    Run();
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuStateTest, TheProgramIdlesAndTheStatusLineKeysWorkWhileAMenuIsOpen) {
    Start(true);
    int idlesBefore = 0;
    // Taken inside the script, so that turns spent before the box opened are not counted.
    driver.Key(GetAltCode('D')).Then([&] { idlesBefore = app->idles; });
    driver.Ticks(1).Idle(2).Then([&] {
        EXPECT_GT(app->idles, idlesBefore);
        EXPECT_TRUE(dynamic_cast<TMenuBox*>(app->TopView()));
    });
    driver.Key(kbAltX).Then([&] { ADD_FAILURE() << "Alt-X should have ended the program"; });
    // The program is run directly because MenuTest::Run would queue cmTEndTest, and here Alt-X
    // itself has to end the run.
    app->Run();
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmQuit});
    EXPECT_TRUE(MenusClosed());
}

TEST_F(MenuStateTest, OpeningAMenuLeavesTheFocusWhereItWas) {
    Start();
    auto* focused = new TView(TRect(10, 10, 20, 12));
    // Set before Insert, so that the view can take the focus when it is inserted; the assertion
    // makes sure it did before any menu opens.
    focused->options |= ofSelectable;
    app->deskTop->Insert(focused);
    ASSERT_TRUE(focused->GetState(sfFocused));
    driver.Key(GetAltCode('S')).Key(kbDown).Key(kbRight).Then([&] {
        EXPECT_TRUE(focused->GetState(sfFocused));
        EXPECT_EQ(app->Current(), app->deskTop);
    });
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_TRUE(focused->GetState(sfFocused));
}

TEST_F(MenuStateTest, TheHelpContextFallsBackToTheSubmenuAndTheTitle) {
    auto tree = NewMenu({SubMenu("~T~itle", 0x0700,
                                 {
                                     MenuItem("~P~lain", 200, kbNoKey, hcNoContext),
                                     SubMenu("~S~ub", hcNoContext, {MenuItem("~I~nner", 201, kbNoKey, hcNoContext)}),
                                 })});
    // The third argument links each box to the menu it came from. GetHelpCtx follows these links
    // outwards from the innermost view until it meets an entry with a context, so current is set
    // by hand on every level.
    TMenuBar bar(TRect(0, 0, 80, 1), tree);
    TMenuBox box(TRect(0, 1, 20, 5), tree->items[0].subMenu, &bar);
    TMenuBox inner(TRect(20, 2, 40, 5), tree->items[0].subMenu->items[1].subMenu, &box);
    bar.current = 0;
    box.current = 0;
    inner.current = 0;
    // Inner has no context, nor has Plain, the current entry of the box, so the title's 0x0700 is
    // used.
    EXPECT_EQ(inner.GetHelpCtx(), 0x0700);
    tree->items[0].subMenu->items[1].helpCtx = 0x0710;
    // Sub is items[1], so its new context only counts once the box has it as current entry.
    box.current = 1;
    EXPECT_EQ(inner.GetHelpCtx(), 0x0710);
    tree->items[0].subMenu->items[1].subMenu->items[0].helpCtx = 0x0720;
    EXPECT_EQ(inner.GetHelpCtx(), 0x0720);
    // -1 stands for no highlighted title.
    bar.current = -1;
    bar.helpCtx = 0x0123;
    EXPECT_EQ(bar.GetHelpCtx(), 0x0123) << "closed, the bar has its own context";
}

struct TPlaceCase {
    TPoint anchor;
    TRect expected;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << "anchored at " << c.anchor.x << ", " << c.anchor.y; }

class MenuPlaceTest : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(MenuPlaceTest, BoxesStayInsideTheLimits) {
    auto menu = NewMenu({MenuItem("~O~ne", 200, kbNoKey, 0, "Ctrl-F5"), MenuSeparator(),
                         SubMenu("~T~wo", 0, {MenuItem("~x~", 201, kbNoKey, 0)})});
    // The name counts 3 without its tildes and "Ctrl-F5" counts 7, which gives a width of 16. The
    // height is three entries plus two frame rows.
    EXPECT_EQ(TMenuBox::BoxSize(*menu), (TPoint{2 + 3 + 2 + 7 + 2, 5}));
    EXPECT_EQ(TMenuBox::Place(*menu, GetParam().anchor, TRect(0, 0, 80, 25)), GetParam().expected);
}

// The box is 16 by 5. At 70 it would reach column 86, so it moves left to 80 - 16 = 64; at row 22
// it would reach 27, so it moves up to 25 - 5 = 20. Negative anchors are raised to 0, and the size
// is kept throughout.
INSTANTIATE_TEST_SUITE_P(Menus, MenuPlaceTest,
                         ::testing::Values(TPlaceCase{{10, 1}, TRect(10, 1, 26, 6)},
                                           TPlaceCase{{70, 1}, TRect(64, 1, 80, 6)},
                                           TPlaceCase{{10, 22}, TRect(10, 20, 26, 25)},
                                           TPlaceCase{{-3, -2}, TRect(0, 0, 16, 5)}),
                         TPrintedCaseName());
