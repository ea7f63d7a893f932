/*
 * Drives the Save Setup, Load Setup and Reset commands with scripted keys and checks the screen,
 * the settings and the files that result. Keys and callbacks are queued on the driver first,
 * because a command runs its dialog to the end before it returns. A Then callback runs while the
 * dialog is up and copies what it sees into locals, which are checked afterwards. The commands
 * work on shared globals such as Settings, ConfigFileName, NotConfigured and ResetChoice, and many
 * tests set these by hand to choose the path taken.
 */
#include <gmock/gmock.h>
#include "config_files_fixture.h"
#include "settings/config_format.h"
#include "settings/setup_commands.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/filedialog.h"
#include "toolkit/history.h"
#include "toolkit/inputline.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string Bounds(const TRect& r) {
    return "(" + std::to_string(r.a.x) + ", " + std::to_string(r.a.y) + ", " + std::to_string(r.b.x) + ", " +
        std::to_string(r.b.y) + ")";
}

// The views of a dialog that are of type T, in the order they were inserted.
template <class T> std::vector<T*> ViewsOf(const TView* view) {
    std::vector<T*> found;
    if (const auto* group = dynamic_cast<const TGroup*>(view))
        for (TView* child : group->Children())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
}

class SetupCommandsTest : public ConfigFilesTest {};

struct SetupNameCase {
    const char* name;
    const char* typed;
    const char* saved;
};
void PrintTo(const SetupNameCase& c, std::ostream* os) { *os << c.name << " (" << c.typed << ")"; }
class SetupNameTest : public ::testing::TestWithParam<SetupNameCase> {};

}  // namespace

TEST_P(SetupNameTest, KeepsTheCaseAndAddsDefOnlyWithoutAnExtension) {
    EXPECT_EQ(SetupFileNameFor(GetParam().typed), GetParam().saved);
}

// Only a dot in the last part of the path counts: maps.2024/site still gets .DEF. A leading dot
// starts a name and not an extension, so .vornel becomes .vornel.DEF. A dot at the very end is
// dropped and nothing is added, which gives the user a way to save without an extension.
INSTANTIATE_TEST_SUITE_P(
    Names, SetupNameTest,
    ::testing::Values(SetupNameCase{"Plain", "backup", "backup.DEF"},
                      SetupNameCase{"OwnExtension", "site.cfg", "site.cfg"},
                      SetupNameCase{"UpperCase", "SITE", "SITE.DEF"},
                      SetupNameCase{"DotInAFolderName", "maps.2024/site", "maps.2024/site.DEF"},
                      SetupNameCase{"AbsoluteWithExtension", "/srv/maps/Site.Def", "/srv/maps/Site.Def"},
                      SetupNameCase{"LoneDot", "site.", "site"}, SetupNameCase{"Hidden", ".vornel", ".vornel.DEF"}),
    [](const ::testing::TestParamInfo<SetupNameCase>& testCase) { return testCase.param.name; });

TEST_F(SetupCommandsTest, SaveSetupOffersTheCurrentNameAndSavesUnderTheTypedOne) {
    std::string dialog;
    // The typed text must replace the offered name; if it were added to it, the file would not be
    // called backup.DEF.
    driver.Then([&] { dialog = Rows(0, 24); }).Type("backup").Key(kbEnter);
    SaveSetup();
    EXPECT_THAT(dialog, HasSubstr("Save Setup File")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("Setup File Name")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("VORNEL.DEF")) << dialog;
    EXPECT_EQ(ConfigFileName, "backup.DEF");
    EXPECT_TRUE(UserConfigName);
    // A successful save counts as having configured the program, even though the settings are
    // still the defaults.
    EXPECT_FALSE(NotConfigured);
    EXPECT_EQ(Read("backup.DEF"), DefaultFile());
    // The case is kept as typed. This check means something only on a file system that tells upper
    // from lower case.
    EXPECT_FALSE(fs::exists("BACKUP.DEF"));

    driver.Type("site.cfg").Key(kbEnter);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, "site.cfg");
    EXPECT_EQ(Read("site.cfg"), DefaultFile());
}

