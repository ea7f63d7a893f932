/*
 * Checks how the communication and data format dialogs turn the user's keys into line settings,
 * and what reaches the emulated serial port. A dialog test posts a command, queues keys and screen
 * copies, calls Run and then compares the global Settings with the expected result, in some cases
 * with the UART registers too. Two table-driven suites call CheckAsciiLayout and ApplyCommChoices
 * directly. CommChosen and NotConfigured link the two dialogs: a data format makes the setup known
 * only when the communication settings have been confirmed.
 */
#include <gmock/gmock.h>
#include "digitizer/comm_dialog.h"
#include "digitizer/data_format_dialog.h"
#include <gmock/gmock.h>
#include "settings/config_format.h"
#include "setup_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// The customary I/O base addresses of the first two PC serial ports, used to pick the emulated
// UART.
constexpr uint16_t com1 = 0x3F8, com2 = 0x2F8;
}

TEST_F(SetupTest, TheCommunicationChoicesOfTheExampleGiveTheirLineSettingsAndReopenThePort) {
    std::string shown;
    TPoint title;
    // F9 turns the coordinate display on, which opens the port. The command waits in a callback so
    // that the dialog meets an open port and has to close and reopen it.
    driver.Key(kbF9).Then([&] { Command(cmCommSettings); });
    driver
        .Then([&] {
            shown = Rows(0, 24);
            title = Find("Communication Parameters");
        })
        .Key(kbDown)
        .Key(kbDown)
        .Key('e')
        .Key(GetAltCode('P'))
        .Key(kbDown)
        .Key('7')
        .Key('2')
        .Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Set parameters to match those of your digitizer."));
    EXPECT_EQ(title.y, 2) << "the dialog's top is the desktop's first row";
    // In record order: baud, parity, port, data bits, stop bits. Two presses of Down went from
    // item 0 to item 2, 2400 baud; the other four stand on their second item.
    EXPECT_EQ(Settings.Comm.Choices, (TCommChoices{2, 1, 1, 1, 1}));
    EXPECT_EQ(Settings.Comm.Port, 1);
    EXPECT_EQ(Settings.Comm.Baud, 2400);
    EXPECT_EQ(Settings.Comm.Parity, 'e');
    EXPECT_EQ(Settings.Comm.DataBits, 7);
    EXPECT_EQ(Settings.Comm.StopBits, 2);
    EXPECT_TRUE(CommChosen);
    EXPECT_FALSE(NotConfigured);
    EXPECT_FALSE(CoordsOff) << "the display was on and is on again";
    // The divisor is 115200 over the rate: 115200 / 2400 = 48.
    EXPECT_EQ(pc.Uart(com2).Divisor(), 48) << "COM2 opened at 2400 baud";
    // 0x1E is binary 00011110: the low two bits 10 mean 7 data bits, bit 2 the second stop bit,
    // bit 3 parity on and bit 4 even.
    EXPECT_EQ(pc.Uart(com2).LineControl, 0x1E) << "even parity, 7 data bits, 2 stop bits";
    // A set bit masks its interrupt line. Bit 4 is IRQ 4 of COM1 and bit 3 is IRQ 3 of COM2, so
    // 0x10 leaves only COM2 open of the two.
    EXPECT_EQ(pc.PicMask() & 0x18, 0x10) << "COM1's interrupt masked again, COM2's open";
}

TEST_F(SetupTest, CancelInTheCommunicationDialogChangesNothing) {
    TSettings before = Settings;
    Command(cmCommSettings);
    // The keys move three clusters before Esc, so there is something to throw away.
    driver.Key(kbDown).Key('d').Key('7').Key(kbEsc);
    Run();
    EXPECT_TRUE(Settings == before);
    EXPECT_FALSE(CommChosen);
    EXPECT_TRUE(NotConfigured);
}

