/*
 * Checks point digitizing: choose a file, press for each point, end with Esc. Run plays the queued
 * steps, and the variables that the steps fill are compared afterwards. A press counts only ten
 * ticks or more after the prompt opened or the last counted press; it is answered with a beep and
 * goes to the file at once. The rest covers files that cannot be opened, cannot be written or are
 * removed during the run, and a tablet that does not open or is unplugged.
 */
#include "support/ordinary_user.h"
#include "tablet_run_fixture.h"

namespace {
class PointsRunTest : public TabletRunTest {};

const std::string crlf = "\r\n";
}

TEST_F(PointsRunTest, EachSpacedPressWritesTheCoordinatesShownAtThatMoment) {
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    std::string prompt, note, afterFirst;
    driver.Then([&] {
        prompt = Screen();
        note = Notes();
    });
    // Too early: the prompt opened less than 10 ticks ago.
    driver.Ticks(9);
    Send(1, 1);
    driver.Ticks(1);
    Send(123, 456);
    driver.Then([&] { afterFirst = Screen(); });
    // Four ticks later: ignored; then spaced again.
    driver.Ticks(4);
    Send(2, 2);
    // Ten ticks since (123, 456), the last press taken: 4 + 6. The ignored press in between did
    // not start the wait again.
    driver.Ticks(6);
    Send(-7, 30000);
    Point(0, 0);
    Point(99999, 5);
    Point(10, 20);
    driver.Key(kbEsc);
    Run();

    EXPECT_NE(prompt.find("Digitizing points..."), std::string::npos) << prompt;
    EXPECT_EQ(note, "  Press digitizer mouse button to register points.  \n");
    EXPECT_NE(afterFirst.find("║       " + Coords("123.00", "456.00") + "         ║"), std::string::npos)
        << "centred in the prompt:\n"
        << afterFirst;
    EXPECT_EQ(FileText("points.dat"),
              "    123.00      456.00" + crlf + Coords("-7.00", "30000.00") + crlf + Coords("0.00", "0.00") + crlf +
                  Coords("99999.00", "5.00") + crlf + Coords("10.00", "20.00") + crlf);
    EXPECT_EQ(speaker.beeps, 5);
    EXPECT_FALSE(CoordsOff) << "the coordinate display stays on after the run";
    EXPECT_FALSE(OutputFile.IsOpen());
}

TEST_F(PointsRunTest, EnterWritesNothingAndRecordsWithoutAPressMoveOnlyTheDisplay) {
    Command(cmDigitizePoints);
    ChooseFile("p.dat");
    // Long enough for a press to count, so the record writes nothing only because its button is
    // up.
    driver.Ticks(20);
    Send(5, 6, false);
    // Enter ends a segment in a lines run, but a points run has none and writes no ENDLINE.
    driver.Key(kbEnter);
    Point(7, 8);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("p.dat"), Coords("7.00", "8.00") + crlf);
}

TEST_F(PointsRunTest, AnExistingFileIsAppendedToAndANewNameCreated) {
    WriteFile("old.dat", "earlier work\r\n");
    Command(cmDigitizePoints);
    ChooseFile("old.dat");
    Point(1, 2);
    driver.Key(kbEsc);
    // Issued from a step, because the first run must have ended before the second can be started.
    driver.Then([&] { Command(cmDigitizePoints); });
    ChooseFile("new.dat");
    Point(3, 4);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("old.dat"), "earlier work\r\n" + Coords("1.00", "2.00") + crlf);
    EXPECT_EQ(FileText("new.dat"), Coords("3.00", "4.00") + crlf);
}

TEST_F(PointsRunTest, EveryLineIsInTheFileAsSoonAsItIsShown) {
    std::string afterOne, afterTwo;
    Command(cmDigitizePoints);
    ChooseFile("live.dat");
    Point(1, 1);
    // Read in the middle of the run, while the file is still open: a line kept back in a buffer
    // would be missing here.
    driver.Then([&] { afterOne = FileText("live.dat"); });
    Point(2, 2);
    driver.Then([&] { afterTwo = FileText("live.dat"); });
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(afterOne, Coords("1.00", "1.00") + crlf);
    EXPECT_EQ(afterTwo, afterOne + Coords("2.00", "2.00") + crlf);
}

