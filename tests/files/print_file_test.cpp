/*
 * Prints files through PrintFile and checks the bytes sent, the boxes shown and how printing
 * stops. The output goes to a file or a shell command named in VORNEL_LPT1, or to a
 * TRecordingPrinter that keeps the bytes and can fail on demand. PrintFile runs the file dialog,
 * the status check, the writing and the error boxes in one call, so a test queues its keys and
 * screen reads first and looks at the results afterwards. Each text line goes out with CR LF, and
 * one form feed ends the job.
 */
#include <gmock/gmock.h>
#include <csignal>
#include <ostream>
#include "files/print_file.h"
#include "settings/settings.h"
#include "ui/commands.h"
#include "viewer_fixture.h"

using ::testing::HasSubstr;

namespace {

// The printers of the host, or a recording one, for LPT1 from the settings.
class PrintFileTest : public ViewerTest {
protected:
    PrintFileTest() {
        // Settings and the environment are shared by the whole process; a VORNEL_LPT1 from the
        // shell or another test would send the output elsewhere.
        ResetSettingsState();
        unsetenv("VORNEL_LPT1");
    }
    ~PrintFileTest() override { unsetenv("VORNEL_LPT1"); }
    void Lpt1(const std::string& target) { setenv("VORNEL_LPT1", target.c_str(), 1); }
    // The host is given a pointer to the fixture's own recorder, so the test can set up failures
    // before printing and read the bytes after it.
    void UseRecordingPrinter() { Host().printers = &recorder; }
    // Types the name into the file dialog; the steps that follow run at the
    // waits after it.
    THeadlessDriver& Choose(const std::string& name) { return driver.Type(name).Key(kbEnter); }
    // A step that keeps the screen.
    std::function<void()> Keep(std::string& screen) {
        // The step holds a reference and runs later, inside PrintFile, so the string must outlive
        // that call.
        return [this, &screen] { screen = Rows(0, 24); };
    }
    std::string shown;
    TRecordingPrinter recorder;
};
}

TEST_F(PrintFileTest, AFileNamedAsLpt1GetsEachLineWithCrLfAndThenOneFormFeed) {
    Lpt1((dir / "printer").string());
    std::string name = Write("map notes.txt", "alpha\nbeta\r\n\ngamma");
    Choose(name);
    PrintFile("*.*");
    EXPECT_TRUE(driver.ScriptDone()) << "nothing was asked";
    // The input ends its lines with LF, CR LF and, for "gamma", nothing; all come out with CR LF,
    // and the empty line is kept.
    EXPECT_EQ(ReadWholeFile(dir / "printer"), "alpha\r\nbeta\r\n\r\ngamma\r\n\f");
    app.Flush();
    EXPECT_EQ(Find("Printing file...").x, -1) << "the prompt is gone";
}

TEST_F(PrintFileTest, AnEmptyFileSendsOnlyTheFormFeed) {
    Lpt1((dir / "printer").string());
    std::string name = Write("empty.txt", "");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(ReadWholeFile(dir / "printer"), "\f");
}

TEST_F(PrintFileTest, ALongLineKeepsItsFirst255Characters) {
    UseRecordingPrinter();
    std::string name = Write("long.txt", std::string(300, 'w') + "\nnext\n");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, std::string(255, 'w') + "\r\nnext\r\n\f");
}

TEST_F(PrintFileTest, ACommandAsLpt1ReceivesTheSameBytes) {
    // A leading bar makes the rest a shell command; the quotes keep the path in one piece.
    Lpt1("|cat > '" + (dir / "out").string() + "'");
    std::string name = Write("notes.txt", "alpha\nbeta\n");
    Choose(name);
    PrintFile("*.*");
    // The file is read as soon as PrintFile returns, so the command must have finished by then.
    EXPECT_EQ(ReadWholeFile(dir / "out"), "alpha\r\nbeta\r\n\f");
}

TEST_F(PrintFileTest, CancelInTheFileDialogPrintsNothingAndAsksNoPrinter) {
    UseRecordingPrinter();
    driver.Key(kbEsc);
    PrintFile("*.*");
    EXPECT_TRUE(recorder.asked.empty());
    EXPECT_TRUE(recorder.opened.empty());
}

TEST_F(PrintFileTest, AFileThatCannotBeOpenedIsNamedAndNoPrinterIsAsked) {
    UseRecordingPrinter();
    std::string missing = (dir / "missing.txt").string();
    Choose(missing).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(shown, HasSubstr("ERROR!"));
    EXPECT_THAT(shown, HasSubstr("Cannot open file " + missing));
    // The file is opened before the printer is asked, so a wrong name is reported whatever state
    // the printer is in.
    EXPECT_TRUE(recorder.asked.empty());
}

