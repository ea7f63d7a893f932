/*
 * Checks the data file on two levels. TOutputFile is driven directly first: ending an old last
 * line, creating, restoring a removed file, syncing. The later tests go through OpenOutputFile,
 * WriteOutputLine and CloseOutputFile, which hold failed lines in memory and tell a failure
 * according to the kind of line. Failures come from counters on the device that the fixture
 * installs in the host. Host and run output are shared state, so the fixtures must undo both
 * before their members go.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "digitizing/output_file.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "support/case_names.h"
#include "toolkit/desktop.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "support/support.h"

// The data file under a run, on the host's files through a device the test
// can make fail: a folder of the test's own, removed at the end.
namespace {
namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    OutputFileTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Host().files = &device;
    }
    ~OutputFileTest() override {
        // The order matters: the run's output is reset while the device is still installed, and
        // the host lets go of the device before this object, which owns it, is destroyed.
        ResetRunOutput();
        ResetHost();
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Text(const std::string& name) const { return ReadWholeFile(dir / name); }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the test goes on.
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // The process number keeps test programs that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vornel-output-" + std::to_string(::getpid()));
    TFaultyFileDevice device;
};

// The old content, and the same with the line end it lacked, as it must stand ahead of the new
// lines.
struct TLastLineCase {
    std::string before, after;
};

void PrintTo(const TLastLineCase& c, std::ostream* os) { *os << Quoted(c.before); }

class LastLine : public OutputFileTest, public ::testing::WithParamInterface<TLastLineCase> {};
}

// The first new line never glues onto an old last line without its end.
TEST_P(LastLine, IsEndedBeforeTheFirstNewLine) {
    Write("old.dat", GetParam().before);
    TOutputFile file;
    ASSERT_TRUE(file.Open(Path("old.dat")));
    EXPECT_EQ(Text("old.dat"), GetParam().before) << "opening changes nothing";
    ASSERT_TRUE(file.WriteLine("new"));
    ASSERT_TRUE(file.WriteLine("next"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Text("old.dat"), GetParam().after + "new\r\nnext\r\n");
}

// A lone CR gets only its LF, so "old\r" does not become "old\r\r\n"; a lone LF already counts as
// an end and stays. An empty file has no last line to end.
INSTANTIATE_TEST_SUITE_P(Table, LastLine,
                         ::testing::Values(TLastLineCase{"", ""}, TLastLineCase{"old", "old\r\n"},
                                           TLastLineCase{"old\r", "old\r\n"}, TLastLineCase{"old\n", "old\n"},
                                           TLastLineCase{"old\r\n", "old\r\n"}, TLastLineCase{"a\r\nb", "a\r\nb\r\n"},
                                           TLastLineCase{"\r", "\r\n"}),
                         TPrintedCaseName());

TEST_F(OutputFileTest, ARunThatWritesNothingOrFailsItsFirstLineLeavesTheLastLineAsItWas) {
    Write("old.dat", "old");
    TOutputFile file;
    ASSERT_TRUE(file.Open(Path("old.dat")));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Text("old.dat"), "old");
    ASSERT_TRUE(file.Open(Path("old.dat")));
    // Fails just the next write. The line end owed to "old" must not stay behind in the file when
    // the line itself fails.
    device.failWrites = 1;
    EXPECT_FALSE(file.WriteLine("lost"));
    EXPECT_EQ(Text("old.dat"), "old");
    // The line end is still owed to the next line that is written.
    ASSERT_TRUE(file.WriteLine("kept"));
    EXPECT_EQ(Text("old.dat"), "old\r\nkept\r\n");
}

TEST_F(OutputFileTest, AFileMadeByAnotherProgramBetweenTheTwoOpensIsAppendedTo) {
    int creations = 0;
    // Called when the first open has found no file and before the one that creates it. Creating
    // must therefore not empty a file that has appeared by then.
    device.beforeCreate = [&](const std::string& path) {
        ++creations;
        std::ofstream(path, std::ios::binary) << "theirs\r\n";
    };
    TOutputFile file;
    ASSERT_TRUE(file.Open(Path("race.dat")));
    ASSERT_TRUE(file.WriteLine("ours"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(creations, 1) << "there was no file at the first open";
    EXPECT_EQ(Text("race.dat"), "theirs\r\nours\r\n") << "nothing of theirs emptied";
}

TEST_F(OutputFileTest, AFileRemovedWhileOpenIsBackWithEveryLineAsSoonAsTheNextOneIsWritten) {
    TOutputFile file;
    ASSERT_TRUE(file.Open(Path("gone.dat")));
    ASSERT_TRUE(file.WriteLine("one"));
    // The open handle still accepts writes after this, but they would go to a file without a name,
    // so the next write has to notice that the name is gone.
    fs::remove(dir / "gone.dat");
    ASSERT_TRUE(file.WriteLine("two"));
    EXPECT_EQ(Text("gone.dat"), "one\r\ntwo\r\n");
    ASSERT_TRUE(file.WriteLine("three"));
    EXPECT_EQ(Text("gone.dat"), "one\r\ntwo\r\nthree\r\n") << "the lines after go to the file put back";
    EXPECT_TRUE(file.Close());
}

TEST_F(OutputFileTest, ASyncTheDeviceFailsIsAFailureOfSyncAndOfClose) {
    TOutputFile file;
    ASSERT_TRUE(file.Open(Path("nfs.dat")));
    ASSERT_TRUE(file.WriteLine("one"));
    device.failSyncs = 1;
    EXPECT_FALSE(file.Sync());
    EXPECT_TRUE(file.Sync()) << "the next one goes through";
    device.failSyncs = 1;
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen()) << "closed all the same";
    // Failed syncs are counted too: two calls of Sync and the one made by Close.
    EXPECT_EQ(device.syncs, 3);
}

namespace {
// Counts the output errors told to the application.
class TCountingServices : public TAppServices {
public:
    bool ShowCoords() override { return false; }
    void HideCoords() override {}
    void OutOfMemory() override {}
    // The comparison adds 1 for the output error and 0 for any other command.
    void Broadcast(uint16_t command) override { told += command == cmOutputError; }
    TDesktop* Desktop() override { return nullptr; }
    int told = 0;
};

class HeldLinesTest : public OutputFileTest {
protected:
    HeldLinesTest() {
        SetAppServices(&services);
        OutputFileName = Path("held.dat");
        EXPECT_TRUE(OpenOutputFile());
    }
    // The services member is gone by the time the base destructor resets the run's output, so the
    // pointer to it must be cleared first.
    ~HeldLinesTest() override { SetAppServices(nullptr); }
    TCountingServices services;
};
}

TEST_F(HeldLinesTest, TracedLinesThatFailWaitInOrderAndGoFirstOnceTheDiskTakesThemAgain) {
    device.failWrites = 2;
    EXPECT_FALSE(WriteOutputLine("a", TLineKind::Kept));
    // The second failure meets this call with "a" still held; "b" may not be written past it.
    EXPECT_FALSE(WriteOutputLine("b", TLineKind::Kept));
    EXPECT_EQ(HeldLineCount(), 2u);
    EXPECT_EQ(OutputTroubleText(), "Write failed: 2 lines held");
    EXPECT_EQ(services.told, 0) << "no box while tracing";
    EXPECT_TRUE(WriteOutputLine("c", TLineKind::Kept));
    EXPECT_EQ(Text("held.dat"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(HeldLineCount(), 0u);
    EXPECT_EQ(OutputTroubleText(), "");
    // False although the line is written: for this kind the result also carries the earlier
    // failure, once.
    EXPECT_FALSE(WriteOutputLine("ENDLINE", TLineKind::KeptAndTold)) << "the failure is told at the segment's end";
    EXPECT_EQ(services.told, 1);
    EXPECT_TRUE(WriteOutputLine("ENDLINE", TLineKind::KeptAndTold)) << "told once";
    EXPECT_EQ(services.told, 1);
    EXPECT_TRUE(CloseOutputFile());
    EXPECT_EQ(services.told, 1);
    EXPECT_EQ(Text("held.dat"), "a\r\nb\r\nc\r\nENDLINE\r\nENDLINE\r\n");
}

TEST_F(HeldLinesTest, PastTheBoundCoordinatesAreLostAndCountedButSegmentEndsAreKept) {
    const std::string line(1000, 'x');
    const size_t fit = HeldBytesMax / line.size();
    device.failWrites = 1 << 30;
    for (size_t i = 0; i < fit + 3; ++i) WriteOutputLine(line, TLineKind::Kept);
    EXPECT_EQ(HeldLineCount(), fit);
    EXPECT_EQ(LostLineCount(), 3u);
    EXPECT_EQ(OutputTroubleText(), "Write failed: " + std::to_string(fit) + " lines held, 3 lines lost");
    EXPECT_FALSE(WriteOutputLine("ENDLINE", TLineKind::KeptAndTold));
    EXPECT_EQ(HeldLineCount(), fit + 1) << "the segment stays apart from the next";
    device.failWrites = 0;
    EXPECT_TRUE(WriteOutputLine("after", TLineKind::Kept));
    // Each held line comes with CR LF, 1002 bytes; ENDLINE makes 9 and "after" 7. The three lost
    // lines add nothing.
    EXPECT_EQ(fs::file_size(dir / "held.dat"), fit * (line.size() + 2) + 9 + 7);
    EXPECT_EQ(OutputTroubleText(), "Write failed: 3 lines lost") << "what was lost stays told";
}

TEST_F(HeldLinesTest, APointThatFailsIsToldAtOnceAndNotKept) {
    device.failWrites = 1;
    EXPECT_FALSE(WriteOutputLine("p1", TLineKind::Told));
    EXPECT_EQ(services.told, 1);
    EXPECT_EQ(HeldLineCount(), 0u);
    EXPECT_TRUE(WriteOutputLine("p2", TLineKind::Told));
    EXPECT_TRUE(CloseOutputFile());
    EXPECT_EQ(services.told, 1);
    EXPECT_EQ(Text("held.dat"), "p2\r\n");
}

TEST_F(HeldLinesTest, LinesStillHeldAtTheEndAreWrittenThenOrTold) {
    device.failWrites = 1;
    WriteOutputLine("a", TLineKind::Kept);
    EXPECT_TRUE(CloseOutputFile());
    EXPECT_EQ(Text("held.dat"), "a\r\n") << "the disk took it at the end";
    EXPECT_EQ(services.told, 1) << "the failure was not told before";

    ASSERT_TRUE(OpenOutputFile());
    device.failWrites = 1 << 30;
    WriteOutputLine("b", TLineKind::Kept);
    // The line that still cannot be written at the close is given up and told, which takes the
    // count from the 1 above to 2, while the result speaks only for the file.
    EXPECT_TRUE(CloseOutputFile()) << "the file itself closes well";
    EXPECT_EQ(services.told, 2);
    EXPECT_EQ(HeldLineCount(), 0u) << "a new run starts with nothing held";
}
