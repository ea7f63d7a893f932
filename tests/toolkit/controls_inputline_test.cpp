/*
 * Covers the input line's editing keys, selection, byte limit, scrolling, cursor, mouse,
 * validation and wide characters. Key tests send events directly to the application and inspect
 * the line at once. Mouse and validation tests take the dialog off the desktop, queue steps on the
 * driver and let Run play them until a command closes the dialog. Screen contents are compared
 * after Flush, while curPos, firstPos and the text are read from the line itself. Positions count
 * characters, limits count bytes, and the screen cursor counts cells.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/inputline.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace {
struct TKey {
    uint16_t code;
    uint8_t shift = 0;
};
constexpr uint8_t sh = kbLeftShift;

// A shown dialog with a 12-cell line of at most 20 bytes and a second line.
class InputLineTest : public ControlsTest {
protected:
    // Of the twelve cells the first and last are kept for the scroll arrows, so text starts at x 1
    // and ten cells show it. The second line gives the focus somewhere else to go.
    InputLineTest() {
        line = new TInputLine(TRect(2, 2, 14, 3), 20);
        other = new TInputLine(TRect(2, 4, 14, 5), 20);
        d.Insert(line);
        d.Insert(other);
        Show(d);
        line->Select();
    }
    void Send(uint16_t code, uint8_t shift = 0, char32_t unicode = 0) {
        TEvent e = KeyDownEvent(code, shift, unicode);
        app.HandleEvent(e);
    }
    // A character outside ASCII has no key code of its own and is sent as 0 plus its Unicode
    // value.
    void Type(const std::string& utf8) {
        for (char32_t c : DecodeUtf8(utf8)) Send(c < 128 ? uint16_t(c) : 0, 0, c);
    }
    void Keys(std::initializer_list<TKey> keys) {
        for (TKey k : keys) Send(k.code, k.shift);
    }
    TDialog d{TRect(0, 0, 40, 10), "Lines"};
    TInputLine *line, *other;
};
}

TEST_F(InputLineTest, EditingKeys) {
    struct Case {
        const char* typed;
        std::vector<TKey> keys;
        const char* more;
        const char* text;
        int cursor;
    };
    const uint16_t ctrlS = 0x1F13, ctrlG = 0x2207, ctrlY = 0x1519;
    // Each case types a text, presses keys, types more, then compares text and cursor. For
    // example, Ctrl-S twice moves from 3 to 1 and Ctrl-G deletes the b there, leaving "ac". In the
    // last case the cursor is 2, not 3, because ž counts as one character though it has two bytes.
    const Case cases[] = {
        {"abc", {}, "", "abc", 3},
        {"abc", {{kbHome}}, "x", "xabc", 1},
        {"abc", {{kbLeft}, {kbLeft}, {kbDel}}, "", "ac", 1},
        {"abc", {{kbLeft}, {kbBack}}, "", "ac", 1},
        {"abc", {{kbHome}, {kbBack}, {kbLeft}}, "", "abc", 0},
        {"abc", {{kbEnd}, {kbDel}, {kbRight}}, "", "abc", 3},
        {"abc", {{kbHome}, {kbRight}, {kbRight}, {kbEnd}}, "!", "abc!", 4},
        {"abc", {{kbIns}, {kbHome}}, "xy", "xyc", 2},
        {"abc", {{kbIns}, {kbEnd}}, "de", "abcde", 5},
        {"abc", {{kbHome}, {kbRight, sh}, {kbRight, sh}}, "Z", "Zc", 1},
        {"abc", {{kbHome, sh}, {kbBack}}, "", "", 0},
        {"abc", {{kbLeft}, {kbHome, sh}, {kbDel}}, "", "c", 0},
        {"one two three", {{kbCtrlLeft}, {kbCtrlLeft}}, "X", "one Xtwo three", 5},
        {"one two three", {{kbHome}, {kbCtrlRight}}, "X", "one Xtwo three", 5},
        {"abc", {{ctrlS}, {ctrlS}, {ctrlG}}, "", "ac", 1},
        {"abc", {{ctrlY}}, "z", "z", 1},
        {"žluť", {{kbLeft}, {kbBack}}, "", "žlť", 2},
    };
    for (const Case& c : cases) {
        line->SetText("");
        // All cases share one line, so the overwrite mode left on by a case with Ins must be
        // cleared before the next.
        line->SetState(sfCursorIns, false);
        Type(c.typed);
        for (TKey k : c.keys) Send(k.code, k.shift);
        Type(c.more);
        EXPECT_EQ(line->Text(), c.text) << c.typed << " + " << c.keys.size() << " keys + " << c.more;
        EXPECT_EQ(line->curPos, c.cursor) << c.typed << " + " << c.keys.size() << " keys + " << c.more;
    }
}

TEST_F(InputLineTest, KeysItDoesNotUseGoOnToTheDialog) {
    TEvent e;
    for (uint16_t key : {kbTab, kbEnter, kbEsc, kbF1, GetAltCode('X')}) {
        e = TEvent{};
        e.what = evKeyDown;
        e.keyDown.keyCode = key;
        // The line gets the event directly, without the dialog, so an unchanged event type shows
        // that the line itself left the key alone.
        line->HandleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << std::hex << key;
    }
}

TEST_F(InputLineTest, FocusSelectsAllSoTypingReplacesIt) {
    line->SetText("old name");
    // Leaving and coming back is needed because the selection is made when the line gains the
    // focus.
    other->Select();
    line->Select();
    app.Flush();
    EXPECT_EQ(line->SelectedText(), "old name");
    EXPECT_EQ(Picture(line), " old name   ");
    EXPECT_EQ(AttrIn(line, 1, 0), AppAttr(51)) << "selected";
    // The eight characters fill cells 1 to 8, so cell 8 is the last selected one and 9 is already
    // plain.
    EXPECT_EQ(AttrIn(line, 8, 0), AppAttr(51));
    EXPECT_EQ(AttrIn(line, 9, 0), AppAttr(50)) << "after the text";
    EXPECT_EQ(AttrIn(other, 1, 0), AppAttr(50)) << "the passive line";
    Type("new");
    EXPECT_EQ(line->Text(), "new");
    other->Select();
    app.Flush();
    EXPECT_EQ(AttrIn(line, 1, 0), AppAttr(50)) << "no selection shown without the focus";
}

TEST_F(InputLineTest, SelectionFromTheEndWithShiftKeys) {
    Type("abcdef");
    // The selection is anchored at 6, where it began. The free end moves to 4 ("ef"), to 5 ("f")
    // and then to 0, which selects everything.
    Keys({{kbLeft, sh}, {kbLeft, sh}});
    EXPECT_EQ(line->SelectedText(), "ef");
    Keys({{kbRight, sh}});
    EXPECT_EQ(line->SelectedText(), "f");
    Keys({{kbHome, sh}});
    EXPECT_EQ(line->SelectedText(), "abcdef");
    Keys({{kbRight}});
    EXPECT_EQ(line->SelectedText(), "") << "a plain move drops the selection";
}

TEST_F(InputLineTest, MaximumLengthCountsBytesAndNeverSplitsACharacter) {
    auto* small = new TInputLine(TRect(2, 6, 14, 7), 5);
    d.Insert(small);
    small->Select();
    // One length byte plus the limit of 5.
    EXPECT_EQ(small->DataSize(), 6u);
    Type("éé");
    Type("é");
    EXPECT_EQ(small->Text(), "éé") << "a third é would need 6 bytes";
    Type("a");
    EXPECT_EQ(small->Text(), "ééa");
    Type("b");
    EXPECT_EQ(small->Text(), "ééa");
    // Overwriting replaces a whole character: € would make 5 - 2 + 3 = 6 bytes and is refused,
    // while x makes 5 - 2 + 1 = 4 and fits.
    Keys({{kbIns}, {kbHome}});
    Type("€");
    EXPECT_EQ(small->Text(), "ééa") << "overwriting é (2 bytes) with € (3 bytes) does not fit";
    Type("x");
    EXPECT_EQ(small->Text(), "xéa");

    uint8_t rec[6];
    small->GetData(rec);
    EXPECT_EQ(rec[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), 4), "xéa");
    EXPECT_EQ(rec[5], 0);

    // The length 6 is limited to 5, which leaves 0xC3, the first byte of a two-byte character,
    // alone at the end.
    const uint8_t longer[6] = {6, 'a', 'a', 'a', 'a', 0xC3};
    small->SetData(longer);
    EXPECT_EQ(small->Text(), "aaaa") << "the length byte is limited and the half character dropped";
    small->SetText("aaaaé");
    EXPECT_EQ(small->Text(), "aaaa");
}

TEST_F(InputLineTest, LongTextScrollsWithArrowsAtTheEnds) {
    line->SetText("abcdefghijklmnopqrst");
    app.Flush();
    EXPECT_EQ(Picture(line), " abcdefghij►");
    EXPECT_EQ(AttrIn(line, 11, 0), AppAttr(52));
    // The cursor after the twentieth character needs the text to start at k, position 10, which
    // puts it at x 1 + 20 - 10 = 11.
    Keys({{kbEnd}});
    app.Flush();
    EXPECT_EQ(Picture(line), "◄klmnopqrst ");
    EXPECT_EQ(AttrIn(line, 0, 0), AppAttr(52));
    EXPECT_TRUE(TheScreen().cursorVisible);
    EXPECT_EQ(TheScreen().cursor, At(line, 11, 0));
    // Ten steps bring the cursor to position 10, the first one shown; the next step has to scroll,
    // by one character.
    Keys({{kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}, {kbLeft}});
    app.Flush();
    EXPECT_EQ(Picture(line), "◄klmnopqrst ") << "moving inside the shown part does not scroll";
    EXPECT_EQ(TheScreen().cursor, At(line, 1, 0));
    Keys({{kbLeft}});
    app.Flush();
    EXPECT_EQ(Picture(line), "◄jklmnopqrs►");
    other->Select();
    app.Flush();
    EXPECT_EQ(Picture(line), " abcdefghij►") << "unfocused: from the start, no left arrow";
}

TEST_F(InputLineTest, InsToggleShowsABlockCursor) {
    app.Flush();
    EXPECT_FALSE(TheScreen().cursorInsert);
    // The first Ins switches to overwriting, so a true cursorInsert goes with overwrite mode here.
    Keys({{kbIns}});
    app.Flush();
    EXPECT_TRUE(TheScreen().cursorInsert);
    Keys({{kbIns}});
    app.Flush();
    EXPECT_FALSE(TheScreen().cursorInsert);
}

TEST_F(InputLineTest, MouseClickPlacesTheCursorDragSelectsDoubleClickSelectsAll) {
    line->SetText("hello world");
    other->Select();
    app.deskTop->Remove(&d);
    // Text starts at cell 1, so cell 4 is position 3. The empty selection shows that a click does
    // not keep the select-all that gaining the focus brings.
    ClickAt(line, 4, 0).Then([&] {
        EXPECT_EQ(d.Current(), line);
        EXPECT_EQ(line->curPos, 3);
        EXPECT_EQ(line->SelectedText(), "");
    });
    MouseAt(evMouseDown, line, 2, 0);
    // Cells 2 to 6 are positions 1 to 5, and the end is excluded, which gives "ello".
    MouseAt(evMouseMove, line, 6, 0).Then([&] { EXPECT_EQ(line->SelectedText(), "ello"); });
    MouseAt(evMouseUp, line, 6, 0).Then([&] { EXPECT_EQ(line->SelectedText(), "ello"); });
    ClickAt(line, 3, 0, true).Then([&] {
        EXPECT_EQ(line->SelectedText(), "hello world");
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}

TEST_F(InputLineTest, HoldingTheMouseOnAnArrowScrollsOncePerTickAfterTheRepeatDelay) {
    line->SetText("abcdefghijklmnopqrst");
    app.deskTop->Remove(&d);
    // Pressing scrolls at once; then seven ticks change nothing, the eighth scrolls again and so
    // does the ninth, which makes firstPos 3 and d the first letter shown.
    MouseAt(evMouseDown, line, 11, 0).Then([&] { EXPECT_EQ(line->firstPos, 1); });
    driver.Ticks(7).Then([&] { EXPECT_EQ(line->firstPos, 1) << "a click scrolls once"; });
    driver.Ticks(1).Then([&] { EXPECT_EQ(line->firstPos, 2); }).Ticks(1);
    MouseAt(evMouseUp, line, 11, 0).Then([&] {
        EXPECT_EQ(line->firstPos, 3);
        app.Flush();
        EXPECT_EQ(Picture(line), "◄defghijklm►");
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}

TEST_F(InputLineTest, ARefusedTextKeepsTheDialogOpenAndTakesTheFocus) {
    auto* ok = new TButton(TRect(20, 6, 30, 8), "~O~K", cmOK, bfDefault);
    d.Insert(ok);
    // Only this line refuses empty text; the other one stays empty and does not stop the dialog
    // from closing.
    line->validator = [](const std::string& s) { return !s.empty(); };
    app.deskTop->Remove(&d);
    // Enter presses the default OK button from the other line. The refusal moves the focus, so the
    // x typed next lands in the refused line and the second Enter succeeds.
    driver.Then([&] { other->Select(); })
        .Key(kbEnter)
        .Then([&] { EXPECT_EQ(d.Current(), line) << "the refused line has the focus"; })
        .Type("x")
        .Key(kbEnter);
    EXPECT_EQ(Run(d), cmOK);
    EXPECT_EQ(line->Text(), "x");
    EXPECT_TRUE(line->Valid(cmCancel));
    line->SetText("");
    EXPECT_TRUE(line->Valid(cmCancel)) << "Cancel is never refused";
    EXPECT_FALSE(line->Valid(cmOK));
}

TEST_F(InputLineTest, WideCharactersTakeTwoCellsAndTheCursorFollowsThem) {
    Type("地図x");
    EXPECT_EQ(line->Text(), "地図x");
    // Text starts at cell 1, and 2 + 2 + 1 cells follow. Going left over x and one wide character
    // returns to 3.
    EXPECT_EQ(line->cursor.x, 6) << "after two wide characters and one narrow";
    app.Flush();
    EXPECT_EQ(Region(At(line, 1, 0).x, At(line, 1, 0).y, 5, 1), "地図x");
    Send(kbLeft);
    Send(kbLeft);
    EXPECT_EQ(line->cursor.x, 3);
    // A line of ten visible cells scrolls by cells, not by characters.
    line->SetText("");
    Type("データデータ");
    EXPECT_EQ(line->curPos, 6);
    // Six characters need twelve cells; dropping one frees two and leaves ten, so firstPos is 1
    // although two cells have scrolled away.
    EXPECT_EQ(line->firstPos, 1) << "the last five wide characters fill the ten cells";
    EXPECT_EQ(line->cursor.x, 11);
    app.Flush();
    EXPECT_EQ(Region(At(line, 1, 0).x, At(line, 1, 0).y, 10, 1), "ータデータ");
}
