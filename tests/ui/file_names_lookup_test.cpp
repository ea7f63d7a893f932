/*
 * Checks how a typed name is matched against the files really present, so that typing a name
 * without its extension finds the listed file whatever the case of its extension. Most cases run
 * on a made-up directory given to ExpandTypedName through a TNameLookup. Two tests then use
 * temporary directories on the host, one calling the function directly and one going through the
 * file dialog.
 */
#include <gmock/gmock.h>
#include "ui/file_names.h"
#include "ui/file_name_dialog.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

using ::testing::HasSubstr;

namespace {

// /home/ann/maps with a few files, and GRID.def, a directory in it.
const std::set<std::string> kDirectories = {"/home/ann", "/home/ann/maps", "/home/ann/maps/GRID.def"};
// The set keeps byte order, in which capitals come before small letters: "Survey.DXF" stands
// before "Survey.dxf".
const std::set<std::string> kFiles = {"SITE.DEF", "Survey.dxf", "Survey.DXF", "plot.ps", "plot.PS", "a*b", "what?"};

// The set holds paths without a closing slash, so one is dropped before the search; the root "/"
// is left whole.
bool IsFakeDirectory(const std::string& path) {
    std::string p = path;
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return kDirectories.count(p) != 0;
}

// The three functions answer in turn whether a path is a directory, whether it exists at all, and
// which names a directory holds.
const TNameLookup kMaps{IsFakeDirectory,
                        [](const std::string& path) {
                            // Files exist in this directory and nowhere else, so "../SITE" finds
                            // no SITE.DEF to match.
                            const std::string dir = "/home/ann/maps/";
                            return IsFakeDirectory(path) ||
                                (path.rfind(dir, 0) == 0 && kFiles.count(path.substr(dir.size())) != 0);
                        },
                        [](const std::string& dir) {
                            std::vector<std::string> names;
                            if (dir == "/home/ann/maps/") {
                                // Listed backwards on purpose of the check: a lookup that took the
                                // first match in the listing would give "Survey.dxf". The
                                // directory GRID.def is listed too, so it has to be ruled out by
                                // asking whether it is one.
                                names.assign(kFiles.rbegin(), kFiles.rend());
                                names.push_back("GRID.def");
                            }
                            return names;
                        }};

struct LookupCase {
    const char* name;
    const char* typed;
    const char* wildCard;
    const char* expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name << ": \"" << c.typed << "\" with " << c.wildCard; }

class ExpandAgainstTheDirectoryTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ExpandAgainstTheDirectoryTest, GivesTheFileTheUserMeans) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(ExpandTypedName(c.typed, "/home/ann/maps/", c.wildCard, kMaps), c.expected);
}

// The extension is matched without regard to case but the typed part is not, so "site" does not
// find SITE.DEF. For "Survey" with "*.Dxf" there is no exact name; both spellings match and
// "Survey.DXF" wins, as 'D' sorts before 'd'.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandAgainstTheDirectoryTest,
    ::testing::Values(
        // The list shows SITE.DEF for "*.def": typing SITE means that file.
        LookupCase{"ExtensionTakesTheListedCase", "SITE", "*.def", "/home/ann/maps/SITE.DEF"},
        LookupCase{"TypedNameKeepsItsCase", "site", "*.def", "/home/ann/maps/site.def"},
        LookupCase{"ExactNameIsPreferred", "plot", "*.ps", "/home/ann/maps/plot.ps"},
        LookupCase{"ExactUpperCaseNameIsPreferred", "plot", "*.PS", "/home/ann/maps/plot.PS"},
        LookupCase{"OfSeveralCasesTheFirstInByteOrder", "Survey", "*.Dxf", "/home/ann/maps/Survey.DXF"},
        LookupCase{"ADirectoryIsNotTaken", "GRID", "*.DEF", "/home/ann/maps/GRID.DEF"},
        LookupCase{"NoSuchFileKeepsTheWildcardsExtension", "new", "*.def", "/home/ann/maps/new.def"},
        LookupCase{"FilesOfAnotherDirectoryDoNotCount", "../SITE", "*.def", "/home/ann/SITE.def"},
        // A name holding '*' or '?' that names a file is that file.
        LookupCase{"StarInAFileName", "a*b", "*.DAT", "/home/ann/maps/a*b"},
        LookupCase{"QuestionMarkInAFileName", "what?", "*.*", "/home/ann/maps/what?"},
        LookupCase{"WildNameOfNoFileStaysAWildcard", "a*", "*.DAT", "/home/ann/maps/a*.DAT"}),
    [](const ::testing::TestParamInfo<LookupCase>& testCase) { return std::string(testCase.param.name); });

TEST(ExpandAgainstTheHostTest, LooksInTheRealDirectory) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vornel-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the lookup.
    std::ofstream(dir + "DATA.DEF") << "x";
    std::ofstream(dir + "q?") << "x";
    EXPECT_EQ(ExpandTypedName("DATA", dir, "*.def"), dir + "DATA.DEF");
    EXPECT_EQ(ExpandTypedName("q?", dir, "*.def"), dir + "q?");
    EXPECT_EQ(ExpandTypedName("other", dir, "*.def"), dir + "other.def");
    std::filesystem::remove_all(dir);
}

class FileNameDialogCaseTest : public UiTest {};

TEST_F(FileNameDialogCaseTest, TypingTheNameOfAListedFileGivesThatFile) {
    char pattern[] = "/tmp/vornel-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    std::ofstream(dir + "DATA.DEF") << "x";
    std::string listed, name;
    // Runs once the dialog is open but before the typing; Flush brings the screen up to date so
    // that the file list can be captured.
    driver.Then([&] {
        app.Flush();
        listed = RightTrim(Rows(0, 24));
    });
    driver.Type("DATA").Key(kbEnter);
    EXPECT_TRUE(ChooseFileName(dir + "*.def", "Load setup", "~N~ame", 4, name));
    EXPECT_THAT(listed, HasSubstr("DATA.DEF"));
    EXPECT_EQ(name, dir + "DATA.DEF");
    // The checks above are EXPECTs, so a failed one still lets the directory be removed.
    std::filesystem::remove_all(dir);
}

}  // namespace
