/*
 * Exercises radio buttons and check boxes inside a dialog: drawing, colours, arrow keys, hot
 * letters, mouse, switched-off items and record data. Most tests push key events straight into the
 * application, so the effect can be checked in the next statement. The mouse test queues steps on
 * the driver instead and plays them by running the dialog modally. Results are read from value, a
 * bit mask for check boxes but an item index for radio buttons, and from sel, the focused item.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/inputline.h"
#include "toolkit/screen.h"

namespace {
// A shown dialog with an input line, radio buttons, check boxes in three
// columns and a button, in that Tab order.
class ClusterTest : public ControlsTest {
protected:
    // The check boxes have two rows for five items, so they fill downwards: items 0 and 1, then 2
    // and 3, then 4 alone. The arrow, mouse and colour tests rely on this grid.
    ClusterTest() {
        line = new TInputLine(TRect(2, 1, 20, 2), 20);
        radio = new TRadioButtons(TRect(2, 3, 16, 6), {"~O~ne", "~T~wo", "Th~r~ee"});
        boxes = new TCheckBoxes(TRect(2, 7, 37, 9), {"~A~lpha", "~B~eta", "~G~amma", "~D~elta", "~E~psilon"});
        ok = new TButton(TRect(40, 7, 50, 9), "O~K~", cmOK, bfDefault);
        d.Insert(line);
        d.Insert(radio);
        d.Insert(boxes);
        d.Insert(ok);
        Show(d);
    }
    // Entering at the application sends the key through the desktop and the dialog, so focus and
    // hot letters take part as they would for a real key.
    void Send(uint16_t code, uint8_t shift = 0) {
        TEvent e = KeyDownEvent(code, shift);
        app.HandleEvent(e);
    }
    TDialog d{TRect(0, 0, 60, 12), "Clusters"};
    TInputLine* line;
    TRadioButtons* radio;
    TCheckBoxes* boxes;
    TButton* ok;
};
}

TEST_F(ClusterTest, DrawsMarkersAndItemsInColumnsWhenTheyPassTheHeight) {
    radio->value = 1;
    // Bits 0, 2 and 4 are Alpha, Gamma and Epsilon, which together form the top row.
    boxes->value = 0b10101;
    radio->DrawView();
    boxes->DrawView();
    EXPECT_EQ(Picture(radio),
              " ( ) One      \n"
              " (•) Two      \n"
              " ( ) Three    ");
    // Columns are the longest item of the column plus 6 wide.
    EXPECT_EQ(Picture(boxes),
              " [X] Alpha  [X] Gamma  [X] Epsilon \n"
              " [ ] Beta   [ ] Delta              ");
    // Alpha and Beta need at most 5 + 6 = 11 cells, so Gamma starts at 11; Gamma and Delta take 11
    // more, so Epsilon starts at 22.
    EXPECT_EQ(boxes->Column(2), 11);
    EXPECT_EQ(boxes->Column(4), 22);
}

TEST_F(ClusterTest, FocusedItemColourHotLettersAndTheCursorOnTheMarker) {
    boxes->Select();
    // Item 3 is Delta, in row 1 of the column starting at x 11: its bracket is at 12, the mark at
    // 13 and the hot D at 16.
    boxes->sel = 3;
    boxes->DrawView();
    app.Flush();
    EXPECT_EQ(AttrIn(boxes, 0, 0), AppAttr(47)) << "normal";
    EXPECT_EQ(AttrIn(boxes, 5, 0), AppAttr(49)) << "hot letter";
    EXPECT_EQ(AttrIn(boxes, 12, 1), AppAttr(48)) << "the focused item";
    EXPECT_EQ(AttrIn(boxes, 16, 1), AppAttr(49)) << "its hot letter";
    EXPECT_EQ(AttrIn(boxes, 17, 1), AppAttr(48));
    EXPECT_TRUE(TheScreen().cursorVisible);
    EXPECT_EQ(TheScreen().cursor, At(boxes, 13, 1)) << "on the marker of Delta";
    line->Select();
    app.Flush();
    EXPECT_EQ(AttrIn(boxes, 12, 1), AppAttr(47)) << "no focused item without the focus";
}

TEST_F(ClusterTest, ArrowsMoveWithinAndAcrossColumns) {
    struct Case {
        int from;
        uint16_t key;
        int to;
    };
    // Down and Up follow the item numbers and wrap at the ends. Right adds a column of two; from
    // the last column it goes on to the next row (4 to 1), and from 3, where item 5 would be, back
    // to 0. Left from 0 lands on 4, not 3, so it does not simply undo Right.
    const Case cases[] = {
        {0, kbDown, 1},
        {1, kbDown, 2},
        {4, kbDown, 0},
        {0, kbUp, 4},
        {2, kbUp, 1},
        {0, kbRight, 2},
        {2, kbRight, 4},
        {4, kbRight, 1},
        {3, kbRight, 0},
        {2, kbLeft, 0},
        {0, kbLeft, 4},
        {1, kbLeft, 4},
        {3, kbLeft, 1},
        {0, 0x1805 /* Ctrl-E */, 4},
        {0, 0x2D18 /* Ctrl-X */, 1},
    };
    boxes->Select();
    for (const Case& c : cases) {
        boxes->sel = c.from;
        Send(c.key);
        EXPECT_EQ(boxes->sel, c.to) << "from " << c.from << " key " << std::hex << c.key;
    }
    EXPECT_EQ(boxes->value, 0) << "moving does not toggle check boxes";
}

