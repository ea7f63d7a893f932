/*
 * Tests the key = value text that TCompanion holds in memory and that is stored beside the setup
 * file. The plain tests drive an object directly: Set and Parse fill it, Get and Text show what it
 * kept. The tests on ConfigFilesTest go through the global Settings.Companion with SaveConfig and
 * LoadConfig, in a fresh folder made the current directory, so relative names land there. Where a
 * box is due, ExpectBox is queued before the call that opens it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config_files_fixture.h"
#include "settings/companion.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
constexpr const char* header = "# Vornel keeps here what its setup file cannot hold: key = value, one a line.\n";
}

TEST(CompanionTest, KeysSetGetAndEraseInTheOrderTheyCame) {
    TCompanion c;
    EXPECT_TRUE(c.Empty());
    c.Set("comm.baud", "38400");
    c.Set("export.format", " GPKG ");
    // A second Set of a key replaces its value in the old place: comm.baud stays ahead of
    // export.format in the text below.
    c.Set("comm.baud", "19200");
    EXPECT_EQ(c.Get("comm.baud"), "19200");
    EXPECT_EQ(c.Get("export.format"), "GPKG");
    EXPECT_EQ(c.Get("map.crs"), std::nullopt);
    EXPECT_EQ(c.Get("map.crs", "EPSG:4326"), "EPSG:4326");
    EXPECT_EQ(c.Text(), std::string(header) + "comm.baud = 19200\nexport.format = GPKG\n");
    c.Erase("comm.baud");
    EXPECT_EQ(c.Text(), std::string(header) + "export.format = GPKG\n");
}

TEST(CompanionTest, AValueIsOneLineAndAKeyMustBeAName) {
    TCompanion c;
    // The value is cut at the line break; kept whole, it would read back as a second setting named
    // more.
    c.Set("export.layer", "roads\nmore = text");
    c.Set("", "x");
    c.Set("9lives", "x");
    c.Set("has space", "x");
    EXPECT_EQ(c.Text(), std::string(header) + "export.layer = roads\n");
}

TEST(CompanionTest, AFileReadBackIsWrittenAsItWasWithUnknownKeysAndComments) {
    const std::string text =
        std::string(header) + "# my own note\n\nfuture.key = what a newer Vornel wrote\ncomm.baud = 38400\n";
    TCompanion c;
    EXPECT_TRUE(c.Parse(text).empty());
    EXPECT_EQ(c.Text(), text);
    EXPECT_EQ(c.Get("future.key"), "what a newer Vornel wrote");
}

TEST(CompanionTest, DamagedLinesAreNamedNotUsedAndKeptAsComments) {
    TCompanion c;
    const std::vector<int> damaged =
        c.Parse("comm.baud = 38400\r\nno equals sign here\n= no key\ncomm.baud = 1200\n9x = y\nmap.crs=EPSG:31467");
    EXPECT_THAT(damaged, ElementsAre(2, 3, 4, 5));
    EXPECT_EQ(c.Get("comm.baud"), "38400") << "a second line of a key does not replace the first";
    EXPECT_EQ(c.Get("map.crs"), "EPSG:31467") << "a last line without its line end";
    EXPECT_THAT(c.Text(), HasSubstr("# not read: no equals sign here\n"));
    // Parse starts afresh: comm.baud, still held from the first reading, is not counted as a
    // repeat.
    EXPECT_TRUE(c.Parse(c.Text()).empty()) << "what was kept reads again without complaint";
}

TEST(CompanionTest, AResetForgetsTheKeysOfItsGroupsOnly) {
    TCompanion c;
    c.Set("comm.port.1", "/dev/serial/by-id/usb-tablet");
    c.Set("calibration.fit", "affine");
    c.Set("hpgl.pen", "2");
    c.Set("export.format", "GPKG");
    c.ResetGroups(rgComm | rgHpgl);
    EXPECT_EQ(c.Get("comm.port.1"), std::nullopt);
    EXPECT_EQ(c.Get("hpgl.pen"), std::nullopt);
    EXPECT_EQ(c.Get("calibration.fit"), "affine");
    EXPECT_EQ(c.Get("export.format"), "GPKG") << "keys of no group are never reset";
    Settings.Companion = c;
    // A group reset reaches the companion inside the global settings too; ResetSettingsState then
    // drops even export.format, which no group covers.
    ResetSettings(rgCalibration);
    EXPECT_EQ(Settings.Companion.Get("calibration.fit"), std::nullopt);
    ResetSettingsState();
    EXPECT_TRUE(Settings.Companion.Empty());
}

TEST(CompanionTest, TheNameFollowsTheSetupFile) {
    EXPECT_EQ(CompanionFileName("VORNEL.DEF"), "VORNEL.INI");
    EXPECT_EQ(CompanionFileName("/home/ana/maps/site.def"), "/home/ana/maps/site.INI");
    EXPECT_EQ(CompanionFileName("backup"), "backup.INI");
    // The dot belongs to the folder, so the ending is added to setup and dir.v2 stays whole.
    EXPECT_EQ(CompanionFileName("dir.v2/setup"), "dir.v2/setup.INI");
}

TEST_F(ConfigFilesTest, ASetupWithNothingBeyondItsFileGetsNoCompanion) {
    EXPECT_TRUE(SaveConfig());
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"}));
}

TEST_F(ConfigFilesTest, TheCompanionIsSavedAndLoadedWithTheSetup) {
    Settings.Companion.Set("comm.baud", "38400");
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.INI"), std::string(header) + "comm.baud = 38400\n");
    // Emptied so that the value checked after the load can have come only from the file.
    Settings.Companion = TCompanion();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(Settings.Companion.Get("comm.baud"), "38400");

    // Once there, it is kept up to date even when it has nothing left.
    Settings.Companion.Erase("comm.baud");
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.INI"), header);
}

TEST_F(ConfigFilesTest, ASetupWithoutItsCompanionLoadsWithoutTheOldKeys) {
    Write("VORNEL.DEF", SiteFile());
    // A key left from an earlier setup must not live on in the next one.
    Settings.Companion.Set("comm.baud", "38400");
    ASSERT_TRUE(LoadConfig());
    EXPECT_TRUE(Settings.Companion.Empty());
}

TEST_F(ConfigFilesTest, ADamagedCompanionIsNamedButTheSetupStillLoads) {
    Write("VORNEL.DEF", SiteFile());
    Write("VORNEL.INI", "comm.baud = 38400\nthis is not a setting\n");
    std::string shown;
    ExpectBox(shown);
    EXPECT_TRUE(LoadConfig());
    // The 2 is the place of the bad line, not a count: just one line is damaged.
    EXPECT_THAT(shown, HasSubstr("Lines not read in VORNEL.INI: 2"));
    EXPECT_EQ(Settings.Comm.Baud, 2400);
    EXPECT_EQ(Settings.Companion.Get("comm.baud"), "38400");
}

TEST_F(ConfigFilesTest, ACompanionThatCannotBeWrittenIsTold) {
    // A folder under the companion's name makes the write fail whatever rights the test runs with.
    // The false result does not mean that nothing was written.
    fs::create_directory("VORNEL.INI");
    Settings.Companion.Set("comm.baud", "38400");
    std::string shown;
    ExpectBox(shown);
    EXPECT_FALSE(SaveConfig());
    EXPECT_THAT(shown, HasSubstr("Cannot save defaults to file VORNEL.INI"));
    EXPECT_EQ(Read("VORNEL.DEF"), DefaultFile()) << "the setup itself is saved";
}
