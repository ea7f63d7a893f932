// Whole files read and replaced: the reasons of failures as the system
// gives them, the new file's name while a replacement is made, and the
// stale new files of interrupted saves cleared away.
#include "host/binary_file.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "support/case_names.h"
#include "support/ordinary_user.h"
#include "support/support.h"

namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class BinaryFileTest : public ::testing::Test {
protected:
    BinaryFileTest() {
        // A folder left by an earlier run with the same process id would add names to the
        // listings, which the tests compare in full.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BinaryFileTest() override {
        // The calls below take an error code so that they do not throw: an exception leaving a
        // destructor ends the program. The owner's permissions come back first, since files cannot
        // be removed from a folder that may not be written.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    std::vector<std::string> Names() const { return FilesIn(dir); }
    // A file last written the given number of minutes ago.
    void Aged(const std::string& name, int minutes) {
        Write(dir / name, "half a save");
        // Set after the write, because writing sets the time to now.
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
    }

    fs::path dir = fs::temp_directory_path() / ("vornel-binary-" + std::to_string(::getpid()));
};

// No process has this id: it is above the largest the kernel gives.
constexpr long deadPid = 999999998;

TEST_F(BinaryFileTest, TheNewFileCarriesTheHostAndProcessAndGoesWhenTheReplacementEnds) {
    Write(dir / "setup.def", "old");
    const std::string expected =
        Path(TFileReplacement::TemporaryNameFor(TFileReplacement::HostPart(), long(getpid()), 0));
    EXPECT_THAT(expected, HasSubstr("/.vornel-save-" + TFileReplacement::HostPart() + "-" + std::to_string(getpid())));
    {
        TFileReplacement r(Path("setup.def"));
        ASSERT_TRUE(r.Begin());
        // The last character of the expected name is the number 0 passed above. Dropping it leaves
        // the check independent of the number this replacement got.
        EXPECT_THAT(r.TemporaryName(), StartsWith(expected.substr(0, expected.size() - 1)));
        EXPECT_TRUE(fs::exists(r.TemporaryName()));
        EXPECT_TRUE(r.Write("new"));
        // Not committed: the old file stays, the new one goes.
    }
    EXPECT_EQ(ReadWholeFile(dir / "setup.def"), "old");
    // The full listing also shows that the new file is gone, whatever its name was.
    EXPECT_THAT(Names(), ElementsAre("setup.def"));

    TFileReplacement r(Path("setup.def"));
    ASSERT_TRUE(r.Begin());
    // The two writes add up: "ne" and "w" become "new" when Commit puts the new file in place.
    EXPECT_TRUE(r.Write("ne"));
    EXPECT_TRUE(r.Write("w"));
    EXPECT_EQ(int(r.Commit()), int(TReplaceResult::Replaced));
    EXPECT_EQ(ReadWholeFile(dir / "setup.def"), "new");
    EXPECT_THAT(Names(), ElementsAre("setup.def"));
}

// Only the file called stale meets every condition: this host's name, a process that is gone, old
// enough, the exact name pattern and a regular file. Each of the others fails one of them and must
// survive.
TEST_F(BinaryFileTest, ASaveRemovesOnlyTheStaleNewFilesOfItsOwnHost) {
    const std::string host = TFileReplacement::HostPart();
    const std::string stale = TFileReplacement::TemporaryNameFor(host, deadPid, 3);
    const std::string young = TFileReplacement::TemporaryNameFor(host, deadPid, 4);
    // The parent process runs while the test does, so its id stands for a save still being made,
    // however old the file is.
    const std::string running = TFileReplacement::TemporaryNameFor(host, long(getppid()), 5);
    const std::string otherHost = TFileReplacement::TemporaryNameFor(host + "-elsewhere", deadPid, 6);
    const std::string oldStyle = ".vornel-save-" + std::to_string(deadPid) + "-7";
    const std::string notOurs = TFileReplacement::TemporaryNameFor(host, deadPid, 8) + ".keep";
    // One minute to either side of the limit tests the limit itself and leaves room for the time
    // the test takes.
    Aged(stale, TFileReplacement::StaleMinutes + 1);
    Aged(young, TFileReplacement::StaleMinutes - 1);
    Aged(running, 60);
    Aged(otherHost, 60);
    Aged(oldStyle, 60);
    Aged(notOurs, 60);
    fs::create_directory(dir / TFileReplacement::TemporaryNameFor(host, deadPid, 9));
    const std::string folder = TFileReplacement::TemporaryNameFor(host, deadPid, 9);
    // Aged writes a file, so the folder gets its time here.
    fs::last_write_time(dir / folder, fs::file_time_type::clock::now() - std::chrono::minutes(60));

    // Saving an unrelated file into the same folder is what sets off the clearing. A file that did
    // not exist before also counts as Replaced.
    ASSERT_EQ(int(ReplaceFile(Path("plot.hpgl"), "IN;")), int(TReplaceResult::Replaced));
    std::vector<std::string> expected = {young, running, otherHost, oldStyle, notOurs, folder, "plot.hpgl"};
    // The names hold the host and process ids, so their order is not known beforehand and the list
    // is sorted to match Names.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

struct TReadFailureCase {
    const char* name;
    const char* path;  // made in the test's folder: "missing", "folder", "fifo"
    const char* reason;
};
// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const TReadFailureCase& c, std::ostream* os) { *os << c.name; }

class ReadFailureTest : public BinaryFileTest, public ::testing::WithParamInterface<TReadFailureCase> {};

TEST_P(ReadFailureTest, NamesTheReasonTheSystemGave) {
    const std::string path = Path(GetParam().path);
    if (std::string(GetParam().path) == "folder") fs::create_directory(path);
    // Opening a FIFO for reading normally waits until someone writes. Nobody does here, so a
    // reader that simply opened it would hang the test.
    if (std::string(GetParam().path) == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    // Filled beforehand so that the last check shows a failed read clears the bytes.
    std::string bytes = "left over";
    int error = 0;
    EXPECT_EQ(int(ReadRegularFile(path, 100, bytes, &error)), int(TReadResult::NotOpened));
    EXPECT_EQ(FileErrorText(error), GetParam().reason);
    EXPECT_EQ(bytes, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadFailureTest,
                         ::testing::Values(TReadFailureCase{"Missing", "missing", "No such file or directory"},
                                           TReadFailureCase{"Directory", "folder", "Is a directory"},
                                           TReadFailureCase{"Fifo", "fifo", "not a regular file"}),
                         TPrintedCaseName());

TEST_F(BinaryFileTest, AReadOnlyFileIsReadButNotReplacedAndAnUnreadableOneSaysWhy) {
    Write(dir / "shared.def", "setup");
    Write(dir / "secret.def", "setup");
    fs::permissions(dir / "shared.def", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir / "secret.def", fs::perms::owner_write);
    // The folder is handed over too, because a replacement makes its new file there. Otherwise the
    // refusal could come from the folder and not from the read-only file.
    ASSERT_TRUE(ordinary_user::HandToOrdinaryUser({dir, dir / "shared.def", dir / "secret.def"}));
    // The checks run in a child process, where a failed EXPECT would not reach this one. They
    // collect their complaints as text instead, and "" means all is well.
    const std::string problem = ordinary_user::AsOrdinaryUser([&]() -> std::string {
        std::string wrong, bytes;
        int error = 0;
        if (ReadRegularFile(Path("shared.def"), 100, bytes, &error) != TReadResult::Read || bytes != "setup")
            wrong += "the read-only file was not read; ";
        if (ReplaceFile(Path("shared.def"), "new", &error) != TReplaceResult::ReadOnly)
            wrong += "the read-only file was not refused as read-only; ";
        else if (FileErrorText(error) != "Permission denied") wrong += "reason " + FileErrorText(error) + "; ";
        if (ReadRegularFile(Path("secret.def"), 100, bytes, &error) != TReadResult::NotOpened)
            wrong += "the unreadable file was opened; ";
        else if (FileErrorText(error) != "Permission denied") wrong += "reason " + FileErrorText(error) + "; ";
        return wrong;
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadWholeFile(dir / "shared.def"), "setup");
    // The refused replacement left no new file behind.
    EXPECT_THAT(Names(), ElementsAre("secret.def", "shared.def"));
}

TEST_F(BinaryFileTest, AReplacementThatCannotBeMadeOrWrittenSaysWhyAndLeavesNothing) {
    int error = 0;
    EXPECT_EQ(int(ReplaceFile(Path("no/such/folder.def"), "x", &error)), int(TReplaceResult::NotCreated));
    EXPECT_EQ(FileErrorText(error), "No such file or directory");
    fs::create_directory(dir / "folder");
    EXPECT_EQ(int(ReplaceFile(Path("folder"), "x", &error)), int(TReplaceResult::NotCreated));
    EXPECT_EQ(FileErrorText(error), "Is a directory");
    // Run as root, a replacement that did not look at the kind of file would put a regular file in
    // the place of the device.
    EXPECT_EQ(int(ReplaceFile("/dev/null", "x", &error)), int(TReplaceResult::NotCreated));
    EXPECT_EQ(FileErrorText(error), "not a regular file");

    Write(dir / "setup.def", "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the file size limit sends SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with EFBIG, "File too large".
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. Of the 100
    // bytes at most 10 fit.
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const TReplaceResult result = ReplaceFile(Path("setup.def"), std::string(100, 'n'), &error);
    // The limit and the signal are put back before any check, so that the result is judged and
    // reported under normal conditions.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(int(result), int(TReplaceResult::WriteFailed));
    EXPECT_EQ(FileErrorText(error), "File too large");
    // The bytes went to the new file, so the failed write never touched the old one.
    EXPECT_EQ(ReadWholeFile(dir / "setup.def"), "old");
    EXPECT_THAT(Names(), ElementsAre("folder", "setup.def"));
}

}  // namespace