TEST_F(SetupTest, ChoicesBeyondTheirItemsShowTheFirstItemsAndNeverReachTheLine) {
    // All five are past their last item, for instance 9 where the designed rates end at 3. The
    // settings below differ from the first items, so a fallback to item 0 inside ApplyCommChoices
    // would show.
    Settings.Comm.Choices = {9, 7, 5, 3, 4};
    Settings.Comm.Baud = 4800;
    Settings.Comm.Parity = 'o';
    Settings.Comm.Port = 1;
    ApplyCommChoices();
    EXPECT_EQ(Settings.Comm.Baud, 4800) << "a choice outside the table leaves its setting";
    EXPECT_EQ(Settings.Comm.Parity, 'o');
    EXPECT_EQ(Settings.Comm.Port, 1);
    EXPECT_EQ(Settings.Comm.DataBits, 8);
    EXPECT_EQ(Settings.Comm.StopBits, 1);

    std::string shown;
    Command(cmCommSettings);
    // Confirming the dialog is another matter than applying the raw choices: what it shows is
    // stored, so 9600 replaces 4800 and port 0 replaces port 1.
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) 9600          (•) NONE     (•) COM1"));
    EXPECT_THAT(shown, HasSubstr("(•) 8"));
    EXPECT_THAT(shown, HasSubstr("(•) 1"));
    EXPECT_EQ(Settings.Comm.Choices, TCommChoices{});
    EXPECT_EQ(Settings.Comm.Baud, 9600);
    EXPECT_EQ(Settings.Comm.Port, 0);
}

// The rates beyond the designed four: the rate goes to the line, the
// choice to the companion file, and the designed choice word keeps within
// the buttons older programs know.
TEST_F(SetupTest, A38400BaudButtonSetsTheLineAndKeepsBaudChoiceInItsDesignedRange) {
    // Choice and rate agree at the start, item 1 being 4800, so the dialog opens on that button.
    Settings.Comm.Choices.BaudChoice = 1;
    Settings.Comm.Baud = 4800;
    std::string shown;
    driver.Key(kbF9).Then([&] { Command(cmCommSettings); });
    // From 4800: down past 2400, 1200 and 19200 to 38400.
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbDown).Key(kbDown).Key(kbDown).Key(kbDown).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) 4800")) << shown;
    EXPECT_THAT(shown, Not(HasSubstr("Other"))) << "every rate in use has its button";
    EXPECT_EQ(Settings.Comm.Baud, 38400);
    // 38400 has no number among the designed choices, so the word keeps the 1 it had before and
    // the companion entry carries the real rate.
    EXPECT_EQ(Settings.Comm.Choices.BaudChoice, 1) << "within the designed buttons";
    EXPECT_EQ(Settings.Companion.Get("comm.baud"), "38400");
    // 115200 / 38400 = 3.
    EXPECT_EQ(pc.Uart(com1).Divisor(), 3) << "COM1 opened at 38400 baud";

    // Back to a designed rate: the choice word takes it, the companion
    // forgets the other one.
    Command(cmCommSettings);
    // Up from 38400 passes 19200 and lands on 1200, the designed item 3.
    driver.Key(kbUp).Key(kbUp).Key(kbEnter);
    Run();
    EXPECT_EQ(Settings.Comm.Baud, 1200);
    EXPECT_EQ(Settings.Comm.Choices.BaudChoice, 3);
    // No entry at all, rather than one that repeats 1200: a leftover value here would contradict
    // the choice word.
    EXPECT_EQ(Settings.Companion.Get("comm.baud"), std::nullopt);
}

// A rate of the setup file that no button names is shown as what it is,
// and kept while the user changes other settings of the dialog.
TEST_F(SetupTest, ALoadedRateWithoutAButtonShowsAsOtherAndIsKeptUnlessARateIsPicked) {
    // The choice word stays 0, which by itself would mean 9600. The dialog has to notice that rate
    // and choice disagree and go by the rate.
    Settings.Comm.Baud = 1800;
    std::string shown;
    Command(cmCommSettings);
    driver.Then([&] { shown = Rows(0, 24); }).Key('e').Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) Other (1800)")) << shown;
    // The button that the choice word names must not be marked as well.
    EXPECT_THAT(shown, HasSubstr("( ) 9600")) << shown;
    EXPECT_EQ(Settings.Comm.Baud, 1800) << "kept when only the parity changed";
    EXPECT_EQ(Settings.Comm.Parity, 'e');
    EXPECT_EQ(Settings.Comm.Choices.BaudChoice, 0);

    Command(cmCommSettings);
    // Alt-B goes to the baud cluster. Up from the Other item reaches the button before it, 57600,
    // and so counts as picking a rate.
    driver.Then([&] { shown = Rows(0, 24); }).Key(GetAltCode('B')).Key(kbUp).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) Other (1800)")) << "the dialog opens on it again: " << shown;
    EXPECT_EQ(Settings.Comm.Baud, 57600) << "a rate picked replaces it";
    EXPECT_EQ(Settings.Companion.Get("comm.baud"), "57600");
}

