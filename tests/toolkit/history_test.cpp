/*
 * Checks the history lists and the drop-down that offers their entries to an input line. The
 * HistoryList tests call the list functions directly; the fixture tests queue keys and clicks on
 * the driver, then run a modal dialog that consumes them. Callbacks given to Then are executed
 * during that run, between the scripted inputs, so they see the drop-down while it is open. The
 * lists are global state shared between tests, which is why they are cleared before and after use.
 * A script has to end by closing the dialog, or Run would not return.
 */
#include <gtest/gtest.h>
#include <vector>
#include "support/support.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/history.h"
#include "toolkit/inputline.h"
#include "toolkit/modal.h"
#include "toolkit/program.h"

namespace {
constexpr uint8_t listId = 7;

// Copies a list out by index, newest entry first, so that a whole list can be compared at once.
std::vector<std::string> List(uint8_t id) {
    std::vector<std::string> out;
    out.reserve(size_t(HistoryCount(id)));
    for (int i = 0; i < HistoryCount(id); ++i) out.push_back(HistoryStr(id, i));
    return out;
}

// Remembers the newest entry at the moment the dialog is asked to close
// with OK, before it leaves the desktop.
class TOkWatch : public TDialog {
public:
    using TDialog::TDialog;
    bool Valid(uint16_t command) override {
        // The entry is read before the base class runs, so the line must already have been
        // recorded by the time Valid is called.
        if (command == cmOK) newestAtOk = HistoryStr(listId, 0);
        return TDialog::Valid(command);
    }
    // The initial text tells a dialog that was never asked to close with OK from one that was
    // asked while the list had no entry.
    std::string newestAtOk = "(not asked)";
};

// A program's own drop-down: counts the windows it builds and gives them
// its own context; with build false it builds none.
class TOwnHistory : public THistory {
public:
    using THistory::THistory;
    THistoryWindow* InitHistoryWindow(const TRect& bounds) override {
        // Counted before the check, so a refused window counts as a call too.
        ++built;
        if (!build) return nullptr;
        auto* w = new THistoryWindow(bounds, historyId);
        w->helpCtx = 0x0777;
        return w;
    }
    int built = 0;
    bool build = true;
};

// A dialog at desktop (10, 3), screen (10, 4): a linked line with its
// history button, a second line without one, and the default OK button.
class HistoryTest : public HeadlessTest {
protected:
    HistoryTest() {
        ClearHistory();
        app.InitApplication();
        line = new TInputLine(TRect(3, 2, 23, 3), 30);
        dialog.Insert(line);
        // The button is tied to the line by pointer and to its list by id; the line must exist
        // first.
        history = new THistory(TRect(23, 2, 26, 3), line, listId);
        dialog.Insert(history);
        other = new TInputLine(TRect(3, 5, 23, 6), 30);
        dialog.Insert(other);
        dialog.Insert(new TButton(TRect(3, 10, 13, 12), "~O~K", cmOK, bfDefault));
        // The OK button was inserted last and holds the focus. One step forward wraps to the first
        // line, where the scripts expect their typing to go.
        dialog.SelectNext(false);
    }
    ~HistoryTest() override { ClearHistory(); }

    // Gives null when the topmost modal view is the dialog itself, so it also tells whether the
    // list is open.
    THistoryWindow* OpenWindow() const { return dynamic_cast<THistoryWindow*>(ModalTop()); }
    uint16_t Run() { return app.deskTop->ExecView(&dialog); }

    TProgram app{driver};
    TOkWatch dialog{TRect(10, 3, 50, 18), "Entry"};
    TInputLine* line;
    THistory* history;
    TInputLine* other;
};
}

TEST(HistoryList, KeepsNewestFirstWithoutDuplicatesOrEmptyEntries) {
    struct Case {
        // Entries are added from left to right, while the expected list reads newest first. Adding
        // "a", "b", "a" moves the old "a" to the front instead of storing it twice.
        std::vector<std::string> added;
        std::vector<std::string> expected;
    } cases[] = {
        {{"a", "b", "c"}, {"c", "b", "a"}}, {{"a", "b", "a"}, {"a", "b"}},
        {{"a", "", "b", ""}, {"b", "a"}},   {{"", ""}, {}},
        {{"x", "x", "x"}, {"x"}},
    };
    for (const Case& c : cases) {
        ClearHistory();
        for (const std::string& s : c.added) HistoryAdd(listId, s);
        EXPECT_EQ(List(listId), c.expected) << ::testing::PrintToString(c.added);
    }
    ClearHistory();
}

