/*
 * Plays whole line and contour runs from a script and compares the output file, byte for byte,
 * with the expected lines. Each test first queues its steps with Command, ChooseFile, Send and the
 * driver; they take effect when Run() plays them, so the order of queueing is the order of events.
 * What the user sees in mid-run is copied by Then steps into locals of the test and checked after
 * Run() returns. The tests share no state beyond the fixture they derive from.
 */
#include <gmock/gmock.h>
#include "tablet_run_fixture.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class LinesRunTest : public TabletRunTest {};

// Output lines end in CR LF, so the expected texts spell it out.
const std::string crlf = "\r\n";
}

TEST_F(LinesRunTest, EveryRecordWithTheButtonHeldIsALineAndEnterEndsTheSegment) {
    std::string prompt, note, afterEnter;
    Command(cmDigitizeLines);
    ChooseFile("lines.dat");
    driver.Then([&] {
        prompt = Screen();
        note = Notes();
    });
    // Held still: the same point again and again, no spacing.
    Send(10, 10);
    Send(10, 10);
    Send(10, 10);
    // The button is up for this record, so it must leave no line: the file goes from 10, 10
    // straight to 12, 14.
    Send(11, 12, false);
    Send(12, 14);
    driver.Key(kbEnter).Then([&] { afterEnter = Screen(); });
    Send(50, 60);
    // The second Enter comes with no point since the first and still writes its own ENDLINE, which
    // is why two stand in a row in the file.
    driver.Key(kbEnter).Key(kbEnter);
    Send(70, 80);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(prompt, HasSubstr("Digitizing lines..."));
    EXPECT_EQ(note,
              "          Hold down button while tracing lines.\n"
              "  Press <Enter> key to signal the end of a line segment.  \n");
    EXPECT_THAT(afterEnter, HasSubstr("║               ENDLINE                ║"));
    std::string p10 = Coords("10.00", "10.00") + crlf;
    EXPECT_EQ(FileText("lines.dat"),
              p10 + p10 + p10 + Coords("12.00", "14.00") + crlf + "ENDLINE" + crlf + Coords("50.00", "60.00") + crlf +
                  "ENDLINE" + crlf + "ENDLINE" + crlf + Coords("70.00", "80.00") + crlf)
        << "the last segment stays without its ENDLINE";
    EXPECT_EQ(speaker.beeps, 0);
}

// The help the user opens over a run is read while the tablet keeps
// recording: every press under it is in the file, none is lost.
TEST_F(LinesRunTest, PointsTracedWhileTheHelpIsOpenAreAllWritten) {
    std::string help, afterHelp;
    // The help file must be in place before the F1 step is played. Its heading is what tells the
    // help window from the run's prompt on the screen.
    HelpFileName = Path("VORNEL.HLP");
    WriteFile("VORNEL.HLP", "  8736 Lines\r\nTRACING LINES RUN\r\n\x01\r\n");
    Command(cmDigitizeLines);
    ChooseFile("helped.dat");
    Send(1, 2);
    driver.Key(kbF1).Then([&] { help = Screen(); });
    Send(3, 4);
    Send(5, 6);
    // This Esc closes the help and not the run: the prompt is seen again and 7, 8 is still
    // recorded. The next Esc ends the run.
    driver.Key(kbEsc).Then([&] { afterHelp = Screen(); });
    Send(7, 8);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(help, HasSubstr("TRACING LINES RUN"));
    EXPECT_THAT(afterHelp, AllOf(HasSubstr("Digitizing lines..."), Not(HasSubstr("TRACING LINES RUN"))));
    EXPECT_EQ(FileText("helped.dat"),
              Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf + Coords("5.00", "6.00") + crlf +
                  Coords("7.00", "8.00") + crlf);
}

TEST_F(LinesRunTest, EnterBeforeAnyPointWritesAnEndlineFirst) {
    Command(cmDigitizeLines);
    ChooseFile("first.dat");
    // No segment is open yet; Enter writes its ENDLINE whether or not points came before it.
    driver.Key(kbEnter);
    Send(1, 2);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("first.dat"), "ENDLINE" + crlf + Coords("1.00", "2.00") + crlf);
}

