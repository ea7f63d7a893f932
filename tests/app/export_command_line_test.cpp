// Needs the export, which a build without GDAL does not have.
#if VORNEL_GDAL
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/export_command_line.h"
#include "export/gdal_read_back.h"
#include "settings/config_format.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {
// Runs the export command in the test's own process with string streams in place of the console,
// so that a test can check status, output and messages. The input files are written under relative
// names, and the command is given the same relative names.
class ExportCommandLine : public AppFolderTest {
protected:
    ExportCommandLine() : AppFolderTest("export-cli") {}
    void Write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
    int Run(std::vector<std::string> args) {
        // The command name goes in front here, so the tests list just what follows it:
        // Run({"--help"}) passes "export", "--help".
        args.insert(args.begin(), "export");
        // Some tests call Run twice. Emptying both streams first keeps the text of the first run
        // from satisfying a check on the second.
        out.str("");
        err.str("");
        ResetSettingsState();
        return RunExportCommand(args, out, err);
    }
    std::ostringstream out, err;
    // Two coordinate pairs and no ENDLINE: taken alone, this may be two points or one line that
    // was never ended. Tests that need a file with a single reading use linesFile instead.
    const std::string pointsFile = "    512345.12  4123456.78\r\n    512350.00  4123460.00\r\n";
    // ENDLINE closes the first line and the end of the file closes the second, so this text gives
    // two line features.
    const std::string linesFile = pointsFile + "ENDLINE\r\n" + pointsFile;
};
}

