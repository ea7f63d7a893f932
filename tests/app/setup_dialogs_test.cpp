/*
 * Runs the setup commands one at a time and checks the stored settings, the messages and the help
 * topic that follow from the keys pressed. Values to start from are put into the global Settings
 * before Run, the screen is captured by callbacks within the script, and the results are compared
 * after Run has returned. The tests cover accepting, cancelling, invalid input and low memory, and
 * the parameterized suite at the end sends F1 to the dialogs.
 */
#include <gmock/gmock.h>
#include "setup_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

// The port is stored as an index from 0, so two Downs from LPT1 lead to 2, which is LPT3. Enter
// accepts the dialog from the radio items.
TEST_F(SetupTest, ThePrinterPortDialogStandsAboveItsNoteAndLpt3GivesPort2) {
    std::string shown;
    TPoint title, note;
    Command(cmPrinterPort);
    driver
        .Then([&] {
            shown = Rows(0, 24);
            title = Find("Printer");
            note = Find("Select which port your printer is connected to.");
        })
        .Key(kbDown)
        .Key(kbDown)
        .Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Parallel Port"));
    EXPECT_THAT(shown, HasSubstr("(•) LPT1"));
    EXPECT_EQ(title.y, 4) << "three desktop rows below the desktop's top edge on a 25-row screen";
    // The text is the third row of a five-row note: 17 for the frame, 18 blank, 19 the text, 20
    // blank, 21 the lower frame.
    EXPECT_EQ(note.y, 19) << "the note window ends two desktop rows above the status line";
    EXPECT_EQ(Settings.PrinterPort, 2);
    EXPECT_EQ(Find("Select which port").x, -1) << "the note goes with the dialog";
}

TEST_F(SetupTest, CancelInThePrinterPortDialogKeepsThePort) {
    Settings.PrinterPort = 1;
    Command(cmPrinterPort);
    // Down moves the choice off LPT2 first; without it the port would stay 1 even if Esc stored
    // the dialog's state.
    driver.Key(kbDown).Key(kbEsc);
    Run();
    EXPECT_EQ(Settings.PrinterPort, 1);
}

TEST_F(SetupTest, APrinterPortBeyondLpt4ShowsLpt1AndOkStoresIt) {
    // Valid values are 0 to 3. The dialog falls back to the first item for 7, and accepting it
    // without a change writes that 0 to the settings.
    Settings.PrinterPort = 7;
    std::string shown;
    Command(cmPrinterPort);
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) LPT1"));
    EXPECT_EQ(Settings.PrinterPort, 0);
}

TEST_F(SetupTest, ThePrecisionDialogShowsTheSettingsRightAlignedAndStoresBothPairs) {
    std::string shown, widthText, precisionText;
    TPoint widthField, precisionField;
    Command(cmPrecision);
    driver
        .Then([&] {
            shown = Rows(0, 24);
            widthField = Find("Width:");
            precisionField = Find("Precision:");
            // The value is read relative to its label: both labels start in the same column, and
            // the three cells of the field begin 14 cells to the right. A value from the settings
            // fills them from the right, as " 10" and "  2".
            widthText = Region(widthField.x + 14, widthField.y, 3, 1);
            precisionText = Region(precisionField.x + 14, precisionField.y, 3, 1);
        })
        .Type("10")
        .Key(kbEnter)
        .Type("10")
        .Key(kbF9);
    Run();
    EXPECT_THAT(shown, HasSubstr("Set output data WIDTH (between 1 and 12)"));
    EXPECT_THAT(shown, HasSubstr("and PRECISION (between 0 and WIDTH - 2)."));
    ASSERT_GE(widthField.x, 0) << shown;
    EXPECT_EQ(widthField.y, 7) << "the dialog's top is four desktop rows down";
    EXPECT_EQ(widthText, " 10");
    EXPECT_EQ(precisionText, "  2");
    // A precision of 10 needs a width of at least 12, so the typed width of 10 is raised to 12 and
    // both pairs hold 12 and 10.
    EXPECT_EQ(Settings.Precision, (TOutputPrecision{12, 10, 12, 10}));
    EXPECT_EQ(DisplayWidth, 28);
}

