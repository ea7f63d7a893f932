/*
 * Opens files in viewer windows on a test screen and checks the windows, the text shown and the
 * scroll limits. OpenViewerWindow puts a TWindow holding a TFileViewer on the desktop; Windows and
 * ViewerOf find both again by type. limit is the text's extent in cells and lines, and MakeGlobal
 * turns a place in the viewer into a screen cell. Tests flush the app before reading the screen,
 * so that the latest scroll is on it.
 */
#include "files/file_viewer.h"
#include "toolkit/scrollbar.h"
#include "ui/commands.h"
#include "viewer_fixture.h"

namespace {
class FileViewerTest : public ViewerTest {
protected:
    FileViewerTest() {
        // Both are globals that opening windows reads or changes, so each test starts from the
        // same numbering and from cascading.
        ViewerNumber = 1;
        TileMode = false;
    }
    // The oldest window comes first, so back() is the one opened last; the numbering tests rely on
    // this order.
    std::vector<TWindow*> Windows() {
        std::vector<TWindow*> w;
        for (TView* v : app.deskTop->Children())
            if (auto* win = dynamic_cast<TWindow*>(v)) w.push_back(win);
        return w;
    }
    TFileViewer* ViewerOf(TWindow* w) {
        for (TView* v : w->Children())
            if (auto* fv = dynamic_cast<TFileViewer*>(v)) return fv;
        return nullptr;
    }
};
}

TEST_F(FileViewerTest, AFileOpensInANumberedWindowTitledWithItsName) {
    std::string name = Write("notes.txt", "first line\nsecond line\n\nfourth\n");
    ASSERT_TRUE(OpenViewerWindow(name));
    app.Flush();
    auto w = Windows();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0]->title, name);
    EXPECT_EQ(w[0]->number, 1);
    EXPECT_EQ(w[0]->helpCtx, hcViewer);
    EXPECT_TRUE(w[0]->options & ofTileable);
    TFileViewer* v = ViewerOf(w[0]);
    ASSERT_NE(v, nullptr);
    // The longest line, "second line", has 11 cells, and the empty third line makes the count 4.
    EXPECT_EQ(v->limit, (TPoint{11, 4})) << "empty lines count in the limit";
    TPoint p = Find("first line");
    EXPECT_EQ(p.x, w[0]->origin.x + 1);
    EXPECT_EQ(Region(p.x, p.y + 1, 11, 1), "second line");
    EXPECT_EQ(Attr(p.x, p.y), 0x1E) << "yellow on blue";
}

TEST_F(FileViewerTest, WindowNumbersAreGivenBackWhenAWindowCloses) {
    std::string name = Write("a", "a\n");
    OpenViewerWindow(name);
    OpenViewerWindow(name);
    EXPECT_EQ(ViewerNumber, 3);
    // Destroying the window is what lowers the counter from 3 to 2; the next window then takes
    // number 2 again.
    delete Windows().back();
    EXPECT_EQ(ViewerNumber, 2);
    OpenViewerWindow(name);
    EXPECT_EQ(Windows().back()->number, 2);
}

TEST_F(FileViewerTest, NewWindowsAreCascadedOrTiledAsLastChosen) {
    std::string name = Write("a", "a\n");
    OpenViewerWindow(name);
    OpenViewerWindow(name);
    auto w = Windows();
    EXPECT_EQ(w[0]->GetBounds(), app.deskTop->GetExtent());
    EXPECT_EQ(w[1]->origin, (TPoint{1, 1}));
    // The mode takes effect at the next opening, which rearranges the two windows already there as
    // well.
    TileMode = true;
    OpenViewerWindow(name);
    w = Windows();
    for (TWindow* win : w) EXPECT_LT(win->size.x * win->size.y, 80 * 23) << "tiled";
    // The union of the tiles must equal the desktop's extent, so the tiles reach all four of its
    // edges.
    TRect all = w[0]->GetBounds();
    for (TWindow* win : w) all.Union(win->GetBounds());
    EXPECT_EQ(all, app.deskTop->GetExtent());
}