TEST_F(PointsRunTest, OnAFullDiskEveryFailedWriteShowsOutputErrorAndTheRunGoesOn) {
    bool firstBox = false, secondBox = false, promptAfter = false;
    Command(cmDigitizePoints);
    // On Linux this device can be opened, but each write to it fails as on a full disk.
    ChooseFile("/dev/full");
    Point(1, 1);
    driver.Then([&] { firstBox = Find("OUTPUT ERROR!").x >= 0 && Find("Disk possibly full.").x >= 0; });
    // A press while the box is open is not taken: the prompt is behind it.
    Point(5, 5);
    driver.Key(kbEnter);
    Point(2, 2);
    driver.Then([&] { secondBox = Find("OUTPUT ERROR!").x >= 0; }).Key(kbEnter);
    driver.Then([&] { promptAfter = Find("Digitizing points...").x >= 0 && Find("OUTPUT ERROR!").x < 0; }).Key(kbEsc);
    Run();
    EXPECT_TRUE(firstBox);
    EXPECT_TRUE(secondBox) << "the second write was tried again and failed again";
    EXPECT_TRUE(promptAfter) << "the run went on";
    // The two failed points beep as presses taken; the one behind the box does not.
    EXPECT_EQ(speaker.beeps, 2);
}

TEST_F(PointsRunTest, AFileInADirectoryThatCannotTakeItIsRefused) {
    std::string shown;
    Command(cmDigitizePoints);
    // Not even the superuser can create a file in /proc, so the test holds for any user.
    ChooseFile("/proc/vornel-points.dat");
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_NE(shown.find("ERROR!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Cannot open file /proc/vornel-points.dat"), std::string::npos) << shown;
    EXPECT_TRUE(CoordsOff) << "the run did not start";
}

// A folder the user may not write in. The superuser may write anywhere,
// so the run is made as an ordinary user.
TEST_F(PointsRunTest, AFileInAFolderWithoutWritePermissionIsRefused) {
    namespace fs = std::filesystem;
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The folder must belong to the user who is to be refused, since read and execute without
    // write are set for its owner.
    ASSERT_TRUE(ordinary_user::HandToOrdinaryUser({dir / "locked"}));
    // What went wrong is gathered in the text that is returned and compared outside; an empty text
    // means that the run was refused as expected.
    const std::string problem = ordinary_user::AsOrdinaryUser([&]() -> std::string {
        std::string shown;
        Command(cmDigitizePoints);
        ChooseFile("locked/points.dat");
        driver.Then([&] { shown = Screen(); }).Key(kbEnter);
        Run();
        std::string wrong;
        if (shown.find("Cannot open file " + Path("locked/points.dat")) == std::string::npos)
            wrong += "no message: " + shown;
        if (fs::exists(dir / "locked" / "points.dat")) wrong += " the file was made;";
        if (!CoordsOff) wrong += " the run started;";
        return wrong;
    });
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(problem, "");
}

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

// An existing file that cannot be opened for appending (here a program
// that is running, which nobody may write to) is reported and left whole.
TEST_F(PointsRunTest, AnExistingFileThatCannotBeAppendedToIsLeftAsItIs) {
    std::filesystem::copy_file("/bin/sleep", dir / "busy.dat");
    std::string before = FileText("busy.dat");
    pid_t pid;
    std::string program = Path("busy.dat");
    // Sleeps 30 seconds, longer than the test needs, so the program is still running when the file
    // is opened.
    char* argv[] = {program.data(), const_cast<char*>("30"), nullptr};
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    std::string shown;
    Command(cmDigitizePoints);
    // The program must have started before the file is chosen.
    driver.Then([] { usleep(100000); });
    ChooseFile("busy.dat");
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    // Stopped and waited for, so that neither a sleeping nor a dead process is left behind by the
    // test.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_NE(shown.find("Cannot open file " + Path("busy.dat")), std::string::npos) << shown;
    EXPECT_EQ(FileText("busy.dat"), before);
}

