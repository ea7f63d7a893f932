// The configuration file over the program's life: loaded at start, saved
// at exit once the digitizer setup is known.
#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "settings/config_file.h"
#include "settings/config_fixtures.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "support/ordinary_user.h"
#include "ui/commands.h"

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Value;

namespace {

// Runs the application in a folder of its own with a bin folder for the program. The destructor
// clears startup state and settings, so a setup loaded by one test does not reach the next. Write
// and Read work on raw bytes, because several tests compare whole files.
class ConfigLifecycleTest : public AppFolderTest {
protected:
    ConfigLifecycleTest() : AppFolderTest("lifecycle", "bin") {}
    ~ConfigLifecycleTest() override {
        ResetStartupState();
        ResetSettingsState();
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the application opens it. Binary mode keeps line ends as given.
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string Read(const fs::path& p) { return ReadWholeFile(p); }
    void Command(uint16_t command) { PutCommand(app, command); }
    TDigitizerApp app{driver};
};

}  // namespace

TEST_F(ConfigLifecycleTest, AStartWithAConfigurationFileShowsNoNoteAndUsesTheSetup) {
    Write("VORNEL.DEF", SiteFile());
    driver.Key(kbEsc);  // the About box only
    app.Init({});
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_FALSE(NotConfigured);
    EXPECT_TRUE(Settings == SiteSettings());
    EXPECT_EQ(DisplayWidth, 12 + 11 + 4);
}

TEST_F(ConfigLifecycleTest, AStartFindsTheFileBesideTheProgram) {
    // The current directory holds no such file, so the search has to go on to the program's
    // folder.
    Write(dir / "bin" / "VORNEL.DEF", SiteFile());
    driver.Key(kbEsc);
    app.Init({});
    EXPECT_FALSE(NotConfigured);
    EXPECT_EQ(ConfigFileName, (dir / "bin" / "VORNEL.DEF").string());
    Settings.PrinterPort = 3;
    app.Done();
    // The byte at offset 294 holds the printer port, so the changed value shows that this very
    // file was written.
    EXPECT_EQ(Read(dir / "bin" / "VORNEL.DEF")[294], 3) << "the exit save goes where the file was found";
    EXPECT_FALSE(fs::exists("VORNEL.DEF"));
}

TEST_F(ConfigLifecycleTest, AMissingFileNamedWithSlashCIsReportedInsteadOfTheNote) {
    std::string box;
    driver.Key(kbEsc).Then([&] { box = Rows(0, 24); }).Key(kbEnter);
    app.Init({"/c", "missing.def"});
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("Cannot find the file missing.def")) << box;
    EXPECT_THAT(box, Not(HasSubstr("NOTE:"))) << box;
    EXPECT_TRUE(NotConfigured);
}

TEST_F(ConfigLifecycleTest, AnInvalidFileAtStartGivesTheDefaultsAndIsNotWrittenOverAtExit) {
    std::string bytes = SiteFile();
    // One changed byte near the start is enough to make the file invalid while its length stays
    // the same.
    bytes[1] = 'x';
    Write("VORNEL.DEF", bytes);
    std::string box;
    driver.Key(kbEsc).Then([&] { box = Rows(0, 24); }).Key(kbEnter);
    app.Init({});
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_TRUE(NotConfigured);
    app.Done();
    // NotConfigured is still true, so the exit doesn't try to save and the user's damaged file
    // survives as it was.
    EXPECT_EQ(Read("VORNEL.DEF"), bytes);
}

// "/C data.dat" by mistake: the data file is not a setup, and however the
// setup then changes, the exit leaves the file as it was and says why.
TEST_F(ConfigLifecycleTest, SlashCOnADataFileNeverWritesOverIt) {
    // Here the setup becomes known later on, so NotConfigured no longer holds the exit save back.
    // The file is kept because the program remembers that it did not load as a setup.
    const std::string data = "   1000.00     5000.00\r\n   1010.00     5000.00\r\nENDLINE\r\n";
    Write("data.dat", data);
    std::string atStart, atExit;
    driver.Key(kbEsc).Then([&] { atStart = Rows(0, 24); }).Key(kbEnter);
    app.Init({"/C", "data.dat"});
    EXPECT_THAT(atStart, HasSubstr("Invalid configuration file.")) << atStart;
    // The communication dialog confirmed: the setup is known.
    Command(cmCommSettings);
    driver.Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_FALSE(NotConfigured);
    // Done itself opens the box, so its answer has to be queued beforehand.
    driver.Then([&] { atExit = Rows(0, 24); }).Key(kbEnter);
    app.Done();
    EXPECT_THAT(atExit, HasSubstr("Setup not saved: data.dat did not load as a setup file.")) << atExit;
    EXPECT_EQ(Read("data.dat"), data);
    EXPECT_TRUE(driver.ScriptDone());
}

// A 38400-baud tablet's setup: loaded, used, and the exit save gives the
// file back byte for byte, also after the communication dialog was only
// looked at and confirmed.
TEST_F(ConfigLifecycleTest, A38400BaudSetupSurvivesALoadAndAnExitSaveByteForByte) {
    std::string bytes = SiteFile();
    // 00 96 is 0x9600, low byte first, which is 38400. Without the explicit length the leading
    // zero byte would end the string at once.
    bytes.replace(287, 2, std::string("\x00\x96", 2));  // 38400
    Write("VORNEL.DEF", bytes);
    driver.Key(kbEsc);
    app.Init({});
    EXPECT_TRUE(driver.ScriptDone()) << "no message";
    EXPECT_EQ(Settings.Comm.Baud, 38400);
    Command(cmCommSettings);
    // The dialog is confirmed untouched: a rate without a designed choice must not fall back to
    // the choice word's rate on the way.
    driver.Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_EQ(Settings.Comm.Baud, 38400);
    app.Done();
    EXPECT_EQ(Read("VORNEL.DEF"), bytes);
}

