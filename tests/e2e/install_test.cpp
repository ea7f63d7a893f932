// What an install gives: both programs side by side with the help file,
// and a manual page for each, which names every option its program's
// usage names and renders without a warning.
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include "support/support.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string binaryDir = VORNEL_BINARY_DIR;
const std::string sourceDir = VORNEL_SOURCE_DIR;

// The page's text as a reader finds the words in it: roff's escaped
// minus signs as the dashes they are.
std::string PageWords(const std::string& page) { return std::regex_replace(page, std::regex(R"(\\-)"), "-"); }

// The option words of a usage text: each word that starts with '/' or
// '-' followed by a letter or '?', from the lines that give options.
std::set<std::string> OptionWords(const std::string& usage, const std::string& from) {
    // A usage that lacks the from marker makes find return npos, and substr then throws
    // std::out_of_range, so the test fails instead of scanning nothing.
    std::set<std::string> words;
    const std::string text = usage.substr(usage.find(from));
    // The first group demands a line start, blank, '[' or '|' before the option, so the dash
    // inside "tablet-sim" is not taken for one. From "[-h|--help]" the second group yields "-h"
    // and "--help".
    const std::regex option(R"((^|[\s\[|])((--?|/)[A-Za-z?][A-Za-z-]*))");
    // The iterator refers to text and option without copying them, so both have to be named
    // objects that outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        words.insert((*it)[2]);
    return words;
}

class InstallTest : public ::testing::Test {
protected:
    // Runs after a skipped test too; remove_all on a folder that was never created is no error.
    void TearDown() override { fs::remove_all(prefix); }
    fs::path prefix = fs::temp_directory_path() / ("vornel-install-" + std::to_string(::getpid()));
};

TEST_F(InstallTest, PutsBothProgramsBesideTheHelpFileAndTheirManualPages) {
    if (!fs::exists(binaryDir + "/vornel") || !fs::exists(binaryDir + "/tablet-sim"))
        GTEST_SKIP() << "the programs are not built";
    // Holds a wait status, not an exit code, hence WEXITSTATUS below. The starting -1 would read
    // as 255, so it cannot pass for success.
    int status = -1;
    const std::string out =
        RunCommandOutput("cmake --install '" + binaryDir + "' --prefix '" + prefix.string() + "' 2>&1", status);
    // Fatal, because the checks after it look at and run what the install put under prefix.
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    for (const char* file :
         {"bin/vornel", "bin/tablet-sim", "bin/VORNEL.HLP", "share/man/man1/vornel.1", "share/man/man1/tablet-sim.1"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file << "\n" << out;
    EXPECT_EQ(RunCommandOutput("'" + (prefix / "bin/vornel").string() + "' --version", status), "VORNEL 2.06\n");
    EXPECT_THAT(RunCommandOutput("'" + (prefix / "bin/tablet-sim").string() + "' --help", status),
                HasSubstr("usage: tablet-sim"));
}

struct TPageCase {
    const char* program;
    const char* page;
    // Goes into the shell command unquoted, so "export --help" arrives as two arguments.
    const char* usageArgument;
    const char* optionsFrom;            // where the usage's options begin
    std::vector<std::string> mustName;  // beside the options
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TPageCase; without it a failure would show the case as raw bytes.
void PrintTo(const TPageCase& c, std::ostream* os) { *os << c.page; }

class ManualPageTest : public ::testing::TestWithParam<TPageCase> {};

TEST_P(ManualPageTest, NamesEveryOptionOfTheUsageAndRendersWithoutAWarning) {
    const TPageCase& c = GetParam();
    const std::string program = binaryDir + "/" + c.program;
    if (!fs::exists(program)) GTEST_SKIP() << c.program << " is not built";
    const fs::path page = fs::path(sourceDir) / "man" / c.page;
    // Without this step an option written "\-\-help" in the page would not match the usage's
    // "--help".
    const std::string words = PageWords(ReadWholeFile(page));
    int status = -1;
    const std::string usage = RunCommandOutput("'" + program + "' " + c.usageArgument, status);
    const std::set<std::string> options = OptionWords(usage, c.optionsFrom);
    // Guards the loop below, which would pass without checking anything if the usage came out
    // empty or held no options.
    EXPECT_GE(options.size(), 4u) << usage;
    for (const std::string& option : options) EXPECT_THAT(words, HasSubstr(option)) << "the usage names it";
    for (const std::string& name : c.mustName) EXPECT_THAT(words, HasSubstr(name));
    for (const char* section :
         {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH KEYS", ".SH EXIT STATUS", ".SH SIGNALS"})
        EXPECT_THAT(words, HasSubstr(section));

    // Placed after the text checks so that they still run on a machine without groff.
    if (system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed (groff-base)";
    // -z drops the formatted page and -ww turns on all warnings, so with stderr joined in, the
    // output holds just the diagnostics. groff can warn and still exit with 0, so the text and the
    // status are both checked.
    const std::string warnings = RunCommandOutput("groff -man -Tutf8 -ww -z '" + page.string() + "' 2>&1", status);
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPageTest,
                         ::testing::Values(TPageCase{"vornel",
                                                     "vornel.1",
                                                     "--help",
                                                     "Options:",
                                                     {".SH FILES", ".SH ENVIRONMENT", "VORNEL.DEF", "VORNEL.INI",
                                                      "VORNEL.HLP", "VORNEL_COM1", "VORNEL_LPT1", "COMSPEC", "NO_COLOR",
                                                      "VORNEL_RESIDENT", "SIGTERM", "SIGHUP", "Alt-X", "F9"}},
                                           TPageCase{"vornel", "vornel.1", "export --help", "Options:", {".SH EXPORT"}},
                                           TPageCase{
                                               "tablet-sim",
                                               "tablet-sim.1",
                                               "--help",
                                               "usage:",
                                               {".SH SCRIPT", "wait-open", "stream", "SIGTERM", "1 and 3 press"}}),
                         [](const ::testing::TestParamInfo<TPageCase>& testCase) {
                             // The program, and the command of a usage of its own ("vornel export").
                             std::string name = testCase.param.program;
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // "export --help" does not start with '-', so its first word is added
                             // and gives "vornelexport", apart from the plain "vornel";
                             // "tablet-sim" loses its dash and becomes "tabletsim". Two cases with
                             // the same program and an argument starting with '-' would clash.
                             const std::string argument = testCase.param.usageArgument;
                             if (argument[0] != '-') name += argument.substr(0, argument.find(' '));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
