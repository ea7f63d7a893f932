/*
 * Ends the running program by SIGTERM or SIGHUP in the middle of a scripted session and checks
 * that nested boxes, menus and prompts all end and that no further input is taken. Run comes back
 * first, with the tablet still open and the setup unsaved; Done then closes the port and writes
 * the file, so the two are called and checked separately. A step queued behind the signal sets a
 * flag that has to stay false.
 */
#include <gmock/gmock.h>
#include <csignal>
#include <filesystem>
#include <memory>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "digitizer/digitizer.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "toolkit/critical.h"
#include "toolkit/desktop.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "ui/prompt_window.h"

using ::testing::HasSubstr;

// A termination request or a hang-up ends the program as Alt-X does: every
// run, however deeply nested, ends, and the application's exit steps follow.
namespace {
class EndRequestTest : public TabletFolderTest {
protected:
    EndRequestTest() : TabletFolderTest("end") {
        // No help file beside the program: F1 answers with an error box.
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app->Init({});
    }
    void Command(uint16_t command) { PutCommand(*app, command); }
    // Views on the desktop other than its background.
    size_t DesktopViews() { return app->deskTop->Children().size() - 1; }

    // Held by pointer and used through it, so the tests can call Run and Done one after the other
    // on the same application.
    std::unique_ptr<TDigitizerApp> app = std::make_unique<TDigitizerApp>(driver);
    // Set by a step queued after the signal. It turns true only if the script is still being
    // played then.
    bool stepAfterTheRequest = false;
};
}

TEST_F(EndRequestTest, ATerminationRequestEndsAnErrorBoxOverTheFileDialogAndTheProgramsRun) {
    std::string dialog, error;
    size_t viewsDuring = 0;
    Command(cmViewFile);
    driver.Then([&] { dialog = Rows(0, 24); })
        .Key(kbF1)
        .Then([&] {
            error = Rows(0, 24);
            viewsDuring = DesktopViews();
        })
        .EndBySignal(SIGTERM)
        .Then([&] { stepAfterTheRequest = true; });
    app->Run();
    EXPECT_THAT(dialog, HasSubstr("Select file to view:"));
    EXPECT_THAT(error, HasSubstr("Cannot open file"));
    // The desktop's three children less its background: the file dialog and the error box.
    EXPECT_EQ(viewsDuring, 2u) << "the error box lay over the file dialog";
    EXPECT_EQ(DesktopViews(), 0u) << "both ended";
    EXPECT_EQ(ModalTop(), nullptr);
    EXPECT_FALSE(stepAfterTheRequest) << "no input is taken after the request";
}

TEST_F(EndRequestTest, AHangUpEndsAnOpenSubmenu) {
    std::string menu;
    driver.Key(kbF10).Key(kbEnter).Then([&] { menu = Rows(0, 24); }).EndBySignal(SIGHUP).Then([&] {
        stepAfterTheRequest = true;
    });
    app->Run();
    EXPECT_THAT(menu, HasSubstr("View A File..."));
    EXPECT_EQ(ModalTop(), nullptr);
    EXPECT_FALSE(stepAfterTheRequest);
}

TEST_F(EndRequestTest, APromptWaitingForTheTabletEndsAndTheExitStepsCloseThePort) {
    // F9 opens the port. A clear bit 4 in the interrupt mask then means that IRQ 4 is let through.
    bool promptShown = false, portOpen = false;
    uint16_t promptEnd = 0;
    driver.Key(kbF9)
        .Then([&] {
            portOpen = (pc.PicMask() & 0x10) == 0;
            // As a digitizing run waits for the puck's button.
            TOwnedView<TPromptWindow> p = PromptWindow("", "Press digitizer mouse button to register points.");
            // Does not return until the prompt ends, so the script's next steps, the signal among
            // them, are played inside this call.
            promptEnd = ExecOnDesktop(p.get());
        })
        .Then([&] { promptShown = Find("Press digitizer mouse button").x >= 0; })
        .EndBySignal(SIGTERM)
        .Then([&] { stepAfterTheRequest = true; });
    app->Run();
    EXPECT_TRUE(portOpen);
    EXPECT_TRUE(promptShown);
    EXPECT_EQ(promptEnd, cmCancel);
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_NE(CoordView, nullptr) << "Run alone leaves the tablet open";
    app->Done();
    EXPECT_EQ(CoordView, nullptr);
    EXPECT_EQ(pc.PicMask() & 0x10, 0x10) << "the exit steps closed the port";
    // IRQ 4 arrives at vector 8 + 4, which is 0x0C.
    EXPECT_EQ(pc.GetVector(0x0C).Handler, nullptr) << "and gave the interrupt vector back";
}

