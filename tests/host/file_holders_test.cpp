/*
 * Checks the holders that own a descriptor or a stream, and the function that opens regular files
 * alone. The holder tests keep the raw descriptor number, let the holder go, move, reset, release
 * or close, and then ask the kernel whether that number is still open. The table at the end runs
 * OpenRegularFile over one entry of each kind in a scratch directory, once for each access mode,
 * and inspects the flags of what was opened.
 */
#include "host/file_holders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "host/regular_file.h"
#include "support/case_names.h"

namespace {

// F_GETFD changes nothing and fails with EBADF on a closed number. The answer holds just until the
// number is reused: the kernel hands out the lowest free one, so a check for "closed" must come
// before the next open.
bool DescriptorOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

int OpenNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

TEST(UniqueFdTest, TheDescriptorIsClosedWhenItsHolderGoes) {
    int raw = -1;
    {
        TUniqueFd fd(OpenNull());
        raw = fd.Get();
        ASSERT_TRUE(fd);
        EXPECT_TRUE(DescriptorOpen(raw));
    }
    EXPECT_FALSE(DescriptorOpen(raw));
}

TEST(UniqueFdTest, AMoveHandsTheDescriptorOnAndAResetClosesTheOneHeld) {
    TUniqueFd first(OpenNull());
    const int a = first.Get();
    TUniqueFd second(std::move(first));
    // NOLINTNEXTLINE(bugprone-use-after-move): what a moved-from holder holds is the point
    EXPECT_FALSE(first.IsOpen()) << "the moved-from holder closes nothing";
    EXPECT_EQ(second.Get(), a);
    TUniqueFd third(OpenNull());
    const int b = third.Get();
    third = std::move(second);
    // This has to be asked before the next OpenNull, which may well be given the number b again.
    EXPECT_FALSE(DescriptorOpen(b)) << "the descriptor the target held was closed";
    EXPECT_TRUE(DescriptorOpen(a));
    // The argument is opened before the reset closes a, so both are open for a moment and the new
    // descriptor cannot have the number a.
    third.Reset(OpenNull());
    EXPECT_NE(third.Get(), a);
    EXPECT_FALSE(DescriptorOpen(a)) << "a reset closes the descriptor held before";
    third.Reset();
    EXPECT_FALSE(third.IsOpen());
}

TEST(UniqueFdTest, AReleasedDescriptorStaysOpenForItsNewOwner) {
    int raw = -1;
    {
        TUniqueFd fd(OpenNull());
        raw = fd.Release();
        EXPECT_FALSE(fd.IsOpen());
    }
    EXPECT_TRUE(DescriptorOpen(raw));
    // After Release no holder closes the descriptor, so the test has to do it or leak it.
    close(raw);
}

TEST(UniqueFdTest, CloseTellsHowItWentAndLeavesNothingHeld) {
    TUniqueFd fd(OpenNull());
    const int raw = fd.Get();
    EXPECT_TRUE(fd.Close());
    EXPECT_FALSE(fd.IsOpen());
    EXPECT_FALSE(DescriptorOpen(raw));
    EXPECT_TRUE(fd.Close()) << "nothing held: nothing to fail";
    // A number that names no descriptor fails the close, and says why.
    TUniqueFd stale(INT_MAX);
    // INT_MAX lies above every descriptor the process can have, so the close fails without hitting
    // one that is in use. errno is read straight afterwards, before another call can change it.
    EXPECT_FALSE(stale.Close());
    EXPECT_EQ(errno, EBADF);
}

TEST(UniqueFileTest, TheStreamIsClosedWhenItsHolderGoes) {
    int raw = -1;
    {
        TUniqueFile file(std::fopen("/dev/null", "r"));
        ASSERT_TRUE(file);
        // The number must be taken while the stream is open; fileno has nothing valid to work on
        // after the close.
        raw = fileno(file.Get());
    }
    EXPECT_FALSE(DescriptorOpen(raw));
}

// The data a stream still buffers is written at its close: a full device
// fails there, and the caller hears of it.
TEST(UniqueFileTest, CloseReportsTheLastWriteThatFails) {
    TUniqueFile full(std::fopen("/dev/full", "w"));
    ASSERT_TRUE(full);
    // Eight bytes fit in the stream's buffer, so fputs succeeds even here. /dev/full refuses them
    // when the close flushes the buffer.
    ASSERT_GT(std::fputs("buffered", full.Get()), 0);
    EXPECT_FALSE(full.Close());
    // A failed close still empties the holder, so the stream is not closed a second time.
    EXPECT_FALSE(full);
    TUniqueFile null(std::fopen("/dev/null", "w"));
    ASSERT_TRUE(null);
    ASSERT_GT(std::fputs("buffered", null.Get()), 0);
    EXPECT_TRUE(null.Close());
}

namespace {

// The values index the name table in PrintTo, so both must keep the same order and length.
enum class TEntry { Regular, LinkToRegular, Directory, Fifo, Device, Missing, NoName };

struct RegularCase {
    TEntry entry;
    bool opened;
};

void PrintTo(const RegularCase& c, std::ostream* os) {
    static const char* const names[] = {
        "regular file", "link to a regular file", "directory", "FIFO", "device", "missing", "no name"};
    *os << names[int(c.entry)];
}

class OpenRegularFileTest : public ::testing::TestWithParam<RegularCase> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/vornel-regular-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        // The temporary stream closes at the end of the statement, so the four bytes that the read
        // test counts are on disk before it runs.
        std::ofstream(dir + "/file") << "text";
        ASSERT_EQ(symlink((dir + "/file").c_str(), (dir + "/link").c_str()), 0);
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
        ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    }
    void TearDown() override {
        // unlink removes the link itself and not its target. The entries go before the directory,
        // because rmdir refuses one that is not empty.
        for (const char* name : {"/file", "/link", "/fifo"}) unlink((dir + name).c_str());
        rmdir((dir + "/sub").c_str());
        rmdir(dir.c_str());
    }
    std::string PathOf(TEntry entry) const {
        switch (entry) {
        case TEntry::Regular:
            return dir + "/file";
        case TEntry::LinkToRegular:
            return dir + "/link";
        case TEntry::Directory:
            return dir + "/sub";
        case TEntry::Fifo:
            return dir + "/fifo";
        case TEntry::Device:
            return "/dev/null";
        case TEntry::Missing:
            return dir + "/missing";
        case TEntry::NoName:
            return "";
        }
        return "";
    }
    std::string dir;
};

}  // namespace

