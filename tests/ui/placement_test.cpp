/*
 * Checks that a note window and a dialog, both made centred on the desktop, keep a position given
 * to them before they are shown. The window is inserted into the desktop and read from the screen
 * at once; the dialog is run, so a queued step notes where its title and text stand before Esc
 * closes it.
 */
#include "ui_fixture.h"
#include "toolkit/statictext.h"
#include "ui/entry_dialog.h"
#include "ui/note_window.h"

namespace {
class PlacementTest : public UiTest {};
}

// A caller may move a note window after making it and before showing it:
// the note stays where it was put.
TEST_F(PlacementTest, ANoteWindowMovedBeforeItIsShownStaysThere) {
    TNoteLines lines;
    lines[0] = "  A note of the bottom  ";
    TOwnedView<TNoteWindow> w = NoteWindow(1, lines);
    EXPECT_EQ(w->origin, (TPoint{27, 9})) << "made centred on the desktop";
    w->origin.y = 16;
    app.deskTop->Insert(w.get());
    app.Flush();
    // The pattern fills 27 cells on each side of the 26-cell window: 27 + 26 + 27 = 80.
    auto row = [](const std::string& middle) {
        std::string pattern;
        for (int i = 0; i < 27; ++i) pattern += "░";
        return pattern + middle + pattern;
    };
    EXPECT_EQ(Rows(17, 21),
              row("┌────────────────────────┐") + "\n" + row("│                        │") + "\n" +
                  row("│  A note of the bottom  │") + "\n" + row("│                        │") + "\n" +
                  row("└────────────────────────┘"));
    EXPECT_EQ(Find("A note of the bottom").y, 19) << "not on row 11, where a centred note would stand";
}

TEST_F(PlacementTest, ADialogMovedBeforeItRunsStaysThere) {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 7), "Moved", 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->origin, (TPoint{20, 8})) << "made centred on the desktop";
    d->MoveTo(2, 3);
    d->Insert(new TStaticText(TRect(2, 1, 18, 2), "here"));
    TPoint title{-1, -1}, text{-1, -1};
    driver
        .Then([&] {
            title = Find("Moved");
            text = Find("here");
        })
        .Key(kbEsc);
    EXPECT_FALSE(d->ExecuteOkCancel());
    EXPECT_EQ(title.y, 4);
    // The dialog at 2,3 plus the view at 2,1 gives 4,4 on the desktop, and the screen counts one
    // row more.
    EXPECT_EQ(text, (TPoint{4, 5}));
}
