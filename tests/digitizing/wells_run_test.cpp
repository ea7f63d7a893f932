/*
 * Runs that ask for text at each press are played from a script, and the output file is compared
 * afterwards. A press of the tablet's button opens a data dialog, and confirming it writes one
 * line: the position, two spaces and the text. Keys queued after a press therefore go to the
 * dialog first, and an Esc ends the run only once the dialog is gone. The same layout is checked
 * for wells and for outcrop positions.
 */
#include <gmock/gmock.h>
#include "tablet_run_fixture.h"
#include <ostream>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class WellsRunTest : public TabletRunTest {};

// FileText reads in binary mode, so the expected texts must spell out both characters of each line
// end.
const std::string crlf = "\r\n";
}

TEST_F(WellsRunTest, EachPressAsksForTheWellsDataAndWritesOneLine) {
    std::string dialog;
    Command(cmDigitizeWells);
    ChooseFile("wells.dat");
    // No spacing: a press at once after the prompt opened counts.
    Send(123, 456);
    driver.Then([&] { dialog = Screen(); }).Type("Smith #1 dry").Key(kbEnter).Key(kbEnter);
    Send(10, 20);
    // Ok with nothing typed.
    driver.Key(kbF9);
    Send(30, 40);
    // This Esc drops the press at 30, 40 together with its text; the next one ends the run.
    driver.Type("cancelled").Key(kbEsc);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(dialog, HasSubstr("Enter well name and/or other data:"));
    // Confirming with nothing typed still writes the position, and the two separating spaces stay
    // at the end of that line.
    EXPECT_EQ(FileText("wells.dat"),
              "    123.00      456.00  Smith #1 dry" + crlf + Coords("10.00", "20.00") + "  " + crlf);
    // One beep for each press, the cancelled one included.
    EXPECT_EQ(speaker.beeps, 3);
}

TEST_F(WellsRunTest, PressesWhileTheDataDialogIsOpenAreNotRecorded) {
    Command(cmDigitizeWells);
    ChooseFile("flood.dat");
    Send(1, 1);
    // These presses are dropped, not kept for later: once W1 is confirmed no further dialog opens,
    // a single Esc ends the run, and only the first press has beeped.
    for (int i = 0; i < 50; ++i) Send(100 + i, 200 + i);
    driver.Type("W1").Key(kbF9);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("flood.dat"), Coords("1.00", "1.00") + "  W1" + crlf);
    EXPECT_EQ(speaker.beeps, 1);
}

TEST_F(WellsRunTest, WidthsOf12KeepOnlyTheFirst22CharactersOfThePosition) {
    // Two columns of 12 with two spaces between make 26 characters. Cutting at 22 leaves 8 of the
    // second column, so 456.00 shrinks to 45. With the default widths of 10 the text is exactly 22
    // long and loses nothing.
    Settings.Precision = {12, 2, 12, 2};
    Command(cmDigitizeWells);
    ChooseFile("wide.dat");
    Send(123, 456);
    driver.Type("x").Key(kbF9).Key(kbEsc);
    Run();
    // The coordinate text is "      123.00        456.00" (26 characters).
    EXPECT_EQ(FileText("wide.dat"), "      123.00        45  x" + crlf);
}

TEST_F(WellsRunTest, DataOf128CharactersIsTakenWholeAndNoMore) {
    // Two characters more than the dialog takes: the last two are ignored, and F9 still confirms
    // the first 128.
    std::string data(130, 'd');
    Command(cmDigitizeWells);
    ChooseFile("long.dat");
    Send(1, 2);
    driver.Type(data).Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("long.dat"), Coords("1.00", "2.00") + "  " + std::string(128, 'd') + crlf);
}

TEST_F(WellsRunTest, OutcropPositionsHaveTheLayoutOfWells) {
    std::string dialog, prompt;
    Command(cmPositionOutcrops);
    ChooseFile("pos.dat");
    // Taken before the press, while the prompt stands without the data dialog.
    driver.Then([&] { prompt = Screen(); });
    Send(5, 6);
    driver.Then([&] { dialog = Screen(); }).Type("granite").Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_THAT(prompt, HasSubstr("Positioning outcrops..."));
    EXPECT_THAT(dialog, HasSubstr("Enter outcrop data:"));
    EXPECT_EQ(FileText("pos.dat"), Coords("5.00", "6.00") + "  granite" + crlf);
}

TEST_F(WellsRunTest, TheDataDialogOffersEarlierEntriesInItsHistory) {
    std::string list;
    Command(cmDigitizeWells);
    ChooseFile("hist.dat");
    Send(1, 1);
    driver.Type("first well").Key(kbF9);
    Send(2, 2);
    // Down opens the list of earlier entries, Enter takes the one found there and F9 confirms it,
    // so the second line gets its text without typing.
    driver.Key(kbDown).Then([&] { list = Screen(); }).Key(kbEnter).Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_THAT(list, HasSubstr("first well"));
    EXPECT_EQ(FileText("hist.dat"),
              Coords("1.00", "1.00") + "  first well" + crlf + Coords("2.00", "2.00") + "  first well" + crlf);
}

namespace {
// A run whose data dialog is asked for help while it is open.
struct TDataHelpCase {
    const char* name;
    uint16_t command;
    const char* topicText;  // the run's topic in the help file below
};

void PrintTo(const TDataHelpCase& c, std::ostream* os) { *os << c.name; }

class DataDialogHelpTest : public TabletRunTest, public ::testing::WithParamInterface<TDataHelpCase> {
protected:
    DataDialogHelpTest() {
        HelpFileName = Path("VORNEL.HLP");
        // Both runs have a topic here, so a dialog that showed the other run's help would fail the
        // test.
        WriteFile("VORNEL.HLP", "  8752 Wells\r\nWELLS RUN\r\n\x01\r\n  8800 Position\r\nPOSITION RUN\r\n\x01\r\n");
    }
};

const TDataHelpCase dataHelpCases[] = {
    {"Wells", cmDigitizeWells, "WELLS RUN"},
    {"PositionOutcrops", cmPositionOutcrops, "POSITION RUN"},
};
}

// F1 in the dialog that asks for a well's or an outcrop's data shows the
// run's help, as it does everywhere else, and the dialog is still there
// after the help window closes.
TEST_P(DataDialogHelpTest, F1ShowsTheRunsHelp) {
    const TDataHelpCase& c = GetParam();
    std::string help, after;
    Command(c.command);
    ChooseFile("help.dat");
    Send(1, 2);
    // The Esc closes the help window alone. The text and F9 that follow reach the dialog still
    // open beneath it, which the line in the file confirms.
    driver.Key(kbF1).Then([&] { help = Screen(); }).Key(kbEsc).Then([&] { after = Screen(); });
    driver.Type("x").Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_THAT(help, HasSubstr(c.topicText));
    EXPECT_THAT(after, Not(HasSubstr(c.topicText)));
    EXPECT_EQ(FileText("help.dat"), Coords("1.00", "2.00") + "  x" + crlf);
}

INSTANTIATE_TEST_SUITE_P(Runs, DataDialogHelpTest, ::testing::ValuesIn(dataHelpCases),
                         [](const ::testing::TestParamInfo<TDataHelpCase>& testCase) { return testCase.param.name; });
