/*
 * Tests loading and saving the binary setup file against real files, links, devices and
 * permissions. A case lays out the folder and the globals (Settings, ConfigFileName,
 * UserConfigName and the flags), loads or saves, then checks the result, the message box, the
 * flags and the bytes on disk. SiteFile and SiteSettings are two views of one setup, so a load is
 * compared with the settings and a save with the bytes. Permission cases run through
 * AsOrdinaryUser and hand back text naming the first check that failed; an empty string means none
 * did.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "config_files_fixture.h"
#include "settings/config_format.h"
#include "ui/commands.h"

using ::testing::HasSubstr;
using ::testing::Value;

TEST_F(ConfigFilesTest, TheStartLoadsTheFileOfTheCurrentDirectory) {
    Write("VORNEL.DEF", SiteFile());
    // Set beforehand so that the check below sees the load clear it.
    ConfigNotFound = true;
    EXPECT_TRUE(LoadConfig());
    EXPECT_TRUE(Settings == SiteSettings());
    EXPECT_FALSE(NotConfigured);
    EXPECT_FALSE(ConfigNotFound);
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
}

TEST_F(ConfigFilesTest, TheStartFallsBackToTheProgramsDirectoryWhichLaterSavesGoTo) {
    // The current directory has no VORNEL.DEF, so the load moves on to this one and changes
    // ConfigFileName to its path.
    Write(dir / "prog" / "VORNEL.DEF", SiteFile());
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(ConfigFileName, ProgramDirConfigName);
    EXPECT_EQ(Settings.Comm.Baud, 2400);
}

TEST_F(ConfigFilesTest, NoFileAtStartShowsTheNotConfiguredNoteAndKeepsTheDefaultName) {
    EXPECT_FALSE(LoadConfig());
    EXPECT_EQ(broadcasts, std::vector<uint16_t>{cmNotConfigured});
    EXPECT_EQ(ConfigFileName, "VORNEL.DEF");
    EXPECT_TRUE(ConfigNotFound);
    EXPECT_TRUE(NotConfigured);
    EXPECT_TRUE(Settings == TSettings{});
}

TEST_F(ConfigFilesTest, AMissingFileTheUserNamedIsReportedAndThereIsNoFallback) {
    // A good file waits where the fallback would look; if the load went there, the settings would
    // no longer equal the defaults.
    Write(dir / "prog" / "VORNEL.DEF", SiteFile());
    ConfigFileName = "missing.def";
    UserConfigName = true;
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(LoadConfig());
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("Cannot find the file missing.def (No such file or directory)")) << box;
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_EQ(ConfigFileName, "missing.def");
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_TRUE(ConfigNotFound);
}

namespace {
// One path that is not a usable file. The name becomes the last part of the test's name, where
// GoogleTest takes no blanks or punctuation.
struct NotAFileCase {
    const char* name;
    const char* path;    // relative paths are made in the test's folder
    const char* reason;  // as the message gives it
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the struct as raw bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name << " (" << c.path << ")"; }
// A class of its own because GoogleTest wants one fixture class for a whole suite, and the plain
// tests already use ConfigFilesTest.
class NotAFileTest : public ConfigFilesTest, public ::testing::WithParamInterface<NotAFileCase> {};
}

// A FIFO is never read, so the start cannot hang on one; a device is not
// even opened.
TEST_P(NotAFileTest, CountsAsNotFound) {
    const std::string path = GetParam().path;
    // Only the folder and the FIFO have to be made; the devices are there already, and the empty
    // name stands for nothing on the disk.
    if (path == "folder") fs::create_directory("folder");
    if (path == "fifo") {
        ASSERT_EQ(mkfifo("fifo", 0600), 0);
    }
    ConfigFileName = path;
    UserConfigName = true;
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(LoadConfig());
    // With the empty name the two blanks around it meet, so the text looked for has a double blank
    // before the bracket.
    EXPECT_THAT(box, HasSubstr("Cannot find the file " + path + " (" + GetParam().reason + ")")) << box;
    EXPECT_TRUE(NotConfigured);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest,
                         ::testing::Values(NotAFileCase{"Directory", "folder", "Is a directory"},
                                           NotAFileCase{"Fifo", "fifo", "not a regular file"},
                                           NotAFileCase{"NullDevice", "/dev/null", "not a regular file"},
                                           NotAFileCase{"ZeroDevice", "/dev/zero", "not a regular file"},
                                           NotAFileCase{"EmptyName", "", "No such file or directory"}),
                         [](const ::testing::TestParamInfo<NotAFileCase>& testCase) { return testCase.param.name; });

// A setup shared read-only is a setup: it loads.
TEST_F(ConfigFilesTest, AReadOnlyFileLoads) {
    Write("site.def", SiteFile());
    // The mode is set after the writing, since an ordinary user could not open a 0444 file to fill
    // it.
    ASSERT_EQ(chmod("site.def", 0444), 0);
    HandToOrdinaryUser("site.def");
    ConfigFileName = "site.def";
    UserConfigName = true;
    const std::string problem = AsOrdinaryUser([&]() -> std::string {
        if (!LoadConfig()) return "not loaded";
        if (!(Settings == SiteSettings())) return "settings differ";
        // Read-only is not the same as protected: ConfigFileProtected stays false here, while a
        // file that could not be read sets it.
        if (NotConfigured || ConfigFileProtected) return "flags";
        return "";
    });
    EXPECT_EQ(problem, "");
}

TEST_F(ConfigFilesTest, AnUnreadableFileCountsAsNotFoundSaysWhyAndIsNotSavedOver) {
    Write("site.def", SiteFile());
    // Mode 0200 lets the owner write but not read. The load fails, yet the mode alone would not
    // stop a save from writing over the file.
    ASSERT_EQ(chmod("site.def", 0200), 0);
    HandToOrdinaryUser("site.def");
    ConfigFileName = "site.def";
    UserConfigName = true;
    const std::string problem = AsOrdinaryUser([&]() -> std::string {
        std::string box;
        ExpectBox(box);
        if (LoadConfig()) return "loaded";
        if (!Value(box, HasSubstr("Cannot find the file site.def (Permission denied)"))) return "box: " + box;
        if (!(Settings == TSettings{})) return "settings changed";
        if (!ConfigFileProtected) return "not protected";
        // A file that is there is not written over by a save the user did
        // not ask for.
        NotConfigured = false;
        ExpectBox(box);
        if (SaveConfig()) return "saved";
        if (!Value(box, HasSubstr("Setup not saved: site.def did not load as a setup file.")))
            return "save box: " + box;
        return "";
    });
    EXPECT_EQ(problem, "");
    // Made readable again so that the bytes can be compared.
    ASSERT_EQ(chmod("site.def", 0644), 0);
    EXPECT_EQ(Read("site.def"), SiteFile());
}

TEST_F(ConfigFilesTest, AWrongHeaderIsInvalidAndChangesNothing) {
    std::string bytes = SiteFile();
    // The file begins with 20, the length of the header text that follows; 19 no longer fits it.
    bytes[0] = 19;
    Write("VORNEL.DEF", bytes);
    ConfigNotFound = true;
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(LoadConfig());
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_TRUE(NotConfigured);
    EXPECT_TRUE(ConfigNotFound) << "the flags are not cleared";
}

TEST_F(ConfigFilesTest, AShortFileFailsWithoutAWordAndKeepsItsWholeFields) {
    // ScaleX takes bytes 297 to 306 and ScaleY 307 to 316, counted from 0. A cut at 310 leaves
    // three of ScaleY's ten bytes, so ScaleY keeps its default of 1 while the fields before it are
    // already stored.
    Write("VORNEL.DEF", SiteFile(Version206, 310));
    ConfigNotFound = true;
    EXPECT_FALSE(LoadConfig());
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_TRUE(NotConfigured);
    EXPECT_TRUE(ConfigNotFound);
    EXPECT_EQ(Settings.Comm.Baud, 2400) << "read before the cut";
    EXPECT_EQ(Settings.Calib.ScaleX, 10) << "read before the cut";
    EXPECT_EQ(Settings.Calib.ScaleY, 1) << "cut in the middle";
}

// A read that failed after every byte had come is no load, though the
// bytes decode whole.
TEST_F(ConfigFilesTest, AReadErrorAfterAllBytesArrivedIsAFailedLoad) {
    ConfigNotFound = true;
    UserConfigName = true;
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(LoadConfigBytes(TReadResult::ReadError, SiteFile()));
    EXPECT_THAT(box, HasSubstr("Invalid configuration file.")) << box;
    EXPECT_TRUE(NotConfigured);
    EXPECT_TRUE(ConfigNotFound) << "the flags are not cleared";
    // The same bytes with the result Read do load, so it was the result alone that made the first
    // call fail.
    EXPECT_TRUE(LoadConfigBytes(TReadResult::Read, SiteFile()));
    EXPECT_FALSE(NotConfigured);
}

// 38400 baud and mark parity are line settings the host gives a serial
// device: kept and used, and the exit save writes the file back as it was.
TEST_F(ConfigFilesTest, ARateAndParityBeyondTheDialogsButtonsSurviveALoadAndASaveByteForByte) {
    std::string bytes = SiteFile();
    // Offsets count from 0: Format is at 285, the port at 286, the baud rate at 287 and 288,
    // parity at 289, data bits at 290 and 291. Words are stored low byte first, so 38400 (0x9600)
    // is 00 96. The length 2 is needed because a string built without it would end at the zero
    // byte, and the replace would then shorten the file.
    bytes.replace(287, 2, std::string("\x00\x96", 2));  // 38400
    bytes[289] = 'm';
    bytes.replace(290, 2, std::string("\x05\x00", 2));  // 5 data bits
    Write("VORNEL.DEF", bytes);
    EXPECT_TRUE(LoadConfig());
    EXPECT_TRUE(driver.ScriptDone()) << "nothing to tell";
    EXPECT_EQ(Settings.Comm.Baud, 38400);
    EXPECT_EQ(Settings.Comm.Parity, 'm');
    EXPECT_EQ(Settings.Comm.DataBits, 5);
    EXPECT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.DEF"), bytes);
}

// A value the host cannot use is named with its field, not used, and
// written back as it was.
TEST_F(ConfigFilesTest, AValueTheHostCannotUseIsNamedAndWrittenBackUnchanged) {
    std::string bytes = SiteFile();
    // 12345 is 0x3039, stored low byte first as 39 30.
    bytes.replace(287, 2, std::string("\x39\x30", 2));  // 12345 baud
    bytes.replace(290, 2, std::string("\x09\x00", 2));  // 9 data bits
    Write("VORNEL.DEF", bytes);
    std::string box;
    ExpectBox(box);
    EXPECT_TRUE(LoadConfig());
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("Not used from VORNEL.DEF (kept in it): baud rate 12345, data bits 9.")) << box;
    EXPECT_EQ(Settings.Comm.Baud, 9600) << "the value in use is the one before";
    EXPECT_EQ(Settings.Comm.DataBits, 8);
    // A load with refused values is still a load: the other fields count and the setup is known.
    EXPECT_FALSE(NotConfigured);
    EXPECT_TRUE(SaveConfig());
    // The bytes still hold 12345 and 9, not the 9600 and 8 in use, so a save must not build these
    // fields from Settings alone.
    EXPECT_EQ(Read("VORNEL.DEF"), bytes);
}

TEST_F(ConfigFilesTest, ADefaultSaveWritesThe493BytesAndMakesTheSetupKnown) {
    EXPECT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.DEF"), DefaultFile());
    EXPECT_FALSE(NotConfigured);
    // The whole list is compared so that a helper file left behind by the save would show.
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"}));
}

TEST_F(ConfigFilesTest, ASaveReplacesTheOldFileAndKeepsItsPermissions) {
    Write("VORNEL.DEF", DefaultFile());
    ASSERT_EQ(chmod("VORNEL.DEF", 0640), 0);
    Settings = SiteSettings();
    EXPECT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
    struct stat st;
    ASSERT_EQ(stat("VORNEL.DEF", &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits, with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"}));
}

TEST_F(ConfigFilesTest, ASaveThroughALinkReplacesTheFileItPointsAt) {
    Write(dir / "prog" / "real.def", DefaultFile());
    fs::create_symlink(dir / "prog" / "real.def", "VORNEL.DEF");
    Settings = SiteSettings();
    EXPECT_TRUE(SaveConfig());
    // The link must stay a link; if the save put a plain file in its place, real.def would keep
    // the old setup.
    EXPECT_TRUE(fs::is_symlink("VORNEL.DEF"));
    EXPECT_EQ(Read(dir / "prog" / "real.def"), SiteFile());
}

TEST_F(ConfigFilesTest, ASaveOntoADeviceIsRefusedAndLeavesTheDevice) {
    // A write to this device fails for want of space, but the reason expected below is the kind of
    // file.
    ConfigFileName = "/dev/full";
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(SaveConfig());
    EXPECT_THAT(box, HasSubstr("ERROR!")) << box;
    EXPECT_THAT(box, HasSubstr("Cannot save defaults to file /dev/full (not a regular file)")) << box;
    // A save that moved a new file onto the name would have put a plain file in place of the
    // device.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(NotConfigured);
}

TEST_F(ConfigFilesTest, ASaveIntoAMissingFolderCannotCreateTheFile) {
    ConfigFileName = (dir / "nowhere" / "VORNEL.DEF").string();
    std::string box;
    ExpectBox(box);
    EXPECT_FALSE(SaveConfig());
    // The path is absolute and long enough to wrap in the box, so the words are joined before the
    // search.
    EXPECT_THAT(BoxWords(box), HasSubstr("Cannot save defaults to file " + (dir / "nowhere").string())) << box;
    EXPECT_THAT(BoxWords(box), HasSubstr("(No such file or directory)")) << box;
}

// A name no file can have is a file that cannot be created: the save
// says so, as it does for a missing folder, rather than failing without a
// word (the exit save would lose the setup unseen).
TEST_F(ConfigFilesTest, ASaveUnderANameNoFileCanHaveCannotCreateTheFile) {
    // The second name has 304 characters, above the 255 that Linux file systems commonly allow.
    // Both rounds need their own ExpectBox, and ScriptDone shows that the box of that round did
    // come up.
    for (const std::string& name : {std::string(), std::string(300, 'n') + ".DEF"}) {
        ConfigFileName = name;
        std::string box;
        ExpectBox(box);
        EXPECT_FALSE(SaveConfig()) << name.size();
        EXPECT_THAT(box, HasSubstr("ERROR!")) << box;
        EXPECT_THAT(box, HasSubstr("Cannot save defaults to file")) << box;
        EXPECT_TRUE(driver.ScriptDone()) << name.size();
        EXPECT_TRUE(NotConfigured);
        EXPECT_EQ(Names(), std::vector<std::string>({"prog"})) << "the new file is removed";
    }
}

TEST_F(ConfigFilesTest, ASaveThatRunsOutOfDiskLeavesTheOldFileByteForByte) {
    Write("VORNEL.DEF", SiteFile());
    // Makes the new contents differ from the old, so that a file written over, even in part, would
    // not pass the comparison below.
    Settings.Comm.Baud = 1200;
    bool saved = true;
    std::string box;
    ExpectBox(box);
    {
        // The 493 bytes do not fit in 100, so the write fails partway with the error File too
        // large. The block ends the limit before the checks, because it holds for the whole
        // process and would cut its other file writes as well.
        TFileSizeLimit full(100);
        saved = SaveConfig();
    }
    EXPECT_FALSE(saved);
    EXPECT_THAT(box, HasSubstr("ERROR!")) << box;
    EXPECT_THAT(box, HasSubstr("Cannot save defaults to file VORNEL.DEF (File too large)"))
        << "a full disk is no save: " << box;
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"})) << "the new file is removed";
    EXPECT_TRUE(NotConfigured) << "keeps its value";
}

TEST_F(ConfigFilesTest, ASaveIntoAReadOnlyFolderLeavesTheOldFileByteForByte) {
    Write("VORNEL.DEF", SiteFile());
    HandToOrdinaryUser("VORNEL.DEF");
    // Only the folder is closed to writing. The save fails because no new file can be made in it,
    // which is also what keeps the old one whole.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const std::string problem = AsOrdinaryUser([&]() -> std::string {
        std::string box;
        ExpectBox(box);
        if (SaveConfig()) return "saved";
        if (!Value(box, HasSubstr("Cannot save defaults to file VORNEL.DEF (Permission denied)"))) return "box: " + box;
        return "";
    });
    EXPECT_EQ(problem, "");
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"}));
}

// Said plainly, and once: the exit save and the save after each
// calibration do not say it again; a save the user asks for is answered.
TEST_F(ConfigFilesTest, AReadOnlyFileIsNotSavedOverAndThatIsToldOnce) {
    Write("VORNEL.DEF", SiteFile());
    ASSERT_EQ(chmod("VORNEL.DEF", 0444), 0);
    HandToOrdinaryUser("VORNEL.DEF");
    const std::string problem = AsOrdinaryUser([&]() -> std::string {
        std::string box;
        ExpectBox(box);
        if (SaveConfig()) return "saved";
        if (!Value(box, HasSubstr("Setup not saved: VORNEL.DEF is read-only."))) return "box: " + box;
        // A read-only file is the user's choice and not an error, so the wording for failed saves
        // must not appear.
        if (Value(box, HasSubstr("Cannot save"))) return "told as a failure: " + box;
        if (SaveConfig()) return "saved the second time";
        if (!driver.ScriptDone()) return "the second save said something";
        // What has been told is remembered by file name. Forgetting it stands for a save the user
        // asks for, which gets the message again.
        ForgetToldSave("VORNEL.DEF");
        ExpectBox(box);
        if (SaveConfig() || !Value(box, HasSubstr("Setup not saved: VORNEL.DEF is read-only.")))
            return "asked again: " + box;
        return "";
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(Read("VORNEL.DEF"), SiteFile());
}

TEST_F(ConfigFilesTest, AnHpglNameTooLongToStoreIsToldAndTheDefaultNameStored) {
    // The name has 10 + 80 + 4 = 94 characters and the field has room for 79. It is not cut to
    // fit, since a shortened path would name another file; the default goes into the file instead,
    // and the save still succeeds.
    Settings.Hpgl.OutputFile = "/srv/maps/" + std::string(80, 'x') + ".hpg";
    std::string box;
    ExpectBox(box);
    EXPECT_TRUE(SaveConfig());
    EXPECT_THAT(box, HasSubstr("WARNING!")) << box;
    EXPECT_THAT(box, HasSubstr("HPGL output name too long to save; the setup keeps HGPLFILE.")) << box;
    EXPECT_EQ(Read("VORNEL.DEF"), DefaultFile());
    EXPECT_EQ(Settings.Hpgl.OutputFile.size(), 94u) << "the program goes on with the whole name";
}