TEST_F(PrintFileTest, ThePortOfTheSettingsIsAskedAndPrintedTo) {
    UseRecordingPrinter();
    Settings.PrinterPort = 1;
    std::string name = Write("notes.txt", "x\n");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(recorder.asked, std::vector<uint16_t>{1});
    EXPECT_EQ(recorder.opened, std::vector<uint16_t>{1});
    // The printer must be closed exactly once, however many lines were sent.
    EXPECT_EQ(recorder.closes, 1);
}

TEST_F(PrintFileTest, APathThatCannotBeOpenedIsAPrinterNotOnLine) {
    Lpt1((dir / "no-such-folder" / "printer").string());
    std::string name = Write("notes.txt", "x\n");
    Choose(name).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(shown, HasSubstr("PRINTER ERROR!"));
    EXPECT_THAT(shown, HasSubstr("Check for printer online."));
}

// The Enter that ends the file dialog is read together with a smaller
// terminal size: the box it opens is made for the smaller desktop, its
// text wrapped to fit and the file name shown whole.
TEST_F(PrintFileTest, TheBoxOpenedByAKeyReadWithANewSizeIsMadeForIt) {
    UseRecordingPrinter();
    driver.ResizeTo(100, 30);
    TEvent resize;
    // Taking this event makes the app adopt the new size; the desktop gets 28 of the 30 rows.
    app.GetEvent(resize);
    ASSERT_EQ(app.deskTop->size, (TPoint{100, 28}));
    // A message of 88 cells: one row in a box of 94 on the large desktop,
    // two rows in one of 80 on the small one.
    std::string prefix = "Cannot open file " + dir.string() + "/";
    // With a prefix below 60 at least 25 letters are left for the name. It also keeps the unsigned
    // subtraction on the next line from wrapping when the temporary folder's path is long.
    ASSERT_LT(prefix.size(), 60u);
    // Prefix, letters and ".txt" add up to 88 cells, too wide for one row in a box of 80.
    std::string fileName = std::string(88 - prefix.size() - 4, 'n') + ".txt";
    std::string missing = (dir / fileName).string();
    TRect box;
    driver.Type(missing)
        .KeyAfterResize(kbEnter, 80, 24)
        .Then([&] {
            box = app.deskTop->Current()->GetBounds();
            shown = Rows(0, 23);
        })
        .Key(kbEnter);
    PrintFile("*.*");
    // The box is 8 rows high, and (22 - 8) / 2 puts its top at row 7. A box made for the old size
    // would be 94 wide.
    EXPECT_EQ(box, TRect(0, 7, 80, 15)) << "centred on the 80 x 22 desktop, one row taller for the wrapped text";
    EXPECT_THAT(shown, HasSubstr(fileName));
    EXPECT_TRUE(recorder.asked.empty());
}

namespace {
struct ReadinessCase {
    const char* name;
    uint8_t status;
    bool ready;
};

void PrintTo(const ReadinessCase& c, std::ostream* os) {
    *os << c.name << ": status 0x" << std::hex << int(c.status) << (c.ready ? " ready" : " not ready");
}

class PrinterReadinessTest : public PrintFileTest, public ::testing::WithParamInterface<ReadinessCase> {};
}

TEST_P(PrinterReadinessTest, APrinterNotReadyGetsNoByteAndSaysCheckForPrinterOnline) {
    const ReadinessCase& c = GetParam();
    UseRecordingPrinter();
    recorder.status = c.status;
    EXPECT_EQ(PrinterNotReady(0), !c.ready);
    std::string name = Write("notes.txt", "alpha\n");
    Choose(name);
    // The box steps are queued only when a box is due; for a ready printer they would be left over
    // and ScriptDone would fail.
    if (!c.ready) driver.Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    if (c.ready) {
        EXPECT_EQ(recorder.bytes, "alpha\r\n\f");
        EXPECT_TRUE(driver.ScriptDone()) << "no box was shown";
    } else {
        EXPECT_EQ(recorder.bytes, "");
        EXPECT_TRUE(recorder.opened.empty()) << "the status is read before the printer is opened";
        EXPECT_THAT(shown, HasSubstr("PRINTER ERROR!"));
        EXPECT_THAT(shown, HasSubstr("Check for printer online."));
    }
}