// Mark parity and 5 data bits, which a setup file may hold and the host
// can use, show as items of their own and stay unless the user picks.
TEST_F(SetupTest, MarkParityAndFiveDataBitsShowAsTheyAreAndAreKept) {
    Settings.Comm.Parity = 'M';
    Settings.Comm.DataBits = 5;
    Settings.Comm.Baud = 38400;
    std::string shown;
    // The display has to be on here too, or the line control register checked below would not be
    // written by a reopened port.
    driver.Key(kbF9).Then([&] { Command(cmCommSettings); });
    driver.Then([&] { shown = Rows(0, 24); }).Key('2').Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) MARK")) << shown;
    EXPECT_THAT(shown, HasSubstr("(•) 5")) << shown;
    EXPECT_THAT(shown, HasSubstr("(•) 38400")) << shown;
    EXPECT_THAT(shown, HasSubstr("( ) NONE")) << shown;
    EXPECT_EQ(Settings.Comm.Parity, 'M');
    EXPECT_EQ(Settings.Comm.DataBits, 5);
    EXPECT_EQ(Settings.Comm.Baud, 38400);
    EXPECT_EQ(Settings.Comm.StopBits, 2);
    // 0x2C is binary 00101100: low bits 00 mean 5 data bits, bit 2 the longer stop, bit 3 parity
    // on, and bit 5 with bit 4 clear holds the parity bit at mark.
    EXPECT_EQ(pc.Uart(com1).LineControl, 0x2C) << "mark parity, 5 data bits, 2 stop bits";

    Command(cmCommSettings);
    // 'd' picks odd parity and '7' seven data bits. Both have designed choices, so neither needs a
    // companion entry any more.
    driver.Key('d').Key('7').Key(kbEnter);
    Run();
    EXPECT_EQ(Settings.Comm.Parity, 'o');
    EXPECT_EQ(Settings.Comm.DataBits, 7);
    EXPECT_EQ(Settings.Companion.Get("comm.parity"), std::nullopt);
    EXPECT_EQ(Settings.Companion.Get("comm.data-bits"), std::nullopt);
}

// A rate of the setup file that the host cannot use is not used; it goes
// back to the file unless the user picks a rate.
TEST_F(SetupTest, AnUnusableStoredRateIsWrittenBackUnlessTheUserPicksARate) {
    std::string bytes = EncodeConfig(Settings);
    // The rate is a 16-bit word at offset 287, low byte first: 39 30 reads as 0x3039, which is
    // 12345. The explicit length fixes the count at two bytes.
    bytes.replace(287, 2, std::string("\x39\x30", 2));  // 12345 baud
    ASSERT_EQ(DecodeConfig(bytes, Settings), TConfigDecode::Complete);
    // Decoding still counts as complete; the one rate that cannot be used is set aside in Unused,
    // from where encoding puts it back.
    ASSERT_EQ(Settings.Unused.size(), 1u);
    Command(cmCommSettings);
    driver.Key('e').Key(kbEnter);
    Run();
    EXPECT_EQ(Settings.Comm.Baud, 9600) << "the rate in use";
    EXPECT_EQ(EncodeConfig(Settings).substr(287, 2), std::string("\x39\x30", 2)) << "the stored rate goes back";

    Command(cmCommSettings);
    // Down and Up end on the button the dialog opened with. The pick is judged by where the
    // cluster ends, not by the keys pressed, so the stored rate survives.
    driver.Key(GetAltCode('B')).Key(kbDown).Key(kbUp).Key(kbEnter);
    Run();
    EXPECT_EQ(Settings.Comm.Baud, 9600);
    EXPECT_EQ(EncodeConfig(Settings).substr(287, 2), std::string("\x39\x30", 2)) << "moved and back is no pick";

    Command(cmCommSettings);
    driver.Key(GetAltCode('B')).Key(kbDown).Key(kbEnter);
    Run();
    // C0 12 reads as 0x12C0, which is 4800. A real pick replaces the rate that was set aside.
    EXPECT_EQ(EncodeConfig(Settings).substr(287, 2), std::string("\xC0\x12", 2)) << "4800 picked is written";
}

