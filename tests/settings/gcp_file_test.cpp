/*
 * Tests the text file that holds the control points beside a setup file, first as pure text
 * (GcpFileName, GcpText, ParseGcp), then through SaveConfig and LoadConfig in the fixture's
 * folder. The matrix at the top of the point file ties the two files together: points are used
 * only if it equals the matrix of the setup loaded with them. The later tests work on the global
 * Settings and ConfigFileName and look at the files, the message boxes and the order of writing. A
 * point file that fails to load or save must not keep the setup from being loaded or saved.
 */
#include "settings/gcp_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "config_files_fixture.h"
#include "settings/config_format.h"
#include "support/case_names.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// 0.1/3 and 1/7 have no finite binary form, so they come back equal only if the text carries
// enough digits for the whole mantissa. The others add very small, large and negative numbers.
const TMatrix3 kMatrix = {{{0.1L / 3, 1e-300L, -2e-6L}, {-0.007L, 1.0L / 7, 1e-7L}, {512345.125L, -4e6L, 1}}};

// Tablet X and Y, map X and Y, then whether the point is in use. The second point is out of use,
// so a lost flag shows.
const TControlPoints kPoints = {{1000, 1000.5L, 500, 200, true},
                                {-7, 1e-5L, 8.123456789L, 47.987654321L, false},
                                {30000, 29999, -0.1L, 1.0L / 3, true}};

// One line in the file, although the literal is in two pieces; it has to be the first line.
const char* const kHeader =
    "# Vornel control points: number, tablet X and Y, map X and Y, 1 in use or 0 not; the matrix of their "
    "calibration first.\n";

}  // namespace

TEST(GcpFileTest, TheNameFollowsTheSetupFile) {
    EXPECT_EQ(GcpFileName("VORNEL.DEF"), "VORNEL.GCP");
    EXPECT_EQ(GcpFileName("/home/ana/maps/site.def"), "/home/ana/maps/site.GCP");
    // A dot in a folder's name does not begin an extension, so the new one is appended and the
    // folder stays as it is.
    EXPECT_EQ(GcpFileName("dir.v2/setup"), "dir.v2/setup.GCP");
}

TEST(GcpFileTest, TheMatrixAndThePointsComeBackToTheLastBit) {
    const std::string text = GcpText(kMatrix, kPoints);
    // The number in front is the point's place in the list, counted from 1, and is not stored in
    // the point.
    EXPECT_THAT(text, HasSubstr("\n1 1000 1000.5 500 200 1\n"));
    EXPECT_THAT(text, HasSubstr("\n2 -7 1e-05 "));
    EXPECT_EQ(text.substr(0, std::string(kHeader).size()), kHeader);
    const TGcpContents back = ParseGcp(text);
    ASSERT_TRUE(back.Matrix);
    EXPECT_EQ(*back.Matrix, kMatrix);
    EXPECT_EQ(back.Points, kPoints);
    EXPECT_THAT(back.Damaged, IsEmpty());
}

