// A lines run while the simulated tablet streams with its button held: for
// each record format at 9600 and 38400 baud (8N1), and for a USB tablet's
// input events at 200 and 1000 records a second, the records the tablet
// sent, the coordinate lines the program wrote, and the processor time the
// program used meanwhile (all its threads), in all and per line. The
// program runs in tmux as a user would start it, with a setup file naming
// the format and the speed.
// Usage: bench_lines_stream [seconds per run, default 30]
#include <chrono>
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

bool WriteSetup(const fs::path& file, int format, uint16_t baud) {
    ResetSettingsState();
    if (format == inputEvents) {
        // The setup file keeps a serial format; the companion names the input device.
        Settings.Companion.Set("format.device", "input");
    } else {
        Settings.Format = TDataFormat(format);
        Settings.FormatChoice = uint16_t(format);
    }
    Settings.Comm.Baud = baud;
    ConfigFileName = file.string();
    return SaveConfig();
}

// rate: the baud rate of a serial format, the records a second of input events.
void Run(int format, uint16_t rate, int seconds) {
    uint16_t baud = format == inputEvents ? 9600 : rate;
    fs::path dir = fs::temp_directory_path() / ("vornel-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!WriteSetup(dir / "bench.def", format, baud)) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return;
    }
    fs::path link = dir / "tablet", log = dir / "tablet.log";
    std::string pace = format == inputEvents ? " --rate " + std::to_string(rate) : " --baud " + std::to_string(baud);
    std::string sim = "exec " + (BuildDir() / "tablet-sim").string() + " --format " + formatNames[format] + pace +
        " --link " + link.string() + " --script - >" + log.string() + " 2>&1";
    FILE* tablet = popen(sim.c_str(), "w");
    for (int i = 0; i < 100 && !fs::is_symlink(link); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    long records = 0, lines = 0, pid = 0;
    double cpu = 0;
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
            std::fputs(("stream " + std::to_string(count) + " 1\npause 1000\nquit\n").c_str(), tablet);
            std::fflush(tablet);
            pclose(tablet);
            tablet = nullptr;
            cpu = CpuSeconds(pid) - before;
            records = RecordsSent(log);
            lines = LinesIn(dir / "lines.dat");
        }
        s.Keys("Escape");
        TTmuxSession::Pause(200);
        s.Keys("M-x");
        s.WaitDead();
    }
    if (tablet) pclose(tablet);
    std::string shownPace = std::to_string(rate) + (format == inputEvents ? " records/s" : " baud");
    std::printf("| %s | %s | %ld | %ld | %.3f s (%.1f %%) | %.1f us |\n", formatTitles[format], shownPace.c_str(),
                records, lines, cpu, 100 * cpu / seconds, lines > 0 ? 1e6 * cpu / double(lines) : 0.0);
    std::fflush(stdout);
    fs::remove_all(dir);
}
}

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    if (seconds <= 0 || !TTmuxSession::Available()) {
        std::fprintf(stderr, "usage: bench_lines_stream [seconds]  (needs tmux)\n");
        return 2;
    }
    std::printf("| format | pace | records sent | lines written | program CPU | CPU per line |\n"
                "|---|---|---|---|---|---|\n");
    for (uint16_t baud : {uint16_t(9600), uint16_t(38400)})
        for (int format = 0; format < inputEvents; ++format) Run(format, baud, seconds);
    for (uint16_t rate : {uint16_t(200), uint16_t(1000)}) Run(inputEvents, rate, seconds);
    return 0;
}
