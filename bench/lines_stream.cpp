// A lines run while the simulated tablet streams with its button held and
// the puck moving (every record a new point on the screen): for each record
// format at 9600 and 38400 baud (8N1), and for a USB tablet's input events
// at 200 and 1000 records a second, the records the tablet sent, the
// coordinate lines the program wrote, and the processor time the program
// used meanwhile (all its threads, per line, and its event loop alone). The
// program runs in tmux as a user would start it, with a setup file naming
// the format and the speed.
// Side by side with a serial format, a second simulated tablet streams the
// same records at the same pace into `cat`, which copies them to /dev/null
// from a raw line: the least any reader of the line costs, and the
// yardstick of the program's figure.
// With "map", the runs are at 9600 baud, each format's run once without
// the Map window (the setup's companion file says "map.runs = off") and
// once with it, in turn, as often as asked, and the ratio of the two CPU
// times is given. The puck then traces a circle, every other record a
// point of the line, so that the map has something new to draw each time.
// Usage: bench_lines_stream [seconds per run, default 30] [only this format:
// ascii, lowres, highres, mm, uiof or evdev [only this baud or rate]]
//        bench_lines_stream [seconds per run] map [rounds, default 3]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include "../tests/e2e/tablet_log.h"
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

// Processor time of a process and all its threads, in seconds; or of its
// first thread only (the program's event loop).
double CpuSeconds(long pid, bool firstThreadOnly = false) {
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        if (firstThreadOnly && task.path().filename() != std::to_string(pid)) continue;
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += double(ns) / 1e9;
    }
    return total;
}

// cat reading the line raw, as the program's receiver does, into /dev/null.
pid_t StartCat(const fs::path& line) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int in = open(line.c_str(), O_RDONLY | O_NOCTTY);
    int out = open("/dev/null", O_WRONLY);
    termios t{};
    if (in < 0 || out < 0 || tcgetattr(in, &t) != 0) _exit(127);
    cfmakeraw(&t);
    tcsetattr(in, TCSANOW, &t);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execlp("cat", "cat", static_cast<char*>(nullptr));
    _exit(127);
}

long LinesIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    long n = 0;
    while (std::getline(in, line)) ++n;
    return n;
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

std::string SimCommand(int format, const std::string& pace, const fs::path& link, const std::string& output) {
    return "exec " + (BuildDir() / "tablet-sim").string() + " --format " + formatNames[format] + pace + " --link " +
        link.string() + " --script - >" + output + " 2>&1";
}