TEST(HistoryList, EachIdKeepsItsOwnBoundedList) {
    ClearHistory();
    // Adds entry0 to entry19, four more than the limit of 16. Index 0 is then entry19 and index 15
    // is entry4; entry0 to entry3 are gone.
    for (int i = 0; i < historyLimit + 4; ++i) HistoryAdd(1, "entry" + std::to_string(i));
    HistoryAdd(2, "other");
    EXPECT_EQ(HistoryCount(1), historyLimit);
    EXPECT_EQ(HistoryStr(1, 0), "entry19");
    EXPECT_EQ(HistoryStr(1, historyLimit - 1), "entry4") << "the oldest went first";
    // An index outside the list, on either side, gives an empty string.
    EXPECT_EQ(HistoryStr(1, historyLimit), "");
    EXPECT_EQ(HistoryStr(1, -1), "");
    EXPECT_EQ(List(2), std::vector<std::string>{"other"});
    EXPECT_EQ(HistoryCount(3), 0);
    ClearHistory();
    EXPECT_EQ(HistoryCount(1), 0);
}

TEST_F(HistoryTest, ButtonShowsItsArrowBetweenSides) {
    app.deskTop->Insert(&dialog);
    app.Flush();
    EXPECT_EQ(Region(33, 6, 3, 1), "▐↓▌");
    const TPalette& pal = AppPalette(apColor);
    // Palette entries are numbered from 1 but stored from 0, hence the subtraction.
    EXPECT_EQ(Attr(33, 6), uint8_t(pal[54 - 1])) << "sides";
    EXPECT_EQ(Attr(34, 6), uint8_t(pal[53 - 1])) << "arrow";
    EXPECT_EQ(Attr(35, 6), uint8_t(pal[54 - 1])) << "sides";
    // The dialog is a member of the fixture, so it is taken off the desktop here and not destroyed
    // through it.
    app.deskTop->Remove(&dialog);
}

TEST_F(HistoryTest, DownInTheLineOpensTheListAndEnterCopiesTheEntry) {
    HistoryAdd(listId, "gamma");
    HistoryAdd(listId, "beta");
    driver.Type("alpha").Key(kbDown).Then([&] {
        THistoryWindow* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->owner, &dialog);
        // The bounds are in the dialog's coordinates, since the dialog owns the window. The line
        // at (3, 2) to (23, 3) gains a cell at the left, top and right for the frame, so the first
        // list row lies exactly on the line.
        EXPECT_EQ(w->GetBounds(), TRect(2, 1, 24, 9)) << "over the line and below it";
        app.Flush();
        EXPECT_EQ(Region(13, 6, 20, 3), " alpha              \n beta               \n gamma              ");
        // Opening the list recorded "alpha" in front of "beta" and "gamma", so index 1 is the
        // newest entry that was there before.
        EXPECT_EQ(w->viewer->focused, 1) << "the entry before the line's own text";
    });
    driver.Key(kbEnter).Then([&] {
        EXPECT_EQ(line->Text(), "beta");
        EXPECT_TRUE(line->GetState(sfFocused));
        EXPECT_EQ(line->SelectedText(), "beta") << "all selected, so typing replaces it";
        EXPECT_EQ(ModalTop(), &dialog) << "the list closed";
    });
    driver.Key(kbEsc);
    EXPECT_EQ(Run(), cmCancel);
    // Opening left alpha, beta, gamma. Closing records the line again, now "beta", which moves it
    // to the front, even though the dialog was cancelled.
    EXPECT_EQ(List(listId), (std::vector<std::string>{"beta", "alpha", "gamma"}))
        << "the copied entry is the line's text when the dialog closes";
}