// A setup shared read-only loads, and the exit leaves it whole.
TEST_F(ConfigLifecycleTest, AReadOnlySetupFileLoadsAndIsKept) {
    Write("VORNEL.DEF", SiteFile());
    ASSERT_EQ(chmod("VORNEL.DEF", 0444), 0);
    // The superuser can write to a file in spite of mode 0444, so the file and the run below go to
    // an ordinary user.
    ASSERT_TRUE(ordinary_user::HandToOrdinaryUser({"VORNEL.DEF"}));
    // The steps report by returning a text, empty when all went well, and the assertion on it
    // stands outside.
    const std::string problem = ordinary_user::AsOrdinaryUser([&]() -> std::string {
        std::string atExit;
        driver.Key(kbEsc);
        app.Init({});
        if (!driver.ScriptDone()) return "a message at start: " + Rows(0, 24);
        if (NotConfigured || !(Settings == SiteSettings())) return "not loaded";
        // A changed setting means that a save which got through would leave a file different from
        // the one compared at the end.
        Settings.PrinterPort = 1;
        driver.Then([&] { atExit = Rows(0, 24); }).Key(kbEnter);
        app.Done();
        if (!Value(atExit, HasSubstr("Setup not saved: VORNEL.DEF is read-only."))) return "at exit: " + atExit;
        return "";
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
}

TEST_F(ConfigLifecycleTest, AShortFileAtStartFallsBackToEveryDefault) {
    // Unlike an invalid file, a short one gives no message. None of its fields may be kept, hence
    // the comparison with a whole default setup.
    Write("VORNEL.DEF", SiteFile(Version206, 400));
    driver.Key(kbEsc);
    app.Init({});
    EXPECT_TRUE(driver.ScriptDone()) << "no message";
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_TRUE(NotConfigured);
}

TEST_F(ConfigLifecycleTest, TheExitAfterALoadWritesTheSettingsBack) {
    Write("VORNEL.DEF", DefaultFile());
    driver.Key(kbEsc);
    app.Init({});
    // The file holds the defaults and memory now the site's setup, so finding the latter in the
    // file proves that the exit wrote it.
    Settings = SiteSettings();
    driver.Key(kbAltX);
    app.Run();
    app.Done();
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
    // A second call must neither repeat the steps nor wait for a key.
    app.Done();
    EXPECT_TRUE(driver.ScriptDone()) << "the exit steps run once";
}

TEST_F(ConfigLifecycleTest, SaveSetupFromTheMenuMakesTheNextExitSaveToo) {
    driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
    app.Init({});
    Command(cmSaveSetup);
    // The typed name gets the extension .DEF. Saving also makes the setup known and this file the
    // target of the exit save.
    driver.Type("site").Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_EQ(Read("site.DEF"), DefaultFile());
    EXPECT_FALSE(NotConfigured);
    Settings.Comm.Baud = 1200;
    app.Done();
    // The low byte is stored first. char may be signed, and 0xB0 would then compare as a negative
    // number, hence the cast.
    EXPECT_EQ(static_cast<uint8_t>(Read("site.DEF")[287]), 0xB0) << "1200 is 04 B0";
    EXPECT_EQ(Read("site.DEF")[288], 0x04);
}

TEST_F(ConfigLifecycleTest, AFailedExitSaveShowsItsMessageAndTheExitGoesOn) {
    Write("VORNEL.DEF", DefaultFile());
    driver.Key(kbEsc);
    app.Init({});
    // The name changes after a good load, so the setup counts as known and the save is tried, but
    // the folder doesn't exist.
    ConfigFileName = (dir / "gone" / "VORNEL.DEF").string();
    std::string box;
    driver.Then([&] { box = Rows(0, 24); }).Key(kbEnter);
    app.Done();
    EXPECT_THAT(box, HasSubstr("Cannot save defaults to file ")) << box;
    EXPECT_TRUE(driver.ScriptDone());
}

TEST_F(ConfigLifecycleTest, ResetAndLoadSetupAreOnTheMenu) {
    Write("other.def", SiteFile());
    driver.Key(kbEsc).Key(kbEnter);
    app.Init({});
    Command(cmLoadSetup);
    // After the load the reset dialog opens: 's' and Enter select what to reset, and 'y' agrees to
    // give up the communication settings too.
    driver.Type("other.def")
        .Key(kbEnter)
        .Then([&] { Command(cmResetConfig); })
        .Type("s")
        .Key(kbEnter)
        .Type("y")
        .Key(kbAltX);
    app.Run();
    // The name was typed without a folder but is kept as a full path.
    EXPECT_EQ(ConfigFileName, (dir / "other.def").string());
    EXPECT_EQ(Settings.Calib.Kind, ckProjective) << "calibration reset";
    EXPECT_EQ(Settings.Comm.Baud, 9600) << "communication reset after Yes";
    // Resetting the communication settings makes the setup unknown again, which is why Done leaves
    // the loaded file alone.
    EXPECT_TRUE(NotConfigured);
    app.Done();
    EXPECT_EQ(Read("other.def"), SiteFile()) << "unconfigured again: no exit save";
}
