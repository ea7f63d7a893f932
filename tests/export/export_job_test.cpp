/*
 * Exports small hand-written data files and reads the outputs back to compare points, fields,
 * layer names and CRS. The first parameterised test crosses the data kinds with four formats,
 * taking each kind's sample file and expected features from KindFiles; the second sends one file
 * of lines through each format that ExportFormats lists. The plain tests between them pin down
 * single rules: the report's line numbers, column order, reprojection for KML, what DXF drops and
 * how odd bytes are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>
#include "export/export_formats.h"
#include "export/export_job.h"
#include "export_fixture.h"
#include "gdal_read_back.h"
#include "support/case_names.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
using TFields = std::map<std::string, std::string>;
struct TExpectFeature {
    std::vector<std::pair<double, double>> points;
    TFields fields;  // a field not named is empty
};
struct TKindFile {
    TDataKind kind;
    std::string file;
    std::vector<TExpectFeature> features;
};

// The field line is the number of the file line a feature begins at, with ENDLINE rows counted:
// the second segment of the Lines sample follows three points and an ENDLINE, so it has 5. That
// segment has no ENDLINE of its own; the end of the file closes it.
const std::vector<TKindFile>& KindFiles() {
    // An elevation that is a plain number goes to elev and other text to elev_txt, as 250 and 300
    // m show. The strike is dipdir less 90, brought up by 360 when negative: 45 gives -45, hence
    // 315, and 360 gives 270. The list is static because the test keeps a pointer into it.
    static const std::vector<TKindFile> files = {
        {TDataKind::Points,
         Pair("512345.12", "4123456.78") + "\r\n" + Pair("-1000.125", "0.000001") + "\r\n",
         {{{{512345.12, 4123456.78}}, {{"line", "1"}}}, {{{-1000.125, 0.000001}}, {{"line", "2"}}}}},
        {TDataKind::Wells,
         Pair("512345.12", "4123456.78") + "  Well 7, dry\r\n" + Pair("3.50", "4.25") + "  Brunnen Großkühl\r\n",
         {{{{512345.12, 4123456.78}}, {{"line", "1"}, {"text", "Well 7, dry"}}},
          {{{3.5, 4.25}}, {{"line", "2"}, {"text", "Brunnen Großkühl"}}}}},
        {TDataKind::Positions,
         Pair("10.00", "20.00") + "  sandstone bank\r\n",
         {{{{10, 20}}, {{"line", "1"}, {"text", "sandstone bank"}}}}},
        {TDataKind::Lines,
         Pair("0.00", "0.00") + "\r\n" + Pair("10.50", "20.25") + "\r\n" + Pair("30.00", "40.00") + "\r\nENDLINE\r\n" +
             Pair("1.00", "1.00") + "\r\n" + Pair("2.00", "2.00") + "\r\n",
         {{{{0, 0}, {10.5, 20.25}, {30, 40}}, {{"line", "1"}}}, {{{1, 1}, {2, 2}}, {{"line", "5"}}}}},
        {TDataKind::Contours,
         Pair("0.00", "0.00") + "  250\r\n" + Pair("1.00", "0.00") + "  250\r\nENDLINE\r\n" + Pair("0.00", "5.00") +
             "  300 m\r\n" + Pair("1.00", "5.00") + "  300 m\r\n",
         {{{{0, 0}, {1, 0}}, {{"line", "1"}, {"elev", "250"}}},
          {{{0, 5}, {1, 5}}, {{"line", "4"}, {"elev_txt", "300 m"}}}}},
        {TDataKind::Outcrops,
         OutcropLine("100.00", "200.00", "250", "45", "30", "sandstone") + "\r\n" +
             OutcropLine("110.00", "210.00", "approx", "360", "", "") + "\r\n",
         {{{{100, 200}},
           {{"line", "1"}, {"elev", "250"}, {"dipdir", "45"}, {"dip", "30"}, {"strike", "315"}, {"text", "sandstone"}}},
          {{{110, 210}}, {{"line", "2"}, {"elev_txt", "approx"}, {"dipdir", "360"}, {"strike", "270"}}}}},
    };
    return files;
}

struct TFormatCase {
    TDataKind kind;
    const char* format;
};
// gtest finds PrintTo by the type of its argument, so it has to stay in TFormatCase's namespace.
void PrintTo(const TFormatCase& c, std::ostream* os) { *os << DataKindName(c.kind) << " to " << c.format; }

// Each kind in AllDataKinds needs an entry in KindFiles, or its cases stop at the check of kf.
std::vector<TFormatCase> AllCases() {
    std::vector<TFormatCase> cases;
    for (const char* f : {"GPKG", "GeoJSON", "ESRI Shapefile", "CSV"})
        for (TDataKind k : AllDataKinds) cases.push_back({k, f});
    return cases;
}

// A number as every format gives it back: a Shapefile gives 250 as
// 250.000000000000000.
std::string SameNumberText(const std::string& text) {
    char* end = nullptr;
    // strtod stops at the first character that is no part of a number, so 300 m ends at the blank
    // and is returned as it stands. Empty text needs its own test below: it ends at once at the
    // NUL and would turn into 0.
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

class EveryKindToEveryFormat : public ExportFolderTest, public ::testing::WithParamInterface<TFormatCase> {};
}

TEST_P(EveryKindToEveryFormat, ReadsBackWithItsPointsFieldsAndCrs) {
    const TFormatCase& c = GetParam();
    const TKindFile* kf = nullptr;
    for (const TKindFile& k : KindFiles())
        if (k.kind == c.kind) kf = &k;
    ASSERT_NE(kf, nullptr);
    TExportFormat format = *FindExportFormat(c.format);
    std::string input = Write("data.dat", kf->file);
    std::string output = Path("out." + format.Extension);
    TExportRequest request = Request(input, output, c.kind, c.format, 32633);
    // The layer's name differs from the file's stem, out, so that the check below can tell which
    // of them a format used.
    request.Layer = "digitized";
    TExportJob job(request);
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    EXPECT_EQ(job.Report().Features, kf->features.size());
    EXPECT_EQ(job.Report().Unreadable.Count, 0u);

    std::vector<const char*> options;
    // Such a format keeps the geometry in plain columns, and these open options tell GDAL which
    // ones: X and Y for points, WKT for lines.
    if (format.PointsAsXY) options = {"X_POSSIBLE_NAMES=X", "Y_POSSIBLE_NAMES=Y", "GEOM_POSSIBLE_NAMES=WKT"};
    TReadLayer back = ReadBack(output, options);
    ASSERT_TRUE(back.opened);
    EXPECT_EQ(back.epsg, format.KeepsCrs ? "32633" : "");
    // A Shapefile stores no layer name, so GDAL gives the file's stem; the name of a CSV layer is
    // left unchecked.
    if (format.Driver == "ESRI Shapefile") {
        EXPECT_EQ(back.name, "out");
    } else if (format.Driver != "CSV") {
        EXPECT_EQ(back.name, "digitized");
    }
    ASSERT_EQ(back.features.size(), kf->features.size());
    for (size_t i = 0; i < kf->features.size(); ++i) {
        SCOPED_TRACE("feature " + std::to_string(i));
        const TExpectFeature& want = kf->features[i];
        const TReadFeature& got = back.features[i];
        ASSERT_EQ(got.points.size(), want.points.size());
        for (size_t p = 0; p < want.points.size(); ++p) {
            EXPECT_NEAR(got.points[p].first, want.points[p].first, 1e-9);
            EXPECT_NEAR(got.points[p].second, want.points[p].second, 1e-9);
        }
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : got.fields)
            if (name != "X" && name != "Y" && name != "WKT") fields[name] = SameNumberText(value.value_or(""));
        // Each field read is first expected empty, then the named ones get their values. A stray
        // value in an unnamed field thus fails, and so does a named field missing from the output.
        std::map<std::string, std::string> expected;
        for (const auto& [name, value] : fields) expected[name] = "";
        for (const auto& [name, value] : want.fields) expected[name] = value;
        EXPECT_EQ(fields, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryKindToEveryFormat, ::testing::ValuesIn(AllCases()), TPrintedCaseName());

using ExportJob = ExportFolderTest;

TEST_F(ExportJob, ReportsOnePointSegmentsAndUnreadableLinesByNumber) {
    std::string input = Write("lines.dat",
                              Pair("0", "0") + "\r\n" + Pair("1", "1") + "\r\nENDLINE\r\n" + Pair("5", "5") +
                                  "\r\nENDLINE\r\nnot a line\r\n" + Pair("2", "2") + "\r\n" + Pair("3", "3") + "\r\n" +
                                  Pair("9", "9") + "  250\r\n");
    TExportJob job(Request(input, Path("out.gpkg"), TDataKind::Lines, "GPKG"));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    const TExportReport& r = job.Report();
    EXPECT_EQ(r.Features, 2u);
    EXPECT_THAT(r.OnePointSegments.First, ElementsAre(4u));
    EXPECT_THAT(r.Unreadable.First, ElementsAre(6u, 9u));
    EXPECT_EQ(ExportSummary(r, "out.gpkg"),
              "2 features written to out.gpkg.\n"
              "1 segment of one point skipped (a line needs two): line 4.\n"
              "2 lines skipped that cannot be read: lines 6 and 9.");
    EXPECT_EQ(ReadBack(Path("out.gpkg")).features.size(), 2u);
}

TEST_F(ExportJob, YFirstFilesAreReadInThatOrder) {
    std::string input = Write("p.dat", Pair("4123456.78", "512345.12") + "\r\n");
    TExportRequest request = Request(input, Path("out.geojson"), TDataKind::Points, "GeoJSON");
    // The file's first column is the northing here, and the export must still give x before y.
    request.YFirst = true;
    TExportJob job(request);
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    TReadLayer back = ReadBack(Path("out.geojson"));
    ASSERT_EQ(back.features.size(), 1u);
    EXPECT_THAT(back.features[0].points, ElementsAre(std::make_pair(512345.12, 4123456.78)));
}

TEST_F(ExportJob, KmlIsReprojectedToWgs84AndNeedsACrs) {
    // 500000 E, 5000000 N in UTM zone 33N lies on the zone's central meridian, 15 degrees east.
    std::string input = Write("p.dat", Pair("500000.00", "5000000.00") + "\r\n");
    // KML holds WGS 84 longitude and latitude, so without a source CRS there is nothing to
    // reproject from, and the job must fail and leave no file.
    TExportJob without(Request(input, Path("out.kml"), TDataKind::Points, "KML"));
    EXPECT_FALSE(without.Run());
    EXPECT_THAT(without.Report().Problem, HasSubstr("give the map's CRS"));
    EXPECT_THAT(FilesIn(dir), ElementsAre("p.dat"));

    TExportJob job(Request(input, Path("out.kml"), TDataKind::Points, "KML", 32633));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    TReadLayer back = ReadBack(Path("out.kml"));
    ASSERT_EQ(back.features.size(), 1u);
    // The choice of the point makes the longitude exact, while the latitude is compared with a
    // value rounded to four decimals, hence its wider tolerance.
    EXPECT_NEAR(back.features[0].points[0].first, 15.0, 1e-9);
    EXPECT_NEAR(back.features[0].points[0].second, 45.1535, 1e-3);
}

TEST_F(ExportJob, DxfKeepsTheGeometryOnly) {
    std::string input = Write("w.dat", Pair("1.00", "2.00") + "  Well 7\r\n");
    TExportJob job(Request(input, Path("out.dxf"), TDataKind::Wells, "DXF", 32633));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    TReadLayer back = ReadBack(Path("out.dxf"));
    ASSERT_EQ(back.features.size(), 1u);
    EXPECT_THAT(back.features[0].points, ElementsAre(std::make_pair(1.0, 2.0)));
    EXPECT_EQ(back.features[0].fields.count("text"), 0u);
}

TEST_F(ExportJob, ABadByteOfTheFileBecomesTheCharacterTheViewerShows) {
    // None of these three high bytes is valid UTF-8 where it stands, so each comes out as its code
    // page 437 character: 82 hex as é, 96 as û and E9 as Θ. Well-formed UTF-8 is kept, as Großkühl
    // in KindFiles shows.
    std::string input = Write("w.dat", Pair("1.00", "2.00") + "  caf\x82 br\x96l\xe9\r\n");
    TExportJob job(Request(input, Path("out.gpkg"), TDataKind::Wells, "GPKG"));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    TReadLayer back = ReadBack(Path("out.gpkg"));
    ASSERT_EQ(back.features.size(), 1u);
    EXPECT_EQ(back.features[0].fields["text"].value_or(""), "café brûlΘ");
}

namespace {
// This runs while gtest registers its tests, before any fixture exists, so the cases follow what
// ExportFormats gives in the running program.
std::vector<std::string> InstalledDrivers() {
    std::vector<std::string> names;
    for (const TExportFormat& f : ExportFormats()) names.push_back(f.Driver);
    return names;
}
class EveryInstalledFormat : public ExportFolderTest, public ::testing::WithParamInterface<std::string> {};
}

TEST_P(EveryInstalledFormat, TakesTheLinesOfARunAndReadsBackWhole) {
    TExportFormat format = *FindExportFormat(GetParam());
    // The data file's name is not the output's: MapInfo's table beside
    // roads.tab would be roads.dat, which the export refuses to replace.
    std::string input = Write("run.dat",
                              Pair("100.00", "200.00") + "\r\n" + Pair("110.00", "210.00") + "\r\nENDLINE\r\n" +
                                  Pair("120.00", "220.00") + "\r\n" + Pair("130.00", "230.00") + "\r\n");
    std::string output = Path("roads." + format.Extension);
    // EPSG:4326 is WGS 84 itself, so a format that is reprojected to it, such as KML, gives the
    // numbers back unchanged.
    TExportJob job(Request(input, output, TDataKind::Lines, format.Driver, 4326));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    EXPECT_EQ(job.Report().Features, 2u);
    std::vector<const char*> options;
    if (format.PointsAsXY) options = {"GEOM_POSSIBLE_NAMES=WKT"};
    TReadLayer back = ReadBack(output, options);
    ASSERT_TRUE(back.opened) << output;
    ASSERT_EQ(back.features.size(), 2u);
    // A spatial index (FlatGeobuf's) may give the features in another order.
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (const TReadFeature& f : back.features) lines.push_back(f.points);
    std::sort(lines.begin(), lines.end());
    // After the sort the second line is the one starting at x = 120, so its last point must be
    // (130, 230).
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_NEAR(lines[1][1].first, 130.0, 1e-9);
    EXPECT_NEAR(lines[1][1].second, 230.0, 1e-9);
    // Side files of a format are allowed; a leading dot is what marks a temporary one.
    for (const std::string& name : FilesIn(dir)) EXPECT_NE(name.front(), '.') << "a temporary file is left: " << name;
}

INSTANTIATE_TEST_SUITE_P(Installed, EveryInstalledFormat, ::testing::ValuesIn(InstalledDrivers()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest allows only letters, digits and underscores in a case name,
                             // and a driver name such as ESRI Shapefile has a blank.
                             return CaseName(info.index, info.param);
                         });
