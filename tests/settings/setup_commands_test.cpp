#include "config_files_fixture.h"
#include "settings/config_format.h"
#include "settings/setup_commands.h"
#include "ui/commands.h"

namespace {

bool Shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

class SetupCommandsTest : public ConfigFilesTest {};

struct SetupNameCase {
    const char* name;
    const char* typed;
    const char* saved;
};
void PrintTo(const SetupNameCase& c, std::ostream* os) { *os << c.name << " (" << c.typed << ")"; }
class SetupNameTest : public ::testing::TestWithParam<SetupNameCase> {};

} // namespace

TEST_P(SetupNameTest, KeepsTheCaseAndAddsDefOnlyWithoutAnExtension)
{
    EXPECT_EQ(SetupFileNameFor(GetParam().typed), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SetupNameTest,
    ::testing::Values(SetupNameCase{"Plain", "backup", "backup.DEF"}, SetupNameCase{"OwnExtension", "site.cfg", "site.cfg"},
                      SetupNameCase{"UpperCase", "SITE", "SITE.DEF"},
                      SetupNameCase{"DotInAFolderName", "maps.2024/site", "maps.2024/site.DEF"},
                      SetupNameCase{"AbsoluteWithExtension", "/srv/maps/Site.Def", "/srv/maps/Site.Def"},
                      SetupNameCase{"LoneDot", "site.", "site"}, SetupNameCase{"Hidden", ".vornel", ".vornel.DEF"}),
    [](const ::testing::TestParamInfo<SetupNameCase>& info) { return info.param.name; });

TEST_F(SetupCommandsTest, SaveSetupOffersTheCurrentNameAndSavesUnderTheTypedOne)
{
    std::string dialog;
    driver.Then([&] { dialog = Rows(0, 24); }).Type("backup").Key(kbEnter);
    SaveSetup();
    EXPECT_TRUE(Shows(dialog, "Save Setup File")) << dialog;
    EXPECT_TRUE(Shows(dialog, "Setup File Name")) << dialog;
    EXPECT_TRUE(Shows(dialog, "VORNEL.DEF")) << dialog;
    EXPECT_EQ(ConfigFileName, "backup.DEF");
    EXPECT_TRUE(UserConfigName);
    EXPECT_FALSE(NotConfigured);
    EXPECT_EQ(Read("backup.DEF"), DefaultFile());
    EXPECT_FALSE(fs::exists("BACKUP.DEF"));

    driver.Type("site.cfg").Key(kbEnter);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, "site.cfg");
    EXPECT_EQ(Read("site.cfg"), DefaultFile());
}

TEST_F(SetupCommandsTest, SaveSetupCancelledChangesNothing)
{
    driver.Type("backup").Key(kbEsc);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_FALSE(UserConfigName);
    EXPECT_EQ(Names(), std::vector<std::string>({"prog"}));
}

TEST_F(SetupCommandsTest, SaveSetupKeepsANameTooLongForItsLineWhole)
{
    const std::string longName = (dir / std::string(200, 'd')).string() + "/" + std::string(100, 'n') + ".DEF";
    fs::create_directories(fs::path(longName).parent_path());
    ConfigFileName = longName;
    driver.Key(kbEnter);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, longName);
    EXPECT_EQ(Read(longName), DefaultFile());
}

TEST_F(SetupCommandsTest, LoadSetupListsDefFilesOfAnyCaseAndLoadsTheChosenOne)
{
    Write("site.def", SiteFile());
    Write("notes.txt", "not a setup\n");
    std::string dialog;
    driver.Then([&] { dialog = Rows(0, 24); }).Type("site.def").Key(kbEnter);
    LoadSetup();
    EXPECT_TRUE(Shows(dialog, "Select setup file:")) << dialog;
    EXPECT_TRUE(Shows(dialog, "site.def")) << dialog;
    EXPECT_FALSE(Shows(dialog, "notes.txt")) << dialog;
    EXPECT_EQ(ConfigFileName, (dir / "site.def").string());
    EXPECT_TRUE(UserConfigName);
    EXPECT_TRUE(Settings == SiteSettings());
    EXPECT_FALSE(NotConfigured);
}

TEST_F(SetupCommandsTest, LoadSetupOfAnInvalidFileKeepsThePreviousName)
{
    std::string bytes = SiteFile();
    bytes[0] = 'V';
    Write("bad.def", bytes);
    Write("VORNEL.DEF", DefaultFile());
    std::string box;
    driver.Type("bad.def").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    EXPECT_TRUE(Shows(box, "Invalid configuration file.")) << box;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF") << "so the exit save does not write over the invalid file";
    EXPECT_TRUE(UserConfigName);
    EXPECT_EQ(Read("bad.def"), bytes);
}

TEST_F(SetupCommandsTest, LoadSetupOfAMissingFileSaysSoAndKeepsThePreviousName)
{
    std::string box;
    driver.Type("gone.def").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    EXPECT_TRUE(Shows(box, "Cannot find the file " + (dir / "gone.def").string())) << box;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_TRUE(broadcasts.empty()) << "not the start's note";
}

