// Keystroke to first screen byte through the real event loop, whatever the
// tablet does. The application object runs with the real terminal driver on
// a pseudo-terminal (this program plays the terminal) and the host port
// layer on a second one (this program plays the tablet, at the pace of the
// chosen line speed). Scenarios: coordinates off; on with the tablet silent;
// streaming each record format at 1200, 9600 and 38400 baud; and sending
// bytes that form no record. For each it reports the median time from a key
// to the first screen bytes of its effect, as a ratio to the coordinates-off
// figure of the same run, for a letter typed into the View A File dialog
// and for Esc (which the terminal holds 25 ms for a possible sequence); the
// records sent and decoded; and, over a stretch without keys, the CPU time
// of all the application's threads, their number and the terminal output.
// Measured, never asserted.
//
// Usage: bench_key_latency [letters per scenario, default 30] [CPU seconds,
// default 2] [only the scenarios whose name has this text; coordinates off,
// the base of the ratios, always runs]
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "../tools/tablet-sim/encoders.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "digitizer/digitizer.h"
#include "settings/settings.h"
#include "toolkit/driver/terminal.h"
#include "ui/commands.h"

using namespace tabletsim;

namespace {
enum class TStream { none, records, asciiText, lineFeeds };

struct TScenario {
    std::string name;
    bool coordsOn;
    int format;
    long baud;
    TStream stream;
};

struct TResult {
    double letterMs = 0, escMs = 0;
    unsigned sent = 0, decoded = 0, wrong = 0;
    double cpuShare = 0;
    int threads = 0;
    double writesPerSecond = 0, bytesPerSecond = 0;
    bool ok = false;
};

int64_t NowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(int64_t ns) {
    timespec t{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

// Record number i of a run: the puck moves at every record, and every
// record carries a press, so each decoded record reaches the prompt.
void Expected(int format, unsigned i, uint32_t& x, uint32_t& y) {
    x = (i * 37u + 1u) % (MaxCoordinate(format) + 1);
    y = (i * 101u + 7u) % (MaxCoordinate(format) + 1);
}

// The prompt of the application under test: counts the presses and checks
// each position against the sequence the tablet sends.
class TCountingPrompt : public TView {
public:
    explicit TCountingPrompt(int f) : TView(TRect(0, 0, 1, 1)), format(f) {}
    void HandleEvent(TEvent& e) override {
        if (e.what != evBroadcast || e.message.command != cmButtonPressed) return;
        uint32_t x, y;
        Expected(format, decoded, x, y);
        if (Settings.LastRawX != x || Settings.LastRawY != y) ++wrong;
        ++decoded;
        ClearEvent(e);
    }
    int format;
    unsigned decoded = 0, wrong = 0;
};

// The child: the application as the program runs it, with the scenario's
// line speed and format, reporting what it decoded when it ends.
void RunApplication(const TScenario& s, int reportFd) {
    std::string report = "error";
    TCountingPrompt prompt(s.format);
    try {
        ShellStartup(ExecutablePath("bench_key_latency"), {}, std::cout);
        TTerminalDriver driver;
        TDigitizerApp app(driver);
        app.Init({});
        Settings.Format = TDataFormat(s.format);
        Settings.Comm.Baud = uint16_t(s.baud);
        CurrentPrompt = &prompt;
        app.Run();
        CurrentPrompt = nullptr;
        report = "decoded " + std::to_string(prompt.decoded) + " wrong " + std::to_string(prompt.wrong);
    } catch (const std::exception& e) {
        report = std::string("error ") + e.what();
    }
    report += "\n";
    ssize_t ignored = write(reportFd, report.data(), report.size());
    (void)ignored;
}

// The terminal's side: everything the application writes, with the time
// each piece arrived.
struct TTerminal {
    int fd = -1;
    std::string output;
    uint64_t reads = 0;

    // Reads what comes within ms milliseconds.
    void ReadFor(int ms) {
        int64_t end = NowNs() + int64_t(ms) * 1000000;
        for (int64_t now; (now = NowNs()) < end;) ReadOnce(int((end - now) / 1000000) + 1);
    }
    // Reads until text appears after position from; the time it came, or -1.
    int64_t WaitFor(const std::string& text, size_t from, int timeoutMs) {
        int64_t end = NowNs() + int64_t(timeoutMs) * 1000000;
        while (NowNs() < end) {
            if (!ReadOnce(int((end - NowNs()) / 1000000) + 1)) continue;
            if (output.find(text, from) != std::string::npos) return NowNs();
        }
        return -1;
    }
    bool ReadOnce(int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[8192];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        output.append(buf, size_t(n));
        ++reads;
        return true;
    }
    void Send(const std::string& keys) {
        ssize_t ignored = write(fd, keys.data(), keys.size());
        (void)ignored;
    }
};

// CPU time of all the process's threads, and their number.
double ProcessCpuSeconds(pid_t pid, int& threads) {
    threads = 0;
    double total = 0;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f) continue;
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1) {
            total += double(ns) / 1e9;
            ++threads;
        }
        std::fclose(f);
    }
    closedir(d);
    return total;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The tablet's side: bytes at the pace of the line (start bit, 8 data bits,
// stop bit), until told to stop.
void Stream(const TScenario& s, int fd, std::atomic<bool>& stop, std::atomic<unsigned>& sent) {
    const int64_t byteNs = 1000000000LL * 10 / s.baud;
    int64_t next = NowNs();
    for (unsigned i = 0; !stop; ++i) {
        std::vector<uint8_t> bytes;
        uint32_t x, y;
        Expected(s.format, i, x, y);
        if (s.stream == TStream::records) bytes = EncodeRecord(s.format, 1, x, y);
        else if (s.stream == TStream::asciiText) bytes = EncodeRecord(fmAscii, 1, x % 1000, y % 1000);
        else bytes.assign(8, '\n');
        for (uint8_t b : bytes) {
            SleepUntil(next);
            next += byteNs;
            if (write(fd, &b, 1) != 1 && errno != EAGAIN) return;
        }
        if (s.stream == TStream::records) sent = i + 1;
    }
}

TResult Run(const TScenario& s, int letters, double cpuSeconds, const std::filesystem::path& work) {
    TResult r;
    int tablet = posix_openpt(O_RDWR | O_NOCTTY);
    if (tablet < 0 || grantpt(tablet) || unlockpt(tablet)) return r;
    std::string tabletPath = ptsname(tablet);
    int report[2];
    if (pipe(report) != 0) return r;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    TTerminal term;
    std::fflush(nullptr);
    pid_t pid = forkpty(&term.fd, nullptr, nullptr, &ws);
    if (pid == 0) {
        close(report[0]);
        close(tablet);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        setenv("VORNEL_COM1", tabletPath.c_str(), 1);
        if (chdir(work.c_str()) != 0) _exit(1);
        RunApplication(s, report[1]);
        _exit(0);
    }
    close(report[1]);
    if (pid < 0) return r;

    // The About box is up once the first screen has come; a key ends it,
    // and Enter the note that there is no configuration file.
    term.WaitFor("\xE2\x96\x93", 0, 5000);
    term.ReadFor(200);
    term.Send(" ");
    term.ReadFor(300);
    term.Send("\r");
    term.ReadFor(300);
    if (s.coordsOn) {
        term.Send("\x1b[20~");  // F9
        term.ReadFor(300);
    }
    std::atomic<bool> stop{false};
    std::atomic<unsigned> sent{0};
    std::thread writer;
    if (s.stream != TStream::none) writer = std::thread([&] { Stream(s, tablet, stop, sent); });
    term.ReadFor(500);

    // A stretch without keys: what the tablet alone costs.
    int threads = 0;
    double cpu0 = ProcessCpuSeconds(pid, threads);
    uint64_t reads0 = term.reads;
    size_t bytes0 = term.output.size();
    int64_t t0 = NowNs();
    term.ReadFor(int(cpuSeconds * 1000));
    double wall = double(NowNs() - t0) / 1e9;
    r.cpuShare = 100 * (ProcessCpuSeconds(pid, r.threads) - cpu0) / wall;
    r.writesPerSecond = double(term.reads - reads0) / wall;
    r.bytesPerSecond = double(term.output.size() - bytes0) / wall;

    auto openDialog = [&] {
        term.Send("\x1b"
                  "f");  // Alt-F
        term.ReadFor(150);
        term.Send("v");
        term.ReadFor(300);
    };
    // A letter typed in the dialog's name line: no coordinate text has
    // one, so its first appearance is the key's effect.
    openDialog();
    std::vector<double> letterMs, escMs;
    for (int i = 0; i < letters; ++i) {
        size_t mark = term.output.size();
        int64_t sentAt = NowNs();
        term.Send("z");
        int64_t seen = term.WaitFor("z", mark, 2000);
        if (seen >= 0) letterMs.push_back(double(seen - sentAt) / 1e6);
        term.Send("\x7f");  // Backspace
        term.ReadFor(30);
    }
    // Esc closes the dialog, and the desktop's pattern shows again.
    for (int i = 0; i < std::max(letters / 5, 1); ++i) {
        size_t mark = term.output.size();
        int64_t sentAt = NowNs();
        term.Send("\x1b");
        int64_t seen = term.WaitFor("\xE2\x96\x93", mark, 2000);
        if (seen >= 0) escMs.push_back(double(seen - sentAt) / 1e6);
        term.ReadFor(100);
        openDialog();
    }
    r.letterMs = Median(letterMs);
    r.escMs = Median(escMs);

    stop = true;
    if (writer.joinable()) writer.join();
    r.sent = sent;
    term.ReadFor(500);  // the last records arrive and are read
    term.Send("\x1b");
    term.ReadFor(100);
    term.Send("\x1b"
              "x");  // Alt-X
    std::string reported;
    for (int i = 0; i < 100; ++i) {
        term.ReadFor(20);  // the terminal must be read for the program to end
        char buf[256];
        pollfd p{report[0], POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) continue;
        ssize_t n = read(report[0], buf, sizeof buf);
        if (n <= 0) break;
        reported.append(buf, size_t(n));
    }
    if (std::sscanf(reported.c_str(), "decoded %u wrong %u", &r.decoded, &r.wrong) == 2)
        r.ok = letterMs.size() == size_t(letters) && !escMs.empty();
    else std::fprintf(stderr, "%s: %s\n", s.name.c_str(), reported.c_str());
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    close(report[0]);
    close(term.fd);
    close(tablet);
    return r;
}
}

