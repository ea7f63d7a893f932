/*
 * Checks how texts are wrapped and how static texts, labels and input lines behave inside a
 * dialog. The wrapping cases call WrapText directly and compare its lines; the control cases put
 * views into a TDialog and read back the drawn characters and attributes. Where keys or clicks
 * matter, steps are queued on the driver first and nothing happens until Run(d) plays them, with a
 * last step that sends cmCancel to end the dialog. The label cases share one dialog whose labels
 * point at its two input lines.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/inputline.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"

namespace {
// The text goes into a view of width columns, and rows is the most lines wanted back, so a long
// text may lose its end.
struct WrapCase {
    const char* text;
    int width, rows;
    std::vector<std::pair<std::string, int>> lines;  // text and starting column
};

// Turns the lines into plain pairs of UTF-8 text and column, which EXPECT_EQ can compare with a
// braced list and print on failure.
std::vector<std::pair<std::string, int>> Wrapped(const char* text, int width, int rows) {
    std::vector<std::pair<std::string, int>> out;
    for (const TTextLine& l : WrapText(DecodeUtf8(text), width, rows)) out.emplace_back(EncodeUtf8(l.text), l.column);
    return out;
}
}

TEST(WrapTextTest, BreaksAtBlanksNewlinesAndCentresMarkedLines) {
    // The blank at a break is dropped, even when a word fills its row exactly. A leading \x03
    // centres its paragraph, rounding down: "centred" has 7 letters in 9 columns and starts at (9
    // - 7) / 2 = 1, "wrap" at 5 / 2 = 2. The newline ends the centring. The literals are split
    // after \x03 because the letters a to f that follow would be read as part of the hex escape.
    // In the last case two rows are full after "a" and "b", so the rest is cut off.
    const WrapCase cases[] = {
        {"Hello world", 11, 3, {{"Hello world", 0}}},
        {"Hello world", 8, 3, {{"Hello", 0}, {"world", 0}}},
        {"Hello world", 5, 3, {{"Hello", 0}, {"world", 0}}},
        {"abcdefgh", 3, 5, {{"abc", 0}, {"def", 0}, {"gh", 0}}},
        {"one\ntwo three", 20, 3, {{"one", 0}, {"two three", 0}}},
        {"one\r\ntwo", 20, 3, {{"one", 0}, {"two", 0}}},
        {"\n\nx", 5, 3, {{"", 0}, {"", 0}, {"x", 0}}},
        {"\x03"
         "ab\nleft",
         6,
         3,
         {{"ab", 2}, {"left", 0}}},
        {"\x03"
         "centred words wrap",
         9,
         3,
         {{"centred", 1}, {"words", 2}, {"wrap", 2}}},
        {"ünï côdé", 4, 3, {{"ünï", 0}, {"côdé", 0}}},
        {"a b c d", 1, 2, {{"a", 0}, {"b", 0}}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(Wrapped(c.text, c.width, c.rows), c.lines) << c.text << " in " << c.width;
}

TEST(WrapTextTest, ALongPathBreaksAfterItsSlashes) {
    // "either and/" is 11 characters long. At width 10 it does not fit, so the row ends at the
    // blank and "and/or" stays whole; at width 11 it fits and the break falls after the slash.
    const WrapCase cases[] = {
        // Blanks and slashes both end a word; the slash stays on its row.
        {"Cannot open file /home/ann/maps/VORNEL.HLP",
         24,
         3,
         {{"Cannot open file /home/", 0}, {"ann/maps/VORNEL.HLP", 0}}},
        {"/a/b/c", 6, 2, {{"/a/b/c", 0}}},
        {"/aa/bb/cc", 4, 4, {{"/aa/", 0}, {"bb/", 0}, {"cc", 0}}},
        // Without a slash where the row ends, the word is still cut.
        {"/abcdefgh", 4, 4, {{"/", 0}, {"abcd", 0}, {"efgh", 0}}},
        {"and/or more", 6, 3, {{"and/or", 0}, {"more", 0}}},
        {"either and/or", 10, 3, {{"either", 0}, {"and/or", 0}}},
        {"either and/or", 11, 3, {{"either and/", 0}, {"or", 0}}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(Wrapped(c.text, c.width, c.rows), c.lines) << c.text << " in " << c.width;
}

class StaticTextTest : public ControlsTest {};

TEST_F(StaticTextTest, DrawsTheWrappedTextInTheStaticTextColour) {
    TDialog d(TRect(0, 0, 30, 8), "T");
    // The view is 12 columns by 3 rows. "Please wait" is centred, but its 11 letters leave (12 -
    // 11) / 2 = 0 columns in front. "the tablet is" would need 13 columns, so "is" moves down.
    auto* t = new TStaticText(TRect(2, 2, 14, 5), "\x03Please wait\nthe tablet is busy");
    d.Insert(t);
    Show(d);
    EXPECT_EQ(Picture(t),
              "Please wait \n"
              "the tablet  \n"
              "is busy     ");
    EXPECT_EQ(AttrIn(t, 0, 0), AppAttr(37));
    EXPECT_EQ(AttrIn(t, 11, 2), AppAttr(37)) << "the blank rest of a row has the text colour too";
}

TEST_F(StaticTextTest, GetTextGivesWhatIsDrawn) {
    struct TCounter : TStaticText {
        using TStaticText::TStaticText;
        // The view asks for its text again when it draws, so a changed n needs a DrawView call to
        // show but no call that sets a text.
        std::string GetText() const override { return "n = " + std::to_string(n); }
        int n = 7;
    };
    TDialog d(TRect(0, 0, 30, 8), "T");
    auto* t = new TCounter(TRect(2, 2, 12, 3), "");
    d.Insert(t);
    Show(d);
    EXPECT_EQ(Picture(t), "n = 7     ");
    t->n = 42;
    t->DrawView();
    EXPECT_EQ(Picture(t), "n = 42    ");
}

// A dialog with two labelled input lines and a labelled button row.
class LabelTest : public ControlsTest {
protected:
    // The dialog member is built before this body runs, so the views can go straight into it. Each
    // label is given its input line as link, which is why the line is created first.
    LabelTest() {
        name = new TInputLine(TRect(10, 2, 30, 3), 20);
        nameLabel = new TLabel(TRect(2, 2, 9, 3), "~N~ame", name);
        place = new TInputLine(TRect(10, 4, 30, 5), 20);
        placeLabel = new TLabel(TRect(2, 4, 9, 5), "~P~lace", place);
        ok = new TButton(TRect(10, 6, 20, 8), "O~K~", cmOK, bfDefault);
        d.Insert(nameLabel);
        d.Insert(name);
        d.Insert(placeLabel);
        d.Insert(place);
        d.Insert(ok);
    }
    TDialog d{TRect(0, 0, 40, 10), "Labels"};
    TInputLine *name, *place;
    TLabel *nameLabel, *placeLabel;
    TButton* ok;
};

TEST_F(LabelTest, DrawsItsTextWithTheHotLetterAndLightsWhileTheLinkIsFocused) {
    Show(d);
    // A label is 7 columns wide and starts its text at column 1. So column 1 of nameLabel holds
    // the hot letter 'N', and column 2 holds an ordinary letter in both labels. The focus then
    // moves to the other line to see one label light up and the other go out.
    place->Select();
    app.Flush();
    EXPECT_EQ(Picture(nameLabel), " Name  ");
    EXPECT_FALSE(nameLabel->Highlighted());
    EXPECT_EQ(AttrIn(nameLabel, 1, 0), AppAttr(40)) << "hot letter";
    EXPECT_EQ(AttrIn(nameLabel, 2, 0), AppAttr(38)) << "normal";
    EXPECT_TRUE(placeLabel->Highlighted());
    EXPECT_EQ(AttrIn(placeLabel, 2, 0), AppAttr(39)) << "selected";
    name->Select();
    app.Flush();
    EXPECT_TRUE(nameLabel->Highlighted());
    EXPECT_FALSE(placeLabel->Highlighted());
    EXPECT_EQ(AttrIn(nameLabel, 2, 0), AppAttr(39));
    EXPECT_EQ(AttrIn(placeLabel, 2, 0), AppAttr(38));
}

TEST_F(LabelTest, AltLetterFocusesTheLinkEvenFromAnInputLine) {
    driver.Then([&] { place->Select(); }).Key(GetAltCode('N')).Then([&] {
        EXPECT_EQ(d.Current(), name);
        EXPECT_TRUE(nameLabel->Highlighted());
        // The hot key moved the focus without leaving its letter in the line it focused.
        EXPECT_EQ(name->Text(), "");
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}

TEST_F(LabelTest, PlainLetterIsTextInAnInputLineAndAHotKeyElsewhere) {
    // The same key is sent twice, and what has the focus decides its meaning: an input line keeps
    // it as text, a button lets it reach the label.
    driver.Then([&] { place->Select(); })
        .Type("n")
        .Then([&] {
            EXPECT_EQ(d.Current(), place) << "the input line took the letter";
            EXPECT_EQ(place->Text(), "n");
            ok->Select();
        })
        .Type("n")
        .Then([&] {
            EXPECT_EQ(d.Current(), name) << "with a button focused the letter is a hot key";
            Message(&d, evCommand, cmCancel, nullptr);
        });
    Run(d);
}

TEST_F(LabelTest, ClickFocusesTheLink) {
    driver.Then([&] { place->Select(); });
    ClickAt(nameLabel, 3, 0).Then([&] {
        EXPECT_EQ(d.Current(), name);
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}

TEST_F(LabelTest, ALinkTakenOutOfTheDialogIsLeftAlone) {
    Show(d);
    // The label was built with this line as its link. After the delete it must no longer follow
    // that pointer, yet it still has to use up its hot key.
    d.Remove(name);
    delete name;
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = GetAltCode('N');
    d.HandleEvent(e);
    EXPECT_EQ(e.what, evNothing) << "the hot key is still the label's";
    EXPECT_FALSE(nameLabel->Highlighted());
}

TEST_F(LabelTest, MonochromeScreensMarkTheLabelOfTheFocusedControl) {
    TProgram::appPalette = apMonochrome;
    Show(d);
    name->Select();
    app.Flush();
    // The mark takes the blank in column 0, so the text does not shift when the focus moves.
    EXPECT_EQ(Picture(nameLabel), "»Name  ");
    EXPECT_EQ(Picture(placeLabel), " Place ");
}

TEST_F(LabelTest, ALetterAnInputLinePassesOnIsStillNoHotKey) {
    // A line for digits only lets other keys go on to the dialog.
    struct TDigitsLine : TInputLine {
        using TInputLine::TInputLine;
        // Returning without clearing the event is what passes a key on. Of the keys typed below,
        // '4' and '2' reach the base class and 'n' does not; control characters under ' ' also go
        // to the base class so that editing keys keep working.
        void HandleEvent(TEvent& e) override {
            char c = char(e.keyDown.CharCode());
            if (e.what == evKeyDown && c >= ' ' && (c < '0' || c > '9')) return;
            TInputLine::HandleEvent(e);
        }
    };
    auto* digits = new TDigitsLine(TRect(10, 8, 20, 9), 5);
    d.Insert(digits);
    driver.Type("4n2").Then([&] {
        EXPECT_EQ(d.Current(), digits) << "the focused line takes text: 'n' is not the label's";
        EXPECT_EQ(digits->Text(), "42");
        Message(&d, evCommand, cmCancel, nullptr);
    });
    Run(d);
}
