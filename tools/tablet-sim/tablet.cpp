/*
 * Sends records at a set pace to a pseudo-terminal, a FIFO or a virtual input device; one of the
 * three open methods has to succeed first. SendRecord encodes the puck's position either into
 * bytes that WriteByte sends one at a time, or into input events that WriteEvents sends as a
 * group. Both share nextByteAt, the earliest moment for the next output. What the program sends
 * back on the pseudo-terminal is collected by TakeInput, which is called between bytes and while
 * idling.
 */
#include "tablet-sim/tablet.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include "tablet-sim/encoders.h"

namespace tabletsim {

long long NowNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The deadline is absolute, so resuming after a signal does not lengthen the sleep.
// clock_nanosleep returns its error instead of setting errno.
void TTablet::SleepUntil(long long ns) const {
    timespec t{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR && !Stopped()) {}
}

// The time of one byte on the line: 10 bits at 9600 baud give 10000000000 / 9600 = 1041666 ns. The
// lower bound of 1 keeps the division from failing on a speed of 0.
TTablet::TTablet(int format, long baud, int bitsPerByte)
    : format(format), byteNanoseconds(1000000000LL * bitsPerByte / std::max(1L, baud)) {}

TTablet::~TTablet() {
    if (!fifoPath.empty()) unlink(fifoPath.c_str());
    if (uinput) libevdev_uinput_destroy(uinput);
    if (uinputDevice) libevdev_free(uinputDevice);
}

void TTablet::SetRecordRate(long perSecond) { recordNanoseconds = 1000000000LL / std::max(1L, perSecond); }

bool TTablet::OpenFifo(const std::string& path, std::string& error) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISFIFO(st.st_mode)) {
            error = path + " exists and is not a FIFO";
            return false;
        }
    } else if (mkfifo(path.c_str(), 0600) != 0) {
        error = "cannot make " + path + ": " + std::strerror(errno);
        return false;
    }
    // Set only on success, because the destructor unlinks fifoPath: a path refused above, such as
    // an ordinary file, must not be removed.
    fifoPath = slavePath = path;
    return true;
}

bool TTablet::OpenUinput(std::string& error) {
    uinputDevice = libevdev_new();
    libevdev_set_name(uinputDevice, "Vornel tablet-sim");
    libevdev_enable_event_type(uinputDevice, EV_ABS);
    // The minimum stays 0 from the initialization. For X and Y the kernel takes the resolution as
    // units per millimetre.
    input_absinfo axis{};
    axis.maximum = EvdevMax;
    axis.resolution = 100;
    libevdev_enable_event_code(uinputDevice, EV_ABS, ABS_X, &axis);
    libevdev_enable_event_code(uinputDevice, EV_ABS, ABS_Y, &axis);
    libevdev_enable_event_type(uinputDevice, EV_KEY);
    libevdev_enable_event_code(uinputDevice, EV_KEY, BTN_TOOL_PEN, nullptr);
    for (int b = 1; b <= EvdevMaxButton; ++b)
        libevdev_enable_event_code(uinputDevice, EV_KEY, EvdevButtonCode(b), nullptr);
    // In managed mode libevdev opens and closes /dev/uinput itself. It returns a negative errno
    // value on failure, hence the sign change for strerror.
    int rc = libevdev_uinput_create_from_device(uinputDevice, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput);
    if (rc != 0) {
        error = std::string("cannot make a virtual tablet through /dev/uinput: ") + std::strerror(-rc);
        return false;
    }
    const char* node = libevdev_uinput_get_devnode(uinput);
    slavePath = node ? node : "";
    return true;
}

// The FIFO's writing end, opened once the program has the reading end;
// one whose reader has gone is closed, to be opened again later.
bool TTablet::FifoWriter() {
    // A poll without waiting shows an error on the writing end once the last reader has closed.
    if (fifo) {
        pollfd p{fifo.Get(), POLLOUT, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP))) fifo.Reset();
    }
    // Opening a FIFO for writing without blocking fails while nobody reads it, so the result also
    // tells whether the program is there.
    if (!fifo) fifo.Reset(open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    return fifo.IsOpen();
}

void TTablet::WriteEvents(const std::vector<input_event>& events) {
    long long now = NowNanoseconds();
    // After a pause the schedule restarts from now; otherwise the missed records would follow in a
    // burst. At 200 records a second the mark then moves on by 5 ms.
    if (nextByteAt < now) nextByteAt = now;
    SleepUntil(nextByteAt);
    nextByteAt += recordNanoseconds;
    if (uinput) {
        for (const input_event& e : events) libevdev_uinput_write_event(uinput, e.type, e.code, e.value);
        return;
    }
    std::vector<uint8_t> bytes = TEvdevEncoder::Bytes(events);
    // Without a reader on the FIFO fd is -1, the loop is skipped and the whole record counts as
    // dropped.
    int fd = fifoPath.empty() ? master.Get() : (FifoWriter() ? fifo.Get() : -1);
    size_t done = 0;
    // A write may take part of the record, so done marks where to go on. Twenty tries with waits
    // of up to 50 ms limit the delay to about a second when the program does not read.
    for (int tries = 0; fd >= 0 && done < bytes.size() && tries < 20; ++tries) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 50);
    }
    bytesDropped += bytes.size() - done;
}

