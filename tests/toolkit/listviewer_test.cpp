/*
 * Drives a list box through keys, mouse, wheel and scroll bar, and checks the focused item, the
 * first visible item and the drawn text. The fixture puts the list, its bar and a broadcast
 * listener in one dialog; the listener shows whether an item was selected or merely focused. Input
 * is queued on the driver and takes effect when RunScript plays it, with Then callbacks checking
 * states in between. Tests of several columns add a second list below the first.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "toolkit/dialog.h"
#include "toolkit/listviewer.h"
#include "toolkit/scrollbar.h"
#include "window_fixture.h"

namespace {
// Eight items in a list of five rows, so the last item, index 7, is in sight only once the list
// has scrolled to index 3.
const std::vector<std::string> greek = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};

// A dialog 30 x 12 at desktop (10, 2) holding a list box of 18 x 5 at
// dialog (2, 2) with its bar at its right: on screen the list's rows are
// 5..9 from column 12, the bar is column 30.
class ListViewerTest : public WindowTest {
protected:
    ListViewerTest() {
        dialog = new TDialog(TRect(10, 2, 40, 14), "List");
        bar = new TScrollBar(TRect(20, 2, 21, 7));
        // The bar is made before the list because the list takes it in its constructor.
        dialog->Insert(bar);
        list = new TListBox(TRect(2, 2, 20, 7), 1, bar);
        dialog->Insert(list);
        listener = new TBroadcastListener;
        dialog->Insert(listener);
        list->NewList(&greek);
        app.deskTop->Insert(dialog);
        app.Flush();
    }
    std::string ListRows() const { return Region(12, 5, 18, 5); }
    // A list of two 10-cell columns, three rows high, below the first one;
    // returns it drawn, with its rows as WideRows shows them.
    TListBox* TwoColumnList(const std::vector<std::string>* items) {
        // Inserted last, this list takes the focus, so scripted keys go to it and no longer to the
        // first list.
        auto* wide = new TListBox(TRect(2, 8, 22, 11), 2, nullptr);
        dialog->Insert(wide);
        wide->NewList(items);
        app.Flush();
        return wide;
    }
    std::string WideRows() const { return Region(12, 11, 20, 3); }
    // The row may lie outside the list: row 6 gives a point below its five rows, which the drag
    // test needs.
    TPoint RowCell(int row) const { return list->MakeGlobal({3, row}); }
    // Palette entries count from 1, the array from 0.
    uint8_t AppAttr(int entry) const { return uint8_t(AppPalette(apColor)[entry - 1]); }

    TDialog* dialog;
    TScrollBar* bar;
    TListBox* list;
    TBroadcastListener* listener;
};
}

TEST_F(ListViewerTest, DrawsTheRowsWithTheFocusedOneHighlighted) {
    EXPECT_EQ(ListRows(),
              " alpha            \n"
              " beta             \n"
              " gamma            \n"
              " delta            \n"
              " epsilon          ");
    EXPECT_EQ(Attr(12, 5), AppAttr(58)) << "focused";
    EXPECT_EQ(Attr(12, 6), AppAttr(57)) << "normal";
    // The bar's range is that of the item indexes, 0 to 7.
    EXPECT_EQ(bar->maxVal, 7);
}

TEST_F(ListViewerTest, KeysMoveTheFocusAndScrollTheRows) {
    struct Case {
        std::vector<uint16_t> keys;
        // A page is five items, and the rows scroll just far enough to show the focus: PgDn from 0
        // gives item 5 with item 1 on top. Home and End stay within the visible rows, so End from
        // the start gives 4, and Home after Ctrl-PgDn gives 3.
        int focused, topItem;
    } cases[] = {
        {{kbDown, kbDown}, 2, 0},
        {{kbUp}, 0, 0},
        {{kbEnd}, 4, 0},
        {{kbPgDn}, 5, 1},
        {{kbPgDn, kbPgUp}, 0, 0},
        {{kbCtrlPgDn, kbPgUp}, 2, 2},
        {{kbCtrlPgDn}, 7, 3},
        {{kbCtrlPgDn, kbHome}, 3, 3},
        {{kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {{kbDown, kbDown, kbDown, kbDown, kbDown, kbDown}, 6, 2},
    };
    for (const Case& c : cases) {
        // Focusing item 0 also scrolls back to the top, so no case depends on the one before it.
        list->FocusItem(0);
        for (uint16_t k : c.keys) driver.Key(k);
        RunScript();
        EXPECT_EQ(list->focused, c.focused) << c.keys.size() << " keys, first " << std::hex << c.keys[0];
        EXPECT_EQ(list->topItem, c.topItem) << c.keys.size() << " keys, first " << std::hex << c.keys[0];
        EXPECT_EQ(bar->value, list->focused) << "the bar follows the focus";
    }
    list->FocusItem(0);
    driver.Key(kbCtrlPgDn);
    RunScript();
    app.Flush();
    EXPECT_EQ(ListRows(),
              " delta            \n"
              " epsilon          \n"
              " zeta             \n"
              " eta              \n"
              " theta            ");
    // Screen row 9 is the fifth row; with item 3 on top it shows item 7, the focused one.
    EXPECT_EQ(Attr(12, 9), AppAttr(58));
}

TEST_F(ListViewerTest, SpaceSelectsTheFocusedItem) {
    driver.Key(kbDown).Key(kbSpace);
    RunScript();
    EXPECT_EQ(listener->Count(cmListItemSelected), 1);
    // The broadcast carries the list that sent it, so a receiver can tell several lists apart.
    EXPECT_EQ(listener->heard.back().info, list);
    EXPECT_EQ(list->focused, 1);
}

TEST_F(ListViewerTest, ClickFocusesAndDoubleClickSelects) {
    TPoint third = RowCell(2);
    driver.Click(third.x, third.y).Then([&] {
        EXPECT_EQ(list->focused, 2);
        EXPECT_EQ(listener->Count(cmListItemSelected), 0);
    });
    TPoint fourth = RowCell(3);
    // The last argument makes this a double click, which both moves the focus and selects.
    driver.Click(fourth.x, fourth.y, true);
    RunScript();
    EXPECT_EQ(list->focused, 3);
    EXPECT_EQ(listener->Count(cmListItemSelected), 1);
}

TEST_F(ListViewerTest, DraggingMovesTheFocusAndHeldBelowTheEdgeScrolls) {
    TPoint first = RowCell(0), last = RowCell(4), below = RowCell(6);
    driver.Press(first.x, first.y).Drag(last.x, last.y).Then([&] { EXPECT_EQ(list->focused, 4); });
    // Seven ticks below the edge change nothing and the eighth moves the focus to 5. After that
    // each tick moves one item, so three more ticks reach 7 and stay there.
    driver.Drag(below.x, below.y).Ticks(7).Then([&] {
        EXPECT_EQ(list->focused, 4) << "held below, it waits the repeat delay";
    });
    driver.Ticks(1).Then([&] {
        EXPECT_EQ(list->focused, 5);
        EXPECT_EQ(list->topItem, 1);
    });
    driver.Ticks(1).Ticks(1).Ticks(1).Then([&] { EXPECT_EQ(list->focused, 7) << "stops at the last item"; });
    driver.Release(below.x, below.y);
    RunScript();
    EXPECT_EQ(list->focused, 7);
    EXPECT_EQ(listener->Count(cmListItemSelected), 0);
}

TEST_F(ListViewerTest, TheBarMovesTheFocus) {
    // The bar is five cells high, so cell 4 is the arrow at its lower end.
    TPoint down = bar->MakeGlobal({0, 4});
    driver.Click(down.x, down.y).Click(down.x, down.y);
    RunScript();
    EXPECT_EQ(list->focused, 2);
    // Clicking the bar moves the list's focused item without taking the focus away from the list.
    EXPECT_EQ(dialog->Current(), list);
}

TEST_F(ListViewerTest, ColumnsHaveDividersAndLeftRightMoveBetweenThem) {
    TListBox* wide = TwoColumnList(&greek);
    EXPECT_EQ(WideRows(),
              " alpha    │ delta   \n"
              " beta     │ epsilon \n"
              " gamma    │ zeta    ");
    driver.Key(kbRight).Then([&] { EXPECT_EQ(wide->focused, 3); });
    // Items run down a column before the next one starts, so Right adds three. Item 6 would fall
    // in a third column, so the list scrolls by a whole column and item 3 comes on top.
    driver.Key(kbRight).Then([&] {
        EXPECT_EQ(wide->focused, 6);
        EXPECT_EQ(wide->topItem, 3);
    });
    driver.Key(kbLeft).Key(kbLeft);
    RunScript();
    EXPECT_EQ(wide->focused, 0);
    EXPECT_EQ(wide->topItem, 0);
    // Cell 13 lies past the divider at cell 10, in the second column. Row 1 there is item 3 + 1 =
    // 4.
    TPoint second = wide->MakeGlobal({13, 1});
    driver.Click(second.x, second.y);
    RunScript();
    EXPECT_EQ(wide->focused, 4);
}

// A name wider than its column ends in "…", so that two long names that
// differ only past the edge do not look alike; one that fits is whole.
TEST_F(ListViewerTest, AnItemWiderThanItsColumnEndsInAnEllipsis) {
    // The fourth name starts the second column, which has room for eight characters of text: seven
    // letters and the ellipsis. The accented letters must count as one cell each, not by their
    // bytes.
    const std::vector<std::string> names = {"contour1", "contour 100.dat", "contour 100.dak", "résumés.txt"};
    TwoColumnList(&names);
    EXPECT_EQ(WideRows(),
              " contour1 │ résumés…\n"
              " contour …│         \n"
              " contour …│         ");
}

TEST_F(ListViewerTest, EmptyListSaysSo) {
    std::vector<std::string> none;
    list->NewList(&none);
    app.Flush();
    EXPECT_EQ(Region(12, 5, 18, 2), " <empty>          \n                  ");
    // Neither moving nor selecting may do anything with no items.
    driver.Key(kbDown).Key(kbSpace);
    RunScript();
    EXPECT_EQ(listener->Count(cmListItemSelected), 0);
}

TEST_F(ListViewerTest, DataIsTheListAndTheFocusedItem) {
    list->FocusItem(5);
    // The record's size comes from the list itself, because it holds the address of the strings as
    // well as the focused index.
    std::vector<uint8_t> rec(list->DataSize());
    list->GetData(rec.data());
    std::vector<std::string> other = {"one", "two", "three"};
    list->NewList(&other);
    EXPECT_EQ(list->range, 3);
    // The list now has three items, so index 5 is valid only if the old list is put back before
    // the focus.
    list->SetData(rec.data());
    EXPECT_EQ(list->List(), &greek);
    EXPECT_EQ(list->focused, 5);
    // The focused index fills the last two bytes, low byte first: 5 is stored as 5, 0.
    EXPECT_EQ(rec[rec.size() - 2], 5);
    EXPECT_EQ(rec[rec.size() - 1], 0);
}

TEST_F(ListViewerTest, TheWheelMovesTheFocusAnItemANotch) {
    driver.Wheel(14, 6, 2);
    RunScript();
    EXPECT_EQ(list->focused, 2);
    driver.Wheel(30, 6, 4);
    RunScript();
    EXPECT_EQ(list->focused, 6) << "over the list's bar too";
    EXPECT_EQ(list->topItem, 2) << "the focus stays in sight";
    // Nine notches down from item 6 stop at 7, and one notch up gives 6. Without the stop, the
    // focus would not land there.
    driver.Wheel(14, 6, 9).Wheel(14, 6, -1);
    RunScript();
    EXPECT_EQ(list->focused, 6) << "never past the last item, then one up";
    // Twenty notches up from item 6 stop at the first item.
    driver.Wheel(14, 6, -20);
    RunScript();
    EXPECT_EQ(list->focused, 0);
}