TEST_F(ClusterTest, RadioButtonsChooseTheItemMovedTo) {
    radio->Select();
    Send(kbDown);
    EXPECT_EQ(radio->value, 1);
    // Two more steps pass item 2 and wrap to 0; Up then wraps back to 2.
    Send(kbDown);
    Send(kbDown);
    EXPECT_EQ(radio->value, 0);
    Send(kbUp);
    EXPECT_EQ(radio->value, 2);
}

TEST_F(ClusterTest, SpaceTogglesACheckBoxAndChoosesARadioButton) {
    boxes->Select();
    boxes->sel = 2;
    Send(kbSpace);
    EXPECT_EQ(boxes->value, 0b100);
    Send(kbSpace);
    EXPECT_EQ(boxes->value, 0);
    radio->Select();
    radio->sel = 2;
    Send(kbSpace);
    EXPECT_EQ(radio->value, 2);
}

TEST_F(ClusterTest, ArrowsAndSpaceDoNothingWithoutTheFocus) {
    ok->Select();
    Send(kbDown);
    Send(kbSpace);
    EXPECT_EQ(radio->sel, 0);
    EXPECT_EQ(boxes->sel, 0);
    EXPECT_EQ(boxes->value, 0);
}

TEST_F(ClusterTest, HotLetters) {
    line->Select();
    // G is Gamma, item 2, so bit 2 is set and the focus moves to the check boxes as well.
    Send(GetAltCode('G'));
    EXPECT_EQ(boxes->value, 0b100) << "Alt+letter from the input line";
    EXPECT_EQ(d.Current(), boxes);
    EXPECT_EQ(boxes->sel, 2);
    line->Select();
    Send('d');
    EXPECT_EQ(boxes->value, 0b100) << "in the input line the letter is text";
    EXPECT_EQ(line->Text(), "d");
    ok->Select();
    // Delta is item 3, and its bit joins the one Alt+G set: 0b100 becomes 0b1100.
    Send('d');
    EXPECT_EQ(boxes->value, 0b1100) << "the letter alone with a button focused";
    EXPECT_EQ(d.Current(), boxes);
    Send('R');
    EXPECT_EQ(radio->value, 2) << "another cluster's letter";
    EXPECT_EQ(d.Current(), radio);
    Send('t');
    EXPECT_EQ(radio->value, 1) << "the focused cluster's own letter";
}

