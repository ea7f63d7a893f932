/*
 * Checks how a group shares focus, keys and screen cells among its views. The focus, key and
 * message tests use a bare TGroup, while the drawing tests insert views into a TProgram and read
 * the screen back. TKeyCatcher serves both: it fills its area with one character and records and
 * clears key presses, so a test can tell who drew a cell and who took a key. The last test runs
 * the program loop on scripted keys with a view that throws.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"

namespace {
// A selectable one-line view that remembers the keys it received.
class TKeyCatcher : public TView {
public:
    TKeyCatcher(const TRect& r, char32_t ch) : TView(r), fill(ch) { options |= ofSelectable; }
    void Draw() override {
        for (int y = 0; y < size.y; ++y) WriteChar(0, y, fill, 1, size.x);
    }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        // Tab is neither recorded nor cleared, so it stays available to whoever handles the event
        // next.
        if (e.what == evKeyDown && e.keyDown.keyCode != kbTab) {
            keys.push_back(e.keyDown.keyCode);
            // Clearing marks the key as taken, which keeps it from later views and lets Message
            // name this view as the handler.
            ClearEvent(e);
        }
    }
    char32_t fill;
    std::vector<uint16_t> keys;
};

class GroupTest : public HeadlessTest {};
}

TEST_F(GroupTest, TabOrderIsInsertionOrderAndSelectNextWraps) {
    TGroup g(TRect(0, 0, 20, 5));
    auto* a = new TKeyCatcher(TRect(0, 0, 5, 1), U'a');
    auto* b = new TKeyCatcher(TRect(0, 1, 5, 2), U'b');
    auto* c = new TKeyCatcher(TRect(0, 2, 5, 3), U'c');
    g.Insert(a);
    g.Insert(b);
    g.Insert(c);
    EXPECT_EQ(g.Current(), c);  // each selectable view takes the focus as it arrives
    g.SelectNext(false);
    EXPECT_EQ(g.Current(), a);
    g.SelectNext(false);
    EXPECT_EQ(g.Current(), b);
    g.SelectNext(true);
    EXPECT_EQ(g.Current(), a);
    g.SelectNext(true);
    EXPECT_EQ(g.Current(), c);
    b->SetState(sfDisabled, true);
    g.SelectNext(false);
    // With b disabled, the first step wraps from c to a, and this one passes over b to reach c.
    g.SelectNext(false);
    EXPECT_EQ(g.Current(), c) << "a disabled view is skipped";
}

TEST_F(GroupTest, KeysFollowTheFocusAndPreProcessViewsSeeThemFirst) {
    TGroup g(TRect(0, 0, 20, 5));
    // The group has no owner to give it the focus, so the flag is set by hand before the views
    // arrive.
    g.state |= sfFocused;
    auto* pre = new TKeyCatcher(TRect(0, 0, 5, 1), U'p');
    // Plain assignment drops ofSelectable, so this view does not become current and sees keys only
    // through its pre-process option.
    pre->options = ofPreProcess;
    auto* a = new TKeyCatcher(TRect(0, 1, 5, 2), U'a');
    auto* b = new TKeyCatcher(TRect(0, 2, 5, 3), U'b');
    g.Insert(pre);
    g.Insert(a);
    g.Insert(b);
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = 'x';
    g.HandleEvent(e);
    EXPECT_EQ(pre->keys.size(), 1u);
    EXPECT_TRUE(b->keys.empty()) << "the pre-process view cleared the event";
    pre->options = 0;
    // The first pass cleared the event, so its type must be set again before it is sent a second
    // time.
    e.what = evKeyDown;
    g.HandleEvent(e);
    EXPECT_EQ(b->keys.size(), 1u);
    EXPECT_TRUE(b->GetState(sfFocused));
    EXPECT_FALSE(a->GetState(sfFocused));
}

TEST_F(GroupTest, CoveredCellsAreNotOverwrittenAndUncoveredOnesAreRedrawn) {
    TProgram app(driver);
    auto* under = new TKeyCatcher(TRect(0, 0, 10, 1), U'u');
    auto* over = new TKeyCatcher(TRect(5, 0, 15, 1), U'o');
    app.Insert(under);
    app.Insert(over);
    app.Flush();
    EXPECT_EQ(Region(0, 0, 15, 1),
              "uuuuuooooooooo"
              "o");
    // The lower view spans columns 0 to 9 and the upper one 5 to 14, so this redraw may change
    // only columns 0 to 4.
    under->DrawView();
    EXPECT_EQ(Region(0, 0, 15, 1), "uuuuuoooooooooo") << "the covered half stays covered";
    app.Destroy(over);
    app.Flush();
    EXPECT_EQ(Region(0, 0, 12, 1), "uuuuuuuuuu  ");
}

TEST_F(GroupTest, ShadowDarkensWhatLiesUnderIt) {
    TProgram app(driver);
    auto* under = new TKeyCatcher(TRect(0, 0, 20, 5), U'u');
    auto* over = new TKeyCatcher(TRect(2, 1, 6, 2), U'o');
    over->state |= sfShadow;
    app.Insert(under);
    app.Insert(over);
    app.Flush();
    // The upper view takes columns 2 to 5 of row 1. Its shadow falls one row lower and reaches
    // past its right edge, but not to column 1 on its left.
    EXPECT_EQ(Attr(6, 2), shadowAttr);
    EXPECT_EQ(Attr(4, 2), shadowAttr);
    EXPECT_NE(Attr(1, 2), shadowAttr);
    EXPECT_EQ(TheScreen().At(6, 2).ch, U'u') << "the shadow keeps the character under it";
}

TEST_F(GroupTest, MessageReturnsTheViewThatHandledTheEvent) {
    TGroup g(TRect(0, 0, 10, 10));
    g.state |= sfFocused;
    auto* a = new TKeyCatcher(TRect(0, 0, 5, 1), U'a');
    g.Insert(a);
    EXPECT_EQ(Message(&g, evKeyDown, 0, nullptr), a);
    EXPECT_EQ(Message(&g, evBroadcast, cmOK, nullptr), nullptr) << "nobody takes this broadcast";
    EXPECT_EQ(Message(nullptr, evBroadcast, cmOK, nullptr), nullptr);
}

namespace {
// A program that counts its out-of-memory warnings.
class TCountingProgram : public TProgram {
public:
    using TProgram::TProgram;
    void OutOfMemory() override { ++warnings; }
    int warnings = 0;
};

// A view whose work cannot get the memory it needs.
class TGreedyView : public TView {
public:
    TGreedyView() : TView(TRect(0, 0, 1, 1)) { options |= ofSelectable; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evKeyDown && e.keyDown.keyCode == 'm') throw std::bad_alloc();
    }
};
}

TEST_F(GroupTest, AFailedAllocationWarnsAndTheProgramGoesOn) {
    TCountingProgram app(driver);
    app.Insert(new TGreedyView);
    // Two failures in a row show that the loop survives the first one. The callback then queues
    // cmQuit, which lets Run return.
    driver.Key('m').Key('m').Key(kbAltX).Then([&] {
        TEvent quit;
        quit.what = evCommand;
        quit.message.command = cmQuit;
        app.PutEvent(quit);
    });
    app.Run();
    EXPECT_EQ(app.warnings, 2);
}