struct TStreamRun {
    long records = 0, lines = 0;
    double cpu = 0, loopCpu = 0, catCpu = -1;  // catCpu: -1 without cat beside the run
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
// events. map: the run opens the Map window; tracing: the puck traces a
// circle (else it moves a count each record); withCat: cat reads the same
// records beside it.
TStreamRun Stream(int format, uint16_t rate, int seconds, bool map, bool tracing, bool withCat) {
    TStreamRun result;
    bool serial = format != inputEvents;
    withCat = withCat && serial;
    uint16_t baud = serial ? rate : 9600;
    fs::path dir = fs::temp_directory_path() / ("vornel-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!WriteSetup(dir / "bench.def", format, baud, map)) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return result;
    }
    fs::path link = dir / "tablet", log = dir / "tablet.log", catLink = dir / "cat-tablet";
    std::string pace = serial ? " --baud " + std::to_string(baud) : " --rate " + std::to_string(rate);
    FILE* tablet = popen(SimCommand(format, pace, link, log.string()).c_str(), "w");
    FILE* catTablet = withCat ? popen(SimCommand(format, pace, catLink, "/dev/null").c_str(), "w") : nullptr;
    for (int i = 0; i < 100 && !(fs::is_symlink(link) && (!withCat || fs::is_symlink(catLink))); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_t cat = withCat ? StartCat(catLink) : -1;
    {
        std::string variable = serial ? "VORNEL_COM1=" : "VORNEL_INPUT=";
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
            long pid = std::atol(s.PaneValue("#{pane_pid}").c_str());
            long count = long(seconds) * rate;
            double streamSeconds = seconds;
            if (serial) {
                long bytes = long(tabletsim::EncodeRecord(format, 1, 0, 0).size());
                count = long(seconds) * baud / 10 / bytes;
                streamSeconds = double(count) * double(bytes) * 10 / baud;
            }
            double before = CpuSeconds(pid), loopBefore = CpuSeconds(pid, true);
            double catBefore = withCat ? CpuSeconds(cat) : 0;
            // The tablet stays on the line a while after its last record, so
            // that no byte is still on its way when its end closes. The time
            // is taken before it goes: a tablet gone ends the run and closes
            // the port, and the receiver thread goes with it.
            std::string script =
                tracing ? TracingScript(format, count) : "stream " + std::to_string(count) + " 1 1 1\n";
            script += "pause 3000\nquit\n";
            if (catTablet) {
                std::fputs(script.c_str(), catTablet);
                std::fflush(catTablet);
            }
            std::fputs(script.c_str(), tablet);
            std::fflush(tablet);
            std::this_thread::sleep_for(std::chrono::milliseconds(long(streamSeconds * 1000) + 1000));
            result.cpu = CpuSeconds(pid) - before;
            result.loopCpu = CpuSeconds(pid, true) - loopBefore;
            if (withCat) result.catCpu = CpuSeconds(cat) - catBefore;
            pclose(tablet);
            tablet = nullptr;
            result.records = RecordsSent(log);
            result.lines = LinesIn(dir / "lines.dat");
        }
        s.Keys("Escape");
        TTmuxSession::Pause(200);
        s.Keys("M-x");
        s.WaitDead();
    }
    if (tablet) pclose(tablet);
    if (catTablet) pclose(catTablet);
    if (cat > 0) {
        kill(cat, SIGTERM);
        waitpid(cat, nullptr, 0);
    }
    fs::remove_all(dir);
    return result;
}

void Run(int format, uint16_t rate, int seconds) {
    TStreamRun r = Stream(format, rate, seconds, true, false, true);
    std::string shownPace = std::to_string(rate) + (format == inputEvents ? " records/s" : " baud");
    std::string catShown = "-", ratio = "-";
    if (r.catCpu >= 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f s", r.catCpu);
        catShown = text;
        std::snprintf(text, sizeof text, "%.2f", r.catCpu > 0 ? r.cpu / r.catCpu : 0.0);
        ratio = text;
    }
    std::printf("| %s | %s | %ld | %ld | %.3f s (%.1f %%) | %.1f us | %.3f s | %s | %s |\n", formatTitles[format],
                shownPace.c_str(), r.records, r.lines, r.cpu, 100 * r.cpu / seconds,
                r.lines > 0 ? 1e6 * r.cpu / double(r.lines) : 0.0, r.loopCpu, catShown.c_str(), ratio.c_str());
    std::fflush(stdout);
}

// Each serial format at 9600 baud without the Map window and with it, in turn.
void RunWithAndWithoutMap(int seconds, int rounds) {
    std::printf("| format | round | records sent | lines written | CPU without the map | with the map | ratio |\n"
                "|---|---|---|---|---|---|---|\n");
    for (int format = 0; format < inputEvents; ++format)
        for (int round = 1; round <= rounds; ++round) {
            TStreamRun without = Stream(format, 9600, seconds, false, true, false);
            TStreamRun with = Stream(format, 9600, seconds, true, true, false);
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
    int rounds = map && argc > 3 ? std::atoi(argv[3]) : 3;
    std::string onlyFormat = !map && argc > 2 ? argv[2] : "";
    long onlyPace = !map && argc > 3 ? std::atol(argv[3]) : 0;
    bool known = onlyFormat.empty();
    for (const char* name : formatNames) known = known || onlyFormat == name;
    if (seconds <= 0 || rounds <= 0 || !known || !TTmuxSession::Available()) {
        std::fprintf(stderr,
                     "usage: bench_lines_stream [seconds] [format [baud or rate] | map [rounds]]  (needs tmux)\n");
        return 2;
    }
    if (map) {
        RunWithAndWithoutMap(seconds, rounds);
        return 0;
    }
    auto wanted = [&](int format, long pace) {
        return (onlyFormat.empty() || onlyFormat == formatNames[format]) && (!onlyPace || onlyPace == pace);
    };
    std::printf("| format | pace | records sent | lines written | program CPU | CPU per line | of it the event loop | "
                "cat CPU | ratio |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    for (uint16_t baud : {uint16_t(9600), uint16_t(38400)})
        for (int format = 0; format < inputEvents; ++format)
            if (wanted(format, baud)) Run(format, baud, seconds);
    for (uint16_t rate : {uint16_t(200), uint16_t(1000)})
        if (wanted(inputEvents, rate)) Run(inputEvents, rate, seconds);
    return 0;
}