TEST_F(SetupTest, ABinaryFormatBeforeTheCommunicationDialogLeavesTheSetupUnknown) {
    std::string shown;
    TPoint title;
    // CommChosen is still false here, so the confirmed format is stored but NotConfigured stays
    // true.
    Command(cmDataFormat);
    driver
        .Then([&] {
            shown = Rows(0, 24);
            title = Find("Data Format");
        })
        .Key('h')
        .Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Indicate type of data digitizer will send."));
    EXPECT_EQ(title.y, 4) << "three desktop rows below the desktop's top edge";
    EXPECT_EQ(Settings.FormatChoice, 2);
    EXPECT_EQ(Settings.Format, dfHighResBinary);
    EXPECT_TRUE(NotConfigured);
}

TEST_F(SetupTest, AFormatAfterTheCommunicationDialogMakesTheSetupKnownAndTheTabletHearsItsCommand) {
    // Stands for a communication dialog confirmed earlier, the other half of what makes the setup
    // known.
    CommChosen = true;
    driver.Key(kbF9).Then([&] {
        // Opening the port may already have sent bytes, so the record is emptied just before the
        // dialog; what is compared below comes from the reopening alone.
        pc.Uart(com1).Transmitted.clear();
        Command(cmDataFormat);
    });
    driver.Key('u').Key(kbEnter);
    Run();
    EXPECT_EQ(Settings.Format, dfUIOFBinary);
    EXPECT_FALSE(NotConfigured);
    EXPECT_FALSE(CoordsOff);
    EXPECT_EQ(pc.Uart(com1).Transmitted, (std::vector<uint8_t>{0x1B, 0x4D, 0x30}))
        << "the reopened tablet is told the new format";
}

TEST_F(SetupTest, CancelInTheFormatDialogKeepsTheFormat) {
    Settings.Format = dfMMBinary;
    Settings.FormatChoice = 3;
    Command(cmDataFormat);
    // 'l' moves the mark to another format before Esc, so a dialog that stored its state on Cancel
    // would be caught.
    driver.Key('l').Key(kbEsc);
    Run();
    EXPECT_EQ(Settings.Format, dfMMBinary);
    EXPECT_EQ(Settings.FormatChoice, 3);
}

TEST_F(SetupTest, TheAsciiDialogShowsTheLayoutAndTakesHexNegativeAndZero) {
    std::string shown;
    TPoint title;
    // Starting from another format shows that accepting the layout is what switches to ASCII, and
    // that the choice goes back to 0 with it.
    Settings.Format = dfLowResBinary;
    Settings.FormatChoice = 1;
    Command(cmDataFormat);
    // The first Enter confirms the format dialog and opens the layout dialog. There Enter goes on
    // to the next field and F9 confirms the whole.
    driver.Key('a')
        .Key(kbEnter)
        .Then([&] {
            shown = Rows(0, 24);
            title = Find("ASCII Format Parameters");
        })
        .Type("$1F")
        .Key(kbEnter)
        .Type("-5")
        .Key(kbEnter)
        .Type("0")
        .Key(kbF9);
    Run();
    EXPECT_EQ(title.y, 2);
    EXPECT_THAT(shown, HasSubstr("Format of line of ASCII output from digitizer."));
    EXPECT_THAT(shown, HasSubstr("Button Character Positon:        2"));
    EXPECT_THAT(shown, HasSubstr("X Coordinate Start Positon:      3"));
    EXPECT_THAT(shown, HasSubstr("X Coordinate Length:             6"));
    EXPECT_THAT(shown, HasSubstr("Y Coordinate Start Positon:      9"));
    EXPECT_THAT(shown, HasSubstr("Y Coordinate Length:             6"));
    // The braces group starts and then lengths, each as X and Y. $1F is 31, the X start is -5 and
    // the X length 0; the untouched Y fields keep 9 and 6.
    EXPECT_EQ(Settings.Ascii, (TAsciiLayout{31, {-5, 9}, {0, 6}}));
    EXPECT_EQ(Settings.Format, dfAscii);
    EXPECT_EQ(Settings.FormatChoice, 0);
}

