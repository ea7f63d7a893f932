/*
 * Runs exports that must be refused, fail midway or be cancelled, and checks that the test's
 * folder holds no new output, no temporary file and the earlier files unchanged. A test writes a
 * data file, builds a request with the fixture, drives a TExportJob, then reads its Report and the
 * folder's list of files. Some exports succeed, to show what a permitted replacement changes and
 * that ogrinfo reads the result. Two tests alter the state of the whole process, the file-size
 * limit and standard error, and restore it before they look at the files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include "export/export_job.h"
#include "export/map_crs.h"
#include "export_fixture.h"
#include "gdal_read_back.h"
#include "support/support.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Segment k gets the points (k, 0) to (k, points - 1) and a closing ENDLINE. At 24 bytes a point
// and 9 for the ENDLINE, ManySegments(200, 50) comes to 200 * 1209 = 241800 bytes.
std::string ManySegments(int segments, int points) {
    std::string s;
    for (int k = 0; k < segments; ++k) {
        for (int i = 0; i < points; ++i) s += Pair(std::to_string(k).c_str(), std::to_string(i).c_str()) + "\r\n";
        s += "ENDLINE\r\n";
    }
    return s;
}

using ExportFailure = ExportFolderTest;
}

// The same export is tried without and then with Overwrite. The refusal has to come first, as its
// check needs the earlier bytes still in place.
TEST_F(ExportFailure, AnExistingOutputStaysUnlessItMayBeReplaced) {
    std::string input = Write("p.dat", Pair("1", "2") + "\r\n");
    std::string output = Write("out.geojson", "earlier work");
    TExportJob refused(Request(input, output, TDataKind::Points, "GeoJSON"));
    EXPECT_FALSE(refused.Run());
    EXPECT_TRUE(refused.Report().OutputExists);
    EXPECT_EQ(ReadWholeFile(output), "earlier work");

    TExportRequest request = Request(input, output, TDataKind::Points, "GeoJSON");
    request.Overwrite = true;
    TExportJob replacing(request);
    ASSERT_TRUE(replacing.Run()) << replacing.Report().Problem;
    EXPECT_EQ(ReadBack(output).features.size(), 1u);
    EXPECT_THAT(FilesIn(dir), ElementsAre("out.geojson", "p.dat"));
}

// Input and output are one path, and Overwrite is set so that the refusal cannot come from the
// rule about existing files.
TEST_F(ExportFailure, TheDataFileIsNeverReplacedByItsOwnExport) {
    std::string input = Write("roads.csv", Pair("1", "2") + "\r\nENDLINE\r\n");
    TExportRequest request = Request(input, input, TDataKind::Lines, "CSV");
    request.Overwrite = true;
    TExportJob job(request);
    EXPECT_FALSE(job.Run());
    EXPECT_THAT(job.Report().Problem, HasSubstr("would replace the data file itself"));
    EXPECT_EQ(ReadWholeFile(input), Pair("1", "2") + "\r\nENDLINE\r\n");
    EXPECT_THAT(FilesIn(dir), ElementsAre("roads.csv"));
}

// A format of several files writes its parts beside the main one under the
// same name: MapInfo's table is a .dat, as the runs' data files are. No
// part ever takes the place of the data file read.
TEST_F(ExportFailure, NoPartOfAnOutputReplacesTheDataFile) {
    struct TCase {
        const char* data;
        const char* output;
        const char* format;
    };
    // Each output shares its data file's stem, so that a side file of the format would land on the
    // data file: roads.tab brings a roads.dat, roads.shp a roads.dbf.
    const TCase cases[] = {
        {"roads.dat", "roads.tab", "MapInfo File"},
        {"roads.dbf", "roads.shp", "ESRI Shapefile"},
    };
    const std::string lines = Pair("1", "2") + "\r\n" + Pair("3", "4") + "\r\nENDLINE\r\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.output + " beside " + c.data);
        if (!FindExportFormat(c.format)) continue;  // not in this GDAL
        std::string input = Write(c.data, lines);
        TExportRequest request = Request(input, Path(c.output), TDataKind::Lines, c.format);
        request.Overwrite = true;
        TExportJob job(request);
        EXPECT_FALSE(job.Run());
        EXPECT_THAT(job.Report().Problem, HasSubstr("would replace the data file itself: " + input));
        EXPECT_EQ(ReadWholeFile(input), lines);
        EXPECT_THAT(FilesIn(dir), ElementsAre(c.data));
        // The cases share one folder, and the next one expects to find only its own data file
        // there.
        std::filesystem::remove(input);
    }
}

// A file that a part of the output would replace is an existing output: a
// dBase table beside the Shapefile's name, a MapInfo map file.
TEST_F(ExportFailure, AFileThatAPartOfTheOutputWouldReplaceIsAnExistingOutput) {
    struct TCase {
        const char* output;
        const char* format;
        const char* beside;
    };
    const TCase cases[] = {
        {"wells.shp", "ESRI Shapefile", "wells.dbf"},
        {"wells.shp", "ESRI Shapefile", "wells.shx"},
        {"wells.tab", "MapInfo File", "wells.dat"},
        {"wells.tab", "MapInfo File", "wells.map"},
    };
    std::string input = Write("p.txt", Pair("1", "2") + "  A-1\r\n");
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " beside " + c.beside);
        if (!FindExportFormat(c.format)) continue;
        std::string user = Write(c.beside, "the user's own table");
        // Overwrite keeps its default, and the job must refuse although the path it was given is
        // itself free.
        TExportJob job(Request(input, Path(c.output), TDataKind::Wells, c.format));
        EXPECT_FALSE(job.Run());
        EXPECT_TRUE(job.Report().OutputExists);
        EXPECT_THAT(job.Report().Problem, HasSubstr("File already exists: " + user));
        EXPECT_EQ(ReadWholeFile(user), "the user's own table");
        EXPECT_THAT(FilesIn(dir), ElementsAre("p.txt", c.beside));
        std::filesystem::remove(user);
    }
}

// The first export has a CRS and so writes out.prj; the second has none and must remove that file
// as well as replace the others.
TEST_F(ExportFailure, AShapefileIsReplacedPartByPartAndLosesAnOldCrs) {
    std::string input = Write("p.dat", Pair("1", "2") + "\r\n" + Pair("3", "4") + "\r\n");
    TExportRequest first = Request(input, Path("out.shp"), TDataKind::Points, "ESRI Shapefile", 32633);
    ASSERT_TRUE(TExportJob(first).Run());
    EXPECT_THAT(FilesIn(dir), ElementsAre("out.cpg", "out.dbf", "out.prj", "out.shp", "out.shx", "p.dat"));
    TExportRequest second = Request(input, Path("out.shp"), TDataKind::Points, "ESRI Shapefile");
    second.Overwrite = true;
    TExportJob job(second);
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    EXPECT_THAT(FilesIn(dir), ElementsAre("out.cpg", "out.dbf", "out.shp", "out.shx", "p.dat"))
        << "a .prj left behind would give the new points the old CRS";
    EXPECT_EQ(ReadBack(Path("out.shp")).epsg, "");
}

TEST_F(ExportFailure, BadInputsAndOutputsLeaveNoOutput) {
    struct TCase {
        const char* name;
        std::string input;
        TDataKind kind;
        std::string output;
        int epsg;
        std::string message;
    };
    std::string points = Write("p.dat", Pair("1", "2") + "\r\n");
    // Building the table also writes the input files, since Write returns the path of what it
    // wrote. The binary case gives its length, 7, because its text begins with a NUL and would
    // otherwise count as empty.
    const TCase cases[] = {
        {"empty file", Write("empty.dat", ""), TDataKind::Points, Path("out.gpkg"), 0,
         "Nothing to export: " + Path("empty.dat") + " holds no points."},
        {"not a data file", Write("prose.txt", "Dear reader,\nnothing here.\n"), TDataKind::Lines, Path("out.gpkg"), 0,
         "holds no lines."},
        {"binary", Write("bin.dat", std::string("\0\1\2\3\n\0\0", 7)), TDataKind::Wells, Path("out.gpkg"), 0,
         "holds no well locations."},
        {"missing input", Path("none.dat"), TDataKind::Points, Path("out.gpkg"), 0, "Cannot open file"},
        {"a folder as input", dir.string(), TDataKind::Points, Path("out.gpkg"), 0, "Cannot open file"},
        {"unknown CRS", points, TDataKind::Points, Path("out.gpkg"), 999999, "Unknown CRS: EPSG:999999"},
        {"missing folder", points, TDataKind::Points, Path("no/such/out.gpkg"), 0, "Cannot create"},
        {"a folder nothing can be made in", points, TDataKind::Points, "/proc/vornel-out.geojson", 0, "Cannot create"},
    };
    // Taken after the table is built, so that the input files written there belong to the expected
    // list.
    std::vector<std::string> before = FilesIn(dir);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The format asked for is the output's extension, gpkg for out.gpkg, so FindExportFormat
        // has to accept extensions as well as driver names.
        TExportJob job(Request(c.input, c.output, c.kind, c.output.substr(c.output.rfind('.') + 1), c.epsg));
        EXPECT_FALSE(job.Run());
        EXPECT_EQ(int(job.Report().State), int(TExportState::Failed));
        EXPECT_THAT(job.Report().Problem, HasSubstr(c.message));
        EXPECT_EQ(FilesIn(dir), before);
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/vornel-out.geojson"));
}

TEST_F(ExportFailure, AFullDiskLeavesNeitherTheOutputNorItsTemporaryFiles) {
    // Written before the limit is lowered, as the input is itself larger than the limit: 241800
    // bytes against 65536.
    std::string input = Write("lines.dat", ManySegments(200, 50));
    std::string earlier = Write("out.geojson", "earlier work");
    // The file-size limit makes writes past it fail as on a full disk.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit belongs to the whole process, so the old one is kept to be put back. SIGXFSZ is
    // ignored because its default action would end the process; ignored, it lets the write return
    // an error.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit goes down; a lowered hard limit could not be raised again without
    // privileges.
    small.rlim_cur = rlim_t(64) * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Results are gathered here and checked once the limit is restored, so that gtest's own output
    // is not written under it.
    bool ran[2];
    std::string problems[2];
    int i = 0;
    for (const char* format : {"GeoJSON", "GPKG"}) {
        TExportRequest r =
            Request(input, Path(std::string("out.") + FindExportFormat(format)->Extension), TDataKind::Lines, format);
        // Without this the GeoJSON export would be refused because of the existing out.geojson and
        // never meet the limit.
        r.Overwrite = true;
        TExportJob job(r);
        ran[i] = job.Run();
        problems[i++] = job.Report().Problem;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(ran[k]);
        EXPECT_THAT(problems[k], HasSubstr("Cannot write"));
    }
    EXPECT_THAT(FilesIn(dir), ElementsAre("lines.dat", "out.geojson"));
    EXPECT_TRUE(ReadWholeFile(earlier) == "earlier work") << "the earlier output was replaced";
}

// Start and Step take the place of Run, so that the export can be stopped halfway. The 300
// segments leave work over after both steps, as their true results require.
TEST_F(ExportFailure, ACancelledExportLeavesNothing) {
    std::string input = Write("lines.dat", ManySegments(300, 10));
    TExportJob job(Request(input, Path("out.gpkg"), TDataKind::Lines, "GPKG", 32633));
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(job.Step(10));
    EXPECT_TRUE(job.Step(10));
    EXPECT_GT(job.BytesRead(), 0u);
    job.Cancel();
    EXPECT_EQ(int(job.Report().State), int(TExportState::Cancelled));
    // The job is still alive here, so Cancel itself, not the destructor, must have removed the
    // temporary files.
    EXPECT_THAT(FilesIn(dir), ElementsAre("lines.dat"));
}

TEST_F(ExportFailure, GdalsMessagesNeverReachTheTerminal) {
    std::string input = Write("p.dat", Pair("1", "2") + "\r\n");
    std::string errors = Path("stderr.txt");
    // Descriptor 2 itself is redirected, which also catches what a C library prints; this copy is
    // what restores it.
    int saved = ::dup(2);
    int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);
    int epsg = 0;
    std::string problem;
    bool unknown = ReadCrsText("EPSG:999999", epsg, problem);
    TExportJob badCrs(Request(input, Path("a.gpkg"), TDataKind::Points, "GPKG", 999999));
    EXPECT_FALSE(badCrs.Run());
    TExportJob nowhere(Request(input, "/proc/nothing/here.gpkg", TDataKind::Points, "GPKG"));
    EXPECT_FALSE(nowhere.Run());
    TExportJob badShape(Request(input, "/proc/x.shp", TDataKind::Points, "ESRI Shapefile"));
    EXPECT_FALSE(badShape.Run());
    // Text still buffered must reach the file before descriptor 2 is restored, or the check below
    // would miss it.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(problem, "Unknown CRS: EPSG:999999");
    EXPECT_THAT(nowhere.Report().Problem, HasSubstr("Cannot create"));
    EXPECT_THAT(ReadWholeFile(errors), IsEmpty());
}

TEST_F(ExportFailure, OgrinfoSeesTheLayerItsFeaturesAndItsCrs) {
    std::string input = Write("roads.dat", ManySegments(3, 4));
    TExportJob job(Request(input, Path("roads.gpkg"), TDataKind::Lines, "GPKG", 32633));
    ASSERT_TRUE(job.Run()) << job.Report().Problem;
    int status = -1;
    std::string info = Ogrinfo("-al -so " + Path("roads.gpkg"), status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_THAT(info, HasSubstr("Layer name: roads"));
    EXPECT_THAT(info, HasSubstr("Geometry: Line String"));
    // Each segment of four points and an ENDLINE becomes one feature, so 15 lines of input give 3.
    EXPECT_THAT(info, HasSubstr("Feature Count: 3"));
    EXPECT_THAT(info, HasSubstr("WGS 84 / UTM zone 33N"));
    EXPECT_THAT(info, HasSubstr("line: Integer ("));
}