TEST_F(SetupCommandsTest, SaveSetupCancelledChangesNothing) {
    driver.Type("backup").Key(kbEsc);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_FALSE(UserConfigName);
    // The one entry is the program's folder, so neither the typed name nor the offered one was
    // written.
    EXPECT_EQ(Names(), std::vector<std::string>({"prog"}));
}

TEST_F(SetupCommandsTest, SaveSetupKeepsANameTooLongForItsLineWhole) {
    // The name is more than 305 characters long: 200 for the folder, 1 for the slash, 104 for the
    // file, and the path in front. It is split over two parts because common file systems limit a
    // single part to 255 bytes.
    const std::string longName = (dir / std::string(200, 'd')).string() + "/" + std::string(100, 'n') + ".DEF";
    fs::create_directories(fs::path(longName).parent_path());
    ConfigFileName = longName;
    // Enter without an edit must give back the whole name. Taking the text from the input line
    // would save under a shortened path.
    driver.Key(kbEnter);
    SaveSetup();
    EXPECT_EQ(ConfigFileName, longName);
    EXPECT_EQ(Read(longName), DefaultFile());
}

TEST_F(SetupCommandsTest, LoadSetupListsDefFilesOfAnyCaseAndLoadsTheChosenOne) {
    Write("site.def", SiteFile());
    Write("notes.txt", "not a setup\n");
    std::string dialog;
    driver.Then([&] { dialog = Rows(0, 24); }).Type("site.def").Key(kbEnter);
    LoadSetup();
    EXPECT_THAT(dialog, HasSubstr("Select setup file:")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("site.def")) << dialog;
    EXPECT_THAT(dialog, Not(HasSubstr("notes.txt"))) << dialog;
    // Loading stores the full path, whereas saving keeps the name in the form it was typed.
    EXPECT_EQ(ConfigFileName, (dir / "site.def").string());
    EXPECT_TRUE(UserConfigName);
    EXPECT_TRUE(Settings == SiteSettings());
    EXPECT_FALSE(NotConfigured);
}

// With the coordinates on, a loaded or reset setup opens the tablet again
// with its port, speed and format, in a display of the loaded width.
class SetupWithCoordsTest : public SetupCommandsTest {
protected:
    bool CoordsShown() override { return true; }
    bool ShowCoords() override {
        // Keeps the width as it is at the moment of the call, so the test fails if the tablet is
        // opened again before the display width has been updated. The counter shows that this
        // happens once for each command.
        shownWidth = DisplayWidth;
        ++reopened;
        return true;
    }
    int reopened = 0;
    int shownWidth = 0;
};

TEST_F(SetupWithCoordsTest, LoadSetupAndResetOpenTheTabletAgain) {
    Write("site.def", SiteFile());
    driver.Type("site.def").Key(kbEnter);
    LoadSetup();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(shownWidth, 12 + 11 + 4) << "the loaded precision's display width";
    // The dialog opens with the boxes of ResetChoice checked, so Enter alone resets the precision
    // and the width returns to 10 + 10 + 4 = 24.
    ResetChoice = rgPrecision;
    driver.Key(kbEnter);
    ResetDialog();
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(shownWidth, 24);
}

// "/C data.dat" names a file that is no setup: it stays the user's. The
// saves the user did not ask for leave it alone and say so once, and Save
// Setup offers the default name instead of it.
TEST_F(SetupCommandsTest, AFileNamedAtStartThatIsNoSetupIsNeverWrittenOverUnasked) {
    // Plain coordinate lines, the kind of file whose loss would hurt the user. The text is
    // compared again after the refused saves and after Save Setup.
    const std::string data = "   1000.00     5000.00\r\n   1010.00     5000.00\r\nENDLINE\r\n";
    Write("data.dat", data);
    ConfigFileName = "data.dat";
    UserConfigName = true;
    ProgramDirConfigName = (dir / "prog" / "VORNEL.DEF").string();
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(LoadConfig());
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_TRUE(ConfigFileProtected);

    // The setup becomes known (the communication dialog confirmed): the
    // exit save is refused, and told once only.
    NotConfigured = false;
    ExpectBox(box);
    EXPECT_FALSE(SaveConfig());
    EXPECT_THAT(box, HasSubstr("Setup not saved: data.dat did not load as a setup file.")) << box;
    // Still refused, but silently: no second box is expected, and the script must already be used
    // up.
    EXPECT_FALSE(SaveConfig());
    EXPECT_TRUE(driver.ScriptDone()) << "told a second time";
    EXPECT_EQ(Read("data.dat"), data);

    std::string dialog;
    driver.Then([&] { dialog = Rows(0, 24); }).Key(kbEnter);
    SaveSetup();
    EXPECT_THAT(dialog, HasSubstr("VORNEL.DEF")) << dialog;
    EXPECT_THAT(dialog, Not(HasSubstr("data.dat"))) << dialog;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_EQ(Read("VORNEL.DEF"), DefaultFile());
    EXPECT_EQ(Read("data.dat"), data);
    // The protection belongs to the file that failed to load. Once a setup has been saved under
    // another name there is nothing left to protect, and later exit saves may go ahead.
    EXPECT_FALSE(ConfigFileProtected);
}

