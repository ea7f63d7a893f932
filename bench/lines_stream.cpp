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
// Usage: bench_lines_stream [seconds per run, default 30] [only this format:
// ascii, lowres, highres, mm, uiof or evdev] [only this baud or rate]
#include <chrono>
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

std::string SimCommand(int format, const std::string& pace, const fs::path& link, const std::string& output) {
    return "exec " + (BuildDir() / "tablet-sim").string() + " --format " + formatNames[format] + pace + " --link " +
        link.string() + " --script - >" + output + " 2>&1";
}

// rate: the baud rate of a serial format, the records a second of input events.
void Run(int format, uint16_t rate, int seconds) {
    uint16_t baud = format == inputEvents ? 9600 : rate;
    bool serial = format != inputEvents;
    fs::path dir = fs::temp_directory_path() / ("vornel-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!WriteSetup(dir / "bench.def", format, baud)) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return;
    }
    fs::path link = dir / "tablet", log = dir / "tablet.log", catLink = dir / "cat-tablet";
    std::string pace = serial ? " --baud " + std::to_string(baud) : " --rate " + std::to_string(rate);
    FILE* tablet = popen(SimCommand(format, pace, link, log.string()).c_str(), "w");
    FILE* catTablet = serial ? popen(SimCommand(format, pace, catLink, "/dev/null").c_str(), "w") : nullptr;
    for (int i = 0; i < 100 && !(fs::is_symlink(link) && (!serial || fs::is_symlink(catLink))); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_t cat = serial ? StartCat(catLink) : -1;
    long records = 0, lines = 0, pid = 0;
    double cpu = 0, catCpu = 0, loopCpu = 0;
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
        if (!ok) {
            std::fprintf(stderr, "the lines run did not start:\n%s\n", s.Capture().c_str());
        } else {
            pid = std::atol(s.PaneValue("#{pane_pid}").c_str());
            long count = long(seconds) * rate;
            double streamSeconds = seconds;
            if (serial) {
                long bytes = long(tabletsim::EncodeRecord(format, 1, 0, 0).size());
                count = long(seconds) * baud / 10 / bytes;
                streamSeconds = double(count) * double(bytes) * 10 / baud;
            }
            double before = CpuSeconds(pid), catBefore = cat > 0 ? CpuSeconds(cat) : 0,
                   loopBefore = CpuSeconds(pid, true);
            // The puck moves a count each record, as it does along a line
            // traced, so every record changes the screen. The tablet stays
            // on the line a while after its last record, so that no byte is
            // still on its way when its end closes. The time is taken before
            // it goes: a tablet gone ends the run and closes the port, and
            // the receiver thread's time goes with the thread.
            std::string script = "stream " + std::to_string(count) + " 1 1 1\npause 3000\nquit\n";
            if (catTablet) {
                std::fputs(script.c_str(), catTablet);
                std::fflush(catTablet);
            }
            std::fputs(script.c_str(), tablet);
            std::fflush(tablet);
            std::this_thread::sleep_for(std::chrono::milliseconds(long(streamSeconds * 1000) + 1000));
            cpu = CpuSeconds(pid) - before;
            loopCpu = CpuSeconds(pid, true) - loopBefore;
            if (cat > 0) catCpu = CpuSeconds(cat) - catBefore;
            pclose(tablet);
            tablet = nullptr;
            records = RecordsSent(log);
            lines = LinesIn(dir / "lines.dat");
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
    std::string shownPace = std::to_string(rate) + (serial ? " baud" : " records/s");
    std::string catShown = "-", ratio = "-";
    if (serial) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f s", catCpu);
        catShown = text;
        std::snprintf(text, sizeof text, "%.2f", catCpu > 0 ? cpu / catCpu : 0.0);
        ratio = text;
    }
    std::printf("| %s | %s | %ld | %ld | %.3f s (%.1f %%) | %.1f us | %.3f s | %s | %s |\n", formatTitles[format],
                shownPace.c_str(), records, lines, cpu, 100 * cpu / seconds,
                lines > 0 ? 1e6 * cpu / double(lines) : 0.0, loopCpu, catShown.c_str(), ratio.c_str());
    std::fflush(stdout);
    fs::remove_all(dir);
}
}

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    if (seconds <= 0 || !TTmuxSession::Available()) {
        std::fprintf(stderr, "usage: bench_lines_stream [seconds] [format] [baud or rate]  (needs tmux)\n");
        return 2;
    }
    std::string onlyFormat = argc > 2 ? argv[2] : "";
    long onlyPace = argc > 3 ? std::atol(argv[3]) : 0;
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
