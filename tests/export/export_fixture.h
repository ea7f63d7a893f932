/*
 * Gives the export tests a scratch folder, data files and requests. The constructor empties and
 * makes the folder and the destructor deletes it, so a listing shows only what the test and its
 * exports put there. Pair and OutcropLine format the lines passed to Write, whose returned path
 * goes into Request.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "export/export_formats.h"
#include "export/export_job.h"

// A folder of its own for each test, and data files written as the runs
// write them.
class ExportFolderTest : public ::testing::Test {
protected:
    ExportFolderTest()
        : dir(std::filesystem::temp_directory_path() /
              ("vornel-export-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ExportFolderTest() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    TExportRequest Request(const std::string& input, const std::string& output, TDataKind kind,
                           const std::string& format, int epsg = 0) const {
        TExportRequest r;
        r.Input = input;
        r.Output = output;
        r.Kind = kind;
        // The format must be one that FindExportFormat finds, as its result is dereferenced here.
        r.Format = *FindExportFormat(format);
        r.Epsg = epsg;
        return r;
    }
    std::filesystem::path dir;
};

// A pair as the runs write it with the default precision.
inline std::string Pair(const char* x, const char* y) {
    // Short numbers are padded on the left to 10 characters; longer ones are not cut but widen the
    // line.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10s  %10s", x, y);
    return buf;
}
inline std::string OutcropLine(const char* x, const char* y, const char* elev, const char* dipDir, const char* dip,
                               const char* other) {
    // An empty value still fills its column with blanks, so the values after it keep their places.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s%12s%5s%3s  %s", Pair(x, y).c_str(), elev, dipDir, dip, other);
    return buf;
}