TEST_F(SetupTest, AnInvalidLayoutSaysSoAndTheAsciiDialogComesBackWithTheTextsUnderOneNote) {
    std::string error, again;
    int notesWithError = -1, notesAgain = -1;
    TAsciiLayout before = Settings.Ascii;
    Command(cmDataFormat);
    // Enter accepts ASCII, and then three fields are spoiled: a letter as button position, an X
    // start emptied with three backspaces, and an X length with a blank behind the digit.
    driver.Key(kbEnter)
        .Type("x")
        .Key(kbEnter)
        .Key(kbBack)
        .Key(kbBack)
        .Key(kbBack)
        .Key(kbEnter)
        .Type("7 ")
        .Key(kbF9)
        .Then([&] {
            // Taken while the error box is open. The layout dialog has closed by then, but its
            // note must still be there, and just once.
            error = Rows(0, 24);
            notesWithError = Count("Format of line of ASCII output");
        })
        .Key(kbEnter)
        .Then([&] {
            again = Rows(0, 24);
            // A second pass that put up a new note without removing the old one would count 2
            // here.
            notesAgain = Count("Format of line of ASCII output");
        })
        .Key(kbEsc)
        .Key(kbEsc);
    Run();
    EXPECT_THAT(error, HasSubstr("Invalid input data."));
    EXPECT_THAT(error, Not(HasSubstr("ASCII Format Parameters"))) << "the dialog is gone: " << error;
    EXPECT_EQ(notesWithError, 1) << "its instruction stays under the error: " << error;
    EXPECT_EQ(notesAgain, 1) << again;
    // The rejected texts return as typed, though Settings.Ascii was not touched, so the user can
    // correct them in place.
    EXPECT_THAT(again, HasSubstr("Button Character Positon:      x   ▐↓▌"));
    EXPECT_THAT(again, HasSubstr("X Coordinate Start Positon:        ▐↓▌"));
    EXPECT_THAT(again, HasSubstr("X Coordinate Length:           7   ▐↓▌"));
    EXPECT_EQ(Settings.Ascii, before);
    EXPECT_EQ(Count("Format of line of ASCII output"), 0);
}

TEST_F(SetupTest, CancelInTheAsciiDialogGoesBackToTheFormatDialogShowingAscii) {
    std::string formatAgain;
    Settings.Format = dfHighResBinary;
    Settings.FormatChoice = 2;
    Command(cmDataFormat);
    driver.Key('a').Key(kbEnter).Key(kbEsc).Then([&] { formatAgain = Rows(0, 24); }).Key(kbEsc);
    Run();
    EXPECT_THAT(formatAgain, HasSubstr("Data Format"));
    EXPECT_THAT(formatAgain, HasSubstr("(•) ASCII"));
    EXPECT_THAT(formatAgain, Not(HasSubstr("ASCII Format Parameters")));
    // Choice and format are stored at different moments: the choice at the format dialog's OK, the
    // format after the layout is accepted. Between the two they may disagree, as here with choice
    // 0 and a binary format.
    EXPECT_EQ(Settings.Format, dfHighResBinary) << "nothing was confirmed to the end";
    EXPECT_EQ(Settings.FormatChoice, 0) << "the format dialog's OK is kept";
}

TEST_F(SetupTest, AFormatChoiceBeyondTheFormatsShowsAscii) {
    Settings.FormatChoice = 9;
    std::string shown;
    Command(cmDataFormat);
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEsc);
    Run();
    EXPECT_THAT(shown, HasSubstr("(•) ASCII"));
    EXPECT_EQ(Settings.FormatChoice, 9) << "Cancel stores nothing";
}

namespace {
// One row of the table. The texts are in field order: button position, X start, X length, Y start,
// Y length. stored is compared for valid rows alone, so the invalid ones leave it empty.
struct LayoutCase {
    const char* name;
    std::array<const char*, 5> texts;
    bool valid;
    TAsciiLayout stored;
};

// Googletest finds this function by its name and parameter type and prints a failing row with it
// instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const char* t : c.texts) *os << " \"" << t << "\"";
    *os << (c.valid ? " valid" : " invalid");
}

class CheckAsciiLayoutTest : public SetupTest, public ::testing::WithParamInterface<LayoutCase> {};
}

TEST_P(CheckAsciiLayoutTest, StoresAllFiveOrSaysWhyAndStoresNothing) {
    const LayoutCase& c = GetParam();
    // These values match no valid row, so a check that returns true without storing anything fails
    // as well.
    Settings.Ascii = TAsciiLayout{4, {5, 11}, {7, 8}};
    TAsciiLayout before = Settings.Ascii;
    for (size_t i = 0; i < 5; ++i) AsciiLayoutTexts[i] = c.texts[i];
    std::string shown;
    // An invalid row opens a modal error box inside CheckAsciiLayout, so the Enter that closes it
    // has to be queued first. A valid row opens none and gets no script.
    if (!c.valid) driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    EXPECT_EQ(CheckAsciiLayout(), c.valid);
    if (c.valid) {
        EXPECT_EQ(Settings.Ascii, c.stored);
    } else {
        EXPECT_EQ(Settings.Ascii, before);
        EXPECT_THAT(shown, HasSubstr("ERROR!"));
        EXPECT_THAT(shown, HasSubstr("Invalid input data."));
    }
}

