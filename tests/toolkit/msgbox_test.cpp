/*
 * Checks message boxes and the critical error question, which takes over the status line's row
 * instead of opening a box. Both block until they are answered, so a test queues its checks and
 * then the answering key before the call. The critical error tests use a program with a status
 * line of its own, to compare the row before and after and to see Esc arrive as a command. They
 * share one global switch, which the fixture sets back.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/critical.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/modal.h"
#include "toolkit/msgbox.h"
#include "toolkit/program.h"
#include "toolkit/statusline.h"

namespace {
class MessageBoxTest : public HeadlessTest {
protected:
    MessageBoxTest() { app.InitApplication(); }
    TProgram app{driver};
};

// An application whose status line shows one item and, when asked, turns
// Esc into cmCancel.
class TStatusProgram : public TProgram {
public:
    TStatusProgram(TDriver& d, bool escItem) : TProgram(d), escItem(escItem) {}
    // Reads escItem, so it has to run after construction; the tests call InitApplication on the
    // finished object.
    TStatusLine* InitStatusLine(const TRect& r) override {
        std::vector<TStatusItem> items{{"~Alt-X~ Exit", kbAltX, cmQuit}};
        if (escItem) items.push_back({"~Esc~ Cancel", kbEsc, cmCancel});
        // One definition spans contexts 0 to 0xFFFF, so the items show whatever view is active.
        return new TStatusLine(r, {TStatusDef{0, 0xFFFF, items}});
    }
    bool escItem;
};

class CriticalErrorTest : public HeadlessTest {
protected:
    // One test clears this global. Setting it back here works even when an assertion ends that
    // test early.
    ~CriticalErrorTest() override { CriticalErrorsEnabled = true; }
};
}

TEST_F(MessageBoxTest, TitleFollowsTheKindAndTheBoxIsCentred) {
    struct Case {
        uint16_t kind;
        const char* title;
    } cases[] = {
        {mfWarning, "Warning"},
        {mfError, "Error"},
        {mfInformation, "Information"},
        {mfConfirmation, "Confirm"},
    };
    for (const Case& c : cases) {
        // Capturing c by reference holds because MessageBox, further down in the same pass, runs
        // the callback before c changes.
        driver.Then([&] {
            auto* box = dynamic_cast<TDialog*>(ModalTop());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title, c.title);
            // The desktop is 80 x 23: (80 - 40) / 2 = 20 and (23 - 9) / 2 = 7.
            EXPECT_EQ(box->GetBounds(), TRect(20, 7, 60, 16)) << "40 x 9 in the middle of the desktop";
            app.Flush();
            EXPECT_NE(Find(c.title).y, -1);
            EXPECT_EQ(Region(23, 10, 20, 1), "Something happened. ") << "the text from column 3";
        });
        driver.Key(kbEnter);
        EXPECT_EQ(MessageBox("Something happened.", c.kind | mfOKButton), cmOK) << c.title;
    }
}

TEST_F(MessageBoxTest, ButtonsAreCentredInOrderAndGiveTheirCommands) {
    struct Case {
        uint16_t key;
        uint16_t expected;
    } cases[] = {
        {kbEnter, cmYes},  // the first button has the focus
        {'n', cmNo},
        {kbEsc, cmCancel},
        {kbTab, cmNo},  // Tab, then Enter below: the focused button
    };
    for (const Case& c : cases) {
        driver.Then([&] {
            app.Flush();
            // Three buttons of 10 with 2 between them: 34 columns from box column 3.
            EXPECT_EQ(Region(23, 14, 34, 1), "   Yes   ▄      No   ▄    Cancel ▄");
        });
        driver.Key(c.key);
        // Tab just moves the focus to No and ends nothing, so this case needs an Enter to close
        // the box.
        if (c.key == kbTab) driver.Key(kbEnter);
        EXPECT_EQ(MessageBox("Save the changes?", mfConfirmation | mfYesButton | mfNoButton | mfCancelButton),
                  c.expected);
    }
}

TEST_F(MessageBoxTest, LongTextWrapsInsideTheBox) {
    driver.Then([&] {
        app.Flush();
        // This row has 32 characters; " than" would make it 37, so the word goes to the next row
        // whole.
        EXPECT_EQ(RightTrim(Region(23, 10, 35, 1)), "The directory holds more entries");
        EXPECT_EQ(RightTrim(Region(23, 11, 35, 1)), "than the list can show.");
    });
    driver.Key(kbEsc);
    EXPECT_EQ(MessageBox("The directory holds more entries than the list can show.", mfWarning | mfOKButton), cmCancel);
}

// Uses the base fixture because MessageBoxTest would call InitApplication and so make a desktop.
// No key is queued: the call has to return without waiting for one.
TEST_F(HeadlessTest, MessageBoxWithoutDesktopCancels) {
    TProgram app(driver);
    EXPECT_EQ(MessageBox("Nothing to show it on.", mfError | mfOKButton), cmCancel);
    EXPECT_TRUE(driver.ScriptDone());
}

TEST_F(CriticalErrorTest, QuestionCoversTheStatusLineUntilEnter) {
    TStatusProgram app(driver, false);
    app.InitApplication();
    app.Flush();
    std::string statusRow = Row(24);
    ASSERT_EQ(statusRow, " Alt-X Exit");
    // Neither key is an answer, so the question must still stand when the callback looks.
    driver.Key('x').Key(kbF10).Then([&] {
        app.Flush();
        // The message takes 18 columns and the gap 38, so "Enter" fills columns 56..60 and the
        // next column is back in the plain colour. The 23 characters of the key hints leave one
        // column free at the right.
        EXPECT_EQ(Row(24), " Printer not ready" + std::string(38, ' ') + "Enter Retry  Esc Cancel");
        EXPECT_EQ(Attr(1, 24), 0x4F);
        EXPECT_EQ(Attr(56, 24), 0x4E) << "the keys stand out";
        EXPECT_EQ(Attr(61, 24), 0x4F);
    });
    driver.Key(kbEnter);
    EXPECT_TRUE(CriticalErrorRetry("Printer not ready"));
    app.Flush();
    EXPECT_EQ(Row(24), statusRow) << "the row shows the status line again";
}

TEST_F(CriticalErrorTest, EscCancelsAlsoWhenTheStatusLineTurnsItIntoACommand) {
    // With the extra item the status line turns the key into cmCancel before the question sees it;
    // both forms must count as a refusal.
    for (bool escItem : {false, true}) {
        TStatusProgram app(driver, escItem);
        app.InitApplication();
        driver.Key(kbEsc);
        EXPECT_FALSE(CriticalErrorRetry("Write error")) << escItem;
        EXPECT_TRUE(driver.ScriptDone());
    }
}

TEST_F(CriticalErrorTest, SwitchedOffItAsksNothing) {
    TStatusProgram app(driver, false);
    app.InitApplication();
    app.Flush();
    // An unchanged count shows that the call never waited for input.
    size_t waits = driver.waits;
    CriticalErrorsEnabled = false;
    EXPECT_FALSE(CriticalErrorRetry("Printer not ready"));
    EXPECT_EQ(driver.waits, waits);
    app.Flush();
    EXPECT_EQ(Row(24), " Alt-X Exit");
}
