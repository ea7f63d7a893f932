// A build without GDAL: the export's menu items and command line say so.
#if !VORNEL_GDAL
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include "app/digitizer_app.h"
#include "app/export_command_line.h"
#include "support/app_folder_test.h"
#include "ui/commands.h"

using ::testing::HasSubstr;

namespace {
class WithoutGdalTest : public AppFolderTest {
protected:
    WithoutGdalTest() : AppFolderTest("no-gdal") {
        // Queued before Init because Init itself takes these keys: Esc closes the About box and
        // Enter the not-configured note.
        driver.Key(kbEsc).Key(kbEnter);
        app.Init({});
    }
    TDigitizerApp app{driver};
};
}

TEST_F(WithoutGdalTest, TheMenuItemsAndTheCommandLineSayTheProgramWasBuiltWithoutGdal) {
    std::string exportBox, crsBox;
    PutCommand(app, cmExportGis);
    // Each box is read while it is still open and closed by Enter. The second command is put only
    // after that, so the two texts cannot mix.
    driver.Then([&] { exportBox = Rows(0, 24); }).Key(kbEnter).Then([&] { PutCommand(app, cmMapCrs); });
    driver.Then([&] { crsBox = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(exportBox, HasSubstr("built without GDAL"));
    EXPECT_THAT(crsBox, HasSubstr("built without GDAL"));
    std::ostringstream out, err;
    // The refusal is an exit status of 1 with the reason on err.
    EXPECT_EQ(RunExportCommand({"export", "a.dat", "a.gpkg"}, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("built without GDAL"));
}
#endif