TEST(GcpFileTest, AFileEditedByHandWithCrLfBlanksAndCommentsIsRead) {
    const TGcpContents back =
        ParseGcp("\r\n# my points\r\n  matrix =  1 0 0  0 1 0  0 0 1 \r\n\t7   10 20  1.5e3 -2   0\r\n");
    ASSERT_TRUE(back.Matrix);
    EXPECT_EQ(*back.Matrix, (TMatrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    // The point numbered 7 becomes the first and only element: the number must be there but does
    // not choose a place in the list.
    EXPECT_THAT(back.Points, ElementsAre(TControlPoint{10, 20, 1500, -2, false}));
}

namespace {
struct DamagedCase {
    const char* name;
    const char* line;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name << " " << Quoted(c.line); }
class DamagedLineTest : public ::testing::TestWithParam<DamagedCase> {};
}  // namespace

TEST_P(DamagedLineTest, IsNamedAndSkippedAndTheRestIsRead) {
    // The damaged line is the third, between two good points, so Damaged must hold exactly 3 and
    // the point after it shows that reading went on.
    const std::string text =
        "matrix = 1 0 0 0 1 0 0 0 1\n1 0 0 0 0 1\n" + std::string(GetParam().line) + "\n3 100 100 10 10 0\n";
    const TGcpContents back = ParseGcp(text);
    EXPECT_THAT(back.Damaged, ElementsAre(3));
    ASSERT_TRUE(back.Matrix);
    EXPECT_THAT(back.Points, ElementsAre(TControlPoint{0, 0, 0, 0, true}, TControlPoint{100, 100, 10, 10, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLineTest,
    ::testing::Values(DamagedCase{"FiveFields", "2 1 2 3 4"}, DamagedCase{"SevenFields", "2 1 2 3 4 1 1"},
                      DamagedCase{"FlagNeitherZeroNorOne", "2 1 2 3 4 2"}, DamagedCase{"Comma", "2 1,5 2 3 4 1"},
                      DamagedCase{"NotANumber", "2 nan 2 3 4 1"}, DamagedCase{"PastTheRange", "2 1e99999 2 3 4 1"},
                      DamagedCase{"NoNumber", "x 1 2 3 4 1"}, DamagedCase{"SecondMatrix", "matrix = 2 0 0 0 2 0 0 0 1"},
                      DamagedCase{"Text", "these are my points"}),
    TPrintedCaseName());

TEST(GcpFileTest, AMatrixThatCannotBeReadLeavesNoneAndPointsPastTwentyAreNotTaken) {
    std::string text = "matrix = 1 0 0 0 1 0 0 0\n";
    for (int i = 1; i <= 22; ++i) text += std::to_string(i) + " " + std::to_string(i) + " 0 0 0 1\n";
    const TGcpContents back = ParseGcp(text);
    EXPECT_FALSE(back.Matrix);
    EXPECT_EQ(back.Points.size(), MaxControlPoints);
    EXPECT_THAT(back.Damaged, ElementsAre(1, 22, 23));
}

// The points are saved and loaded with the setup file.
TEST_F(ConfigFilesTest, TheControlPointsAreSavedAndLoadedWithTheSetupAndItsMatrix) {
    Settings.Calib.Matrix = kMatrix;
    Settings.ControlPoints = kPoints;
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.GCP"), GcpText(kMatrix, kPoints));
    // Empties what was saved, so that the values compared below can only come from the files.
    Settings.ControlPoints.clear();
    Settings.Calib = TCalibration{};
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(Settings.Calib.Matrix, kMatrix);
    EXPECT_EQ(Settings.ControlPoints, kPoints);
}

TEST_F(ConfigFilesTest, ASetupWithoutPointsWritesNoPointFileAndLeavesOneThere) {
    // No points are set, so the save makes only the setup file; the second save must not touch a
    // point file that is already there either.
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Names(), std::vector<std::string>({"VORNEL.DEF", "prog"}));
    Write("VORNEL.GCP", "someone's points\n");
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Read("VORNEL.GCP"), "someone's points\n") << "points are never replaced by none";
}

TEST_F(ConfigFilesTest, PointsOfAnotherCalibrationAreNotUsedAndTheUserIsTold) {
    Write("VORNEL.DEF", SiteFile());
    TSettings site;
    ASSERT_EQ(DecodeConfig(SiteFile(), site), TConfigDecode::Complete);
    TMatrix3 other = site.Calib.Matrix;
    // A difference of 1 in a single element is enough to make the point file belong to another
    // calibration.
    other[2][0] += 1;
    for (const TMatrix3& matrix : {other, site.Calib.Matrix}) {
        Write("VORNEL.GCP", GcpText(matrix, kPoints));
        std::string shown;
        if (matrix == other) ExpectBox(shown);
        // A point left from before, which must go in both rounds: replaced by the file's points if
        // they fit, removed if they do not.
        Settings.ControlPoints = {{1, 2, 3, 4}};
        EXPECT_TRUE(LoadConfig()) << "the setup loads all the same";
        if (matrix == other) {
            EXPECT_THAT(shown, HasSubstr("Control points not used: VORNEL.GCP does not belong to this calibration."));
            EXPECT_THAT(Settings.ControlPoints, IsEmpty());
        } else {
            EXPECT_EQ(Settings.ControlPoints, kPoints);
        }
    }
}

TEST_F(ConfigFilesTest, ADamagedPointFileIsNamedButTheSetupAndTheGoodPointsLoad) {
    Write("VORNEL.DEF", SiteFile());
    TSettings site;
    ASSERT_EQ(DecodeConfig(SiteFile(), site), TConfigDecode::Complete);
    Write("VORNEL.GCP", GcpText(site.Calib.Matrix, kPoints) + "4 1 2 3\n");
    std::string shown;
    ExpectBox(shown);
    EXPECT_TRUE(LoadConfig());
    EXPECT_THAT(shown, HasSubstr("Lines not read in VORNEL.GCP: 6"));
    EXPECT_EQ(Settings.ControlPoints, kPoints);
    EXPECT_EQ(Settings.Comm.Baud, 2400);
}

TEST_F(ConfigFilesTest, APointFileThatCannotBeWrittenIsToldAndTheSetupIsSaved) {
    // A folder of that name stops the file from being put there, whoever runs the test. The result
    // is false although the setup itself was written.
    fs::create_directory("VORNEL.GCP");
    Settings.ControlPoints = kPoints;
    std::string shown;
    ExpectBox(shown);
    EXPECT_FALSE(SaveConfig());
    EXPECT_THAT(shown, HasSubstr("Cannot save defaults to file VORNEL.GCP"));
    EXPECT_EQ(Read("VORNEL.DEF"), EncodeConfig(Settings));
}

// The setup file is written first: a point file or a companion that may
// not be written must not be told as a setup that was not saved, or the
// user takes the calibration in force for lost.
TEST_F(ConfigFilesTest, AReadOnlyPointFileOrCompanionIsToldAsSuchAndTheSetupIsSaved) {
    for (const char* name : {"VORNEL.GCP", "VORNEL.INI"}) {
        SCOPED_TRACE(name);
        Write(name, "kept\n");
        ASSERT_EQ(chmod(name, 0444), 0);
        // Permission bits do not hold back root, so the file changes hands and the save runs as an
        // ordinary user.
        HandToOrdinaryUser(name);
        Settings.ControlPoints = kPoints;
        Settings.Companion.Set("calibration.fit", "affine");
        ForgetToldSave("VORNEL.DEF");
        const std::string problem = AsOrdinaryUser([&]() -> std::string {
            std::string box;
            ExpectBox(box);
            if (SaveConfig()) return "saved";
            const std::string what = std::string(name) == "VORNEL.GCP" ? "Control points" : "Companion file";
            // The box's row that says why, alone, should the test fail.
            const size_t at = box.rfind('\n', box.find(" read-only."));
            const std::string said = at == std::string::npos ? box : box.substr(at, box.find('\n', at + 1) - at);
            if (said.find(what + " not saved: " + name + " is read-only.") == std::string::npos) return "said" + said;
            if (said.find("Setup not saved") != std::string::npos) return "told as a setup not saved" + said;
            return "";
        });
        EXPECT_EQ(problem, "");
        EXPECT_EQ(Read(name), "kept\n");
        EXPECT_EQ(Read("VORNEL.DEF"), EncodeConfig(Settings));
        // Clears the way for the next round, in which only the other file may be in the way.
        ASSERT_EQ(chmod(name, 0644), 0);
        fs::remove(name);
    }
}

// A kill or a power cut during a save must not leave a new setup beside
// the control points of the one before (they would not be used at the next
// start, and the points just taken would be lost): the three files are all
// written and on the disk before the first is put in place. The order is
// read from the kernel's own account of the folder.
TEST_F(ConfigFilesTest, TheSetupAndTheFilesBesideItAreAllWrittenBeforeAnyIsPutInPlace) {
    Settings.ControlPoints = kPoints;
    Settings.Companion.Set("calibration.fit", "affine");
    // The first save makes the three files before the watch begins, so the events belong to the
    // second save alone.
    ASSERT_TRUE(SaveConfig());
    // Non-blocking, so that reading ends once the queue is empty instead of waiting for further
    // events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    Settings.Calib.Matrix = kMatrix;
    const bool saved = SaveConfig();
    std::vector<std::string> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Closing a file after writing counts as "written", a rename into place as "put" with
            // the final name. The names used while writing are left out, as only the order
            // matters.
            events.push_back(e->mask & IN_MOVED_TO ? std::string("put ") + e->name : "written");
            // Events vary in length: the name follows the fixed part and takes len bytes, padding
            // included.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    close(watch);
    ASSERT_TRUE(saved);
    EXPECT_THAT(events,
                ElementsAre("written", "written", "written", "put VORNEL.DEF", "put VORNEL.INI", "put VORNEL.GCP"));
    EXPECT_EQ(Read("VORNEL.GCP"), GcpText(kMatrix, kPoints));
}

TEST(ControlPointResetTest, AResetOfTheCalibrationTakesThePointsOutOfUseAndKeepsThem) {
    ResetSettingsState();
    Settings.ControlPoints = kPoints;
    Settings.Companion.Set("calibration.fit", "affine");
    // The groups are bits and can be combined. Neither of these two is the calibration, so the
    // points must stay as they are.
    ResetSettings(rgNorth | rgComm);
    EXPECT_EQ(Settings.ControlPoints, kPoints);
    ResetSettings(rgCalibration);
    ASSERT_EQ(Settings.ControlPoints.size(), kPoints.size());
    for (size_t i = 0; i < kPoints.size(); ++i) {
        EXPECT_FALSE(Settings.ControlPoints[i].InUse);
        EXPECT_EQ(Settings.ControlPoints[i].MapX, kPoints[i].MapX);
    }
    EXPECT_FALSE(Settings.Companion.Get("calibration.fit")) << "the fit chosen goes with the calibration";
    ResetSettingsState();
}

// Load Setup names another setup: the points are those beside it.
TEST_F(ConfigFilesTest, LoadingAnotherSetupTakesThePointsBesideIt) {
    Settings.Calib.Matrix = kMatrix;
    Settings.ControlPoints = kPoints;
    ConfigFileName = "site.DEF";
    ASSERT_TRUE(SaveConfig());
    ConfigFileName = "other.DEF";
    // Both setups are saved with the same matrix, so the matrix cannot tell their point files
    // apart; only the file name can.
    Settings.ControlPoints = {{1, 2, 3, 4}};
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(Read("other.GCP"), GcpText(kMatrix, {{1, 2, 3, 4}}));
    ConfigFileName = "site.DEF";
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(Settings.ControlPoints, kPoints);
    // The points of the last load are still in memory, so the load has to empty the list itself
    // when it finds no file.
    fs::remove("site.GCP");
    ASSERT_TRUE(LoadConfig());
    EXPECT_THAT(Settings.ControlPoints, IsEmpty()) << "a setup without its point file has none";
}
