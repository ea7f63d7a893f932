/*
 * Checks the start of the program: the path gives the directory, program, help and configuration
 * names, the arguments may replace the configuration name and set option bits, and ShellStartup
 * joins these steps with the environment checks and the usage and version texts. The results lie
 * in globals, so the tests share a fixture that clears them together with the resident variable.
 * Names have to be derived before the arguments are read or the usage text is built, because both
 * start from them.
 */
#include "app/startup.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include "support/case_names.h"

namespace {

// Clears the state on both sides of a test: SetUp removes what an earlier test or the caller's
// shell left behind, and TearDown keeps this test's names, settings and variable from reaching the
// next one.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartupState();
        ResetSettingsState();
        unsetenv(ResidentVariable);
    }
    void TearDown() override {
        ResetStartupState();
        ResetSettingsState();
        unsetenv(ResidentVariable);
    }
};

// One path and the names expected from it. The directory keeps its closing slash and the extension
// its dot, and each is "" when the path has none. The help name carries the directory; the
// configuration name does not.
struct NameCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
    const char* help;
    const char* config;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.path; }

class ProgramNameTest : public StartupTest, public ::testing::WithParamInterface<NameCase> {};

// The last slash ends the directory, which keeps its case. The rest is put in capitals and split
// at its last dot, and the help and configuration names are built from the part before that dot.
TEST_P(ProgramNameTest, DerivesTheNamesFromThePath) {
    const NameCase& c = GetParam();
    DeriveProgramNames(c.path);
    EXPECT_EQ(ProgramDir, c.dir);
    EXPECT_EQ(ProgramName, c.name);
    EXPECT_EQ(ProgramExt, c.ext);
    EXPECT_EQ(HelpFileName, c.help);
    EXPECT_EQ(ConfigFileName, c.config);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramNameTest,
    ::testing::Values(NameCase{"/usr/local/bin/vornel", "/usr/local/bin/", "VORNEL", "", "/usr/local/bin/VORNEL.HLP",
                               "VORNEL.DEF"},
                      NameCase{"/opt/Tools/digi.exe", "/opt/Tools/", "DIGI", ".EXE", "/opt/Tools/DIGI.HLP", "DIGI.DEF"},
                      NameCase{"/home/Ann/My.Maps/vornel", "/home/Ann/My.Maps/", "VORNEL", "",
                               "/home/Ann/My.Maps/VORNEL.HLP", "VORNEL.DEF"},
                      NameCase{"/x/map.tool.bin", "/x/", "MAP.TOOL", ".BIN", "/x/MAP.TOOL.HLP", "MAP.TOOL.DEF"},
                      NameCase{"/x/.vornel", "/x/", ".VORNEL", "", "/x/.VORNEL.HLP", ".VORNEL.DEF"},
                      NameCase{"/vornel", "/", "VORNEL", "", "/VORNEL.HLP", "VORNEL.DEF"},
                      NameCase{"vornel", "", "VORNEL", "", "VORNEL.HLP", "VORNEL.DEF"}),
    TPrintedCaseName());

TEST_F(StartupTest, ExecutablePathIsTheRealPathOfThisProgram) {
    const std::string path = ExecutablePath("fallback");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // This is the file name of the test executable itself, so renaming that build target means
    // changing this line and the two TEST_APP names below.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "test_app");
    DeriveProgramNamesFromHost("fallback");
    EXPECT_EQ(ProgramName, "TEST_APP");
    EXPECT_EQ(HelpFileName, ProgramDir + "TEST_APP.HLP");
    EXPECT_EQ(ProgramDir, path.substr(0, path.rfind('/') + 1));
}

// Arguments as they follow the program's name, and the three globals they should leave: the
// configuration name, whether the user chose it, and the option bits.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    std::string config;
    bool userConfig;
    uint16_t options;
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name << ": " << QuotedList(c.args); }

class CommandLineTest : public StartupTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(CommandLineTest, ReadsTheOptions) {
    const ArgsCase& c = GetParam();
    // The names come first because the cases without /C expect the VORNEL.DEF derived here to be
    // left alone.
    DeriveProgramNames("/usr/bin/vornel");
    ParseCommandLine(c.args);
    EXPECT_EQ(ConfigFileName, c.config);
    EXPECT_EQ(UserConfigName, c.userConfig);
    EXPECT_EQ(StartOptions, c.options);
}

// Longer than the 79 bytes of a DOS name: a path of 300 bytes, and one with
// a two-byte character across byte 79.
const std::string kLongPath = "/home/ann/" + std::string(290, 'n');
// 78 + 2 + 1 = 81 bytes: the two-byte character takes bytes 79 and 80, so a cut after 79 would
// leave half of it.
const std::string kLongUtf8 = std::string(78, 'a') + "\xC3\xA4" + "b";