// A file cut short still begins as a setup file: Save Setup writes over
// it without a question, but an exit save does not.
TEST_F(SetupCommandsTest, ACutSetupFileIsNotWrittenOverUnaskedButSaveSetupMay) {
    const std::string cut = SiteFile(Version206, 310);
    Write("VORNEL.DEF", cut);
    EXPECT_FALSE(LoadConfig());
    EXPECT_TRUE(ConfigFileProtected);
    NotConfigured = false;
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.DEF"), cut);
    // The same file that the exit save has just refused is now named by the user, and that is
    // enough to write over it. Whether a question comes first depends on how the file begins, not
    // on whether it loads completely.
    driver.Type("VORNEL.DEF").Key(kbEnter);
    SaveSetup();
    EXPECT_TRUE(driver.ScriptDone()) << "no question for a setup file";
    EXPECT_EQ(Read("VORNEL.DEF"), EncodeConfig(Settings));
}

struct ReplaceAnswerCase {
    const char* name;
    uint16_t answer;  // the key that answers the question
    bool replaced;
};
void PrintTo(const ReplaceAnswerCase& c, std::ostream* os) { *os << c.name; }
class SaveSetupOverDataTest : public SetupCommandsTest, public ::testing::WithParamInterface<ReplaceAnswerCase> {};

// The answer decides everything at once. Yes writes the file, takes over its name and marks the
// program as configured; No and Esc leave all three as they were. Esc must count as No, since a
// user who backs out has not agreed to lose the file.
TEST_P(SaveSetupOverDataTest, AsksBeforeReplacingAFileThatIsNoSetup) {
    Write("notes.txt", "field notes\n");
    Write("empty.def", "");
    std::string question;
    driver.Type("notes.txt").Key(kbEnter);
    driver.Then([&] { question = Rows(0, 24); }).Key(GetParam().answer);
    SaveSetup();
    EXPECT_THAT(question, HasSubstr("WARNING!")) << question;
    EXPECT_THAT(question, HasSubstr("File notes.txt is not a setup file. Replace it?")) << question;
    EXPECT_EQ(Read("notes.txt"), GetParam().replaced ? DefaultFile() : "field notes\n");
    EXPECT_EQ(ConfigFileName, GetParam().replaced ? "notes.txt" : "VORNEL.DEF");
    EXPECT_EQ(NotConfigured, !GetParam().replaced);

    // An empty file holds nothing to lose: no question.
    driver.Type("empty.def").Key(kbEnter);
    SaveSetup();
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(Read("empty.def"), DefaultFile());
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveSetupOverDataTest,
                         ::testing::Values(ReplaceAnswerCase{"Yes", 'y', true}, ReplaceAnswerCase{"No", 'n', false},
                                           ReplaceAnswerCase{"Esc", kbEsc, false}),
                         TPrintedCaseName());

TEST_F(SetupCommandsTest, LoadSetupOfAnInvalidFileKeepsThePreviousName) {
    std::string bytes = SiteFile();
    // Spoils the first byte only and leaves the length alone, so it is the beginning of the file
    // that gives it away.
    bytes[0] = 'V';
    Write("bad.def", bytes);
    Write("VORNEL.DEF", DefaultFile());
    std::string box;
    driver.Type("bad.def").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF") << "so the exit save does not write over the invalid file";
    // The flag is set even though the load failed and the old name is back, so it does not show
    // that a load succeeded.
    EXPECT_TRUE(UserConfigName);
    EXPECT_EQ(Read("bad.def"), bytes);
}