// KML holds WGS 84: a map in another CRS is reprojected, one in WGS 84 is
// written as it is, and the summary says which.
TEST_F(ExportCommandLine, KmlSaysWhetherItReprojected) {
    Write("roads.dat", linesFile);
    EXPECT_EQ(Run({"roads.dat", "utm.kml", "--crs", "EPSG:32633"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("CRS: EPSG:32633 (WGS 84 / UTM zone 33N), reprojected to WGS 84.\n"));
    Write("lonlat.dat", "    -120.50       35.75\r\n    -120.40       35.80\r\nENDLINE\r\n");
    EXPECT_EQ(Run({"lonlat.dat", "lonlat.kml", "--crs", "EPSG:4326"}), 0) << err.str();
    // The full stop right after "(WGS 84)" matters: it fails if the summary adds the words about
    // reprojecting.
    EXPECT_THAT(out.str(), HasSubstr("CRS: EPSG:4326 (WGS 84).\n"));
}

TEST_F(ExportCommandLine, WritesTheFileAndSaysWhatItWrote) {
    Write("roads.dat", linesFile);
    EXPECT_EQ(Run({"roads.dat", "roads.gpkg", "--crs", "EPSG:32633"}), 0) << err.str();
    // The whole text is compared, so an extra line or another order fails too. The count is 2
    // because the second line counts although no ENDLINE follows it.
    EXPECT_EQ(out.str(), "Kind: lines.\n2 features written to roads.gpkg.\nCRS: EPSG:32633 (WGS 84 / UTM zone 33N).\n");
    EXPECT_THAT(err.str(), IsEmpty());
    TReadLayer back = ReadBack("roads.gpkg");
    EXPECT_EQ(back.name, "roads");
    EXPECT_EQ(back.epsg, "32633");
    EXPECT_EQ(back.features.size(), 2u);
}

TEST_F(ExportCommandLine, TheSetupGivesTheMapCrsAndTheAxisOrder) {
    Write("wells.dat", "    4123456.78   512345.12  Well 7, dry hole\r\n");
    TSettings setup;
    // The file holds 4123456.78 before 512345.12. With this kind in the setup the export must swap
    // them, and the point read back below is (512345.12, 4123456.78).
    setup.Calib.Kind = ckAxis;  // pairs written Y first
    Write("site.DEF", EncodeConfig(setup));
    // No --crs is given in the first run. The CRS has to come from this file, which shares its
    // base name with the setup given by --setup.
    Write("site.INI", "map.crs = EPSG:32633\n");
    EXPECT_EQ(Run({"wells.dat", "wells.geojson", "--setup", "site.DEF"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("CRS: EPSG:32633"));
    TReadLayer back = ReadBack("wells.geojson");
    ASSERT_EQ(back.features.size(), 1u);
    EXPECT_EQ(back.epsg, "32633");
    EXPECT_THAT(back.features[0].points, ElementsAre(std::make_pair(512345.12, 4123456.78)));
    // The same setup still names EPSG:32633, so this shows that --crs none on the command line
    // wins over it.
    EXPECT_EQ(Run({"wells.dat", "none.geojson", "--setup", "site.DEF", "--crs", "none"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("CRS: none."));
}

TEST_F(ExportCommandLine, AnAmbiguousFileNeedsItsKind) {
    Write("p.dat", pointsFile);
    // No kind is guessed when the lines fit two of them: the command stops with status 1 before it
    // creates the output. The second run gives the kind and may use the same output name.
    EXPECT_EQ(Run({"p.dat", "p.gpkg"}), 1);
    EXPECT_EQ(err.str(), "VORNEL export: p.dat may be a points file or a lines file. Name its kind with --kind.\n");
    EXPECT_FALSE(std::filesystem::exists("p.gpkg"));
    EXPECT_EQ(Run({"p.dat", "p.gpkg", "--kind", "points"}), 0) << err.str();
    EXPECT_THAT(out.str(), StartsWith("Kind: points.\n2 features written to p.gpkg."));
}

TEST_F(ExportCommandLine, TheFormatFollowsTheNameOrTheNameTheFormat) {
    Write("roads.dat", linesFile);
    // The output has no extension here, so --format supplies .shp. The next run gives no format,
    // and .csv in the name has to choose it.
    EXPECT_EQ(Run({"roads.dat", "roads", "--format", "ESRI Shapefile"}), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists("roads.shp"));
    EXPECT_EQ(Run({"roads.dat", "roads.csv"}), 0) << err.str() << out.str();
    EXPECT_TRUE(std::filesystem::exists("roads.csv"));
}

namespace {
// One command that must be refused. Status 2 stands for arguments that make no valid command, 1
// for a valid command that fails on its files or its CRS. The message is a part of the error text,
// not the whole.
struct TBadCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
};
void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.name; }
// Takes WithParamInterface instead of TestWithParam, because the fixture already brings in the
// base test class and a second copy would make it ambiguous.
class ExportCommandLineRefuses : public ExportCommandLine, public ::testing::WithParamInterface<TBadCase> {};
}

TEST_P(ExportCommandLineRefuses, WithTheStatusAndAMessage) {
    const TBadCase& c = GetParam();
    Write("roads.dat", linesFile);
    Write("taken.gpkg", "earlier work");
    Write("empty.dat", "");
    // The length is given because the bytes end in three NULs: 8 bytes before them and 3 NULs make
    // 11. Without it the string would stop at the first NUL.
    Write("image.dat", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    Write("mixed.dat", pointsFile + "    512345.12  4123456.78  Well 7, dry hole\r\n");
    EXPECT_EQ(Run(c.args), c.status) << err.str();
    EXPECT_THAT(err.str(), HasSubstr(c.message));
    EXPECT_THAT(out.str(), IsEmpty());
    // These are the five files written above, so a refused command must leave no output behind,
    // not even a partly written one. A new input file for a case has to be added to this list as
    // well.
    EXPECT_THAT(FilesIn("."), ElementsAre("empty.dat", "image.dat", "mixed.dat", "roads.dat", "taken.gpkg"));
}

// Neighbouring cases mark the border between the statuses: UTM33 does not have the form of a code
// and gives 2, while EPSG:999999 has the form but names no known CRS and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportCommandLineRefuses,
    ::testing::Values(
        TBadCase{"NoOutput", {"roads.dat"}, 2, "INPUT and OUTPUT are needed"},
        TBadCase{"UnknownOption", {"roads.dat", "a.gpkg", "--fast"}, 2, "unknown option --fast"},
        TBadCase{"OptionWithoutValue", {"roads.dat", "a.gpkg", "--kind"}, 2, "--kind needs a value"},
        TBadCase{"UnknownFormat", {"roads.dat", "a.xyz"}, 2, "no format"},
        TBadCase{"UnknownKind", {"roads.dat", "a.gpkg", "--kind=roads"}, 2, "unknown kind roads"},
        TBadCase{"NotAnEpsgCode", {"roads.dat", "a.gpkg", "--crs", "UTM33"}, 2, "Not an EPSG code: UTM33"},
        TBadCase{"UnknownEpsgCode", {"roads.dat", "a.gpkg", "--crs", "EPSG:999999"}, 1, "Unknown CRS: EPSG:999999"},
        TBadCase{"ExistingOutput", {"roads.dat", "taken.gpkg"}, 1, "give --overwrite to replace it"},
        TBadCase{"MissingInput", {"none.dat", "a.gpkg"}, 1, "Cannot open file none.dat"},
        TBadCase{"EmptyInput", {"empty.dat", "a.gpkg"}, 1, "empty.dat holds no coordinates."},
        TBadCase{"BinaryInput", {"image.dat", "a.gpkg"}, 1, "image.dat is not a text file."},
        TBadCase{"MixedKinds", {"mixed.dat", "a.gpkg"}, 1, "mixes the lines of different runs"},
        TBadCase{"KmlWithoutCrs", {"roads.dat", "a.kml"}, 1, "give the map's CRS to reproject from"},
        TBadCase{"MissingSetup", {"roads.dat", "a.gpkg", "--setup", "none.DEF"}, 1, "Cannot find the file none.DEF"},
        TBadCase{
            "ASetupThatIsNone", {"roads.dat", "a.gpkg", "--setup", "roads.dat"}, 1, "Invalid configuration file."}),
    TPrintedCaseName());

TEST_F(ExportCommandLine, HelpDescribesTheCommand) {
    EXPECT_EQ(Run({"--help"}), 0);
    // Help was asked for, so it goes to the output stream with status 0, unlike the refusals,
    // which write to the error stream.
    EXPECT_THAT(out.str(), StartsWith("Usage: VORNEL export INPUT OUTPUT [options]\n"));
    for (const char* option : {"--kind K", "--format F", "--crs EPSG:N", "--layer NAME", "--setup FILE", "--overwrite",
                               "Exit status: 0 written, 1 bad input"})
        EXPECT_THAT(out.str(), HasSubstr(option));
}
#endif