TEST_F(SetupCommandsTest, LoadSetupCancelledOrWithoutMemoryChangesNothing)
{
    driver.Key(kbEsc);
    LoadSetup();
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_FALSE(UserConfigName);
    memory.low = true;
    LoadSetup();
    EXPECT_EQ(outOfMemory, 1);
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
}

TEST_F(SetupCommandsTest, ResetShowsItsNoteAndResetsTheCheckedGroups)
{
    Settings = SiteSettings();
    std::string dialog, titleRow, noteRow;
    driver.Then([&] {
        dialog = Rows(0, 24);
        titleRow = Row(2);
        noteRow = Row(19);
    }).Key(kbEnter);
    ResetDialog();
    EXPECT_TRUE(Shows(dialog, "Reset Configuration")) << dialog;
    EXPECT_TRUE(Shows(dialog, "Items to reset:")) << dialog;
    EXPECT_TRUE(Shows(dialog, "[X] Calibration")) << dialog;
    EXPECT_TRUE(Shows(dialog, "[X] North calibration")) << dialog;
    EXPECT_TRUE(Shows(dialog, "[ ] Communications settings")) << dialog;
    // The desktop fills screen rows 1 to 23. The note, five rows high,
    // leaves two of them free below it; on a screen of 25 rows the dialog
    // stands at desktop row 1.
    EXPECT_TRUE(Shows(noteRow, "Select which configuration parameters to reset.")) << dialog;
    EXPECT_TRUE(Shows(titleRow, "Reset Configuration")) << dialog;
    app.Flush();
    EXPECT_FALSE(Shows(Rows(0, 24), "Select which configuration")) << "the note goes with the dialog";
    EXPECT_TRUE(Settings.Calib == TCalibration{});
    EXPECT_TRUE(Settings.North == TNorthCalibration{});
    EXPECT_EQ(Settings.Comm.Baud, 2400) << "not checked";
    EXPECT_EQ(ResetChoice, rgCalibration | rgNorth);
}

TEST_F(SetupCommandsTest, ResetAsksNothingWhileTheDigitizerIsNotConfigured)
{
    Settings = SiteSettings();
    NotConfigured = true;
    driver.Type("s").Type("d").Key(kbEnter);
    ResetDialog();
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(ResetChoice, rgCalibration | rgNorth | rgComm | rgDataFormat);
    EXPECT_TRUE(Settings.Comm == TCommSettings{});
    EXPECT_EQ(Settings.FormatChoice, 0);
}

TEST_F(SetupCommandsTest, ResetOfAConfiguredDigitizerAsksAndNoGoesBackWithTheChoiceKept)
{
    Settings = SiteSettings();
    NotConfigured = false;
    std::string question, again;
    driver.Type("s")
        .Key(kbEnter)
        .Then([&] { question = Rows(0, 24); })
        .Type("n")
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_TRUE(Shows(question, "Are you sure you want to reset communication settings?")) << question;
    EXPECT_TRUE(Shows(again, "[X] Communications settings")) << again;
    EXPECT_TRUE(Settings == SiteSettings()) << "nothing was reset";
    EXPECT_FALSE(NotConfigured);
}

TEST_F(SetupCommandsTest, ResetOfAConfiguredDigitizerResetsAfterBothYes)
{
    Settings = SiteSettings();
    NotConfigured = false;
    std::string first, second;
    driver.Type("s")
        .Type("d")
        .Key(kbEnter)
        .Then([&] { first = Rows(0, 24); })
        .Type("y")
        .Then([&] { second = Rows(0, 24); })
        .Type("y");
    ResetDialog();
    EXPECT_TRUE(Shows(first, "Are you sure you want to reset communication settings?")) << first;
    EXPECT_TRUE(Shows(second, "Are you sure you want to reset data format?")) << second;
    EXPECT_TRUE(Settings.Comm == TCommSettings{});
    EXPECT_TRUE(Settings.Ascii == TAsciiLayout{});
    EXPECT_TRUE(NotConfigured);
}

TEST_F(SetupCommandsTest, ResetOfADataFormatAnsweredNoGoesBackToo)
{
    Settings = SiteSettings();
    NotConfigured = false;
    std::string again;
    driver.Type("d").Key(kbEnter).Type("n").Then([&] { again = Rows(0, 24); }).Key(kbEsc);
    ResetDialog();
    EXPECT_TRUE(Shows(again, "[X] Data format")) << again;
    EXPECT_TRUE(Settings == SiteSettings());
}

TEST_F(SetupCommandsTest, ResetWithNothingCheckedSaysSoAndShowsTheDialogAgain)
{
    Settings = SiteSettings();
    std::string notice, again;
    driver.Type("c")
        .Type("n")
        .Key(kbEnter)
        .Then([&] { notice = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_TRUE(Shows(notice, "At least one item must be checked.")) << notice;
    EXPECT_TRUE(Shows(again, "Reset Configuration")) << again;
    EXPECT_TRUE(Settings == SiteSettings());
    EXPECT_EQ(ResetChoice, 0);

    // Closing the notice without OK ends the command.
    driver.Key(kbEnter).Key(kbEsc);
    ResetDialog();
    EXPECT_TRUE(driver.ScriptDone());
}
