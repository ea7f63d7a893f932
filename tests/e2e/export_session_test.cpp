// Needs the export, which a build without GDAL does not have.
#if VORNEL_GDAL
// A lines run made with the simulated tablet in a real terminal, exported
// from the File menu into a GeoPackage in the map's CRS set under Setup,
// and read back by ogrinfo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/support.h"
#include "tablet_session.h"

using namespace tablet_session;
using ::testing::HasSubstr;

namespace {
class ExportSessionTest : public TTabletSessionTest {};
}

TEST_F(ExportSessionTest, ALinesRunExportedFromTheFileMenuShowsInOgrinfoInTheChosenCrs) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;

    s.Keys("M-s");
    Expect(s, "Map CRS...");
    s.Keys("m");
    Expect(s, "The map's coordinate reference system:");
    s.Keys("EPSG:32633 F9");
    ExpectGone(s, "The map's coordinate reference system:");

    // Two segments: three points ended by Enter, then two more.
    const long raw[5][2] = {{2000, 3000}, {2500, 3500}, {3000, 4200}, {6000, 6000}, {6100, 6050}};
    StartRun(s, "l", "lines.dat");
    Expect(s, "Digitizing lines...");
    for (int i = 0; i < 5; ++i) {
        tablet.PressAt(raw[i][0], raw[i][1]);
        ExpectFileLines(s, dir / "lines.dat", size_t(i < 3 ? i + 1 : i + 2));
        if (i == 2) {
            s.Keys("Enter");
            Expect(s, "ENDLINE");
        }
    }
    s.Keys("Escape");
    Expect(s, "F9 Coords on/off");
    if (HasFatalFailure()) return;

    s.Keys("M-f");
    Expect(s, "Export To GIS...");
    s.Keys("e");
    Expect(s, "Select data file:");
    s.Keys("lines.dat Enter");
    Expect(s, "lines.dat is a lines file.");
    Expect(s, "EPSG:32633");
    s.Keys("F9");
    Expect(s, "Export complete");
    Expect(s, "2 features written to");
    s.Keys("Enter");
    ExpectGone(s, "Export complete");
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();

    int status = -1;
    std::string info = RunCommandOutput("ogrinfo -al " + (dir / "lines.gpkg").string() + " 2>&1", status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_THAT(info, HasSubstr("Layer name: lines"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 2"));
    EXPECT_THAT(info, HasSubstr("WGS 84 / UTM zone 33N"));
    EXPECT_THAT(info, HasSubstr("LINESTRING (2000 3000,2500 3500,3000 4200)"));
    EXPECT_THAT(info, HasSubstr("LINESTRING (6000 6000,6100 6050)"));
    // The setup's companion file keeps the map's CRS and the export's choices.
    const std::string text = ReadWholeFile(dir / "site.INI");
    EXPECT_THAT(text, HasSubstr("map.crs = EPSG:32633"));
    EXPECT_THAT(text, HasSubstr("export.format = GPKG"));
}
#endif
