/*
 * Scripted input drives the complete application, and the text it draws is compared: help topics,
 * viewer windows, tiling, menus, the status line, and the corner shared by the clock and the
 * tablet's coordinates. A test queues keys, clicks and resizes on the driver, and the run plays
 * them in order. Then steps copy the screen or program state into locals between two inputs, and
 * the expectations usually follow once the run has ended. A script therefore closes the boxes it
 * opened and finishes with an input that ends the run.
 */
#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>
#include "app/digitizer_app.h"
#include "files/file_viewer.h"
#include "support/app_folder_test.h"
#include "support/case_names.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"
#include "ui/commands.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// The application started in a folder of its own, with a help file whose
// topics name the context they serve.
class DesktopServicesTest : public AppFolderTest {
protected:
    DesktopServicesTest() : AppFolderTest("desk") {
        // Tests change these values, as cmTile does with TileMode, so they are set again before
        // each test.
        ViewerNumber = 1;
        TileMode = false;
        // A line holding \x01 ends a topic, and the decimal number on the next line is the context
        // of the topic after it. 4368, for example, is 0x1110, the context that TOPIC COMM serves.
        // TOPIC ZERO stands before any number and is what F1 gives on an empty desktop.
        std::ofstream(dir / "VORNEL.HLP") << "Desktop\r\nTOPIC ZERO\r\n\x01\r\n  8992\r\nTOPIC VIEWER\r\n\x01\r\n"
                                             "  4368\r\nTOPIC COMM\r\n\x01\r\n";
        std::ofstream(dir / "notes.txt") << "hello from the notes\n";
        // Queued ahead of the keys a test adds, so that the start-up boxes take these two and
        // leave the test's own script untouched.
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    // The command waits in the application until a run picks it up, so it can be put before Run or
    // from within a Then step.
    void Command(uint16_t command) { PutCommand(app, command); }
    int Windows() {
        // The desktop's background is a child too but no TWindow, so a desktop without windows
        // counts 0.
        int n = 0;
        for (TView* v : app.deskTop->Children()) n += dynamic_cast<TWindow*>(v) != nullptr;
        return n;
    }
    TDigitizerApp app{driver};
};
}

TEST_F(DesktopServicesTest, ViewAFileListsTheDirectoryAndOpensTheChosenFile) {
    std::string dialog, viewer;
    Command(cmViewFile);
    // The command put above has opened the dialog by the time this first step runs. The captured
    // strings are locals, which is sound because Run returns before they go out of scope.
    driver.Then([&] { dialog = Rows(0, 24); })
        .Type("notes.txt")
        .Key(kbEnter)
        .Then([&] { viewer = Rows(0, 24); })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(dialog, HasSubstr("Select file to view:"));
    EXPECT_THAT(dialog, HasSubstr("notes.txt")) << "the file list shows the directory";
    EXPECT_THAT(viewer, HasSubstr("hello from the notes"));
    EXPECT_THAT(viewer, HasSubstr((dir / "notes.txt").string())) << "titled with the full path";
}

TEST_F(DesktopServicesTest, F1AsksForTheTopicOfWhatIsInFront) {
    std::string empty, inViewer;
    // The same key is pressed in two situations: on the empty desktop, and with a viewer in front,
    // whose context is 8992. The last F1 goes to the open help window itself.
    driver.Key(kbF1)
        .Then([&] { empty = Rows(0, 24); })
        .Key(kbEsc)
        .Then([&] { OpenViewerWindow((dir / "notes.txt").string()); })
        .Key(kbF1)
        .Then([&] { inViewer = Rows(0, 24); })
        .Key(kbF1)
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(empty, HasSubstr("TOPIC ZERO"));
    EXPECT_THAT(inViewer, HasSubstr("TOPIC VIEWER"));
}

