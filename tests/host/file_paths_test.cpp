/*
 * Checks the path helpers, mostly through tables with one row per rule. Splitting, wildcard
 * removal, normalizing and matching are exercised on plain text, with no files made for them.
 * IsDirectory and CurrentDirectory need a real file system, so their tests run in a scratch
 * directory, and the fixture restores the working directory, which the whole process shares.
 */
#include "host/file_paths.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include "support/case_names.h"
#include <unistd.h>

namespace {

// In each row dir, name and ext joined together give the path again: the slash stays with the
// directory and the dot with the extension.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << Quoted(c.path); }

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

// The last dot of the last component starts the extension, so "archive.tar.gz" gives "archive.tar"
// and ".gz", and the dot in "/a.b/" does not count. A dot that begins the name starts no
// extension: ".profile" has none, while ".vim.rc" has ".rc". A lone final dot is kept as the
// extension ".".
TEST_P(SplitPathTest, CutsDirectoryNameAndExtension) {
    const SplitCase& c = GetParam();
    const TPathParts p = SplitPath(c.path);
    EXPECT_EQ(p.Dir, c.dir);
    EXPECT_EQ(p.Name, c.name);
    EXPECT_EQ(p.Ext, c.ext);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPathTest,
                         ::testing::Values(SplitCase{"/home/ann/site.def", "/home/ann/", "site", ".def"},
                                           SplitCase{"site.def", "", "site", ".def"},
                                           SplitCase{"/home/ann/", "/home/ann/", "", ""}, SplitCase{"/", "/", "", ""},
                                           SplitCase{"", "", "", ""},
                                           SplitCase{"/a.b/Makefile", "/a.b/", "Makefile", ""},
                                           SplitCase{"x/archive.tar.gz", "x/", "archive.tar", ".gz"},
                                           SplitCase{"/home/.profile", "/home/", ".profile", ""},
                                           SplitCase{"/home/.vim.rc", "/home/", ".vim", ".rc"},
                                           SplitCase{"DATA.", "", "DATA", "."}, SplitCase{"*.*", "", "*", ".*"},
                                           SplitCase{"/m/*.DAT", "/m/", "*", ".DAT"}),
                         TPrintedCaseName());

TEST(WildCharsTest, FindsAndRemovesThem) {
    EXPECT_TRUE(IsWild("D*"));
    EXPECT_TRUE(IsWild("DA?A"));
    EXPECT_FALSE(IsWild("DATA.DAT"));
    EXPECT_FALSE(IsWild(""));
    // Wild characters are dropped without a replacement and the rest keeps its order, so "*.D?T"
    // becomes ".DT".
    EXPECT_EQ(NoWildChars(".*"), ".");
    EXPECT_EQ(NoWildChars("*.D?T"), ".DT");
    EXPECT_EQ(NoWildChars(".DAT"), ".DAT");
}

struct NormalCase {
    const char* path;
    const char* normal;
};

void PrintTo(const NormalCase& c, std::ostream* os) { *os << Quoted(c.path); }

class NormalizePathTest : public ::testing::TestWithParam<NormalCase> {};

// In "a/../../b" the first ".." cancels "a"; the second finds nothing left to cancel and stays,
// giving "../b". In an absolute path it is dropped instead, since "/" has no parent: "/../../x"
// gives "/x". Repeated slashes become one, and a final slash survives, but a final "." or ".."
// leaves none behind.
TEST_P(NormalizePathTest, ResolvesDotsByName) { EXPECT_EQ(NormalizePath(GetParam().path), GetParam().normal); }

INSTANTIATE_TEST_SUITE_P(Table, NormalizePathTest,
                         ::testing::Values(NormalCase{"/home/ann/maps/DATA", "/home/ann/maps/DATA"},
                                           NormalCase{"/home/ann/maps/../notes", "/home/ann/notes"},
                                           NormalCase{"/home/ann/maps/..", "/home/ann"},
                                           NormalCase{"/home/ann/./maps/.", "/home/ann/maps"},
                                           NormalCase{"/home//ann///maps/", "/home/ann/maps/"},
                                           NormalCase{"/../../x", "/x"}, NormalCase{"/..", "/"}, NormalCase{"/", "/"},
                                           NormalCase{"a/../../b", "../b"}, NormalCase{"a/./b/", "a/b/"},
                                           NormalCase{"/a/b/../../", "/"}),
                         TPrintedCaseName());

struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << Quoted(c.pattern) << " on " << Quoted(c.name); }

