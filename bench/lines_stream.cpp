// A lines run while the simulated tablet streams with its button held: for
// each record format at 9600 and 38400 baud (8N1), and for a USB tablet's
// input events at 200 and 1000 records a second, the records the tablet
// sent, the coordinate lines the program wrote, and the processor time the
// program used meanwhile (all its threads), in all and per line. The
// program runs in tmux as a user would start it, with a setup file naming
// the format and the speed.
// With "map", the runs are at 9600 baud, each format's run once without
// the Map window (the setup's companion file says "map.runs = off") and
// once with it, in turn, as often as asked, and the ratio of the two CPU
// times is given. The puck then traces a circle, every other record a
// point of the line, so that the map has something new to draw each time.
// Usage: bench_lines_stream [seconds per run, default 30] [map [rounds, default 3]]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include "../tests/e2e/tmux_session.h"
#include "../tools/tablet-sim/encoders.h"
#include "settings/config_file.h"
#include "settings/settings.h"

namespace fs = std::filesystem;

namespace {
const char* const formatNames[] = {"ascii", "lowres", "highres", "mm", "uiof", "evdev"};
const char* const formatTitles[] = {"ASCII",     "low-resolution binary", "high-resolution binary",
                                    "MM binary", "UIOF binary",           "input events"};
constexpr int inputEvents = 5;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Processor time of a process and all its threads, in seconds.
double CpuSeconds(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

long LinesIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    long n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}

long RecordsSent(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    long sent = -1;
    while (std::getline(in, line))
        if (line.find(" records sent") != std::string::npos) sent = std::atol(line.c_str() + line.find(':') + 1);
    return sent;
}

bool WriteSetup(const fs::path& file, int format, uint16_t baud, bool map) {
    ResetSettingsState();
    if (format == inputEvents) {
        // The setup file keeps a serial format; the companion names the input device.
        Settings.Companion.Set("format.device", "input");
    } else {
        Settings.Format = TDataFormat(format);
        Settings.FormatChoice = uint16_t(format);
    }
    Settings.Comm.Baud = baud;
    if (!map) Settings.Companion.Set("map.runs", "off");
    ConfigFileName = file.string();
    return SaveConfig();
}

struct TStreamRun {
    long records = 0, lines = 0;
    double cpu = 0;
    bool mapShown = false;
};

// The puck traces a circle, each point a record that moves it and one that
// takes the point, as while a line is traced.
std::string TracingScript(int format, long records) {
    std::string script;
    long centre = long(tabletsim::MaxCoordinate(format)) / 2;
    for (long i = 0; i < records / 2; ++i) {
        double a = 2 * 3.14159265358979 * double(i) / 600;
        long x = centre + long(centre * 0.8 * std::cos(a)), y = centre + long(centre * 0.8 * std::sin(a));
        script += "move " + std::to_string(x) + " " + std::to_string(y) + "\npress\n";
    }
    return script;
}

// rate: the baud rate of a serial format, the records a second of input
// events. map: the run opens the Map window; tracing: the puck moves.
TStreamRun Stream(int format, uint16_t rate, int seconds, bool map, bool tracing) {
    TStreamRun result;
    uint16_t baud = format == inputEvents ? 9600 : rate;
    fs::path dir = fs::temp_directory_path() / ("vornel-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!WriteSetup(dir / "bench.def", format, baud, map)) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return result;
    }
    fs::path link = dir / "tablet", log = dir / "tablet.log";
    std::string pace = format == inputEvents ? " --rate " + std::to_string(rate) : " --baud " + std::to_string(baud);
    std::string sim = "exec " + (BuildDir() / "tablet-sim").string() + " --format " + formatNames[format] + pace +
        " --link " + link.string() + " --script - >" + log.string() + " 2>&1";
    FILE* tablet = popen(sim.c_str(), "w");
    for (int i = 0; i < 100 && !fs::is_symlink(link); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    long pid = 0;
    {
        std::string variable = format == inputEvents ? "VORNEL_INPUT=" : "VORNEL_COM1=";
        TTmuxSession s("cd " + dir.string() + " && exec env -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color " + variable +
                       link.string() + " " + (BuildDir() / "vornel").string() + " /C bench.def");
        bool ok = s.WaitFor("A quick and easy digitizing program");
        s.Keys("Space");
        ok = ok && s.WaitFor("F9 Coords on/off");
        s.Keys("M-d");
        ok = ok && s.WaitFor("Well Locations...");
        s.Keys("l");
        ok = ok && s.WaitFor("Select output file:");
        s.Keys("lines.dat Enter");
        ok = ok && s.WaitFor("Digitizing lines...");
        result.mapShown = s.Capture().find(" Map ") != std::string::npos;
        if (!ok) {
            std::fprintf(stderr, "the lines run did not start:\n%s\n", s.Capture().c_str());
        } else {
            pid = std::atol(s.PaneValue("#{pane_pid}").c_str());
            long count = long(seconds) * rate;
            if (format != inputEvents)
                count = long(seconds) * baud / 10 / long(tabletsim::EncodeRecord(format, 1, 0, 0).size());
            double before = CpuSeconds(pid);
            // The tablet stays on the line a while after its last record, so
            // that no byte is still on its way when its end closes.
            std::string script = tracing ? TracingScript(format, count) : "stream " + std::to_string(count) + " 1\n";
            std::fputs((script + "pause 1000\nquit\n").c_str(), tablet);
            std::fflush(tablet);
            pclose(tablet);
            tablet = nullptr;
            result.cpu = CpuSeconds(pid) - before;
            result.records = RecordsSent(log);
            result.lines = LinesIn(dir / "lines.dat");
        }
        s.Keys("Escape");
        TTmuxSession::Pause(200);
        s.Keys("M-x");
        s.WaitDead();
    }
    if (tablet) pclose(tablet);
    fs::remove_all(dir);
    return result;
}

void Run(int format, uint16_t rate, int seconds) {
    TStreamRun r = Stream(format, rate, seconds, true, false);
    std::string shownPace = std::to_string(rate) + (format == inputEvents ? " records/s" : " baud");
    std::printf("| %s | %s | %ld | %ld | %.3f s (%.1f %%) | %.1f us |\n", formatTitles[format], shownPace.c_str(),
                r.records, r.lines, r.cpu, 100 * r.cpu / seconds, r.lines > 0 ? 1e6 * r.cpu / double(r.lines) : 0.0);
    std::fflush(stdout);
}

// Each serial format at 9600 baud without the Map window and with it, in turn.
void RunWithAndWithoutMap(int seconds, int rounds) {
    std::printf("| format | round | records sent | lines written | CPU without the map | with the map | ratio |\n"
                "|---|---|---|---|---|---|---|\n");
    for (int format = 0; format < inputEvents; ++format)
        for (int round = 1; round <= rounds; ++round) {
            TStreamRun without = Stream(format, 9600, seconds, false, true);
            TStreamRun with = Stream(format, 9600, seconds, true, true);
            if (without.mapShown || !with.mapShown) std::fprintf(stderr, "the Map window was not as asked\n");
            std::printf("| %s | %d | %ld / %ld | %ld / %ld | %.3f s (%.2f %%) | %.3f s (%.2f %%) | %.2f |\n",
                        formatTitles[format], round, without.records, with.records, without.lines, with.lines,
                        without.cpu, 100 * without.cpu / seconds, with.cpu, 100 * with.cpu / seconds,
                        without.cpu > 0 ? with.cpu / without.cpu : 0.0);
            std::fflush(stdout);
        }
}
}

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    bool map = argc > 2 && std::string(argv[2]) == "map";
    int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    if (seconds <= 0 || rounds <= 0 || (argc > 2 && !map) || !TTmuxSession::Available()) {
        std::fprintf(stderr, "usage: bench_lines_stream [seconds] [map [rounds]]  (needs tmux)\n");
        return 2;
    }
    if (map) {
        RunWithAndWithoutMap(seconds, rounds);
        return 0;
    }
    std::printf("| format | pace | records sent | lines written | program CPU | CPU per line |\n"
                "|---|---|---|---|---|---|\n");
    for (uint16_t baud : {uint16_t(9600), uint16_t(38400)})
        for (int format = 0; format < inputEvents; ++format) Run(format, baud, seconds);
    for (uint16_t rate : {uint16_t(200), uint16_t(1000)}) Run(inputEvents, rate, seconds);
    return 0;
}