TEST_F(PointsRunTest, AFileRemovedDuringTheRunComesBackWithEveryLine) {
    std::string beforeTheEnd;
    Command(cmDigitizePoints);
    ChooseFile("gone.dat");
    Point(1, 1);
    driver.Then([&] { std::filesystem::remove(dir / "gone.dat"); });
    Point(2, 2);
    // Back before the next line was written, not only at the end.
    driver.Then([&] { beforeTheEnd = FileText("gone.dat"); });
    Point(3, 3);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(beforeTheEnd, Coords("1.00", "1.00") + crlf + Coords("2.00", "2.00") + crlf);
    EXPECT_EQ(FileText("gone.dat"),
              Coords("1.00", "1.00") + crlf + Coords("2.00", "2.00") + crlf + Coords("3.00", "3.00") + crlf);
}

TEST_F(PointsRunTest, AFileRemovedAfterTheLastLineIsPutBackWhenTheRunEnds) {
    Command(cmDigitizePoints);
    ChooseFile("late.dat");
    Point(4, 5);
    // No further write can notice the loss, so closing has to put the file back.
    driver.Then([&] { std::filesystem::remove(dir / "late.dat"); }).Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("late.dat"), Coords("4.00", "5.00") + crlf);
}

TEST_F(PointsRunTest, TheTabletUnpluggedEndsTheRunWithAMessageAndKeepsEveryPoint) {
    std::string shown;
    Command(cmDigitizePoints);
    ChooseFile("cut.dat");
    Point(1, 2);
    // The bytes below are sent by hand, so the spacing between presses must be waited for here.
    driver.Ticks(PointSpacingTicks);
    // The last point and half a record are on their way when the cable goes.
    driver
        .Then([&] {
            // One whole record for (3, 4) and the first 7 bytes of the next. The whole one must
            // still be written, the broken one dropped.
            std::vector<uint8_t> bytes = Record(3, 4, true), half = Record(5, 6, true);
            bytes.insert(bytes.end(), half.begin(), half.begin() + 7);
            pc.Receive(bytes);
            // All modem lines drop, as when the cable is pulled; the bytes were received before
            // that and are still to be read.
            pc.Uart(0x3F8).ModemStatus = 0;
        })
        .Idle()
        .Then([&] { shown = Screen(); })
        .Key(kbEnter);
    Run();
    EXPECT_NE(shown.find("Digitizer disconnected."), std::string::npos) << shown;
    EXPECT_EQ(FileText("cut.dat"), Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf);
    EXPECT_TRUE(CoordsOff) << "the port is closed";
    EXPECT_FALSE(OutputFile.IsOpen());
}

TEST_F(PointsRunTest, WithoutTheDigitizerSetUpTheRunDoesNotStart) {
    NotConfigured = true;
    std::string shown;
    // The check comes before the file is asked for, so a lines run serves here as well as a points
    // run.
    Command(cmDigitizeLines);
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_NE(shown.find("NOTE:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("The program has not been configured for your"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Select output file:"), std::string::npos);
}

TEST_F(PointsRunTest, ATabletThatCannotBeOpenedClosesTheFileAgain) {
    // With a base address of 0 the port is missing. The file is opened before the tablet, so the
    // failure has to close it again.
    pc.SetBiosComBase(0, 0);
    std::string shown;
    Command(cmDigitizePoints);
    ChooseFile("never.dat");
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_NE(shown.find("Could not initialize."), std::string::npos) << shown;
    EXPECT_FALSE(OutputFile.IsOpen());
    EXPECT_EQ(FileText("never.dat"), "");
}