bool TTablet::Open(std::string& error) {
    // Non-blocking, so that TakeInput can read until nothing is left and WriteByte can give up on
    // a full terminal.
    master.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (!master || grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    slavePath = ptsname(master.Get());
    // A raw line from the start, so nothing the tablet sends before the
    // program opens its end is echoed or held back for a line end. Opening
    // and closing the end once also lets the master see whether it is open.
    const TUniqueFd slave(open(slavePath.c_str(), O_RDWR | O_NOCTTY));
    if (!slave) {
        error = "cannot open " + slavePath + ": " + std::strerror(errno);
        return false;
    }
    termios t{};
    if (tcgetattr(slave.Get(), &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave.Get(), TCSANOW, &t);
    }
    return true;
}

// Out-of-range targets are moved to the nearest edge, not refused, so what gets encoded fits the
// format.
void TTablet::MoveTo(long newX, long newY) {
    const long min = MinCoordinate(format), max = long(MaxCoordinate(format));
    x = std::clamp(newX, min, max);
    y = std::clamp(newY, min, max);
}

void TTablet::WriteByte(uint8_t b) {
    long long now = NowNanoseconds();
    if (nextByteAt < now) nextByteAt = now;  // the line was idle: no burst to catch up
    SleepUntil(nextByteAt);
    // Counts on from the planned time, not from when the sleep really ended, so small oversleeps
    // do not add up over a record.
    nextByteAt += byteNanoseconds;
    // Gives up after about a second without room (20 waits of up to 50 ms) or on a stop, and
    // counts the byte as dropped.
    for (int tries = 0; tries < 20 && !Stopped(); ++tries) {
        ssize_t n = write(master.Get(), &b, 1);
        if (n == 1) return;
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        // The program is not reading: wait a little for room.
        pollfd p{master.Get(), POLLOUT, 0};
        poll(&p, 1, 50);
    }
    ++bytesDropped;
}

void TTablet::SendRecord(int button) {
    if (format == fmEvdev) {
        WriteEvents(evdev.Record(std::clamp(button, 0, MaxButton(format)), uint32_t(x), uint32_t(y)));
        ++recordsSent;
        return;
    }
    for (uint8_t b : EncodeRecord(format, std::clamp(button, 0, MaxButton(format)), x, y)) {
        // A record cut short by a stop is not added to recordsSent.
        if (Stopped()) return;
        WriteByte(b);
        TakeInput();
    }
    ++recordsSent;
}

void TTablet::SendText(const std::string& bytes) {
    for (char c : bytes) {
        WriteByte(uint8_t(c));
        TakeInput();
    }
}

bool TTablet::OtherSideOpen() {
    if (uinput) return true;
    if (!fifoPath.empty()) return FifoWriter();
    pollfd p{master.Get(), POLLIN, 0};
    // The master reports a hang-up while no one has the other end open; poll returns POLLHUP
    // without being asked for it.
    return !(poll(&p, 1, 0) > 0 && (p.revents & POLLHUP));
}

void TTablet::TakeInput() {
    if (!master) return;
    uint8_t buffer[256];
    for (;;) {
        ssize_t n = read(master.Get(), buffer, sizeof buffer);
        // Ends the loop both when nothing is left to read and when the other end is closed.
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            uint8_t b = buffer[i];
            // The last three bytes are kept in the object, so a command split over two reads is
            // still recognized.
            recent[0] = recent[1];
            recent[1] = recent[2];
            recent[2] = b;
            const char* note = nullptr;
            if (b == 0x40 && format == fmMM) note = "MM report mode";
            if (recent[0] == 0x1B && recent[1] == 0x4D && recent[2] == 0x30) note = "UIOF report mode";
            if (OnReceived) OnReceived(b, note);
        }
    }
}

void TTablet::Idle(int ms, const volatile bool* stopToo) {
    // The end is fixed once, so input arriving meanwhile does not lengthen the pause.
    long long end = NowNanoseconds() + ms * 1000000LL;
    for (;;) {
        // Whole milliseconds, rounded down: with 0.6 ms left this is 0 and the pause is over.
        long long left = (end - NowNanoseconds()) / 1000000LL;
        if (left <= 0 || Stopped() || (stopToo && *stopToo)) return;
        if (OtherSideOpen()) {
            // Waits at most 100 ms at a time, so that the stop flags and a closing end are noticed
            // during a long pause.
            pollfd p{master.Get(), POLLIN, 0};
            if (poll(&p, 1, int(std::min(left, 100LL))) > 0) TakeInput();
        } else {
            // A closed end reads as hung up at once: sleep in short steps
            // instead of polling it.
            SleepUntil(NowNanoseconds() + std::min(left, 50LL) * 1000000LL);
        }
    }
}

}  // namespace tabletsim