// A setup file cut short (a copy that did not finish) must neither pass
// for a load nor leave half of its fields in the settings, which the exit
// save would then write over the setup loaded before.
TEST_F(SetupCommandsTest, LoadSetupOfACutFileSaysItIsInvalidAndKeepsTheSettingsAsTheyWere) {
    Write("VORNEL.DEF", DefaultFile());
    const std::string cut = SiteFile(Version206, 310);
    Write("cut.def", cut);
    NotConfigured = false;
    std::string box;
    driver.Type("cut.def").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_TRUE(Settings == TSettings{}) << "no field of the cut file is taken";
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    // The save must work here: the failed load may not leave the protection on the earlier file,
    // whose name is in force again.
    EXPECT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.DEF"), DefaultFile()) << "the exit save keeps the setup loaded before";
    EXPECT_EQ(Read("cut.def"), cut);
}

TEST_F(SetupCommandsTest, LoadSetupOfAShortTextFileSaysItIsInvalid) {
    Write("notes.def", "data def\n");
    Write("VORNEL.DEF", DefaultFile());
    std::string box;
    // Typed without an extension, yet the answer is that the file is invalid and not that it
    // cannot be found. The name is therefore completed and matched with notes.def in spite of its
    // lower-case ending.
    driver.Type("notes").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_EQ(Read("notes.def"), "data def\n");
}

TEST_F(SetupCommandsTest, LoadSetupOfAMissingFileSaysSoAndKeepsThePreviousName) {
    std::string box;
    driver.Type("gone.def").Key(kbEnter);
    ExpectBox(box);
    LoadSetup();
    // The path appears in full, together with the reason given by the system.
    EXPECT_THAT(BoxWords(box), HasSubstr("Cannot find the file " + (dir / "gone.def").string() + " (No such file or"))
        << box;
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_TRUE(broadcasts.empty()) << "not the start's note";
}

TEST_F(SetupCommandsTest, LoadSetupCancelledOrWithoutMemoryChangesNothing) {
    // Two ways to end without a load. Esc closes the dialog. With memory low the command reports
    // the shortage once, and no keys are scripted for it because no dialog should come up.
    driver.Key(kbEsc);
    LoadSetup();
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_FALSE(UserConfigName);
    memory.low = true;
    LoadSetup();
    EXPECT_EQ(outOfMemory, 1);
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
}

TEST_F(SetupCommandsTest, ResetShowsItsNoteAndResetsTheCheckedGroups) {
    Settings = SiteSettings();
    std::string dialog, titleRow, noteRow;
    driver
        .Then([&] {
            dialog = Rows(0, 24);
            // The dialog stands at desktop row 1 and the desktop begins at screen row 1, so the
            // title is on screen row 2. The note starts at desktop row 16, which is screen row 17,
            // and its text is on row 19.
            titleRow = Row(2);
            noteRow = Row(19);
        })
        .Key(kbEnter);
    ResetDialog();
    EXPECT_THAT(dialog, HasSubstr("Reset Configuration")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("Items to reset:")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("[X] Calibration")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("[X] North calibration")) << dialog;
    EXPECT_THAT(dialog, HasSubstr("[ ] Communications settings")) << dialog;
    // The desktop fills screen rows 1 to 23. The note, five rows high,
    // leaves two of them free below it; on a screen of 25 rows the dialog
    // stands at desktop row 1.
    EXPECT_THAT(noteRow, HasSubstr("Select which configuration parameters to reset.")) << dialog;
    EXPECT_THAT(titleRow, HasSubstr("Reset Configuration")) << dialog;
    // Without the flush the rows read next could still show the picture from before the dialog
    // closed.
    app.Flush();
    EXPECT_THAT(Rows(0, 24), Not(HasSubstr("Select which configuration"))) << "the note goes with the dialog";
    EXPECT_TRUE(Settings.Calib == TCalibration{});
    EXPECT_TRUE(Settings.North == TNorthCalibration{});
    EXPECT_EQ(Settings.Comm.Baud, 2400) << "not checked";
    EXPECT_EQ(ResetChoice, rgCalibration | rgNorth);
}