int main(int argc, char** argv) {
    int letters = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 30;
    double cpuSeconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    if (cpuSeconds <= 0) cpuSeconds = 2.0;
    static const char* names[] = {"ASCII", "low-res", "high-res", "MM", "UIOF"};
    std::vector<TScenario> scenarios = {
        {"coordinates off", false, fmAscii, 9600, TStream::none},
        {"tablet open, silent", true, fmAscii, 9600, TStream::none},
    };
    for (int format = 0; format < 5; ++format)
        for (long baud : {1200L, 9600L, 38400L})
            scenarios.push_back(
                {std::string(names[format]) + " at " + std::to_string(baud), true, format, baud, TStream::records});
    scenarios.push_back({"ASCII text into low-res, 9600", true, fmLowRes, 9600, TStream::asciiText});
    scenarios.push_back({"LF bytes into ASCII, 9600", true, fmAscii, 9600, TStream::lineFeeds});

    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("vornel-key-latency-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::printf("%d letters and %d Esc per scenario; CPU over %.1f s without keys\n\n", letters,
                std::max(letters / 5, 1), cpuSeconds);
    std::printf("| scenario | letter ms | ratio | Esc ms | ratio | records sent | decoded | wrong | CPU %% | threads | "
                "terminal writes/s | bytes/s |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    double baseLetter = 0, baseEsc = 0;
    bool all = true;
    std::string only = argc > 3 ? argv[3] : "";
    for (const TScenario& s : scenarios) {
        if (&s != &scenarios.front() && s.name.find(only) == std::string::npos) continue;
        TResult r = Run(s, letters, cpuSeconds, work);
        if (&s == &scenarios.front()) {
            baseLetter = r.letterMs;
            baseEsc = r.escMs;
        }
        all = all && r.ok;
        std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %u | %u | %u | %.2f | %d | %.0f | %.0f |%s\n", s.name.c_str(),
                    r.letterMs, baseLetter > 0 ? r.letterMs / baseLetter : 0, r.escMs,
                    baseEsc > 0 ? r.escMs / baseEsc : 0, r.sent, r.decoded, r.wrong, r.cpuShare, r.threads,
                    r.writesPerSecond, r.bytesPerSecond, r.ok ? "" : " (incomplete)");
        std::fflush(stdout);
    }
    std::filesystem::remove_all(work);
    return all ? 0 : 1;
}
