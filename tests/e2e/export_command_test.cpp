// Needs the export, which a build without GDAL does not have.
#if VORNEL_GDAL
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "support/support.h"
#include "tmux_session.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// The built program run from a shell with no terminal at all: no standard
// input, its own session, so that it has no controlling terminal either.
class ExportCommand : public ::testing::Test {
protected:
    // The body can already use dir, although it is declared further down: member initializers run
    // before the constructor's body.
    ExportCommand() { std::filesystem::create_directories(dir); }
    ~ExportCommand() override { std::filesystem::remove_all(dir); }
    int Run(const std::string& args) {
        // The shell splits args into words, so a file name with a space needs its own quotes.
        // After the cd, relative names and both redirections land in dir.
        std::string cmd = "cd " + TTmuxSession::Quote(dir.string()) + " && setsid " + std::string(VORNEL_BINARY_DIR) +
            "/vornel export " + args + " </dev/null >out.txt 2>err.txt";
        int status = std::system(cmd.c_str());
        // Each run truncates both files, so out and err hold the latest run only.
        out = Read("out.txt");
        err = Read("err.txt");
        // A shell that could not start or was killed by a signal gives -1, which no expected
        // status equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& name) { return ReadWholeFile(dir / name); }
    // The process id keeps test processes running at the same time out of each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-export-e2e-" + std::to_string(::getpid()));
    std::string out, err;
};
}

TEST_F(ExportCommand, RunsWithoutATerminalWithItsExitStatuses) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir / "roads.dat") << "    100.00      200.00\r\n    110.00      210.00\r\nENDLINE\r\n";
    EXPECT_EQ(Run("roads.dat roads.gpkg --crs EPSG:32633"), 0) << err;
    EXPECT_EQ(out, "Kind: lines.\n1 feature written to roads.gpkg.\nCRS: EPSG:32633 (WGS 84 / UTM zone 33N).\n");
    EXPECT_THAT(err, IsEmpty());
    int status = -1;
    std::string info = RunCommandOutput("ogrinfo -al " + (dir / "roads.gpkg").string() + " 2>&1", status);
    EXPECT_THAT(info, HasSubstr("LINESTRING (100 200,110 210)"));
    EXPECT_THAT(info, HasSubstr("UTM zone 33N"));

    // Relies on the first run having left roads.gpkg behind: the same output without --overwrite
    // must end with 1.
    EXPECT_EQ(Run("roads.dat roads.gpkg"), 1);
    EXPECT_THAT(err, HasSubstr("give --overwrite to replace it"));
    EXPECT_THAT(out, IsEmpty());
    EXPECT_EQ(Run("roads.dat"), 2);
    EXPECT_THAT(err, HasSubstr("Usage: VORNEL export INPUT OUTPUT"));
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_THAT(out, HasSubstr("Exit status: 0 written, 1 bad input"));
}
#endif
