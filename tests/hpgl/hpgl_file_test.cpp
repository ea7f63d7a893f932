/*
 * Runs the conversion on real files in a scratch folder and checks what is left there afterwards.
 * A line file is opened as a TFileByteSource, or replaced by a source in memory, and WriteHpglFile
 * converts it into the output name. A finished plot must replace the earlier file whole, while the
 * failures tested must leave that file as it was and no temporary file beside it. Some tests
 * change state of the whole process, such as the current folder or the file size limit, and put it
 * back before they check results.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include "hpgl/hpgl_conversion.h"
#include "plot_cases.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

class HpglFileTest : public ::testing::Test {
protected:
    HpglFileTest() { fs::create_directories(dir); }
    ~HpglFileTest() override {
        // Entries can be removed only from a folder with write permission, so a test that stopped
        // while the folder was read-only would otherwise leave it behind.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Writes the line file and converts it into the output name.
    THpglResult Write(const std::string& lineFile, const std::string& output, const THpglParams& hpgl = A4FromData()) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading below. Binary mode keeps the line ends as
        // given.
        std::ofstream(dir / "lines.dat", std::ios::binary) << lineFile;
        TFileByteSource data;
        EXPECT_TRUE(data.Open((dir / "lines.dat").string()));
        TPlotParams params;
        std::string problem;
        EXPECT_TRUE(ReadPlotParams(hpgl, false, params, problem)) << problem;
        return WriteHpglFile(data, params, output);
    }
    // The names in the folder, so a temporary file left behind shows.
    std::vector<std::string> Names() { return FilesIn(dir); }
    std::string Earlier() {
        std::ofstream(dir / "plot.hpgl") << "EARLIER PLOT";
        return (dir / "plot.hpgl").string();
    }
    // Initialized before the constructor's body runs, although it is declared last. The process id
    // keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("vornel-hpgl-" + std::to_string(::getpid()));
};
}

TEST_F(HpglFileTest, WritesThePlotUnderItsNameAndNothingElse) {
    THpglResult r = Write(SquareWithDot(), (dir / "plot.hpgl").string());
    EXPECT_EQ(int(r.Outcome), int(THpglOutcome::Done));
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), SquarePlot());
    EXPECT_EQ(Names(), (std::vector<std::string>{"lines.dat", "plot.hpgl"}));
}

TEST_F(HpglFileTest, ReplacesAnEarlierFileWholeKeepingItsPermissions) {
    std::string name = Earlier();
    // Mode 0640 differs from the 0600 of a typical private temporary file and from the 0644 usual
    // with umask 022, so a new file put in place without copying the old mode would show.
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(int(Write(SquareWithDot(), name).Outcome), int(THpglOutcome::Done));
    EXPECT_EQ(ReadWholeFile(name), SquarePlot());
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(HpglFileTest, ARelativeNameIsTakenFromTheCurrentFolder) {
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    THpglResult r = Write(SquareWithDot(), "HGPLFILE");
    // The current folder belongs to the whole process; it is put back before the checks and before
    // the destructor removes the folder.
    fs::current_path(cwd);
    EXPECT_EQ(int(r.Outcome), int(THpglOutcome::Done));
    EXPECT_EQ(ReadWholeFile(dir / "HGPLFILE"), SquarePlot());
}

TEST_F(HpglFileTest, ALinkIsFollowedToTheFileItNames) {
    std::string name = Earlier();
    fs::create_symlink(name, dir / "link.hpgl");
    EXPECT_EQ(int(Write(SquareWithDot(), (dir / "link.hpgl").string()).Outcome), int(THpglOutcome::Done));
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the earlier plot unchanged.
    EXPECT_TRUE(fs::is_symlink(dir / "link.hpgl"));
    EXPECT_EQ(ReadWholeFile(name), SquarePlot());
}

TEST_F(HpglFileTest, NoCoordinateLinesWriteNothing) {
    std::string name = Earlier();
    EXPECT_EQ(int(Write("just a note\n", name).Outcome), int(THpglOutcome::NoCoordinates));
    // The second run has no earlier file, so an empty plot created by mistake would appear as
    // new.hpgl in the list of names.
    EXPECT_EQ(int(Write("", (dir / "new.hpgl").string()).Outcome), int(THpglOutcome::NoCoordinates));
    EXPECT_EQ(ReadWholeFile(name), "EARLIER PLOT");
    EXPECT_EQ(Names(), (std::vector<std::string>{"lines.dat", "plot.hpgl"}));
}

TEST_F(HpglFileTest, NothingInTheWindowLeavesTheEarlierFile) {
    std::string name = Earlier();
    // The points are valid, but the line from (0, 0) to (1, 1) ends short of the window that
    // starts at (5, 5). That is a different outcome from a file without coordinates.
    EXPECT_EQ(int(Write("0 0\n1 1\n", name, Params(paperA4, "5", "5", "6", "6")).Outcome),
              int(THpglOutcome::NothingInWindow));
    EXPECT_EQ(ReadWholeFile(name), "EARLIER PLOT");
    EXPECT_EQ(Names(), (std::vector<std::string>{"lines.dat", "plot.hpgl"}));
}

TEST_F(HpglFileTest, AnOutputNameThatIsADirectoryCannotBeCreated) {
    fs::create_directories(dir / "plots");
    EXPECT_EQ(int(Write(SquareWithDot(), (dir / "plots").string()).Outcome), int(THpglOutcome::CannotCreate));
    // With the trailing slash the path has no last name at all, so this reaches the check by
    // another way than the line above.
    EXPECT_EQ(int(Write(SquareWithDot(), (dir / "plots/").string()).Outcome), int(THpglOutcome::CannotCreate));
    EXPECT_TRUE(fs::is_directory(dir / "plots"));
    EXPECT_TRUE(fs::is_empty(dir / "plots"));
}

TEST_F(HpglFileTest, AnEmptyNameOrAMissingFolderCannotBeCreated) {
    EXPECT_EQ(int(Write(SquareWithDot(), "").Outcome), int(THpglOutcome::CannotCreate));
    EXPECT_EQ(int(Write(SquareWithDot(), (dir / "no/such/plot.hpgl").string()).Outcome),
              int(THpglOutcome::CannotCreate));
}

TEST_F(HpglFileTest, AReadOnlyFolderKeepsItsEarlierFile) {
    std::string name = Earlier();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.c_str(), W_OK) == 0) {
        // Permissions do not hold back the superuser; /proc takes no new
        // files from anyone.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(int(Write(SquareWithDot(), "/proc/vornel-plot.hpgl").Outcome), int(THpglOutcome::CannotCreate));
        return;
    }
    EXPECT_EQ(int(Write(SquareWithDot(), name).Outcome), int(THpglOutcome::CannotCreate));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadWholeFile(name), "EARLIER PLOT");
}

TEST_F(HpglFileTest, AFullDiskLeavesTheEarlierFileWholeAndNoTemporaryFile) {
    std::string lines;
    for (int i = 0; i < 50000; ++i) lines += std::to_string(i % 1000) + " " + std::to_string(i / 50) + "\n";
    // Written here and not through Write, because the input is itself far longer than 4096 bytes
    // and has to be complete before the limit is lowered.
    std::ofstream(dir / "lines.dat", std::ios::binary) << lines;
    std::string name = Earlier();
    // Files of this process may grow to 4096 bytes, no further: the plot's
    // writes fail as on a full disk.
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down. With the hard limit unchanged, an ordinary user may raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TFileByteSource data;
    ASSERT_TRUE(data.Open((dir / "lines.dat").string()));
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    THpglResult r = WriteHpglFile(data, params, name);
    // Restored before the checks, since the limit would also hold for any file the test program
    // itself writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(int(r.Outcome), int(THpglOutcome::WriteFailed));
    EXPECT_EQ(ReadWholeFile(name), "EARLIER PLOT");
    EXPECT_EQ(Names(), (std::vector<std::string>{"lines.dat", "plot.hpgl"}));
}

TEST_F(HpglFileTest, AHundredMegabyteFileIsPlottedWhole) {
    // 100 MB of contour lines, one segment of 100 points per 101 lines.
    {
        // The enclosing block closes this stream, so everything is on disk before the size is
        // checked and the file is opened.
        std::ofstream out(dir / "lines.dat", std::ios::binary);
        std::string block;
        for (int i = 0; i < 100; ++i) {
            char line[96];
            // Each line is 66 bytes: 10 + 2 + 10 + 2 + 40 and the line end. With ENDLINE a block
            // has 6609 bytes, so 15131 blocks pass the 100 MB. X runs to 990 and Y to 999 (at i =
            // 27), so the width is the tighter fit: 7600 / 990 is about 7.68 against 11080 / 999,
            // about 11.09.
            std::snprintf(line, sizeof line, "%10.2f  %10.2f  %-40s\r\n", i * 10.0, (i * 37) % 1000 * 1.0, "1250");
            block += line;
        }
        block += "ENDLINE\r\n";
        size_t written = 0;
        while (written < size_t(100) * 1000 * 1000) {
            out << block;
            written += block.size();
        }
    }
    ASSERT_GE(fs::file_size(dir / "lines.dat"), 100u * 1000 * 1000);
    TFileByteSource data;
    ASSERT_TRUE(data.Open((dir / "lines.dat").string()));
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    THpglResult r = WriteHpglFile(data, params, (dir / "plot.hpgl").string());
    EXPECT_EQ(int(r.Outcome), int(THpglOutcome::Done));
    // The third column and its padding must not make a line count as skipped.
    EXPECT_EQ(r.Skipped, 0u);
    std::string plot = ReadWholeFile(dir / "plot.hpgl");
    EXPECT_EQ(plot.substr(0, 11), "IN;\r\nSP1;\r\n");
    // The closing commands show that the plot was not cut off on the way.
    EXPECT_EQ(plot.substr(plot.size() - 11), "PU;\r\nSP0;\r\n");
    // 990 map units across fill 7600 units: 7.6767... per map unit, so the
    // second point (10, 37) is at 476.8, 684.0.
    std::string first = "PU 400,400;\r\nPD 477,684,554,968,630,1252,";
    EXPECT_EQ(plot.substr(11, first.size()), first) << plot.substr(0, 100);
}

namespace {
// The line file's bytes, and at the last of them what stands in the plot's
// folder: the new file's size, while the old plot is still there.
class TWatchingSource : public TByteSource {
public:
    TWatchingSource(const std::string& bytes, fs::path dir) : bytes(bytes), dir(std::move(dir)) {}
    ssize_t Read(char* buffer, size_t size) override {
        if (pos == bytes.size()) {
            // Runs each time the source is read at its end, so after a rewind a later pass
            // overwrites what an earlier one saw. Calling rfind with position 0 tests whether the
            // name starts with the prefix.
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().filename().string().rfind(".vornel-save-", 0) == 0) newFileBytes = fs::file_size(e);
            return 0;
        }
        const size_t n = std::min(size, bytes.size() - pos);
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        return ssize_t(n);
    }
    bool Rewind() override {
        pos = 0;
        return true;
    }
    // Stays 0 when no new file is seen, and the size check in the test then fails.
    uintmax_t newFileBytes = 0;

private:
    // A reference, not a copy: the string passed in must outlive the source, as the test's local
    // string does.
    const std::string& bytes;
    fs::path dir;
    size_t pos = 0;
};
}  // namespace

// The plot does not wait in memory for its end: by the last byte of the
// line file most of it is in the new file already.
TEST_F(HpglFileTest, ThePlotGoesToItsNewFileAsItIsMade) {
    std::string lines;
    // At 8 characters or more a point, 40000 points give at least 320,000 bytes of plot, well over
    // the 196,608 that three buffers hold.
    for (int i = 0; i < 40000; ++i) lines += std::to_string(i % 1000) + " " + std::to_string(i / 50) + "\n";
    std::string name = Earlier();
    TWatchingSource data(lines, dir);
    TPlotParams params;
    std::string problem;
    ASSERT_TRUE(ReadPlotParams(A4FromData(), false, params, problem));
    THpglResult r = WriteHpglFile(data, params, name);
    EXPECT_EQ(int(r.Outcome), int(THpglOutcome::Done));
    const uintmax_t plotBytes = fs::file_size(name);
    EXPECT_GT(plotBytes, 3u * 65536) << "a plot of several buffers";
    EXPECT_GE(data.newFileBytes, plotBytes - 65536) << "no more than one buffer waits in memory";
    // The line file came from memory, so no lines.dat is expected here.
    EXPECT_EQ(Names(), (std::vector<std::string>{"plot.hpgl"}));
}

TEST_F(HpglFileTest, ALineFileThatIsADirectoryOrMissingDoesNotOpen) {
    TFileByteSource data;
    // Linux lets a directory be opened for reading and reports the error only at the read, so a
    // successful open call alone does not prove that there is a file to convert.
    EXPECT_FALSE(data.Open(dir.string()));
    EXPECT_FALSE(data.Open((dir / "missing").string()));
    EXPECT_FALSE(data.Open(""));
    EXPECT_FALSE(data.Open("/dev/zero")) << "a device would never end";
}