TEST_F(SetupCommandsTest, ResetAsksNothingWhileTheDigitizerIsNotConfigured) {
    Settings = SiteSettings();
    NotConfigured = true;
    // The letters switch on two more boxes; calibration and north are checked from the start. The
    // script holds no answers, so a question would show up as keys that do not fit.
    driver.Type("s").Type("d").Key(kbEnter);
    ResetDialog();
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(ResetChoice, rgCalibration | rgNorth | rgComm | rgDataFormat);
    EXPECT_TRUE(Settings.Comm == TCommSettings{});
    EXPECT_EQ(Settings.FormatChoice, 0);
}

TEST_F(SetupCommandsTest, ResetOfAConfiguredDigitizerAsksAndNoGoesBackWithTheChoiceKept) {
    Settings = SiteSettings();
    NotConfigured = false;
    std::string question, again;
    // Calibration and north are checked too, but the question comes before anything is reset.
    // After No even those groups must be untouched, which the comparison of the whole record
    // shows. The boxes keep their marks, so the user can clear one and go on.
    driver.Type("s")
        .Key(kbEnter)
        .Then([&] { question = Rows(0, 24); })
        .Type("n")
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_THAT(question, HasSubstr("Are you sure you want to reset communication settings?")) << question;
    EXPECT_THAT(again, HasSubstr("[X] Communications settings")) << again;
    EXPECT_TRUE(Settings == SiteSettings()) << "nothing was reset";
    EXPECT_FALSE(NotConfigured);
}

TEST_F(SetupCommandsTest, ResetOfAConfiguredDigitizerResetsAfterBothYes) {
    Settings = SiteSettings();
    NotConfigured = false;
    std::string first, second;
    // Each of the two groups has a question of its own, communication first and data format
    // second. Nothing is reset until both are answered with Yes, and afterwards the program counts
    // as not configured again.
    driver.Type("s")
        .Type("d")
        .Key(kbEnter)
        .Then([&] { first = Rows(0, 24); })
        .Type("y")
        .Then([&] { second = Rows(0, 24); })
        .Type("y");
    ResetDialog();
    EXPECT_THAT(first, HasSubstr("Are you sure you want to reset communication settings?")) << first;
    EXPECT_THAT(second, HasSubstr("Are you sure you want to reset data format?")) << second;
    EXPECT_TRUE(Settings.Comm == TCommSettings{});
    EXPECT_TRUE(Settings.Ascii == TAsciiLayout{});
    EXPECT_TRUE(NotConfigured);
}

TEST_F(SetupCommandsTest, ResetOfADataFormatAnsweredNoGoesBackToo) {
    Settings = SiteSettings();
    NotConfigured = false;
    std::string again;
    // The other question has to lead back to the dialog in the same way, also when it is the only
    // one asked.
    driver.Type("d").Key(kbEnter).Type("n").Then([&] { again = Rows(0, 24); }).Key(kbEsc);
    ResetDialog();
    EXPECT_THAT(again, HasSubstr("[X] Data format")) << again;
    EXPECT_TRUE(Settings == SiteSettings());
}

