// The first picture of a plotted data file: File > Plot A File's work from
// the file's name to the Map window drawn on the screen (the kind guessed
// from a first reading, the file read as that kind, the view fitted, the
// dots drawn and the screen's cells written), in processor time, for files
// of 100,000 points of each shape, on a screen of 80 x 24 and one of
// 200 x 60. The application object runs on the headless terminal, so the
// figure leaves out only what a terminal takes to show the cells.
// Measured, never asserted.
//
// Usage: bench_map_plot [points per file, default 100000] [repetitions, default 9]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "app/digitizer_app.h"
#include "mapview/map_window.h"
#include "mapview/plot_file.h"
#include "toolkit/desktop.h"
#include "toolkit/driver/headless.h"
#include "ui/commands.h"

namespace fs = std::filesystem;

namespace {
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string Pair(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%10.2f  %10.2f", x, y);
    return text;
}

struct TShape {
    const char* name;
    bool asksJoin;  // a file without ENDLINE may be points or lines
    std::string (*line)(long i, long n);
};

// A spiral of points over a map of 100 km, as a long survey might give.
double X(long i, long n) { return 50000 + 45000 * double(i) / n * std::cos(i * 0.01); }
double Y(long i, long n) { return 50000 + 45000 * double(i) / n * std::sin(i * 0.01); }

const TShape shapes[] = {
    {"points", true, [](long i, long n) { return Pair(X(i, n), Y(i, n)) + "\r\n"; }},
    {"lines (segments of 100)", false,
     [](long i, long n) { return Pair(X(i, n), Y(i, n)) + "\r\n" + (i % 100 == 99 ? "ENDLINE\r\n" : ""); }},
    {"outcrops", false,
     [](long i, long n) {
         char figures[64];
         std::snprintf(figures, sizeof figures, "%12d%5ld%3d  sandstone", 1250, i % 361, 35);
         return Pair(X(i, n), Y(i, n)) + figures + "\r\n";
     }},
};

// Median processor time of a first picture, in milliseconds.
double FirstPicture(const std::string& file, bool asksJoin, int width, int height, int repetitions) {
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        THeadlessDriver driver(width, height);
        TDigitizerApp app(driver);
        app.InitApplication();
        app.Flush();
        // The question whether to join the points is answered at once.
        if (asksJoin) driver.Key(kbEnter);
        double before = CpuMs();
        bool drawn = PlotFileNamed(file);
        app.Flush();
        double after = CpuMs();
        if (!drawn || !dynamic_cast<TMapViewWindow*>(app.deskTop->Current())) {
            std::fprintf(stderr, "%s was not drawn\n", file.c_str());
            return -1;
        }
        times.push_back(after - before);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
}

int main(int argc, char** argv) {
    long points = argc > 1 ? std::atol(argv[1]) : 100000;
    int repetitions = argc > 2 ? std::atoi(argv[2]) : 9;
    if (points <= 0 || repetitions <= 0) {
        std::fprintf(stderr, "usage: bench_map_plot [points] [repetitions]\n");
        return 2;
    }
    fs::path dir = fs::temp_directory_path() / ("vornel-plot-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("| file (%ld points) | bytes | first picture, 80 x 24 | first picture, 200 x 60 |\n|---|---|---|---|\n",
                points);
    for (const TShape& shape : shapes) {
        fs::path file = dir / (std::string(shape.name).substr(0, 5) + ".dat");
        {
            std::ofstream out(file, std::ios::binary);
            for (long i = 0; i < points; ++i) out << shape.line(i, points);
        }
        double small = FirstPicture(file.string(), shape.asksJoin, 80, 24, repetitions);
        double large = FirstPicture(file.string(), shape.asksJoin, 200, 60, repetitions);
        std::printf("| %s | %ld | %.1f ms CPU | %.1f ms CPU |\n", shape.name, long(fs::file_size(file)), small, large);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
