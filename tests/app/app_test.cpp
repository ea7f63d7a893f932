/*
 * Drives the whole application without a real screen. A test queues keys, ticks, idle turns and
 * callbacks on the driver, and Init, Run or Done then plays them while the callbacks copy the
 * screen at the moment of interest. The script therefore has to be queued before the call that
 * opens a modal box. The tests work in a temporary directory without a configuration file, so Init
 * follows the About box with a not-configured note that needs a key of its own.
 */
#include <gmock/gmock.h>
#include <filesystem>
#include "app/about.h"
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "app/time_view.h"
#include "settings/settings.h"
#include "support/support.h"
#include "toolkit/desktop.h"
#include "ui/commands.h"

using ::testing::HasSubstr;

namespace {
// Members are built before the constructor body runs, so app already exists when the global state
// is reset; what counts is that the reset comes before Init.
class AppTest : public HeadlessTest {
protected:
    AppTest() {
        ResetStartupState();
        DeriveProgramNames("/usr/local/bin/vornel");
        ResetSettingsState();
        ResetAppState();
        cwd = std::filesystem::current_path();
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~AppTest() override {
        // The process goes back first, because the next fixture asks for the current directory and
        // that must still exist.
        std::filesystem::current_path(cwd);
        std::filesystem::remove_all(dir);
    }
    // Starts the application, dismissing the About box with a key and then
    // the not-configured note (there is no configuration file here).
    void Start(const std::vector<std::string>& args = {}) {
        driver.Key(kbEsc).Key(kbEnter);
        app.Init(args);
    }
    std::filesystem::path cwd;
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-app-" + std::to_string(::getpid()));
    TDigitizerApp app{driver};
};
}

TEST_F(AppTest, TheAboutBoxShowsOverThePatternedDesktopUntilAKey) {
    std::string about;
    // The copy is taken before 'x' is delivered; 'x' closes the box and Enter answers the note
    // after it.
    driver.Then([&] { about = Rows(0, 24); }).Key('x').Key(kbEnter);
    app.Init({});
    EXPECT_THAT(about, HasSubstr("A quick and easy digitizing program for geologists."));
    EXPECT_THAT(about, HasSubstr("█"));
    EXPECT_THAT(about, HasSubstr("▓▓▓"));
    app.Flush();
    EXPECT_EQ(Find("A quick and easy").x, -1) << "closed at the first key";
}

TEST_F(AppTest, TheAboutBoxClosesAtAMousePressAnywhere) {
    bool shown = false;
    // Queueing the press from the callback ties it to tick 50, so the elapsed time below tells a
    // close by mouse from the timeout.
    driver.Ticks(50).Then([&] {
        shown = Find("A quick and easy").x >= 0;
        driver.QueueMouse(evMouseDown, {3, 22}, mbLeftButton);
    });
    driver.Key(kbEnter);  // the not-configured note that follows
    uint32_t start = ticks.Ticks();
    app.Init({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(ticks.Ticks() - start, 50u) << "closed at the press, long before its 182 ticks";
    EXPECT_TRUE(driver.ScriptDone());
    app.Flush();
    EXPECT_EQ(Find("A quick and easy").x, -1);
}

TEST_F(AppTest, TheAboutBoxClosesByItselfAfter182Ticks) {
    bool openAt181 = false;
    // The idle turn at tick 181 gives the box a chance to close too early; one more tick and idle
    // turn reach the deadline.
    driver.Ticks(181).Idle().Then([&] { openAt181 = Find("A quick and easy").x >= 0; }).Ticks(1).Idle().Key(kbEnter);
    uint32_t start = ticks.Ticks();
    app.Init({});
    EXPECT_TRUE(openAt181);
    EXPECT_EQ(ticks.Ticks() - start, 182u);
}

TEST_F(AppTest, TheScreenShowsMenuBarClockStatusLineAndBanner) {
    Start();
    app.Idle();
    app.Flush();
    EXPECT_EQ(Region(0, 0, 36, 1), " File  Setup  Digitize  Window  Help");
    EXPECT_EQ(Region(68, 0, 12, 1), "12:30:05pm  ");
    std::string status = Row(24);
    // rfind with position 0 finds the text at the very start or not at all, so this is a prefix
    // test.
    EXPECT_EQ(status.rfind(" F10 Menu  F9 Coords on/off ", 0), 0u) << status;
    EXPECT_THAT(status, HasSubstr("VORNEL 2.06"));
    EXPECT_EQ(TheScreen().At(10, 5).ch, U'▓');
    EXPECT_EQ(Attr(10, 5), 0x18);
    clock.time.second = 6;
    app.Idle();
    app.Flush();
    EXPECT_EQ(Region(68, 0, 10, 1), "12:30:06pm");
}

TEST_F(AppTest, AltXQuitsAndNoConfigurationFileIsWritten) {
    Start();
    driver.Key(kbAltX);
    app.Run();
    app.Done();
    // The setup was never made known, so the exit has nothing to save and the directory stays
    // empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(AppTest, TheHintFollowsTheHighlightedMenuItem) {
    Start();
    std::string fileMenu, viewItem, printItem;
    driver.Key(kbF10)
        .Then([&] { fileMenu = Row(24); })
        .Key(kbDown)
        .Then([&] { viewItem = Row(24); })
        .Key(kbDown)
        .Then([&] { printItem = Row(24); })
        .Key(kbEsc)
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(fileMenu, HasSubstr("Alt-X Exit program"));
    EXPECT_THAT(fileMenu, HasSubstr("File options..."));
    EXPECT_THAT(viewItem, HasSubstr("View a file on screen."));
    EXPECT_THAT(printItem, HasSubstr("Send a file to printer."));
}

TEST_F(AppTest, TheFreeMemoryViewAppearsWithSlashD) {
    memory.bytes = 123456;
    // The switch stands second here, which shows that it is found behind another argument.
    Start({"x", "/d"});
    app.Flush();
    EXPECT_EQ(Region(40, 0, 10, 1), "    123456");
}

TEST_F(AppTest, AboutFromTheHelpMenuClosesByItselfTooAndNotImplementedNotices) {
    Start();
    bool shown = false, notice = false;
    TEvent about;
    about.what = evCommand;
    about.message.command = cmAbout;
    // The command is posted in one step and the notice looked for in the next, since the loop has
    // to handle the command in between.
    driver.Then([&] { shown = Find("A quick and easy").x >= 0; })
        .Ticks(182)
        .Idle()
        .Then([&] { PutCommand(app, cmCommonLogs); })
        .Then([&] { notice = Find("Sorry, this feature not implemented yet.").x >= 0; })
        .Key(kbEnter)
        .Key(kbAltX);
    app.PutEvent(about);
    app.Run();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(notice);
}

TEST_F(AppTest, DosShellRunsTheInterpreterWithTheTerminalGivenBack) {
    Start();
    PutCommand(app, cmDosShell);
    driver.Key(kbAltX);
    // The shell is taken from COMSPEC, and the variable is removed again so that later tests don't
    // inherit it.
    setenv("COMSPEC", "/bin/true", 1);
    app.Run();
    unsetenv("COMSPEC");
    // A fatal assertion, because runs[0] below must not be read from an empty list.
    ASSERT_EQ(shell.runs.size(), 1u);
    EXPECT_EQ(shell.runs[0], "/bin/true");
    EXPECT_EQ(driver.suspends, 1);
    EXPECT_EQ(driver.resumes, 1);
}

TEST_F(AppTest, NotConfiguredAndOutputErrorBroadcastsShowTheirNotes) {
    Start();
    std::string note, error;
    driver.Then([&] { note = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { app.Broadcast(cmOutputError); })
        .Then([&] { error = Rows(0, 24); })
        .Key(kbEnter)
        .Key(kbAltX);
    // This broadcast brings up the first note; the script sends the output error once Enter has
    // closed it.
    TEvent e;
    e.what = evBroadcast;
    e.message.command = cmNotConfigured;
    app.PutEvent(e);
    app.Run();
    EXPECT_THAT(note, HasSubstr("The program has not been configured for your"));
    EXPECT_THAT(note, HasSubstr("NOTE:"));
    EXPECT_THAT(error, HasSubstr("OUTPUT ERROR!"));
    EXPECT_THAT(error, HasSubstr("Disk possibly full."));
}

TEST_F(AppTest, AResizeKeepsTheClockAtTheRightEdgeAndTheStatusLineAtTheBottom) {
    Start();
    std::string top, bottom;
    TScreenCell corner;
    // On a screen of 100 by 30 the 12-column clock starts at column 88, the status line is row 29,
    // and the cell at column 99, row 28 is the desktop's last corner.
    driver.ResizeTo(100, 30).Idle().Then([&] {
        top = Region(88, 0, 12, 1);
        bottom = Row(29);
        corner = TheScreen().At(99, 28);
    });
    driver.Key(kbAltX);
    app.Run();
    EXPECT_EQ(top, "12:30:05pm  ");
    EXPECT_EQ(bottom.rfind(" F10 Menu  F9 Coords on/off ", 0), 0u) << bottom;
    EXPECT_EQ(corner.ch, U'▓') << "the pattern fills the grown desktop";
    EXPECT_EQ(corner.attr, 0x18);
}

TEST_F(AppTest, TheDesktopHintFitsWhollyOnAnEightyColumnStatusLine) {
    Start();
    app.Idle();
    app.Flush();
    std::string status = Row(24);
    std::string hint = HintText(hcDesktop);
    EXPECT_EQ(hint.rfind("        VORNEL 2.06", 0), 0u) << "eight blanks, the name and the version: " << hint;
    EXPECT_THAT(status, HasSubstr(hint)) << "not cut: " << status;
}

TEST_F(AppTest, TheFreeMemoryViewShowsMoreThanFourGigabytesInAUnitThatFits) {
    // In bytes this takes 11 digits, one more than the 10 columns compared; divided by 1024 it is
    // 16777216, which with its K fits in 9.
    memory.bytes = 17179869184ull;  // 16 GiB
    Start({"/D"});
    app.Flush();
    EXPECT_EQ(Region(40, 0, 10, 1), " 16777216K");
}
