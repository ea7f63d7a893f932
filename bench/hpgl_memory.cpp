// The memory an HPGL conversion takes as its line file grows: for each
// number of points, a line file of segments of 100 points is written, and
// a child process converts it to a plot file; its peak resident memory is
// held against that of a child that only opens the line file. The figures
// measure, they assert nothing.
// Usage: bench_hpgl_memory [points ...], default 10000 100000 1000000
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "datafiles/byte_source.h"
#include "hpgl/hpgl_conversion.h"
#include "hpgl/plot_params.h"
#include "settings/settings.h"

namespace fs = std::filesystem;

namespace {

// A contour file as a run writes it: 100 points a segment, then ENDLINE.
void WriteLineFile(const fs::path& path, long points) {
    std::ofstream out(path, std::ios::binary);
    char line[64];
    for (long i = 0; i < points; ++i) {
        std::snprintf(line, sizeof line, "%10.2f  %10.2f  %10s\r\n", double(i % 997) * 10.0,
                      double((i * 37) % 1009) * 10.0, "1250");
        out << line;
        if (i % 100 == 99) out << "ENDLINE\r\n";
    }
}

// The peak resident memory in kilobytes of a child that opens the line
// file and, when convert is set, writes its plot; -1 when it failed.
long ChildPeakKb(const fs::path& lines, const fs::path& plot, bool convert) {
    const pid_t pid = fork();
    if (pid == 0) {
        TFileByteSource data;
        if (!data.Open(lines.string())) _exit(2);
        if (convert) {
            THpglParams hpgl;
            hpgl.PaperSize = 5;  // A0
            hpgl.DeleteClose = 1;
            hpgl.Tolerance = "0.1";
            TPlotParams params;
            std::string problem;
            if (!ReadPlotParams(hpgl, false, params, problem)) _exit(3);
            if (WriteHpglFile(data, params, plot.string()).Outcome != THpglOutcome::Done) _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {10000, 100000, 1000000};
    const fs::path dir = fs::temp_directory_path() / ("vornel-hpgl-memory-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("| points | line file | plot | peak memory of the conversion | of opening the file only | "
                "taken by the plot |\n|---|---|---|---|---|---|\n");
    for (long n : counts) {
        const fs::path lines = dir / "lines.dat", plot = dir / "plot.hpgl";
        WriteLineFile(lines, n);
        const long only = ChildPeakKb(lines, plot, false);
        const long converting = ChildPeakKb(lines, plot, true);
        if (only < 0 || converting < 0) {
            std::printf("| %ld | conversion failed |\n", n);
            continue;
        }
        std::printf("| %ld | %.1f MB | %.1f MB | %.1f MB | %.1f MB | %.1f MB |\n", n,
                    double(fs::file_size(lines)) / 1e6, double(fs::file_size(plot)) / 1e6, double(converting) / 1024.0,
                    double(only) / 1024.0, double(converting - only) / 1024.0);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
