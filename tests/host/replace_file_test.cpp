/*
 * Runs TReplacementFile against a real folder under the system's temporary directory. Text goes to
 * a second file beside the target, and Commit puts that in the target's place. The fixture starts
 * with one file in the folder, so Entries() gives 2 while the temporary file exists and 1 once it
 * is committed or dropped.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "host/replace_file.h"

namespace fs = std::filesystem;

namespace {
class ReplaceFileTest : public ::testing::Test {
protected:
    ReplaceFileTest() {
        fs::create_directories(dir);
        std::ofstream(target) << "EARLIER";
    }
    ~ReplaceFileTest() override { fs::remove_all(dir); }
    std::string Content() {
        std::ifstream in(target);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t Entries() { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    // The process id keeps concurrent runs apart. dir must stay declared before target, which is
    // built from it.
    fs::path dir = fs::temp_directory_path() / ("vornel-replace-" + std::to_string(::getpid()));
    fs::path target = dir / "plot.hpgl";
};
}

TEST_F(ReplaceFileTest, TheTargetChangesOnlyAtCommit) {
    TReplacementFile f;
    ASSERT_TRUE(f.Open(target.string()));
    EXPECT_EQ(fs::path(f.TempName()).parent_path(), dir) << "beside its target";
    ASSERT_TRUE(f.Write("NEW "));
    ASSERT_TRUE(f.Write("PLOT"));
    EXPECT_EQ(Content(), "EARLIER");
    EXPECT_EQ(Entries(), 2u);
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(Content(), "NEW PLOT");
    EXPECT_EQ(Entries(), 1u);
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(ReplaceFileTest, AFileNotCommittedLeavesNoTrace) {
    {
        // The block ends the object's life without a Commit, which leaves the cleaning up to its
        // destructor.
        TReplacementFile f;
        ASSERT_TRUE(f.Open(target.string()));
        ASSERT_TRUE(f.Write("HALF A PLO"));
    }
    EXPECT_EQ(Content(), "EARLIER");
    EXPECT_EQ(Entries(), 1u);
    TReplacementFile g;
    ASSERT_TRUE(g.Open(target.string()));
    g.Abandon();
    EXPECT_FALSE(g.Commit()) << "nothing left to commit";
    EXPECT_EQ(Content(), "EARLIER");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, ANewFileGetsTheUsualPermissions) {
    // The mask belongs to the whole process, so it is put back below. With 022, 0666 becomes 0644,
    // the permissions expected here.
    mode_t mask = ::umask(022);
    TReplacementFile f;
    ASSERT_TRUE(f.Open((dir / "new.hpgl").string()));
    ASSERT_TRUE(f.Commit());
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "new.hpgl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}