TEST_F(EndRequestTest, AfterAHangUpTheExitStepsSaveTheSetup) {
    // As after the communication dialog was confirmed in this run.
    NotConfigured = false;
    Command(cmViewFile);
    driver.Idle().EndBySignal(SIGHUP);
    app->Run();
    EXPECT_FALSE(std::filesystem::exists(dir / "VORNEL.DEF")) << "not before the exit steps";
    app->Done();
    ASSERT_TRUE(std::filesystem::exists(dir / "VORNEL.DEF"));
    EXPECT_EQ(std::filesystem::file_size(dir / "VORNEL.DEF"), 493u);
}

TEST_F(EndRequestTest, AFailedExitSaveAfterTheRequestDoesNotHoldTheEnd) {
    NotConfigured = false;
    // A directory where the file should go: the save fails and says so, and
    // its message ends at once, since the program is ending.
    std::filesystem::create_directories(dir / "VORNEL.DEF");
    driver.EndBySignal(SIGTERM).Then([&] { stepAfterTheRequest = true; });
    app->Run();
    app->Done();
    EXPECT_FALSE(stepAfterTheRequest);
    EXPECT_EQ(ModalTop(), nullptr);
}

TEST_F(EndRequestTest, TheCriticalErrorQuestionIsAnsweredCancel) {
    bool retry = true;
    // The question waits inside the first step, and the empty one lets it stand on the screen
    // before the signal comes. retry starts as true, so the false below is the question's own
    // answer.
    driver.Then([&] { retry = CriticalErrorRetry("Write fault on LPT1"); }).Then([&] {}).EndBySignal(SIGTERM).Then([&] {
        stepAfterTheRequest = true;
    });
    app->Run();
    EXPECT_FALSE(retry);
    EXPECT_FALSE(stepAfterTheRequest);
}

TEST_F(EndRequestTest, AButtonHeldDownWhenTheRequestComesIsNotPressed) {
    bool ok = true;
    TPoint button{-1, -1};
    // The box runs inside this step, and the steps queued below are played while it is open.
    driver.Then([&] { ok = NoticeBox("", "Keep this?", cmOK, hcMessageBox); });
    driver.Then([&] {
        button = Find(" OK ");
        // A press without its release, one column into the label, so the button is still held when
        // the signal arrives.
        driver.QueueMouse(evMouseDown, {button.x + 1, button.y}, mbLeftButton);
    });
    driver.EndBySignal(SIGHUP).Then([&] { stepAfterTheRequest = true; });
    app->Run();
    ASSERT_GE(button.x, 0);
    EXPECT_FALSE(ok) << "the box ended without its OK";
    EXPECT_FALSE(stepAfterTheRequest);
}

TEST_F(EndRequestTest, AWindowMovedByKeysGoesBackToWhereItWas) {
    auto* w = new TWindow(TRect(10, 3, 40, 12), "Moved", 1);
    app->deskTop->Insert(w);
    TRect before = w->GetBounds();
    TRect during;
    Command(cmResize);
    // Neither Enter nor Esc follows the arrow keys, so the move is still undecided when the
    // request comes.
    driver.Key(kbRight).Key(kbDown).Then([&] { during = w->GetBounds(); }).EndBySignal(SIGTERM);
    app->Run();
    // Shows that there was a move to undo; without it the last check would prove nothing.
    EXPECT_FALSE(during == before) << "the keys moved it";
    EXPECT_TRUE(w->GetBounds() == before);
}