TEST_F(DesktopServicesTest, AMissingHelpFileSaysSoWithItsFullName) {
    // Init has already run, so the message depends on the file being looked for when F1 is
    // pressed.
    std::filesystem::remove(dir / "VORNEL.HLP");
    std::string shown;
    driver.Key(kbF1).Then([&] { shown = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("ERROR!"));
    EXPECT_THAT(shown, HasSubstr("Cannot open file " + (dir / "VORNEL.HLP").string()));
}

TEST_F(DesktopServicesTest, WindowKeysZoomSwitchAndCloseViewers) {
    std::string name = (dir / "notes.txt").string();
    TPoint zoomed, front;
    // No count can be -1, so a step that did not run cannot pass for a result.
    int afterClose = -1;
    driver
        .Then([&] {
            OpenViewerWindow(name);
            OpenViewerWindow(name);
        })
        .Key(kbF5)
        .Then([&] { zoomed = app.deskTop->Current()->size; })
        .Key(kbF6)
        .Then([&] { front = app.deskTop->Current()->origin; })
        .Key(kbF3)
        .Then([&] { afterClose = Windows(); })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(zoomed, app.deskTop->size);
    EXPECT_EQ(front, (TPoint{0, 0})) << "F6 brings the back window to the front";
    EXPECT_EQ(afterClose, 1);
}

TEST_F(DesktopServicesTest, TileAndCascadeFromTheWindowMenuRememberTheChoice) {
    std::string name = (dir / "notes.txt").string();
    OpenViewerWindow(name);
    OpenViewerWindow(name);
    // TileMode was set to false by the fixture, so the true seen inside the run comes from this
    // command, and the false after it from cmCascade.
    Command(cmTile);
    driver
        .Then([&] {
            EXPECT_TRUE(TileMode);
            Command(cmCascade);
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_FALSE(TileMode);
}

TEST_F(DesktopServicesTest, F9WithoutATabletLeavesTheTopRightEmptyUntilTheNextHideCoords) {
    // A path in the test's own folder that does not exist makes opening the port fail on any
    // machine, whatever serial devices it has.
    setenv("VORNEL_COM1", (dir / "no-such-device").c_str(), 1);
    std::string off, again, back;
    // Region takes column, row, width and height: columns 56 to 79 of row 0 are the right end of
    // an 80-column screen, where the clock or the coordinates stand.
    driver.Key(kbF9)
        .Then([&] { off = Region(56, 0, 24, 1); })
        .Key(kbF9)
        .Then([&] {
            again = Region(56, 0, 24, 1);
            Command(cmDosShell);
        })
        .Idle()
        .Then([&] { back = Region(56, 0, 24, 1); })
        .Key(kbAltX);
    app.Run();
    // The variable belongs to the process and would otherwise reach the tests that follow.
    unsetenv("VORNEL_COM1");
    EXPECT_EQ(off, std::string(24, ' ')) << "no clock and no coordinates";
    EXPECT_TRUE(CoordsOff);
    EXPECT_EQ(again, std::string(24, ' ')) << "F9 tries the tablet again";
    EXPECT_THAT(back, HasSubstr("12:30:05pm")) << "the shell's HideCoords brings the clock: " << back;
}

#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"

TEST_F(DesktopServicesTest, F9ShowsTheTabletsCoordinatesWhichFollowItAndF9AgainBringsTheClockBack) {
    TSimulatedPC pc;
    // The serial driver's state outlasts a test, so it is cleared before the simulated machine is
    // put under it, and again at the end.
    ResetSerialDriver();
    SetPortLayer(&pc);
    std::string on, moved, off;
    uint8_t attr = 0;
    driver.Key(kbF9)
        .Then([&] {
            on = Region(56, 0, 24, 1);
            // After the two leading characters come two fields six wide, "   123" and "   456",
            // and a carriage return ends the record. They appear as 123.00 and 456.00.
            pc.Receive({'#', '0', ' ', ' ', ' ', '1', '2', '3', ' ', ' ', ' ', '4', '5', '6', '\r'});
        })
        .Idle()
        .Then([&] {
            moved = Region(56, 0, 24, 1);
            attr = Attr(60, 0);
        })
        .Key(kbF9)
        .Then([&] { off = Region(56, 0, 24, 1); })
        .Key(kbAltX);
    app.Run();
    // pc is a local, so the port layer lets go of it before it is destroyed. Its registers can
    // still be read directly below.
    SetPortLayer(nullptr);
    EXPECT_EQ(on, "       0.00        0.00 ");
    EXPECT_EQ(moved, "     123.00      456.00 ");
    EXPECT_EQ(attr, 0x03) << "cyan on black";
    EXPECT_THAT(off, HasSubstr("12:30:05pm"));
    // Bit 4 of the interrupt mask stands for IRQ 4, and a set bit means that the interrupt is held
    // off.
    EXPECT_EQ(pc.PicMask() & 0x10, 0x10) << "the port is closed";
    ResetSerialDriver();
}

TEST_F(DesktopServicesTest, AfterAModalBoxOverAViewerTheWindowKeysStillWork) {
    int windows = -1;
    driver.Then([&] { OpenViewerWindow((dir / "notes.txt").string()); })
        .Key(kbF1)
        .Key(kbEsc)
        .Key(kbF3)
        .Then([&] { windows = Windows(); })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(windows, 0) << "the help window's end gave the viewer its commands back";
}

#include "ui/entry_dialog.h"

TEST_F(DesktopServicesTest, F1InADialogShowsTheTopicOfTheCommandThatOpenedIt) {
    std::string shown;
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 10), "Comm", hcCommDialog);
    ASSERT_NE(d, nullptr);
    // The dialog runs by itself here, without app.Run. The first Esc ends the help window and the
    // second cancels the dialog, which makes ExecuteOkCancel return false.
    driver.Key(kbF1).Then([&] { shown = Rows(0, 24); }).Key(kbEsc).Key(kbEsc);
    EXPECT_FALSE(d->ExecuteOkCancel());
    EXPECT_THAT(shown, HasSubstr("TOPIC COMM")) << "0x3110 arrives as 0x1110: " << shown;
}

#include "toolkit/menu.h"

TEST_F(DesktopServicesTest, F1InAnOpenMenuShowsTheTopicOfTheHighlightedItem) {
    // The file so far ends with a \x01 line, so the appended number opens a new topic: 1296 is the
    // context of the View A File item.
    std::ofstream(dir / "VORNEL.HLP", std::ios::app) << "  1296\r\nTOPIC VIEW A FILE\r\n\x01\r\n";
    std::string onViewItem, onCommItem;
    bool menuBackAfterHelp = false;
    // F10, Enter opens the File box on "View A File...".
    driver.Key(kbF10).Key(kbEnter).Key(kbF1).Then([&] { onViewItem = Rows(0, 24); }).Key(kbEsc).Then([&] {
        // Both are needed: the view on top is a menu box again, and its text is on the screen,
        // since Find gives a negative x for text it does not find.
        menuBackAfterHelp = dynamic_cast<TMenuBox*>(app.TopView()) != nullptr && Find("Dos Shell").x >= 0;
    });
    // Setup > Advanced Setup > Comm Settings..., a submenu's item.
    driver.Key(kbEsc).Key(kbEsc).Key(GetAltCode('S')).Key('a').Key(kbF1).Then([&] { onCommItem = Rows(0, 24); });
    // One Esc for the help window, then one each for the submenu, the Setup box and the menu bar.
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_THAT(onViewItem, HasSubstr("TOPIC VIEW A FILE"));
    EXPECT_TRUE(menuBackAfterHelp) << "the menu is still open after the help window";
    EXPECT_THAT(onCommItem, HasSubstr("TOPIC COMM"));
}

TEST_F(DesktopServicesTest, TheHelpWindowStaysInSightWhenTheTerminalShrinks) {
    TPoint topicAt{-1, -1};
    std::string screen;
    // The help window is opened on the large screen and would keep a place beyond column 80 or row
    // 24 if the shrinking did not move it. The idle turns let the program take in each new size.
    driver.ResizeTo(200, 60).Idle().Key(kbF1).ResizeTo(80, 24).Idle().Then([&] {
        topicAt = Find("TOPIC ZERO");
        screen = Rows(0, 23);
    });
    driver.Key(kbEsc).Key(kbAltX);
    app.Run();
    // Row 0 holds the menu bar and row 23 the status line of a 24-row screen, which leaves rows 1
    // to 22 for the topic.
    EXPECT_TRUE(topicAt.x >= 0 && topicAt.y >= 1 && topicAt.y < 23) << screen;
    EXPECT_THAT(screen, HasSubstr("═ Help ═")) << "the frame shows: " << screen;
}

// The status line's items work by mouse as by their keys. The clicks fall
// on column 1 of row 24: inside the first shown item, and where an unshown
// key item would lie if it took room.
TEST_F(DesktopServicesTest, ClickingF10MenuOpensTheMenuBar) {
    bool barOpen = false;
    driver.Click(1, 24).Then([&] { barOpen = app.TopView() == app.menuBar; }).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_TRUE(barOpen);
}

namespace {
// A click on the desktop's status line, " F10 Menu  F9 Coords on/off │":
// each item takes its text and a blank on either side, the separator and
// the hint none.
enum class TStatusClickGives { menu, coordinates, nothing };

struct TStatusClickCase {
    int column;
    TStatusClickGives gives;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the type.
void PrintTo(const TStatusClickCase& c, std::ostream* os) {
    // Indexed by the enumerator's value, so the order must match TStatusClickGives.
    static const char* const names[] = {"the menu bar", "the coordinates", "nothing"};
    *os << "column " << c.column << " gives " << names[int(c.gives)];
}

class StatusLineClickTest : public DesktopServicesTest, public ::testing::WithParamInterface<TStatusClickCase> {};
}

TEST_P(StatusLineClickTest, EachItemTakesItsOwnColumns) {
    const TStatusClickCase& c = GetParam();
    // No tablet there: asking for the coordinates takes the clock away.
    setenv("VORNEL_COM1", (dir / "no-such-device").c_str(), 1);
    std::string status, clock;
    bool barOpen = false;
    driver.Then([&] { status = Row(24); })
        .Click(c.column, 24)
        .Then([&] {
            barOpen = app.TopView() == app.menuBar;
            clock = Region(56, 0, 24, 1);
        })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    // Done before the ASSERT below, which leaves the test at once when it fails.
    unsetenv("VORNEL_COM1");
    // Searching backwards from position 0 asks whether the line begins with this text. The columns
    // of the cases mean nothing for any other line.
    ASSERT_EQ(status.rfind(" F10 Menu  F9 Coords on/off │", 0), 0u) << status;
    EXPECT_EQ(barOpen, c.gives == TStatusClickGives::menu);
    if (c.gives == TStatusClickGives::coordinates) EXPECT_THAT(clock, Not(HasSubstr("12:30:05pm")));
    else EXPECT_THAT(clock, HasSubstr("12:30:05pm"));
}

// The first and last column of each item: " F10 Menu " fills 0 to 9, " F9 Coords on/off " the next
// 18, 10 to 27. The separator is at 28, and 45 lies in the hint.
INSTANTIATE_TEST_SUITE_P(Desktop, StatusLineClickTest,
                         ::testing::Values(TStatusClickCase{0, TStatusClickGives::menu},
                                           TStatusClickCase{9, TStatusClickGives::menu},
                                           TStatusClickCase{10, TStatusClickGives::coordinates},
                                           TStatusClickCase{27, TStatusClickGives::coordinates},
                                           TStatusClickCase{28, TStatusClickGives::nothing},
                                           TStatusClickCase{45, TStatusClickGives::nothing}),
                         TPrintedCaseName());

TEST_F(DesktopServicesTest, ClickingAltXExitProgramInAnOpenMenuQuits) {
    std::string status;
    // No Alt-X is queued here, so the click alone has to end the run.
    driver.Key(kbF10).Key(kbDown).Then([&] { status = Row(24); }).Click(1, 24);
    app.Run();  // returns only when the click quit the program
    EXPECT_EQ(status.rfind(" Alt-X Exit program ", 0), 0u) << status;
    EXPECT_EQ(app.TopView(), &app) << "the menus closed on the way out";
}

TEST_F(DesktopServicesTest, ClickingF3CloseClosesTheViewer) {
    int before = -1, after = -1;
    std::string status;
    driver
        .Then([&] {
            OpenViewerWindow((dir / "notes.txt").string());
            before = Windows();
        })
        .Idle()
        .Then([&] { status = Row(24); })
        .Click(1, 24)
        .Then([&] { after = Windows(); })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(status.rfind(" F3 Close  F5 Zoom", 0), 0u) << status;
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
}

TEST_F(DesktopServicesTest, ClickingF1HelpInADialogShowsItsTopic) {
    // 8208 is the context of the file dialog, added to the fixture's help file because no topic
    // there serves it.
    std::ofstream(dir / "VORNEL.HLP", std::ios::app) << "  8208\r\nTOPIC FILE DIALOG\r\n\x01\r\n";
    std::string status, shown;
    Command(cmViewFile);
    driver.Then([&] { status = Row(24); }).Click(1, 24).Then([&] { shown = Rows(0, 24); });
    driver.Key(kbEsc).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_EQ(status.rfind(" F1 Help  F3 Close window ", 0), 0u) << status;
    EXPECT_THAT(shown, HasSubstr("TOPIC FILE DIALOG"));
}