TEST_F(FileViewerTest, AnEmptyFileHasAZeroLimitAndAMissingOneGivesTheError) {
    ASSERT_TRUE(OpenViewerWindow(Write("empty", "")));
    EXPECT_EQ(ViewerOf(Windows()[0])->limit, (TPoint{0, 0}));
    std::string shown;
    // The error box waits for a key inside OpenViewerWindow, so the steps that read and close it
    // are queued before the call.
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    std::string missing = (dir / "missing.txt").string();
    EXPECT_FALSE(OpenViewerWindow(missing));
    EXPECT_NE(shown.find("ERROR!"), std::string::npos);
    EXPECT_NE(shown.find("Cannot open file " + missing), std::string::npos) << shown;
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(FileViewerTest, LowMemoryAfterBuildingGivesTheWarningAndNoWindow) {
    std::string name = Write("a", "a\n");
    memory.low = true;
    EXPECT_FALSE(OpenViewerWindow(name));
    EXPECT_EQ(outOfMemory, 1);
    EXPECT_TRUE(Windows().empty());
    // The failed opening must not use up a number, or the next window would be number 2.
    EXPECT_EQ(ViewerNumber, 1);
}

TEST_F(FileViewerTest, ScrollingShowsTheRestOfALongLineAndControlBytesAsGlyphs) {
    std::string line = std::string(300, 'x');
    // Index 254 is the 255th character, the last one a line keeps; the 45 after it are cut.
    line[254] = 'E';
    std::string name = Write("long", line + "\n\x01tab\there\n");
    OpenViewerWindow(name);
    TFileViewer* v = ViewerOf(Windows()[0]);
    EXPECT_EQ(v->limit.x, 255);
    // Scrolling by the limit less the view's width puts the last kept character in the rightmost
    // column.
    v->ScrollTo(255 - v->size.x, 0);
    app.Flush();
    TPoint at = v->MakeGlobal({v->size.x - 1, 0});
    EXPECT_EQ(TheScreen().At(at.x, at.y).ch, U'E') << "the 255th character is the last shown";
    v->ScrollTo(0, 0);
    app.Flush();
    // The tab is shown as one glyph in one cell and does not jump to a tab stop.
    EXPECT_NE(Find("☺tab○here").x, -1);
}

TEST_F(FileViewerTest, TheWidestLineInCellsSetsTheScrollLimitWhenItIsNotAscii) {
    // 103 cells in 203 bytes; the ASCII line has more bytes than cells of
    // the first but fewer cells.
    std::string accents;
    for (int i = 0; i < 100; ++i) accents += "é";
    std::string name = Write("utf8.txt", std::string(90, 'a') + "\n" + accents + "END\nshort\n");
    OpenViewerWindow(name);
    TFileViewer* v = ViewerOf(Windows()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->limit.x, 103);
    v->ScrollTo(103 - v->size.x, 0);
    app.Flush();
    TPoint last = v->MakeGlobal({v->size.x - 1, 1});
    EXPECT_EQ(TheScreen().At(last.x, last.y).ch, U'D') << "the line's end is reached, not passed";
    // The line ends in "éEND" with D in the last column, so é is three cells to its left. Counting
    // bytes would have scrolled past it.
    EXPECT_EQ(TheScreen().At(last.x - 3, last.y).ch, U'é');
}

TEST_F(FileViewerTest, AFileLongerThanTheLineStoreSaysWhereItWasCut) {
    std::string many;
    for (int i = 1; i <= 20000; ++i) many += "line " + std::to_string(i) + "\n";
    OpenViewerWindow(Write("many", many));
    TFileViewer* v = ViewerOf(Windows()[0]);
    EXPECT_EQ(v->limit.y, 16381) << "16,380 lines and the note";
    // This scrolls as far as the limit allows, with the last stored line on the bottom row.
    v->ScrollTo(0, v->limit.y - v->size.y);
    app.Flush();
    TPoint note = Find("... file cut at 16,380 lines");
    ASSERT_NE(note.x, -1);
    EXPECT_EQ(Region(note.x, note.y - 1, 10, 1), "line 16380");
    EXPECT_EQ(note.y, v->MakeGlobal({0, v->size.y - 1}).y) << "the note is the last row";
}

// A termination signal while a huge file is read ends the reading, so the
// program can end as it was asked to instead of reading on for minutes.
TEST_F(FileViewerTest, AnEndRequestStopsTheReadingOfAFile) {
    // The megabyte between "first" and "last" gives the reader time to meet the request before the
    // end.
    std::string name = Write("big.txt", "first\n" + std::string(1 << 20, 'x') + "\nlast\n");
    driver.endSignal = SIGTERM;
    OpenViewerWindow(name);
    // The request is withdrawn once the file is open, so it does not reach what the test does
    // next.
    driver.endSignal = 0;
    auto w = Windows();
    ASSERT_EQ(w.size(), 1u);
    TFileViewer* v = ViewerOf(w[0]);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < v->FileLines->Count(); ++i)
        EXPECT_NE(v->FileLines->Line(i), "last") << "read on to the end of the file";
    // The window still opens with what was read, and Cut marks the text as incomplete.
    EXPECT_TRUE(v->FileLines->Cut);
}

TEST_F(FileViewerTest, TheWheelScrollsTheWindowUnderTheMouse) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    OpenViewerWindow(Write("long", text));
    TFileViewer* v = ViewerOf(Windows()[0]);
    TPoint inside = v->MakeGlobal({2, 2});
    driver.Wheel(inside.x, inside.y, 1).Then([&] { app.EndModal(cmQuit); });
    app.Run();
    EXPECT_EQ(v->delta, (TPoint{0, 3}));
    app.Flush();
    TPoint top = v->MakeGlobal({0, 0});
    EXPECT_EQ(Region(top.x, top.y, 6, 1), "line 4");
}