TEST_F(ClusterTest, MouseClickChoosesTheItemUnderIt) {
    // The constructor has already put the dialog on the desktop, and Run inserts it again through
    // ExecView, so it has to be taken off first.
    app.deskTop->Remove(&d);
    line->Select();
    // Cell 14 lies in the second column (11 to 21) and row 1 makes it item 3. The checks sit in
    // Then because nothing happens until Run plays the queue.
    ClickAt(boxes, 14, 1).Then([&] {
        EXPECT_EQ(boxes->value, 0b1000) << "Delta, in the second column";
        EXPECT_EQ(d.Current(), boxes);
    });
    // The third column's second row would be item 5, which does not exist, so the value stays as
    // it was.
    ClickAt(boxes, 25, 1).Then([&] { EXPECT_EQ(boxes->value, 0b1000) << "no item there"; });
    ClickAt(radio, 8, 2).Then([&] { EXPECT_EQ(radio->value, 2); });
    MouseAt(evMouseDown, radio, 3, 1);
    MouseAt(evMouseUp, radio, 3, 0).Then([&] {
        EXPECT_EQ(radio->value, 2) << "released off the item pressed: nothing chosen";
        // Cancelling ends the modal loop; without it Run would have no command to return on.
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}

TEST_F(ClusterTest, ItemsSwitchedOffAreSkippedAndCannotBeChosen) {
    // The mask names items 1 and 2, so Down from 0 goes straight to 3.
    boxes->SetButtonState(0b00110, false);
    boxes->Select();
    Send(kbDown);
    EXPECT_EQ(boxes->sel, 3) << "Beta and Gamma are off";
    Send(GetAltCode('B'));
    EXPECT_EQ(boxes->value, 0);
    // With no item left on, the cluster drops out of the focus order, and switching one on again
    // brings it back.
    boxes->SetButtonState(0b11111, false);
    EXPECT_FALSE(boxes->options & ofSelectable) << "nothing left to focus";
    boxes->SetButtonState(0b00001, true);
    EXPECT_TRUE(boxes->options & ofSelectable);
}

TEST_F(ClusterTest, DataIsASixteenBitLittleEndianWord) {
    std::vector<std::string> names;
    names.reserve(16);
    for (int i = 0; i < 16; ++i) names.push_back("~" + std::string(1, char('A' + i)) + "~");
    auto* many = new TCheckBoxes(TRect(2, 10, 58, 12), names);
    d.Insert(many);
    EXPECT_EQ(many->DataSize(), 2u);
    // The low byte comes first: 0x05 sets items 0 and 2, 0x80 sets item 15. Toggling b then turns
    // 0x05 into 0x07.
    const uint8_t in[2] = {0x05, 0x80};
    many->SetData(in);
    EXPECT_EQ(many->value, 0x8005);
    many->Select();
    Send('b');  // the focused cluster's letters come before the other clusters' ones
    Send('p');
    uint8_t out[2];
    many->GetData(out);
    EXPECT_EQ(out[0], 0x07);
    EXPECT_EQ(out[1], 0x00) << "item 15 (P) toggled off";
    const uint8_t second[2] = {2, 0};
    radio->SetData(second);
    EXPECT_EQ(radio->sel, 2) << "the chosen radio button is the focused item";
}

TEST_F(ClusterTest, MonochromeScreensMarkTheFocusedItem) {
    // The palette is static and outlives the test; the fixture's destructor sets it back to
    // colour.
    TProgram::appPalette = apMonochrome;
    boxes->Select();
    boxes->sel = 3;
    app.Flush();
    boxes->DrawView();
    EXPECT_EQ(Picture(boxes),
              " [ ] Alpha  [ ] Gamma  [ ] Epsilon \n"
              " [ ] Beta  »[ ] Delta«             ");
}