TEST_F(SetupTest, AnInvalidPrecisionSaysSoAndTheDialogComesBackWithTheTypedTexts) {
    std::string error, again;
    Command(cmPrecision);
    // The blank between the digits makes the text no number. The first Enter after F9 dismisses
    // the error box, and only then does the dialog return for the second capture.
    driver.Type("1 2")
        .Key(kbF9)
        .Then([&] { error = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("ERROR!"));
    EXPECT_THAT(error, HasSubstr("Invalid input data."));
    EXPECT_THAT(error, Not(HasSubstr("Output Precision"))) << "the dialog is gone while the error shows";
    EXPECT_THAT(again, HasSubstr("Width:        1 2"));
    EXPECT_EQ(Count("Set output data WIDTH"), 0);
    EXPECT_EQ(Settings.Precision, TOutputPrecision{}) << "Cancel after the error changes nothing";
}

TEST_F(SetupTest, APrecisionOutOfRangeSaysSoAndComesBack) {
    std::string error, again;
    Command(cmPrecision);
    // Precision 11 would need a width of 13, above the limit of 12, so raising the width cannot
    // help here. The typed texts come back from the first cell of the field, not right-aligned as
    // stored values are.
    driver.Type("11")
        .Key(kbEnter)
        .Type("11")
        .Key(kbF9)
        .Then([&] { error = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("Input data is out of range."));
    EXPECT_THAT(again, HasSubstr("Width:        11")) << "the width as typed, not grown: " << again;
    EXPECT_THAT(again, HasSubstr("Precision:    11"));
    EXPECT_EQ(Settings.Precision, TOutputPrecision{});
}

TEST_F(SetupTest, AConfirmedPrecisionRecreatesTheCoordinateDisplayAtItsNewWidth) {
    std::string before, after;
    // The command waits until the first row has been read, so that the old display is captured
    // before the dialog can change it.
    driver.Key(kbF9).Then([&] {
        before = Row(0);
        Command(cmPrecision);
    });
    driver.Type("12").Key(kbEnter).Type("3").Key(kbF9).Then([&] { after = Row(0); });
    driver.Idle();
    // Stops here after a fatal failure in Run: substr throws when the captured row is shorter than
    // the position it is given.
    ASSERT_NO_FATAL_FAILURE(Run());
    EXPECT_EQ(before.substr(56), "       0.00        0.00") << before;
    // The second number ends 14 characters after the first at width 12, and 12 characters after it
    // at width 10. Twice 14 is the DisplayWidth of 28, and 80 - 28 = 52 is where the row is cut.
    EXPECT_EQ(after.substr(52), "        0.000         0.000") << after;
    EXPECT_EQ(DisplayWidth, 28);
}

TEST_F(SetupTest, CalibrationToALogIsANoticeOnly) {
    std::string shown;
    TSettings before = Settings;
    Command(cmCalibrateLog);
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Sorry, this feature not implemented yet."));
    EXPECT_TRUE(Settings == before);
}

TEST_F(SetupTest, WithMemoryLowEverySetupDialogWarnsAndChangesNothing) {
    for (uint16_t command : {cmCommSettings, cmDataFormat, cmPrinterPort, cmPrecision}) {
        // Set again in each round, because the script clears it once the warning is closed. The
        // same application object is run four times, each run ended by its own Alt-X.
        memory.low = true;
        std::string shown;
        TSettings before = Settings;
        Command(command);
        driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter).Then([&] { memory.low = false; });
        Run();
        EXPECT_THAT(shown, HasSubstr("Not enough memory available.")) << command << "\n" << shown;
        EXPECT_TRUE(Settings == before) << command;
        // A dialog that was refused must not count as configuring the program either.
        EXPECT_TRUE(NotConfigured) << command;
    }
}

TEST_F(SetupTest, PrintAFileAsksForTheFileToPrint) {
    std::string shown;
    Command(cmPrintFile);
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEsc);
    Run();
    EXPECT_THAT(shown, HasSubstr("Select file to print:"));
}

namespace {
struct HelpCase {
    const char* name;
    uint16_t command;
    std::vector<uint16_t> keysBefore;
    // Has to be text that the help window shows unbroken on one row.
    const char* topicStart;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name << ": command 0x" << std::hex << c.command << std::dec << " -> \"" << c.topicStart << "\"";
}

class SetupHelpTest : public SetupTest, public ::testing::WithParamInterface<HelpCase> {};
}

// F1 in a setup dialog, with the program's own help file, shows the topic
// of the command that opened it.
TEST_P(SetupHelpTest, F1InTheDialogShowsItsCommandsTopic) {
    const HelpCase& c = GetParam();
    // Copied into the test's own folder before the program runs. copy_file throws if the source is
    // missing, which fails the test at this point.
    std::filesystem::copy_file(std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP", dir / "VORNEL.HLP");
    std::string shown;
    Command(c.command);
    for (uint16_t k : c.keysBefore) driver.Key(k);
    // One Esc more than the picture tests send, for the help window on top.
    driver.Key(kbF1).Then([&] { shown = Rows(0, 24); }).Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(shown, HasSubstr(c.topicStart));
    EXPECT_THAT(shown, Not(HasSubstr("Help not available")));
}

// DataFormat and AsciiFormat expect the same topic, since the layout dialog is reached through the
// Data Format command.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, SetupHelpTest,
    ::testing::Values(HelpCase{"PrinterPort", cmPrinterPort, {}, "Chooses the parallel port, LPT1 to LPT4"},
                      HelpCase{"Precision", cmPrecision, {}, "Sets the width and the number of decimals"},
                      HelpCase{"Communication", cmCommSettings, {}, "Sets the serial port, baud rate, parity"},
                      HelpCase{"DataFormat", cmDataFormat, {}, "Chooses the kind of record the tablet sends"},
                      HelpCase{"AsciiFormat", cmDataFormat, {kbEnter}, "Chooses the kind of record the tablet sends"},
                      HelpCase{"LoadSetup", cmLoadSetup, {}, "Loads the settings from a setup file"},
                      HelpCase{"SaveSetup", cmSaveSetup, {}, "Saves the settings to the file named"},
                      HelpCase{"Reset", cmResetConfig, {}, "Puts the checked groups of settings back"}),
    [](const ::testing::TestParamInfo<HelpCase>& testCase) { return std::string(testCase.param.name); });
