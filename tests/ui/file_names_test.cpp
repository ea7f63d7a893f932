/*
 * Checks the rules that turn what a user types, a wildcard and the dialog's directory into one
 * full path. The table runs on a lookup that knows a few directories and no files, so its results
 * come from the text rules and the directory test. The last test leaves the lookup out and lets
 * the host answer.
 */
#include "ui/file_names.h"

#include <gtest/gtest.h>
#include <set>
#include "support/case_names.h"

namespace {

const std::set<std::string> kDirectories = {"/home/ann/maps/sub", "/home/ann", "/tmp"};

// The path must match exactly: "/tmp" counts as a directory here, "/tmp/" does not.
bool IsFakeDirectory(const std::string& path) { return kDirectories.count(path) != 0; }

// A file system of just these directories.
const TNameLookup FakeIsDirectory{IsFakeDirectory, IsFakeDirectory,
                                  [](const std::string&) { return std::vector<std::string>{}; }};

struct NameCase {
    const char* typed;
    const char* wildCard;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << Quoted(c.typed) << " with " << c.wildCard; }

class ExpandTypedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExpandTypedNameTest, GivesTheFullName) {
    const NameCase& c = GetParam();
    // The directory ends in a slash here; the form without one is tested further down.
    EXPECT_EQ(ExpandTypedName(c.typed, "/home/ann/maps/", c.wildCard, FakeIsDirectory), c.expected)
        << "typed \"" << c.typed << "\" with " << c.wildCard;
}

// The wildcard's extension is added after its '*' and '?' are taken out, so "D*.D?T" gives ".DT"
// and DATA becomes DATA.DT. A typed wildcard such as "D*" gets the extension too. The leading dot
// of ".profile" does not start an extension, so ".DAT" still follows. "sub" names the directory
// itself, but "sub/" means its contents and takes the whole wildcard.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandTypedNameTest,
    ::testing::Values(
        // The wildcard's extension without its '*' is a lone dot, which goes.
        NameCase{"DATA", "*.*", "/home/ann/maps/DATA"}, NameCase{"DATA", "*.DAT", "/home/ann/maps/DATA.DAT"},
        NameCase{"data", "*.DAT", "/home/ann/maps/data.DAT"},  // case kept
        NameCase{"DATA.TXT", "*.DAT", "/home/ann/maps/DATA.TXT"},
        NameCase{"notes.txt", "*.*", "/home/ann/maps/notes.txt"},
        NameCase{"D*", "*.DAT", "/home/ann/maps/D*.DAT"},  // still a wildcard
        NameCase{"D?TA", "*.DAT", "/home/ann/maps/D?TA.DAT"}, NameCase{"DATA", "D*.D?T", "/home/ann/maps/DATA.DT"},
        NameCase{"DATA", "*", "/home/ann/maps/DATA"},
        NameCase{"DATA.", "*.DAT", "/home/ann/maps/DATA"},  // no extension asked for
        NameCase{"", "*.DAT", "/home/ann/maps/*.DAT"}, NameCase{"   ", "*.*", "/home/ann/maps/*.*"},
        NameCase{"  site.def  ", "*.DEF", "/home/ann/maps/site.def"},
        NameCase{"/etc/vornel/site", "*.DEF", "/etc/vornel/site.DEF"},  // absolute: not joined
        NameCase{"/etc/vornel/site.def", "*.DEF", "/etc/vornel/site.def"},
        NameCase{"/tmp", "*.DAT", "/tmp"},  // an existing directory stays
        NameCase{"sub", "*.DAT", "/home/ann/maps/sub"}, NameCase{"sub/", "*.DAT", "/home/ann/maps/sub/*.DAT"},
        NameCase{"nodir", "*.DAT", "/home/ann/maps/nodir.DAT"}, NameCase{"../notes", "*.TXT", "/home/ann/notes.TXT"},
        NameCase{"..", "*.DAT", "/home/ann"}, NameCase{"./a/../b.dat", "*.*", "/home/ann/maps/b.dat"},
        NameCase{"/../../x.dat", "*.*", "/x.dat"}, NameCase{"a//b.dat", "*.*", "/home/ann/maps/a/b.dat"},
        NameCase{"/", "*.DAT", "/*.DAT"}, NameCase{"C:DATA", "*.DAT", "/home/ann/maps/C:DATA.DAT"},  // no drive letters
        NameCase{".profile", "*.DAT", "/home/ann/maps/.profile.DAT"},
        NameCase{"x", "/other/*.DEF", "/home/ann/maps/x.DEF"}  // the wildcard's directory is not used
        ),
    TPrintedCaseName());

TEST(ExpandTypedNameDirTest, DialogDirectoryWithoutTrailingSlash) {
    // A slash is put between directory and name where it is missing; the root already ends in one,
    // so the next case must not give "//x.DAT".
    EXPECT_EQ(ExpandTypedName("x.dat", "/home/ann/maps", "*.*", FakeIsDirectory), "/home/ann/maps/x.dat");
    EXPECT_EQ(ExpandTypedName("x", "/", "*.DAT", FakeIsDirectory), "/x.DAT");
}

TEST(ExpandTypedNameDirTest, AsksTheHostWhetherANameIsADirectory) {
    // With the host's own answer: "/" and "/tmp" end in a directory.
    EXPECT_EQ(ExpandTypedName("tmp", "/", "*.DAT"), "/tmp");
    // Relies on the host having no such entry in its root; the name is then treated as a file and
    // gets the extension.
    EXPECT_EQ(ExpandTypedName("no-such-name-here", "/", "*.DAT"), "/no-such-name-here.DAT");
}

}  // namespace