// The lines that could not be written are kept to the end of the run; a
// disk that never has room again loses them then, and the end says so.
TEST_F(LinesRunTest, OnAFullDiskOnlyTheNextEnterReportsTheFailureAndTheEndWhatIsStillHeld) {
    // Each flag starts at the value its check refuses, so a step that is never reached fails the
    // test.
    bool boxAfterPoints = true, boxAtEnter = false, boxAfterClosing = true, boxAtEnd = false;
    Command(cmDigitizeLines);
    // This device can be opened but fails every write for lack of space, so the run starts as
    // usual and fails only on its first line.
    ChooseFile("/dev/full");
    Send(1, 1);
    Send(2, 2);
    // The keys alternate in meaning: the first Enter ends the segment and brings up the box, the
    // second only closes the box, Esc ends the run and brings the box up again, and the last Enter
    // closes that one.
    driver.Then([&] { boxAfterPoints = Find("OUTPUT ERROR!").x >= 0; }).Key(kbEnter);
    driver.Then([&] { boxAtEnter = Find("OUTPUT ERROR!").x >= 0 && Find("Disk possibly full.").x >= 0; }).Key(kbEnter);
    driver.Then([&] { boxAfterClosing = Find("OUTPUT ERROR!").x >= 0; }).Key(kbEsc);
    driver.Then([&] { boxAtEnd = Find("OUTPUT ERROR!").x >= 0; }).Key(kbEnter);
    Run();
    EXPECT_FALSE(boxAfterPoints);
    EXPECT_TRUE(boxAtEnter);
    EXPECT_FALSE(boxAfterClosing);
    EXPECT_TRUE(boxAtEnd) << "two points and the ENDLINE were never written";
}

TEST_F(LinesRunTest, AContourRunAddsTheElevationToEveryCoordinateLine) {
    std::string dialog, prompt, note;
    Command(cmDigitizeContours);
    ChooseFile("contours.dat");
    driver.Then([&] { dialog = Screen(); }).Type("250").Key(kbEnter).Key(kbEnter);
    driver.Then([&] {
        prompt = Screen();
        note = Notes();
    });
    // The expected line for this record is written out in full to pin the layout: 10 columns, two
    // blanks, 10 columns, two blanks, then the elevation as typed. ENDLINE carries no elevation.
    Send(123, 456);
    Send(3, 4);
    driver.Key(kbEnter).Key(kbEsc);
    Run();
    EXPECT_THAT(dialog, HasSubstr("Enter contour elevation:"));
    EXPECT_THAT(prompt, HasSubstr("Digitizing 250 contour..."));
    EXPECT_THAT(note, HasSubstr("         Hold down button while tracing contours.\n"));
    EXPECT_EQ(FileText("contours.dat"),
              "    123.00      456.00  250" + crlf + Coords("3.00", "4.00") + "  250" + crlf + "ENDLINE" + crlf);
}

TEST_F(LinesRunTest, AnEmptyElevationGivesATitleWithNothingBetweenAndLinesEndingInTwoBlanks) {
    std::string prompt;
    Command(cmDigitizeContours);
    ChooseFile("empty.dat");
    // Accepted with nothing typed, the elevation is empty, yet the two blanks ahead of it are
    // still written.
    driver.Key(kbF9).Then([&] { prompt = Screen(); });
    Send(5, 5);
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(prompt, HasSubstr("Digitizing  contour..."));
    EXPECT_EQ(FileText("empty.dat"), Coords("5.00", "5.00") + "  " + crlf);
}

TEST_F(LinesRunTest, AnElevationOf10CharactersIsTakenWhole) {
    Command(cmDigitizeContours);
    ChooseFile("tall.dat");
    // Eleven characters are typed and the field holds 10, so the final 1 is dropped.
    driver.Type("12345678901").Key(kbF9);
    Send(5, 5);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("tall.dat"), Coords("5.00", "5.00") + "  1234567890" + crlf);
}

TEST_F(LinesRunTest, CancellingTheElevationWritesNothingAndLeavesTheFileAsItWas) {
    // The old content shows that choosing a file does not yet empty it or add to it; a cancelled
    // elevation must leave it alone.
    WriteFile("kept.dat", "old line\r\n");
    bool promptShown = true;
    Command(cmDigitizeContours);
    ChooseFile("kept.dat");
    driver.Key(kbEsc).Then([&] { promptShown = Find("contour...").x >= 0; });
    Run();
    EXPECT_FALSE(promptShown);
    EXPECT_EQ(FileText("kept.dat"), "old line\r\n");
    EXPECT_FALSE(OutputFile.IsOpen());
}

// Nothing waits for the segment's end: each coordinate line is in the file
// as soon as the prompt shows it, so a killed program loses none of them.
TEST_F(LinesRunTest, EveryCoordinateLineIsInTheFileAsSoonAsItIsShown) {
    std::vector<std::string> seen;
    Command(cmDigitizeContours);
    ChooseFile("live.dat");
    driver.Type("40").Key(kbF9);
    for (long i = 1; i <= 3; ++i) {
        Send(i, 2 * i);
        // The step runs after the loop is over, so it may refer to seen but must not refer to i.
        // Each pass adds the whole file as it stands: one line, then two, then three.
        driver.Then([&] { seen.push_back(FileText("live.dat")); });
    }
    driver.Key(kbEsc);
    Run();
    const std::string p1 = Coords("1.00", "2.00") + "  40" + crlf, p2 = Coords("2.00", "4.00") + "  40" + crlf,
                      p3 = Coords("3.00", "6.00") + "  40" + crlf;
    EXPECT_EQ(seen, (std::vector<std::string>{p1, p1 + p2, p1 + p2 + p3}));
}
