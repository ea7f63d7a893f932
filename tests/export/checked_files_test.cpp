#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <cpl_vsi.h>
#include "export/checked_files.h"
#include "export_fixture.h"
#include "gdal_read_back.h"

namespace {
// The file-size limit makes every write past it fail as on a full disk;
// the test's own process is given it only while the file is written.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) : handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = bytes;
        set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    }
    bool set = false;

private:
    rlimit old{};
    void (*handler)(int);
};

using CheckedFiles = ExportFolderTest;
}

// GDAL's DXF writer reads back a piece of the header it wrote and looks for
// a line end without counting the bytes it got: a read that comes back
// short after a full disk sent it past its buffer. What the disk did not
// take reads back as line ends, as far as the driver wrote and no further.
TEST_F(CheckedFiles, WhatAFullDiskDidNotTakeReadsBackAsFarAsItWasWritten) {
    std::string name = CheckedName(Path("out.dxf"));
    uint64_t failuresBefore = CheckedWriteFailures();
    VSILFILE* f = nullptr;
    char piece[30] = {};
    size_t pieceRead = 0, tailRead = 0, pastEnd = 1;
    {
        SizeLimit limit(4096);
        ASSERT_TRUE(limit.set);
        f = VSIFOpenL(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string line(99, 'x');
        for (int i = 0; i < 100; ++i) {
            VSIFWriteL(line.data(), 1, line.size(), f);
            VSIFWriteL("\n", 1, 1, f);
        }
        VSIFSeekL(f, 6000, SEEK_SET);
        pieceRead = VSIFReadL(piece, 1, sizeof piece, f);
        char tail[30];
        VSIFSeekL(f, 9990, SEEK_SET);
        tailRead = VSIFReadL(tail, 1, sizeof tail, f);
        VSIFSeekL(f, 10000, SEEK_SET);
        pastEnd = VSIFReadL(tail, 1, sizeof tail, f);
    }
    EXPECT_NE(VSIFCloseL(f), 0) << "the close of a file the disk did not take says so";
    EXPECT_GT(CheckedWriteFailures(), failuresBefore);
    EXPECT_EQ(pieceRead, sizeof piece);
    EXPECT_EQ(std::string(piece, sizeof piece), std::string(sizeof piece, '\n'));
    EXPECT_EQ(tailRead, 10u) << "only as far as the driver wrote";
    EXPECT_EQ(pastEnd, 0u) << "a reader of lines comes to the end";
}

// Every format the export offers, with the disk full before its header,
// inside its features and at its last bytes: the export says it cannot
// write, and neither the output nor a temporary file of it is left. The
// limits are those of each format's own whole output (the limit counts for
// each file, and some formats write several).
TEST_F(CheckedFiles, AFullDiskFailsTheExportOfEveryFormatAndLeavesNothing) {
    std::string segments;
    for (int k = 0; k < 150; ++k) {
        for (int i = 0; i < 40; ++i)
            segments += Pair(std::to_string(500000 + k).c_str(), std::to_string(4100000 + i).c_str()) + "\r\n";
        segments += "ENDLINE\r\n";
    }
    std::string input = Write("lines.dat", segments);
    for (const TExportFormat& format : ExportFormats()) {
        SCOPED_TRACE(format.Driver);
        TExportRequest r = Request(input, Path("out." + format.Extension), TDataKind::Lines, format.Driver, 32633);
        ASSERT_TRUE(TExportJob(r).Run());
        uintmax_t largest = 0;
        for (const std::string& name : FilesIn(dir))
            if (name != "lines.dat") {
                largest = std::max(largest, std::filesystem::file_size(dir / name));
                std::filesystem::remove(dir / name);
            }
        ASSERT_GT(largest, 1024u);
        for (rlim_t bytes : {rlim_t(512), rlim_t(largest / 2), rlim_t(largest - 1)}) {
            SCOPED_TRACE("room for " + std::to_string(bytes) + " of " + std::to_string(largest) + " bytes");
            TExportJob job(r);
            bool ran = false;
            {
                SizeLimit limit(bytes);
                ASSERT_TRUE(limit.set);
                ran = job.Run();
            }
            EXPECT_FALSE(ran);
            EXPECT_THAT(job.Report().Problem, ::testing::StartsWith("Cannot "));
            EXPECT_THAT(FilesIn(dir), ::testing::ElementsAre("lines.dat"));
            for (const std::string& name : FilesIn(dir))
                if (name != "lines.dat") std::filesystem::remove(dir / name);
        }
    }
}
