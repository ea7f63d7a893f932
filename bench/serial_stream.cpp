// Streams each of the five record formats through a pseudo-terminal at 9600
// baud, 8N1, into the host port layer and the record readers, and reports
// the records sent and decoded and the processor time the reading took.
// Then it keeps the port open on a silent line for a while and reports what
// waiting costs. Usage: bench_serial_stream [seconds per format, default 10]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include "../tools/tablet-sim/encoders.h"
#include "digitizer/host_port_layer.h"
#include "digitizer/records.h"
#include "digitizer/serial_driver.h"

using namespace tabletsim;

namespace {
constexpr long Baud = 9600;
constexpr long long ByteNs = 1000000000LL * 10 / Baud;  // start, 8 data, stop

double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The record number i of a run: positions and buttons that change every time.
void Expected(int format, unsigned i, int& button, uint32_t& x, uint32_t& y) {
    button = int(i % unsigned(MaxButton(format) + 1));
    x = (i * 37u) % (MaxCoordinate(format) + 1);
    y = (i * 101u + 7u) % (MaxCoordinate(format) + 1);
}

bool Matches(int format, unsigned i, const std::string& line, const TDigitizerReading& r) {
    int button;
    uint32_t x, y;
    Expected(format, i, button, x, y);
    if (format == fmAscii)
        return AsciiNumber(AsciiField(line, 3, 6)) == x && AsciiNumber(AsciiField(line, 9, 6)) == y &&
               AsciiButtonCode(line, 2) == '0' + button;
    return r == TDigitizerReading{uint8_t(button), uint16_t(x), uint16_t(y)};
}

// A pseudo-terminal whose far end the host port layer opens as COM1.
struct TLine {
    int master = -1;
    std::unique_ptr<THostPortLayer> layer;
    bool Open() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) || unlockpt(master)) return false;
        setenv("VORNEL_COM1", ptsname(master), 1);
        layer = std::make_unique<THostPortLayer>();
        SetPortLayer(layer.get());
        return SerialOpen(0, Baud, 'N', 8, 1);
    }
    ~TLine() {
        SerialClose();
        SetPortLayer(nullptr);
        layer.reset();
        if (master >= 0) close(master);
    }
};

bool RunFormat(int format, double seconds) {
    static const char* names[] = {"ascii", "lowres", "highres", "mm", "uiof"};
    TLine line;
    if (!line.Open()) {
        std::fprintf(stderr, "cannot open the pseudo-terminal line\n");
        return false;
    }
    std::atomic<bool> done{false};
    std::atomic<unsigned> sent{0};
    std::thread writer([&] {
        long long end = Now() + (long long)(seconds * 1e9), next = Now();
        for (unsigned i = 0; Now() < end; ++i) {
            int button;
            uint32_t x, y;
            Expected(format, i, button, x, y);
            for (uint8_t b : EncodeRecord(format, button, x, y)) {
                timespec t{time_t(next / 1000000000LL), long(next % 1000000000LL)};
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
                next += ByteNs;
                if (write(line.master, &b, 1) != 1) break;
            }
            sent = i + 1;
        }
        done = true;
    });

    double cpu0 = ThreadCpuSeconds(), process0 = ProcessCpuSeconds();
    long long wall0 = Now();
    unsigned decoded = 0, wrong = 0;
    std::string text;
    TDigitizerReading reading;
    for (;;) {
        bool ok = format == fmAscii ? ReadAsciiRecord(text) : ReadBinaryRecord(format, reading);
        if (ok) {
            if (!Matches(format, decoded, text, reading)) ++wrong;
            ++decoded;
        } else if (done) {
            // The writer has finished and the line stayed silent for a
            // whole timeout: everything that will come has come.
            break;
        }
    }
    writer.join();
    double cpu = ThreadCpuSeconds() - cpu0, process = ProcessCpuSeconds() - process0;
    double wall = double(Now() - wall0) / 1e9;
    std::printf("%-8s sent %6u  decoded %6u  wrong %u  %s  reader cpu %7.3f s (%5.2f %% of %.1f s)"
                "  process cpu %7.3f s\n",
                names[format], sent.load(), decoded, wrong,
                decoded == sent && wrong == 0 ? "equal" : "DIFFERENT", cpu, 100 * cpu / wall, wall,
                process);
    return decoded == sent && wrong == 0;
}

void RunSilent(double seconds) {
    TLine line;
    if (!line.Open()) return;
    double cpu0 = ThreadCpuSeconds(), process0 = ProcessCpuSeconds();
    long long end = Now() + (long long)(seconds * 1e9);
    unsigned calls = 0;
    TDigitizerReading reading;
    while (Now() < end) {
        ReadLowResRecord(reading);
        ++calls;
    }
    std::printf("silent   %u reader calls in %.1f s  reader cpu %7.3f s  process cpu %7.3f s\n", calls,
                seconds, ThreadCpuSeconds() - cpu0, ProcessCpuSeconds() - process0);
}
}

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) seconds = 10.0;
    std::printf("%ld baud, 8N1, %.1f s per format\n", Baud, seconds);
    bool all = true;
    for (int format = 0; format < 5; ++format) all = RunFormat(format, seconds) && all;
    RunSilent(seconds < 5 ? seconds : 5);
    return all ? 0 : 1;
}