TEST_F(SetupCommandsTest, ResetWithNothingCheckedSaysSoAndShowsTheDialogAgain) {
    Settings = SiteSettings();
    std::string notice, again;
    // The first two keys clear the boxes that are checked at the start. The notice is then
    // confirmed with Enter, which brings the dialog back, and Esc leaves it.
    driver.Type("c")
        .Type("n")
        .Key(kbEnter)
        .Then([&] { notice = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_THAT(notice, HasSubstr("At least one item must be checked.")) << notice;
    EXPECT_THAT(again, HasSubstr("Reset Configuration")) << again;
    EXPECT_TRUE(Settings == SiteSettings());
    // The empty choice is remembered, so the next dialog opens with no box checked and Enter leads
    // straight to the notice.
    EXPECT_EQ(ResetChoice, 0);

    // Closing the notice without OK ends the command.
    driver.Key(kbEnter).Key(kbEsc);
    ResetDialog();
    EXPECT_TRUE(driver.ScriptDone());
}

// The desktop of the 80 x 25 screen is 80 x 23 from screen row 1, so a
// centred dialog of w x h stands at ((80 - w) / 2, (23 - h) / 2).
TEST_F(SetupCommandsTest, TheSaveSetupDialogIsLaidOutAsDesigned) {
    std::string size, origin, texts, line, history, buttons;
    uint16_t helpCtx = 0, historyHelp = 0;
    int historyId = -1;
    driver
        .Then([&] {
            TView* d = Front();
            size = std::to_string(d->size.x) + " x " + std::to_string(d->size.y);
            origin = std::to_string(d->origin.x) + ", " + std::to_string(d->origin.y);
            helpCtx = d->helpCtx;
            for (TStaticText* t : ViewsOf<TStaticText>(d)) texts += t->text + " " + Bounds(t->GetBounds()) + ";";
            for (TInputLine* l : ViewsOf<TInputLine>(d)) line += Bounds(l->GetBounds());
            for (THistory* h : ViewsOf<THistory>(d)) {
                history += Bounds(h->GetBounds());
                historyId = h->historyId;
                historyHelp = h->helpCtx;
            }
            for (TButton* b : ViewsOf<TButton>(d)) buttons += b->title + ";";
        })
        .Key(kbEsc);
    SaveSetup();
    EXPECT_EQ(size, "39 x 9");
    // (80 - 39) / 2 = 20 and (23 - 9) / 2 = 7, both rounded down.
    EXPECT_EQ(origin, "20, 7");
    EXPECT_EQ(helpCtx, hcSaveSetupDialog);
    EXPECT_EQ(texts, "Setup File Name (3, 2, 18, 3);");
    EXPECT_EQ(line, "(3, 3, 33, 4)");
    // The history arrow begins at column 33, just where the input line ends, and is three columns
    // wide.
    EXPECT_EQ(history, "(33, 3, 36, 4)");
    // Save and Load use the same history number, so a name entered in one dialog is offered in the
    // other.
    EXPECT_EQ(historyId, 5);
    EXPECT_EQ(historyHelp, 0x03FF);
    EXPECT_EQ(buttons, "~O~k;Cancel;");
}

TEST_F(SetupCommandsTest, TheLoadSetupDialogAsksForDefFilesWithItsOwnHelpAndHistory) {
    std::string buttons;
    uint16_t helpCtx = 0;
    int historyId = -1;
    std::string wildCard;
    driver
        .Then([&] {
            auto* d = dynamic_cast<TFileDialog*>(Front());
            // If another view is in front, the start values stay as they are and the checks below
            // fail, where a null pointer would have ended the whole test program.
            if (!d) return;
            helpCtx = d->helpCtx;
            historyId = d->history->historyId;
            wildCard = d->wildCard;
            for (TButton* b : ViewsOf<TButton>(d)) buttons += b->title + ";";
        })
        .Key(kbEsc);
    LoadSetup();
    EXPECT_EQ(helpCtx, hcLoadSetupDialog);
    EXPECT_EQ(historyId, 5);
    EXPECT_EQ(wildCard, "*.DEF");
    EXPECT_EQ(buttons, "~O~K;Cancel;") << "the OK button only, and Cancel";
}

TEST_F(SetupCommandsTest, TheResetDialogIsLaidOutAsDesigned) {
    std::string size, origin, texts, boxes;
    uint16_t helpCtx = 0, boxesHelp = 0;
    driver
        .Then([&] {
            TView* d = Front();
            size = std::to_string(d->size.x) + " x " + std::to_string(d->size.y);
            origin = std::to_string(d->origin.x) + ", " + std::to_string(d->origin.y);
            helpCtx = d->helpCtx;
            for (TStaticText* t : ViewsOf<TStaticText>(d)) texts += t->text + " " + Bounds(t->GetBounds()) + ";";
            for (TCheckBoxes* c : ViewsOf<TCheckBoxes>(d)) {
                boxes += Bounds(c->GetBounds());
                boxesHelp = c->helpCtx;
            }
        })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_EQ(size, "35 x 14");
    // (80 - 35) / 2 = 22, rounded down. Centred, the dialog would stand at row (23 - 14) / 2 = 4
    // and reach down to row 17, over the note that starts at row 16; at row 1 it ends at row 14.
    EXPECT_EQ(origin, "22, 1") << "at desktop row 1 on a screen of fewer than 43 rows";
    EXPECT_EQ(helpCtx, hcResetDialog);
    EXPECT_EQ(texts, "Items to reset: (10, 2, 26, 3);");
    // The box is seven rows high, from 3 up to but not including 10, one row for each reset group.
    EXPECT_EQ(boxes, "(3, 3, 32, 10)");
    EXPECT_EQ(boxesHelp, hcResetDialog);
}

namespace {
struct ScreenRowsCase {
    const char* name;
    int rows;
    int dialogTop;  // in the desktop, which starts at screen row 1
    int noteTop;
};
void PrintTo(const ScreenRowsCase& c, std::ostream* os) { *os << c.name << " (" << c.rows << " rows)"; }
class ResetPlacementTest : public SetupCommandsTest, public ::testing::WithParamInterface<ScreenRowsCase> {};
}  // namespace

// The note window is five rows high and leaves two desktop rows free
// below it; the dialog is centred only on a screen of 43 rows or more.
TEST_P(ResetPlacementTest, TheDialogStandsAtTheTopOfTheDesktopOnlyOnASmallScreen) {
    driver.ResizeTo(80, GetParam().rows);
    // Taking one event lets the program handle the new size before the dialog opens. If the size
    // were not checked, the test could measure the old screen.
    TEvent resize;
    app.GetEvent(resize);
    ASSERT_EQ(app.size.y, GetParam().rows);
    int dialogTop = -1, noteTop = -1;
    driver
        .Then([&] {
            dialogTop = Front()->origin.y;
            // The note is found by its height of five rows among the views behind the dialog. If
            // it is missing, noteTop stays -1 and the check fails.
            TView* note = app.deskTop->FirstThat([&](TView* v) { return v != Front() && v->size.y == 5; });
            if (note) noteTop = note->origin.y;
        })
        .Key(kbEsc);
    ResetDialog();
    EXPECT_EQ(dialogTop, GetParam().dialogTop);
    EXPECT_EQ(noteTop, GetParam().noteTop);
}

// The desktop is two rows smaller than the screen, and the note stands seven rows above its end:
// 25 rows give 23 - 7 = 16 and 43 give 41 - 7 = 34. The centred dialog stands at (41 - 14) / 2 =
// 13 and (48 - 14) / 2 = 17. Rows42 and Rows43 lie on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Screens, ResetPlacementTest,
                         ::testing::Values(ScreenRowsCase{"Rows25", 25, 1, 16}, ScreenRowsCase{"Rows42", 42, 1, 33},
                                           ScreenRowsCase{"Rows43", 43, 13, 34}, ScreenRowsCase{"Rows50", 50, 17, 41}),
                         [](const ::testing::TestParamInfo<ScreenRowsCase>& testCase) { return testCase.param.name; });

namespace {
struct ResetItemCase {
    const char* name;
    const char* key;
    uint16_t group;
};
void PrintTo(const ResetItemCase& c, std::ostream* os) { *os << c.name << " (key " << c.key << ")"; }
class ResetItemTest : public SetupCommandsTest, public ::testing::WithParamInterface<ResetItemCase> {};
}  // namespace

// Item by item, from the first check box down, the reset groups from
// rgCalibration up.
TEST_P(ResetItemTest, ItsCheckBoxResetsItsGroup) {
    // The keys switch a box over, so one that is already checked would be cleared. Starting from 0
    // makes the result exactly the group of the one key.
    ResetChoice = 0;
    // Otherwise the communications and data format items would ask a question that the script does
    // not answer.
    NotConfigured = true;
    driver.Type(GetParam().key).Key(kbEnter);
    ResetDialog();
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(ResetChoice, GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ResetItemTest,
    ::testing::Values(ResetItemCase{"Calibration", "c", rgCalibration}, ResetItemCase{"NorthCalibration", "n", rgNorth},
                      ResetItemCase{"CommunicationsSettings", "s", rgComm},
                      ResetItemCase{"DataFormat", "d", rgDataFormat}, ResetItemCase{"PrinterPort", "p", rgPrinter},
                      ResetItemCase{"OutputPrecision", "o", rgPrecision}, ResetItemCase{"HpglParameters", "h", rgHpgl}),
    [](const ::testing::TestParamInfo<ResetItemCase>& testCase) { return testCase.param.name; });
