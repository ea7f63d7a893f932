/*
 * Checks how the program follows the size of its terminal: from 80 x 24 up it lays itself out
 * again, and below that it shows a notice and refuses input. The tests queue resizes, keys and
 * Then callbacks on the driver, and Run, RunScript or ExecView plays them in order, so each
 * callback sees what the steps before it left. TerminalSizeTest mostly compares the text on the
 * terminal, ShrinkTest the bounds of windows and dialogs. What the terminal shows and the
 * program's own size are checked apart, because they differ while the terminal is too small.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include "menu_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/window.h"
#include "window_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class TerminalSizeTest : public MenuTest {
protected:
    // The text the terminal shows, row by row, trailing blanks removed.
    std::vector<std::string> ShownRows() const {
        std::vector<std::string> rows;
        const TScreen& s = driver.Shown();
        rows.reserve(size_t(s.Height()));
        for (int y = 0; y < s.Height(); ++y) rows.push_back(RightTrim(s.RowText(y)));
        return rows;
    }
    std::string ShownText() const {
        std::string all;
        for (const std::string& r : ShownRows()) all += r + "\n";
        return all;
    }
    // The words the terminal shows, in reading order.
    std::string ShownWords() const {
        // Splitting at white space and joining with single blanks undoes wrapping and indenting,
        // so a notice spread over several rows compares equal to the one-line text.
        std::istringstream in(ShownText());
        std::string word, words;
        while (in >> word) words += (words.empty() ? "" : " ") + word;
        return words;
    }
    static constexpr const char* notice = "Vornel needs a terminal of at least 80 x 24 characters.";
};
}

TEST_F(TerminalSizeTest, EightyByTwentyFourIsLargeEnough) {
    driver.ResizeTo(80, 24);
    Start(true);
    driver.Idle().Then([&] {
        EXPECT_EQ(TheScreen().Height(), 24);
        EXPECT_EQ(ShownRows().size(), 24u);
        EXPECT_EQ(ShownRows()[0], " File  Setup  Digitize  Window  Help") << ShownText();
        EXPECT_EQ(ShownRows()[23], " F10 Menu") << ShownText();
        // The right and bottom edges are exclusive: rows 1 to 22 belong to the desktop, between
        // the menu bar in row 0 and the status line in row 23.
        EXPECT_EQ(app->deskTop->GetBounds(), TRect(0, 1, 80, 23));
    });
    driver.Key(kbF10).Then([&] { EXPECT_EQ(app->TopView(), app->menuBar) << "keys are acted on"; });
    driver.Key(kbEsc);
    Run();
}

TEST_F(TerminalSizeTest, AResizeLaysOutBarDesktopAndStatusLineAgain) {
    Start(true);
    driver.ResizeTo(100, 30).Idle().Then([&] {
        EXPECT_EQ(app->size, (TPoint{100, 30}));
        EXPECT_EQ(app->menuBar->GetBounds(), TRect(0, 0, 100, 1));
        EXPECT_EQ(app->deskTop->GetBounds(), TRect(0, 1, 100, 29));
        EXPECT_EQ(app->statusLine->GetBounds(), TRect(0, 29, 100, 30));
        EXPECT_EQ(ShownRows().size(), 30u);
        EXPECT_EQ(ShownRows()[29], " F10 Menu");
        // Column 99 is the last of 100 and lies outside the 80 columns the program started with,
        // so the pattern there must have been drawn after the resize.
        EXPECT_EQ(driver.Shown().At(99, 20).ch, U'░') << "the desktop reaches the new right edge";
    });
    driver.ResizeTo(80, 24).Idle().Then([&] {
        EXPECT_EQ(app->statusLine->GetBounds(), TRect(0, 23, 80, 24));
        EXPECT_EQ(ShownRows().size(), 24u);
        EXPECT_EQ(ShownRows()[23], " F10 Menu");
    });
    Run();
}

TEST_F(TerminalSizeTest, WhileTooSmallNoKeyOrClickIsActedOn) {
    Start(true);
    // Too small both ways; the next test takes width and height one at a time.
    driver.ResizeTo(70, 20).Idle().Then([&] {
        EXPECT_THAT(ShownWords(), HasSubstr(notice)) << ShownText();
        EXPECT_THAT(ShownText(), Not(HasSubstr("File  Setup"))) << "the program's screen is not shown";
    });
    // The status line's key, an item's key, the bar's key and a click on a title.
    driver.Key(kbAltX).Key(kbF1).Key(kbF10).Click(8, 0).Then([&] {
        EXPECT_TRUE(MenusClosed());
        EXPECT_TRUE(app->commands.empty());
        // Three keys and one click make four beeps.
        EXPECT_EQ(driver.bells, 4) << "each key and click is refused with a beep";
    });
    driver.ResizeTo(80, 25).Idle().Then([&] {
        EXPECT_EQ(ShownRows()[0], " File  Setup  Digitize  Window  Help") << ShownText();
        EXPECT_THAT(ShownText(), Not(HasSubstr("Vornel needs")));
        EXPECT_TRUE(MenusClosed());
        EXPECT_TRUE(app->commands.empty()) << "nothing typed while it was small is acted on later";
    });
    driver.Key(kbF1);
    Run();
    // Exactly one command: the F1 typed while the terminal was small was dropped, not kept for
    // later.
    EXPECT_EQ(app->commands, std::vector<uint16_t>{cmTHelp}) << "keys work again once it is large enough";
}

TEST_F(TerminalSizeTest, TheProgramKeepsItsLayoutWhileTheTerminalIsTooSmall) {
    Start(true);
    // One column short, though high enough. The program stays at 80 x 25, the size it had before.
    driver.ResizeTo(79, 40).Idle().Then([&] {
        EXPECT_EQ(app->size, (TPoint{80, 25}));
        EXPECT_THAT(ShownWords(), HasSubstr(notice)) << ShownText();
    });
    // One row short, though wide enough: either measure alone brings up the notice.
    driver.ResizeTo(120, 23).Idle().Then([&] {
        EXPECT_EQ(app->size, (TPoint{80, 25}));
        EXPECT_THAT(ShownWords(), HasSubstr(notice)) << ShownText();
    });
    driver.ResizeTo(120, 40).Idle().Then([&] {
        EXPECT_EQ(app->size, (TPoint{120, 40}));
        EXPECT_EQ(ShownRows()[39], " F10 Menu");
    });
    Run();
}

TEST_F(TerminalSizeTest, TheNoticeWrapsAtNarrowWidths) {
    Start(true);
    // "Vornel needs a" takes 14 columns, and " terminal" would make it 23, more than the 20 there
    // are, so the first row breaks there.
    driver.ResizeTo(20, 5).Idle().Then([&] {
        std::vector<std::string> rows = ShownRows();
        ASSERT_EQ(rows.size(), 5u);
        for (const std::string& r : rows) EXPECT_LE(r.size(), 20u) << r;
        EXPECT_EQ(rows[0], "Vornel needs a") << ShownText();
        EXPECT_EQ(ShownWords(), notice) << "every word is shown whole: " << ShownText();
    });
    // In 8 columns "Vornel" stands alone and "needs a" takes 7. Three rows cannot hold the whole
    // notice, so only the start is checked.
    driver.ResizeTo(8, 3).Idle().Then([&] {
        EXPECT_EQ(ShownRows()[0], "Vornel") << ShownText();
        EXPECT_EQ(ShownRows()[1], "needs a");
    });
    driver.ResizeTo(80, 25);
    Run();
}

class ShrinkTest : public WindowTest {};

TEST_F(ShrinkTest, WindowsAndDialogsStayInsideTheDesktopWhenTheTerminalShrinks) {
    TWindow* farWindow = nullptr;
    TWindow* zoomed = nullptr;
    TDialog* dialog = nullptr;
    TDialog* moved = nullptr;
    TDialog* tall = nullptr;
    driver.ResizeTo(200, 60).Then([&] {
        farWindow = new TWindow(TRect(150, 40, 190, 55), "Far", 1);
        zoomed = new TWindow(TRect(0, 0, 200, 58), "Zoomed", 2);
        dialog = new TDialog(TRect(0, 0, 50, 20), "Dialog");
        dialog->options |= ofCentered;
        moved = new TDialog(TRect(140, 30, 190, 50), "Moved");
        tall = new TDialog(TRect(100, 10, 190, 40), "Tall");
        // The list's type is spelled out because the pointers have different types, from which
        // none could be deduced.
        for (TView* v : std::initializer_list<TView*>{zoomed, farWindow, tall, moved, dialog}) app.deskTop->Insert(v);
        // The desktop is 200 x 58, two rows less than the terminal. Centring 50 x 20 gives (200 -
        // 50) / 2 = 75 and (58 - 20) / 2 = 19.
        EXPECT_EQ(dialog->GetBounds(), TRect(75, 19, 125, 39));
    });
    driver.ResizeTo(80, 24).Then([&] {
        TRect desk = app.deskTop->GetExtent();
        ASSERT_EQ(desk, TRect(0, 0, 80, 22));
        for (TView* v : std::initializer_list<TView*>{zoomed, farWindow, tall, moved, dialog}) {
            TRect r = v->GetBounds();
            EXPECT_TRUE(r.a.x >= 0 && r.a.y >= 0 && r.b.x <= 80 && r.b.y <= 22) << ::testing::PrintToString(r);
        }
        // On 80 x 22 the same sum gives (80 - 50) / 2 = 15 and (22 - 20) / 2 = 1.
        EXPECT_EQ(dialog->GetBounds(), TRect(15, 1, 65, 21)) << "a centred dialog stays centred, its size kept";
        // It keeps its 50 x 20 and is pushed back only until its far corner meets the desktop's:
        // 80 - 50 = 30 and 22 - 20 = 2.
        EXPECT_EQ(moved->GetBounds(), TRect(30, 2, 80, 22)) << "one put elsewhere is moved as little as needed";
        // At 90 x 30 it is larger than the desktop both ways, so moving it would not be enough.
        EXPECT_EQ(tall->size, (TPoint{80, 22})) << "made smaller only because it must";
        EXPECT_EQ(zoomed->size, (TPoint{80, 22}));
    });
    RunScript();
}

TEST_F(ShrinkTest, TheRunningDialogStaysInSightAndKeepsTheKeys) {
    driver.ResizeTo(200, 60);
    // Plays the first resize now, so that the dialog opens on the large desktop. The steps queued
    // after this wait for ExecView.
    RunScript();
    auto* dialog = new TDialog(TRect(0, 0, 40, 9), "Still here");
    dialog->options |= ofCentered;
    TRect before, after;
    TPoint title{-1, -1};
    driver.Then([&] { before = dialog->GetBounds(); });
    driver.ResizeTo(80, 25).Idle().Then([&] {
        after = dialog->GetBounds();
        title = Find("Still here");
    });
    // Must be the last step: it closes the dialog and lets ExecView return.
    driver.Key(kbEsc);
    uint16_t result = app.deskTop->ExecView(dialog);
    // The dialog still exists after ExecView, so the test deletes it.
    delete dialog;
    // (200 - 40) / 2 = 80, and (58 - 9) / 2 = 24 with the half dropped.
    EXPECT_EQ(before, TRect(80, 24, 120, 33)) << "centred on the large desktop";
    // A terminal of 25 rows leaves 23 for the desktop: (80 - 40) / 2 = 20 and (23 - 9) / 2 = 7.
    EXPECT_EQ(after, TRect(20, 7, 60, 16)) << "centred on the small one, size kept";
    EXPECT_NE(title, (TPoint{-1, -1})) << "its frame shows";
    EXPECT_EQ(result, cmCancel) << "Esc reached the dialog";
}

// A key typed at once after the terminal changed its size may be read
// before the program has looked at the size again; it is handled on the
// new layout all the same, so whatever it opens is made for the desktop
// the terminal shows.
TEST_F(ShrinkTest, AKeyReadWithANewTerminalSizeMeetsTheNewLayout) {
    driver.ResizeTo(100, 30);
    RunScript();
    ASSERT_EQ(app.deskTop->size, (TPoint{100, 28}));
    driver.KeyAfterResize(kbEnter, 80, 24);
    TEvent e;
    // Called once and directly, so the new layout must be in place by the time this one call
    // returns the key.
    app.GetEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.keyDown.keyCode, kbEnter);
    EXPECT_EQ(app.size, (TPoint{80, 24}));
    EXPECT_EQ(app.deskTop->size, (TPoint{80, 22})) << "laid out again before the key is handed on";
}

TEST_F(TerminalSizeTest, WorkThatStopsAtAKeyIgnoresKeysWhileTooSmall) {
    Start(true);
    // Both start as the opposite of what is expected, so a callback that never ran would fail the
    // test.
    bool whileSmall = true, whenLarge = false;
    driver.ResizeTo(70, 20).Idle().Then([&] {
        driver.QueueKey(kbEsc);
        whileSmall = app->KeyWaiting();
    });
    driver.ResizeTo(80, 24).Idle().Then([&] {
        driver.QueueKey(kbEsc);
        whenLarge = app->KeyWaiting();
    });
    Run();
    EXPECT_FALSE(whileSmall);
    // The key refused while small gives the one beep; the key at 80 x 24 gives none.
    EXPECT_EQ(driver.bells, 1);
    EXPECT_TRUE(whenLarge);
}
