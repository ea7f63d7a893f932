/*
 * Plays keys into data-entry dialogs and message boxes and checks which button decides and what
 * data comes back. Keys are queued before the dialog is executed, since the call returns only when
 * the dialog has ended. Other tests cover the refusal of a dialog when memory is low, the helpers
 * that compute field rectangles, and the size of note windows.
 */
#include "ui_fixture.h"
#include "ui/commands.h"
#include "toolkit/button.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"
#include "ui/note_window.h"

namespace {
// Run builds a fresh dialog at each call, so one test can play several scripts in turn.
class EntryDialogTest : public UiTest {
protected:
    // A dialog with two fields, run with the script given.
    bool Run(std::string& first, std::string& second) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 10), "Data", 0x4230);
        EXPECT_NE(d, nullptr);
        TRect r;
        InputBounds12(3, 2, r);
        d->Insert(new TEntryInputLine(r, 10));
        InputBounds12(3, 4, r);
        d->Insert(new TEntryInputLine(r, 10));
        bool ok = d->ExecuteOkCancel();
        if (ok) {
            // A field is stored as a length byte followed by room for 10 characters, 11 bytes in
            // all. The first has its length at 0 and its text from 1, the second its length at 11
            // and its text from 12. Changing a field's limit shifts these offsets.
            std::vector<uint8_t> rec(d->DataSize());
            d->GetData(rec.data());
            first = std::string(reinterpret_cast<char*>(&rec[1]), rec[0]);
            second = std::string(reinterpret_cast<char*>(&rec[12]), rec[11]);
        }
        return ok;
    }
};
}

TEST_F(EntryDialogTest, EnterMovesToTheNextFieldAndF9Accepts) {
    std::string a, b;
    driver.Type("12").Key(kbEnter).Type("34").Key(kbF9);
    EXPECT_TRUE(Run(a, b));
    EXPECT_EQ(a, "12");
    EXPECT_EQ(b, "34");
}

TEST_F(EntryDialogTest, EnterInTheLastFieldOnlyMovesOnAndTheOkButtonAccepts) {
    std::string a, b;
    // The first Enter goes to the second field, the next to the Ok button, and the third presses
    // it.
    driver.Type("1").Key(kbEnter).Type("2").Key(kbEnter).Key(kbEnter);
    EXPECT_TRUE(Run(a, b)) << "Enter went to the Ok button, which then pressed itself";
    EXPECT_EQ(b, "2");
}

TEST_F(EntryDialogTest, F9OnCancelCancelsAndEscCancels) {
    std::string a, b;
    // Three Tabs go from the first field to the second, then to Ok and to Cancel.
    driver.Key(kbTab).Key(kbTab).Key(kbTab).Key(kbF9);
    EXPECT_FALSE(Run(a, b));
    driver.Key(kbEsc);
    EXPECT_FALSE(Run(a, b));
}

// F9 answers for the box in front only: a dialog still standing behind it
// (its own default button ready) must not take the key and decide instead.
TEST_F(EntryDialogTest, F9DecidesTheBoxInFrontNotADialogBehindIt) {
    TOwnedView<TEntryDialog> behind = NewDialog(TRect(0, 0, 40, 10), "Behind", hcCommDialog);
    ASSERT_NE(behind, nullptr);
    behind->Insert(new TButton(TRect(2, 6, 14, 8), "~O~k", cmOK, bfDefault));
    // The desktop gets the bare pointer, while behind stays the owner for the rest of the test.
    app.deskTop->Insert(behind.get());
    driver.Key(kbF9);
    EXPECT_TRUE(NoticeBox("", "Sure?", cmYes, hcMessageBox)) << "F9 on Yes";
    driver.Key(kbTab).Key(kbF9);
    EXPECT_FALSE(NoticeBox("", "Sure?", cmYes, hcMessageBox)) << "F9 on No";
    std::string a, b;
    driver.Key(kbTab).Key(kbTab).Key(kbTab).Key(kbF9);
    EXPECT_FALSE(Run(a, b)) << "F9 on Cancel of a data-entry dialog";
}

TEST_F(EntryDialogTest, LowMemoryGivesNoDialogAndTheWarning) {
    memory.low = true;
    EXPECT_EQ(NewDialog(TRect(0, 0, 40, 10), "Data", 0), nullptr);
    EXPECT_EQ(outOfMemory, 1);
}

TEST_F(EntryDialogTest, LayoutHelpersPlaceFieldsAndHistoryCells) {
    TRect r;
    InputBounds5(2, 3, r);
    EXPECT_EQ(r, TRect(2, 3, 7, 4));
    InputBounds8(2, 3, r);
    EXPECT_EQ(r, TRect(2, 3, 10, 4));
    InputBounds12(2, 3, r);
    EXPECT_EQ(r, TRect(2, 3, 14, 4));
    // The rectangle is both input and output: the history cell starts at the field's right edge,
    // column 14, and is 3 wide.
    HistoryBoundsAfter(r);
    EXPECT_EQ(r, TRect(14, 3, 17, 4));
}

TEST_F(EntryDialogTest, NoteWindowSizeFollowsItsLongestLine) {
    TNoteLines lines;
    // A short line doesn't shrink the window to fit: 5 characters plus 2 would be 7 columns, but
    // 12 are given. The height is the number of lines plus 4.
    lines[0] = "12345";
    TOwnedView<TNoteWindow> w = NoteWindow(1, lines);
    EXPECT_EQ(w->size.x, 12);
    EXPECT_EQ(w->size.y, 5);
    lines[0] = "  Press digitizer mouse button to register points.  ";
    lines[1] = "second";
    w = NoteWindow(2, lines);
    EXPECT_EQ(w->size.x, int(lines[0].size()) + 2);
    EXPECT_EQ(w->size.y, 6);
    app.deskTop->Insert(w.get());
    app.Flush();
    TPoint p = Find(lines[0]);
    EXPECT_EQ(p.y, w->origin.y + 1 + 2) << "a blank row, then the lines";
}