class MatchWildcardTest : public ::testing::TestWithParam<MatchCase> {};

// Case is ignored, and "*.*" matches names without a dot, even the empty one. The extension is
// what follows the last dot, so "*.tar" does not match "archive.tar.gz". "DATA." demands that
// there be no extension, whereas "D*" accepts "data.def". A '?' takes exactly one character:
// "D?TA.*" rejects "DTA.txt", yet one '?' covers the four bytes of a single UTF-8 character. The
// invalid pair C0 AF needs two.
TEST_P(MatchWildcardTest, DosMeaningOnNameAndExtension) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchWildcardTest,
    ::testing::Values(MatchCase{"*.*", "site.def", true}, MatchCase{"*.*", "Makefile", true},
                      MatchCase{"*.*", ".profile", true}, MatchCase{"*.*", "archive.tar.gz", true},
                      MatchCase{"*.DEF", "site.def", true}, MatchCase{"*.DEF", "SITE.DEF", true},
                      MatchCase{"*.DEF", "site.def.bak", false}, MatchCase{"*.DEF", "site", false},
                      MatchCase{"*.DEF", "sitedef", false}, MatchCase{"*.gz", "archive.tar.gz", true},
                      MatchCase{"*.tar", "archive.tar.gz", false}, MatchCase{"D*.DAT", "data.dat", true},
                      MatchCase{"D*.DAT", "map.dat", false}, MatchCase{"*A.DAT", "data.dat", true},
                      MatchCase{"*A.DAT", "dat.dat", false}, MatchCase{"D?TA.*", "DOTA.txt", true},
                      MatchCase{"D?TA.*", "DTA.txt", false},
                      MatchCase{"?.*", "\xC3\xA4.txt", true},  // '?' is one whole character
                      MatchCase{"?.*", "\xF0\x9F\x97\xBA.txt", true},
                      // Bytes that are no character (an overlong '/') count singly.
                      MatchCase{"?.*", "\xC0\xAF.txt", false}, MatchCase{"??.*", "\xC0\xAF.txt", true},
                      MatchCase{"DATA.", "DATA", true}, MatchCase{"DATA.", "DATA.DAT", false},
                      MatchCase{"*", "site.def", true}, MatchCase{"*", "Makefile", true},
                      MatchCase{"D*", "data.def", true}, MatchCase{"D*", "Dir", true}, MatchCase{"D*", "map", false},
                      MatchCase{".*", ".profile", true}, MatchCase{".*", "profile", false},
                      MatchCase{"site.def", "SITE.DEF", true}, MatchCase{"site.def", "site.de", false},
                      MatchCase{"", "x", false}, MatchCase{"*.*", "", true}),
    TPrintedCaseName());

// A scratch directory, removed again with everything in it.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/vornel-paths-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        char real[PATH_MAX];
        // CurrentDirectory is later compared with this path, and getcwd reports one free of
        // symbolic links. If /tmp were itself a link, the unresolved name would not match.
        ASSERT_NE(realpath(templ, real), nullptr);
        dir = real;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Kept because a test may change into the scratch directory, which would otherwise stay
        // the working directory for the tests that follow.
        saved = cwd;
    }
    void TearDown() override {
        // Leave the scratch directory before removing it, or the process would be left standing in
        // a directory that no longer exists.
        ASSERT_EQ(chdir(saved.c_str()), 0);
        // One of the tests makes this file and the other does not, so a failure to remove it is
        // ignored.
        std::remove((dir + "/file.txt").c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
    std::string saved;
};

TEST_F(ScratchDirTest, IsDirectoryTellsDirectoriesFromFiles) {
    std::ofstream(dir + "/file.txt") << "x";
    EXPECT_TRUE(IsDirectory(dir));
    EXPECT_TRUE(IsDirectory("/"));
    EXPECT_FALSE(IsDirectory(dir + "/file.txt"));
    EXPECT_FALSE(IsDirectory(dir + "/missing"));
    // The empty path is not taken to mean the current directory.
    EXPECT_FALSE(IsDirectory(""));
}

TEST_F(ScratchDirTest, CurrentDirectoryEndsWithOneSlash) {
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), dir + "/");
    ASSERT_EQ(chdir("/"), 0);
    // The root already ends in a slash; adding one without looking would give "//".
    EXPECT_EQ(CurrentDirectory(), "/");
}

}  // namespace