// An option is a whole argument, one slash or dash and a letter in either case, so "/cd" and "--C"
// are passed over. /C takes the next argument whatever it looks like: after {"/C", "/D"} the name
// is "/D" and no option bit is set. With nothing after it, the name becomes empty but still counts
// as the user's.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(ArgsCase{"NoArguments", {}, "VORNEL.DEF", false, 0},
                      ArgsCase{"SlashLowerC", {"/c", "myfile.def"}, "myfile.def", true, 0},
                      ArgsCase{"DashUpperC", {"-C", "Site.DEF"}, "Site.DEF", true, 0},
                      ArgsCase{
                          "PathKeepsItsCase", {"/C", "/home/Ann/Maps/north.def"}, "/home/Ann/Maps/north.def", true, 0},
                      ArgsCase{"SlashD", {"/D"}, "VORNEL.DEF", false, soMemoryView},
                      ArgsCase{"DashLowerD", {"-d"}, "VORNEL.DEF", false, soMemoryView},
                      ArgsCase{"DAnywhere", {"extra", "/c", "a.def", "more", "/d"}, "a.def", true, soMemoryView},
                      ArgsCase{"OtherArgumentsIgnored", {"/X", "hello", "/cd", "--C", "?"}, "VORNEL.DEF", false, 0},
                      ArgsCase{"CLastLeavesNameEmpty", {"/D", "/C"}, "", true, soMemoryView},
                      ArgsCase{"NameAfterCIsConsumed", {"/C", "/D"}, "/D", true, 0},
                      ArgsCase{"LastCWins", {"/C", "one.def", "-c", "two.def"}, "two.def", true, 0},
                      ArgsCase{"LongNameKeptWhole", {"/C", kLongPath}, kLongPath, true, 0},
                      ArgsCase{"LongUtf8NameKeptWhole", {"/C", kLongUtf8}, kLongUtf8, true, 0}),
    [](const ::testing::TestParamInfo<ArgsCase>& testCase) { return std::string(testCase.param.name); });

struct UsageCase {
    std::vector<std::string> args;
    bool usage;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << QuotedList(c.args); }

class UsageRequestTest : public StartupTest, public ::testing::WithParamInterface<UsageCase> {};

// Later arguments are not looked at, so a configuration file named "?" or "/h" after /C cannot
// bring up the help. An empty list is no request.
TEST_P(UsageRequestTest, OnlyTheFirstArgumentAsksForUsage) {
    EXPECT_EQ(IsUsageRequest(GetParam().args), GetParam().usage);
}

INSTANTIATE_TEST_SUITE_P(Table, UsageRequestTest,
                         ::testing::Values(UsageCase{{"?"}, true}, UsageCase{{"/?"}, true}, UsageCase{{"/h"}, true},
                                           UsageCase{{"/H", "/C", "x"}, true}, UsageCase{{}, false},
                                           UsageCase{{"-h"}, true}, UsageCase{{"--help", "/D"}, true},
                                           UsageCase{{"-H"}, false}, UsageCase{{"--HELP"}, false},
                                           UsageCase{{"/D", "--help"}, false}, UsageCase{{"??"}, false},
                                           UsageCase{{"/help"}, false}, UsageCase{{"/D", "?"}, false},
                                           UsageCase{{"/C", "x", "/h"}, false}),
                         TPrintedCaseName());

TEST_F(StartupTest, UsageTextLines) {
    // The text names the program by its derived name, here DIGI, so it is only right once the
    // names are set.
    DeriveProgramNames("/opt/Tools/digi.exe");
    EXPECT_EQ(UsageText(),
              "DIGI 2.06  -  map digitizing with a tablet\n"
              "Points, wells, lines, contours and outcrops in map coordinates\n"
              "A quick and easy digitizing program for geologists.\n"
              "\n"
              "Usage:  DIGI [options]\n"
              "        DIGI export INPUT OUTPUT [options]   (DIGI export --help)\n"
              "\n"
              "Options:  /C <filename>  User-defined configuration file\n"
              "          /H or ?  this help screen\n"
              "          /D  free memory shown on the top line\n"
              "          -h or --help  this help screen\n"
              "          --version  the program's version\n");
}

// The DOS version has its major number in the low byte and its minor number in the high byte:
// 0x1E03 is major 3, minor 30. An empty message means that both checks passed.
struct CheckCase {
    uint16_t flags;
    uint16_t dos;
    const char* message;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "flags 0x" << std::hex << c.flags << " DOS 0x" << c.dos << std::dec;
}

class EnvironmentCheckTest : public StartupTest, public ::testing::WithParamInterface<CheckCase> {};