TEST_F(HistoryTest, DownInAnotherLineDoesNotOpenTheList) {
    HistoryAdd(listId, "beta");
    driver.Key(kbTab).Key(kbDown).Then([&] {
        EXPECT_TRUE(other->GetState(sfFocused));
        EXPECT_EQ(ModalTop(), &dialog);
    });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, ClickOpensTheListAndEscLeavesTheLine) {
    HistoryAdd(listId, "older");
    driver.Type("kept").Click(34, 6).Then([&] {
        // A failed ASSERT leaves only this callback; the rest of the script still runs and closes
        // the dialog.
        ASSERT_NE(OpenWindow(), nullptr);
        EXPECT_EQ(HistoryStr(listId, 0), "kept") << "the line's text is recorded as the list opens";
    });
    // The first Esc closes only the list; the second one below ends the dialog.
    driver.Key(kbEsc).Then([&] {
        EXPECT_EQ(line->Text(), "kept");
        EXPECT_EQ(ModalTop(), &dialog);
    });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, ClickFromAnotherLineFocusesTheLinkedLine) {
    HistoryAdd(listId, "older");
    driver.Key(kbTab).Click(34, 6).Then([&] {
        ASSERT_NE(OpenWindow(), nullptr);
        // The open window is itself the dialog's current view, so the line's focus can be checked
        // only after it closes.
        EXPECT_EQ(dialog.Current(), OpenWindow());
    });
    driver.Key(kbEsc).Then([&] { EXPECT_TRUE(line->GetState(sfFocused)); });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, DoubleClickOnAnEntryCopiesIt) {
    // The line is empty when the list opens, so no entry is added. Rows 6, 7 and 8 show "first",
    // "second" and "third", and the click on row 8 takes "third".
    HistoryAdd(listId, "third");
    HistoryAdd(listId, "second");
    HistoryAdd(listId, "first");
    // The list's rows start on the line's own screen row 6.
    driver.Key(kbDown).Click(15, 8, true).Then([&] {
        EXPECT_EQ(line->Text(), "third");
        EXPECT_EQ(ModalTop(), &dialog);
    });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, LosingTheFocusRecordsOnlyTheLinkedLine) {
    driver.Type("first").Key(kbTab).Then([&] { EXPECT_EQ(List(listId), std::vector<std::string>{"first"}); });
    // The second line has no history button, so leaving it adds nothing.
    driver.Type("other").Key(kbTab).Then([&] { EXPECT_EQ(List(listId), std::vector<std::string>{"first"}); });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, OkRecordsTheLine) {
    driver.Type("chosen").Then([&] { EXPECT_EQ(HistoryCount(listId), 0) << "nothing before the dialog closes"; });
    // Enter reaches the default OK button although the focus is in the line.
    driver.Key(kbEnter);
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(dialog.newestAtOk, "chosen");
}

TEST_F(HistoryTest, TheWindowTakesTheButtonsHelpContext) {
    history->helpCtx = 1023;
    driver.Key(kbDown).Then([&] {
        ASSERT_NE(OpenWindow(), nullptr);
        EXPECT_EQ(OpenWindow()->helpCtx, 1023);
        EXPECT_EQ(OpenWindow()->GetHelpCtx(), 1023);
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, ASubclassBuildsItsOwnWindowOrNone) {
    // The fixture's button goes first, so that only the new one answers the Down key. The history
    // pointer must not be used after this.
    dialog.Destroy(history);
    auto* own = new TOwnHistory(TRect(23, 2, 26, 3), line, listId);
    dialog.Insert(own);
    driver.Key(kbDown).Then([&] {
        ASSERT_NE(OpenWindow(), nullptr);
        EXPECT_EQ(OpenWindow()->GetHelpCtx(), 0x0777);
    });
    driver.Key(kbEsc).Then([&] { own->build = false; });
    driver.Key(kbDown).Then([&] {
        // The refused second call was counted, but no window came of it.
        EXPECT_EQ(own->built, 2);
        EXPECT_EQ(ModalTop(), &dialog) << "no window, nothing runs";
    });
    driver.Key(kbEsc);
    Run();
}

TEST_F(HistoryTest, ListNearTheBottomMovesUp) {
    line->Locate(TRect(3, 12, 23, 13));
    history->Locate(TRect(23, 12, 26, 13));
    // The dialog is 15 rows high with its bottom frame on row 14. Eight rows starting at 11 would
    // end at 19, so the window moves up to rows 6 to 13 and keeps its height.
    EXPECT_EQ(history->DropDownBounds(), TRect(2, 6, 24, 14)) << "its bottom stays above the frame";
    // Only the line moves back; the button stays on row 12. The bounds below therefore follow the
    // line.
    line->Locate(TRect(3, 2, 23, 3));
    EXPECT_EQ(history->DropDownBounds(), TRect(2, 1, 24, 9));
}