// A ready status has 0x80 set and 0x01, 0x08 and 0x20 clear. So 0xC0 is ready although 0x10 is
// missing, 0xB0 fails through 0x20 alone, and 0x10 fails because 0x80 is missing.
INSTANTIATE_TEST_SUITE_P(Table, PrinterReadinessTest,
                         ::testing::Values(ReadinessCase{"NotBusyAndSelected", 0x90, true},
                                           ReadinessCase{"AcknowledgeAndSelectedAreNotLookedAt", 0xC0, true},
                                           ReadinessCase{"NotBusyAlone", 0x80, true},
                                           ReadinessCase{"TimeOut", 0x91, false}, ReadinessCase{"IoError", 0x98, false},
                                           ReadinessCase{"OutOfPaper", 0xB0, false}, ReadinessCase{"Busy", 0x10, false},
                                           ReadinessCase{"NothingAtAll", 0x00, false}),
                         [](const ::testing::TestParamInfo<ReadinessCase>& testCase) {
                             // The name becomes part of the test's name, where GoogleTest allows
                             // only letters, digits and underscores.
                             return std::string(testCase.param.name);
                         });

TEST_F(PrintFileTest, AKeyStopsPrintingAfterTheCurrentLineAndTheFormFeedStillFollows) {
    UseRecordingPrinter();
    std::string prompt;
    recorder.afterWrite = [&] {
        // The hook runs after each write; the filled prompt makes it act only once, while the
        // first line is going out.
        if (!prompt.empty()) return;
        prompt = Rows(0, 24);
        driver.QueueKey('s');
    };
    std::string name = Write("notes.txt", "one\ntwo\nthree\n");
    Choose(name);
    PrintFile("*.*");
    // The key is noticed between lines: "one" is complete, "two" is not begun, and the page is
    // still ejected.
    EXPECT_EQ(recorder.bytes, "one\r\n\f");
    EXPECT_THAT(prompt, HasSubstr("Printing file..."));
    EXPECT_THAT(prompt, HasSubstr("Hit any key to stop printing."));
}

TEST_F(PrintFileTest, ATerminationRequestStopsPrintingAsAKeyDoes) {
    UseRecordingPrinter();
    bool asked = false;
    recorder.afterWrite = [&] {
        if (asked) return;
        asked = true;
        // The signal is raised from the hook, not before PrintFile, because the file dialog would
        // otherwise meet it first.
        driver.endSignal = SIGTERM;  // arriving now, while the lines go out
    };
    std::string name = Write("long.txt", "one\ntwo\nthree\nfour\n");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, "one\r\n\f") << "the page is still ejected";
    EXPECT_EQ(Find("Printing stopped").x, -1) << "no error: the program is ending";
}

TEST_F(PrintFileTest, TheKeyThatStopsPrintingDoesNothingElse) {
    UseRecordingPrinter();
    bool pressed = false;
    recorder.afterWrite = [&] {
        if (pressed) return;
        pressed = true;
        driver.QueueKey(kbAltX);
    };
    std::string name = Write("notes.txt", "one\ntwo\n");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, "one\r\n\f");
    // The key has to be taken out of the queue, not just seen there, or the main loop would act on
    // it later.
    EXPECT_FALSE(app.EventWaiting()) << "Alt-X pressed to stop printing must not then end the program";
}

TEST_F(PrintFileTest, MouseEventsDoNotStopPrinting) {
    UseRecordingPrinter();
    bool moved = false;
    recorder.afterWrite = [&] {
        if (moved) return;
        moved = true;
        // The mouse event waits in the same place as a key would, so the check for a stop must
        // look at the kind of event.
        driver.QueueMouse(evMouseMove, {5, 5}, 0);
    };
    std::string name = Write("notes.txt", "one\ntwo\n");
    Choose(name);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, "one\r\ntwo\r\n\f");
}

TEST_F(PrintFileTest, RetryAfterAFailedWriteSendsTheRest) {
    UseRecordingPrinter();
    recorder.failWrites = 1;
    std::string question;
    std::string name = Write("notes.txt", "one\ntwo\n");
    // The question stands on the bottom row of the screen, not in a box, so only row 24 is read.
    Choose(name).Then([&] { question = Row(24); }).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(question, HasSubstr("Cannot write to LPT1: out of paper"));
    EXPECT_THAT(question, HasSubstr("Enter Retry  Esc Cancel"));
    EXPECT_EQ(recorder.bytes, "one\r\ntwo\r\n\f");
    EXPECT_TRUE(driver.ScriptDone()) << "no box after the retry";
}