// The processor check fails only when all four top bits of the flags are set, and it comes before
// the DOS check, so 0xF002 with DOS 2 gives the CPU message. Only the low byte decides the DOS
// check: 0x0A02 is the larger number beside 0x0003, yet it is refused.
TEST_P(EnvironmentCheckTest, GivesTheFirstFailingMessage) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(EnvironmentCheckMessage(c.flags, c.dos), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnvironmentCheckTest,
    ::testing::Values(CheckCase{HostFlagsReadBack, HostDosVersion, ""}, CheckCase{0x0002, 0x0003, ""},  // DOS 3.0
                      CheckCase{0x0002, 0x1E03, ""},                                                    // DOS 3.30
                      CheckCase{0x7002, 0x0005, ""},  // only three of the four bits set
                      CheckCase{0xF002, 0x0005, "Sorry, you need at least an 80286 CPU to run program."},
                      CheckCase{0xF002, 0x0002, "Sorry, you need at least an 80286 CPU to run program."},
                      CheckCase{0x0002, 0x0002, "Sorry, you need DOS Version 3.0 or higher to run program."},
                      CheckCase{0x0002, 0x0A02, "Sorry, you need DOS Version 3.0 or higher to run program."}  // 2.10
                      ),
    TPrintedCaseName());

// ShellStartup returns false when the program is to end after printing its text, and true, with
// nothing printed, when it is to go on. The stream is emptied between calls so that each
// comparison sees one call's output.
TEST_F(StartupTest, ShellStartupStopsForChecksAndUsage) {
    std::ostringstream out;
    EXPECT_FALSE(ShellStartup("/usr/bin/vornel", {}, out, 0xF000, HostDosVersion));
    EXPECT_EQ(out.str(), "Sorry, you need at least an 80286 CPU to run program.\n");

    out.str("");
    EXPECT_FALSE(ShellStartup("/usr/bin/vornel", {}, out, HostFlagsReadBack, 0x0002));
    EXPECT_EQ(out.str(), "Sorry, you need DOS Version 3.0 or higher to run program.\n");

    out.str("");
    EXPECT_FALSE(ShellStartup("/usr/bin/vornel", {"/h"}, out));
    // UsageText can be compared here because ShellStartup has set the names even though it
    // stopped.
    EXPECT_EQ(out.str(), UsageText());
    EXPECT_EQ(out.str().substr(0, 12), "VORNEL 2.06 ");

    for (const char* help : {"-h", "--help"}) {
        out.str("");
        EXPECT_FALSE(ShellStartup("/usr/bin/vornel", {help}, out)) << help;
        EXPECT_EQ(out.str(), UsageText()) << help;
    }

    out.str("");
    EXPECT_FALSE(ShellStartup("/usr/bin/vornel", {"--version"}, out));
    EXPECT_EQ(out.str(), "VORNEL 2.06\n");

    out.str("");
    EXPECT_TRUE(ShellStartup("/usr/bin/vornel", {"/C", "--version"}, out)) << "a file named --version";
    EXPECT_EQ(out.str(), "");

    out.str("");
    EXPECT_TRUE(ShellStartup("/usr/bin/vornel", {"x", "?"}, out));
    EXPECT_EQ(out.str(), "");
    // Without the last two arguments the host's own values are used. The call before took
    // --version as its configuration file, so finding VORNEL.DEF below also shows that the names
    // are derived anew at every start.
    EXPECT_EQ(DosVersion, HostDosVersion);
    EXPECT_EQ(HelpFileName, "/usr/bin/VORNEL.HLP");
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
}

// The fixture has unset the variable, so the first half sees no marker and prints nothing; the
// second half sets it and expects the message.
TEST_F(StartupTest, ResidentMarkerIsTheEnvironmentVariable) {
    std::ostringstream out;
    EXPECT_FALSE(FindResidentMarker());
    EXPECT_FALSE(CheckResident(out));
    EXPECT_EQ(out.str(), "");

    setenv(ResidentVariable, "1", 1);
    EXPECT_TRUE(FindResidentMarker());
    EXPECT_TRUE(CheckResident(out));
    EXPECT_EQ(out.str(), "Program already resident!  Type EXIT to return...\n");
}

TEST_F(StartupTest, VersionBytesAreTheSixByteRealOfTwoPointOhSix) {
    const auto& b = ProgramVersionBytes;
    // Exponent biased by 129; 39 mantissa bits below an implied 1; sign in
    // the top bit of the last byte.
    ASSERT_EQ(b[5] & 0x80, 0);
    uint64_t mantissa = 0;
    // The mantissa lies in b[1] to b[5], lowest byte first, so the loop runs down from b[5], whose
    // sign bit is masked off: 7 + 4 * 8 = 39 bits. For 2.06 = 1.03 * 2 the exponent byte is 130,
    // and the last mantissa bit is worth about 3.6e-12, within the tolerance below.
    for (size_t i = 5; i >= 1; --i) mantissa = (mantissa << 8) | (i == 5 ? (b[i] & 0x7F) : b[i]);
    const long double value = std::ldexp(1.0L + std::ldexp(static_cast<long double>(mantissa), -39), b[0] - 129);
    EXPECT_NEAR(static_cast<double>(value), 2.06, 1e-11);
}

TEST_F(StartupTest, ConfigHeaderIsTwentyBytesWithBlankEnds) {
    // One blank, 18 characters of text and one blank; trimming either end would change the length.
    EXPECT_EQ(ConfigHeader.size(), 20u);
    EXPECT_EQ(ConfigHeader, " VORNEL CONFIG FILE ");
}

}  // namespace