// Leading blanks, hex in either case, signs and numbers beyond the line are accepted. The five
// invalid rows spoil one field apiece, a different one each time, so a check that skips a field is
// noticed.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckAsciiLayoutTest,
    ::testing::Values(
        LayoutCase{"Defaults", {"  2", "  3", "  6", "  9", "  6"}, true, TAsciiLayout{2, {3, 9}, {6, 6}}},
        LayoutCase{"HexNegativeZeroAndBeyondTheLine",
                   {"$1F", "-5", "0", "$a", "999"},
                   true,
                   TAsciiLayout{31, {-5, 10}, {0, 999}}},
        LayoutCase{"LettersInTheButtonPosition", {"ab", "3", "6", "9", "6"}, false, {}},
        LayoutCase{"EmptyXStart", {"2", "", "6", "9", "6"}, false, {}},
        LayoutCase{"TrailingBlankInYLength", {"2", "3", "6", "9", "6 "}, false, {}},
        LayoutCase{"SignWithoutDigits", {"2", "3", "-", "9", "6"}, false, {}},
        LayoutCase{"InnerBlankInYStart", {"2", "3", "6", "1 2", "6"}, false, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& testCase) { return std::string(testCase.param.name); });

namespace {
// Choices going in and the line settings expected from them. The port counts from 0, so 1 means
// COM2.
struct CommCase {
    const char* name;
    TCommChoices choices;
    uint8_t port;
    uint16_t baud;
    char parity;
    uint16_t dataBits, stopBits;
};

void PrintTo(const CommCase& c, std::ostream* os) {
    *os << c.name << ": baud " << c.choices.BaudChoice << ", parity " << c.choices.ParityChoice << ", port "
        << c.choices.PortChoice << ", data " << c.choices.DataBitsChoice << ", stop " << c.choices.StopBitsChoice
        << " -> COM" << int(c.port) + 1 << " " << c.baud << " " << c.parity << " " << c.dataBits << " " << c.stopBits;
}

// Needs the settings and no screen or dialog, since ApplyCommChoices works on the global Settings
// alone in these cases.
class ApplyCommChoicesTest : public ::testing::TestWithParam<CommCase> {
protected:
    ApplyCommChoicesTest() { ResetSettingsState(); }
};
}

// Every item of every cluster gives its own line setting; the settings
// before are none of the results, so a choice left unapplied shows.
TEST_P(ApplyCommChoicesTest, EachChoiceGivesItsLineSetting) {
    const CommCase& c = GetParam();
    Settings.Comm.Port = 7;
    Settings.Comm.Baud = 300;
    // A capital 'N' is not the 'n' of the table, so even the item for no parity has to write its
    // setting.
    Settings.Comm.Parity = 'N';
    Settings.Comm.DataBits = 6;
    Settings.Comm.StopBits = 3;
    Settings.Comm.Choices = c.choices;
    ApplyCommChoices();
    EXPECT_EQ(Settings.Comm.Port, c.port);
    EXPECT_EQ(Settings.Comm.Baud, c.baud);
    EXPECT_EQ(Settings.Comm.Parity, c.parity);
    EXPECT_EQ(Settings.Comm.DataBits, c.dataBits);
    EXPECT_EQ(Settings.Comm.StopBits, c.stopBits);
}

// Choices in their record order: baud, parity, port, data bits, stop bits.
INSTANTIATE_TEST_SUITE_P(Table, ApplyCommChoicesTest,
                         ::testing::Values(CommCase{"FirstItems", {0, 0, 0, 0, 0}, 0, 9600, 'n', 8, 1},
                                           CommCase{"SecondItems", {1, 1, 1, 1, 1}, 1, 4800, 'e', 7, 2},
                                           CommCase{"ThirdItems", {2, 2, 2, 0, 1}, 2, 2400, 'o', 8, 2},
                                           CommCase{"FourthItems", {3, 0, 3, 1, 0}, 3, 1200, 'n', 7, 1}),
                         [](const ::testing::TestParamInfo<CommCase>& testCase) {
                             // The case name becomes part of the test's name, where googletest
                             // takes letters, digits and underscores but no blanks.
                             return std::string(testCase.param.name);
                         });