TEST_F(PrintFileTest, RetryAfterAWriteThatTookPartOfALineSendsOnlyTheRestOfIt) {
    UseRecordingPrinter();
    recorder.failWrites = 1;
    // The failing write takes "alp", so the retry has to send "ha" and the line end. Sending the
    // whole line again would print "alpalpha".
    recorder.takenOnFailure = 3;
    std::string name = Write("notes.txt", "alpha\nbeta\n");
    Choose(name).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, "alpha\r\nbeta\r\n\f");
}

TEST_F(PrintFileTest, CancelAfterAFailedWriteStopsPrintingTriesTheFormFeedAndSaysWhy) {
    UseRecordingPrinter();
    // A hundred failures outlast the attempts, so a retry nobody asked for would show up in
    // failedWrites.
    recorder.failWrites = 100;
    std::string name = Write("notes.txt", "one\ntwo\nthree\n");
    Choose(name).Key(kbEsc).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    // Cancel ends the lines but the page is still tried once. That second failure asks nothing,
    // since a new question would take the key meant for the box.
    EXPECT_EQ(recorder.failedWrites, 2) << "the first line, then the form feed once, unasked";
    EXPECT_EQ(recorder.bytes, "");
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_THAT(shown, HasSubstr("PRINTER ERROR!"));
    EXPECT_THAT(shown, HasSubstr("Printing stopped: out of paper"));
}

TEST_F(PrintFileTest, CancelWhenTheFormFeedFailsEjectsNoMoreAndSaysWhy) {
    UseRecordingPrinter();
    std::string name = Write("notes.txt", "one\n");
    // The failures begin only after the line has been taken, so the form feed is the first write
    // to fail.
    recorder.afterWrite = [&] { recorder.failWrites = 100; };
    Choose(name).Key(kbEsc).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_EQ(recorder.bytes, "one\r\n");
    // The form feed itself was refused and cancelled, so it is not tried a second time as it is
    // after a failed line.
    EXPECT_EQ(recorder.failedWrites, 1);
    EXPECT_THAT(shown, HasSubstr("Printing stopped: out of paper"));
}

TEST_F(PrintFileTest, AFullDiskAsPrinterAsksAndCancelStopsWithTheReason) {
    // On Linux this device opens normally and refuses each write with "No space left on device",
    // so the error appears while writing and not at opening.
    Lpt1("/dev/full");
    std::string question;
    std::string name = Write("notes.txt", "one\ntwo\n");
    Choose(name).Then([&] { question = Row(24); }).Key(kbEsc).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(question, HasSubstr("Cannot write to LPT1: No space left on device"));
    EXPECT_THAT(shown, HasSubstr("Printing stopped: No space left on device"));
}

TEST_F(PrintFileTest, APrintCommandThatFailsIsReportedWithItsOwnWords) {
    // cat takes all the input, so no write fails. The failure shows only in the exit status when
    // the command ends, and the message comes from its error output.
    Lpt1("|cat > /dev/null; echo 'lp: no default destination' >&2; exit 1");
    std::string name = Write("notes.txt", "one\n");
    Choose(name).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(shown, HasSubstr("PRINTER ERROR!"));
    EXPECT_THAT(shown, HasSubstr("Printing stopped: lp: no default destination"));
}

TEST_F(PrintFileTest, APrintCommandThatEndsEarlyIsAFailedWriteNotTheProgramsEnd) {
    // The command exits without reading, so writing to its pipe raises SIGPIPE, whose default
    // action would end the whole test program.
    Lpt1("|exit 0");
    std::string line(200, 'p');
    std::string text;
    // With CR LF these are 2000 lines of 202 bytes, 404,000 in all, far more than a pipe's usual
    // 64 KiB buffer. A short text could fit in the buffer and seem to be printed.
    for (int i = 0; i < 2000; ++i) text += line + "\n";
    std::string name = Write("big.txt", text);
    std::string question;
    Choose(name).Then([&] { question = Row(24); }).Key(kbEsc).Then(Keep(shown)).Key(kbEnter);
    PrintFile("*.*");
    EXPECT_THAT(question, HasSubstr("Cannot write to LPT1: the print command took no more"));
    EXPECT_THAT(shown, HasSubstr("Printing stopped: the print command took no more"));
}

TEST_F(PrintFileTest, WithMemoryLowNothingIsAskedOrPrinted) {
    UseRecordingPrinter();
    // No keys are queued, because PrintFile has to give up before it opens the file dialog.
    memory.low = true;
    PrintFile("*.*");
    EXPECT_EQ(outOfMemory, 1);
    EXPECT_TRUE(recorder.asked.empty());
    EXPECT_TRUE(recorder.opened.empty());
}