// Only a regular file is opened, a FIFO without waiting for a writer; what
// is opened reads without ever waiting and is not passed to commands.
TEST_P(OpenRegularFileTest, OpensOnlyARegularFile) {
    const RegularCase& c = GetParam();
    for (int access : {O_RDONLY, O_RDWR}) {
        TUniqueFd fd = OpenRegularFile(PathOf(c.entry), access);
        EXPECT_EQ(fd.IsOpen(), c.opened) << (access == O_RDWR ? "for reading and writing" : "for reading");
        // The flag and read checks make sense just for an opened file; for the refused entries the
        // test ends at the comparison above.
        if (!fd) continue;
        const int status = fcntl(fd.Get(), F_GETFL);
        // The access mode is a field and not a set of bits: O_RDONLY is 0 on Linux, so it has to
        // be masked out and compared.
        EXPECT_EQ(status & O_ACCMODE, access);
        EXPECT_TRUE(status & O_NONBLOCK);
        // Close-on-exec belongs to the descriptor and not to the open file, hence F_GETFD here and
        // F_GETFL above.
        EXPECT_TRUE(fcntl(fd.Get(), F_GETFD) & FD_CLOEXEC);
        char buffer[8];
        // The buffer is larger than the file, so a result of 4 means the whole of "text" arrived,
        // and nothing more.
        EXPECT_EQ(read(fd.Get(), buffer, sizeof buffer), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenRegularFileTest,
                         ::testing::Values(RegularCase{TEntry::Regular, true}, RegularCase{TEntry::LinkToRegular, true},
                                           RegularCase{TEntry::Directory, false}, RegularCase{TEntry::Fifo, false},
                                           RegularCase{TEntry::Device, false}, RegularCase{TEntry::Missing, false},
                                           RegularCase{TEntry::NoName, false}),
                         TPrintedCaseName());
