#include "digitizer/input_device.h"
#include <cerrno>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include "digitizer/input_choice.h"
#include "digitizer/port_binding.h"
#include "host/wait_set.h"

TInputDevice TabletInput;

namespace {
// Records read at one go: a pass takes them all the same, a few at a time.
constexpr size_t ChunkEvents = 64;

std::string NoPositionText(const std::string& path) { return path + " reports no absolute position: it is no tablet."; }

std::string NotInputText(const std::string& path) { return path + " is neither an input device nor a tablet's link."; }

// A link the simulated tablet writes to: a pseudo-terminal or a FIFO.
bool IsLink(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fd)));
}

// What a device of the kernel's says of itself; false when it has no
// absolute X and Y.
bool Describe(struct libevdev* dev, TInputDeviceInfo& info) {
    if (!libevdev_has_event_code(dev, EV_ABS, ABS_X) || !libevdev_has_event_code(dev, EV_ABS, ABS_Y)) return false;
    const input_absinfo* x = libevdev_get_abs_info(dev, ABS_X);
    const input_absinfo* y = libevdev_get_abs_info(dev, ABS_Y);
    info.EventDevice = true;
    const char* name = libevdev_get_name(dev);
    info.Name = name ? name : "";
    info.X = {x->minimum, x->maximum};
    info.Y = {y->minimum, y->maximum};
    info.ResolutionX = x->resolution;
    info.ResolutionY = y->resolution;
    return true;
}

void LinkInfo(TInputDeviceInfo& info) {
    info = TInputDeviceInfo{};
    info.X = LinkRangeX();
    info.Y = LinkRangeY();
}

// A pseudo-terminal passes the records' bytes as they are only in raw mode.
void MakeRaw(int fd) {
    termios t{};
    if (!isatty(fd) || tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}
}

TProbeResult ProbeInputDevice(const std::string& path, TInputDeviceInfo& info, std::string& problem) {
    TOpenedDevice d = OpenInputDevice(path);
    if (!d.Fd) {
        problem = d.Message;
        return TProbeResult::CannotOpen;
    }
    struct libevdev* dev = nullptr;
    TProbeResult result = TProbeResult::Tablet;
    if (libevdev_new_from_fd(d.Fd.Get(), &dev) == 0) {
        if (!Describe(dev, info)) {
            problem = NoPositionText(path);
            result = TProbeResult::NoTablet;
        }
        libevdev_free(dev);
    } else if (IsLink(d.Fd.Get())) {
        LinkInfo(info);
    } else {
        problem = NotInputText(path);
        result = TProbeResult::NoTablet;
    }
    return result;
}

std::string DescribeInputDevice(const TInputDeviceInfo& info) {
    std::string text = "X " + std::to_string(info.X.Min) + ".." + std::to_string(info.X.Max) + ", Y " +
        std::to_string(info.Y.Min) + ".." + std::to_string(info.Y.Max);
    if (!info.EventDevice) return text + " (a link: the range set here)";
    if (info.ResolutionX <= 0) return text + ", resolution not given";
    text += ", " + std::to_string(info.ResolutionX);
    if (info.ResolutionY != info.ResolutionX) text += " x " + std::to_string(info.ResolutionY);
    return text + " counts per mm";
}

bool TInputDevice::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        TabletOpenProblem = "No input device has been chosen: choose one under Communication Parameters.";
        return false;
    }
    device = OpenInputDevice(path, true);
    TabletOpenProblem = device.Message;
    if (!device.Fd) return false;
    auto fail = [this](const std::string& problem) {
        TabletOpenProblem = problem;
        Close();
        return false;
    };
    if (libevdev_new_from_fd(device.Fd.Get(), &evdev) == 0) {
        if (!Describe(evdev, info)) return fail(NoPositionText(path));
        // While Vornel reads the pen the desktop's pointer stays put.
        if (libevdev_grab(evdev, LIBEVDEV_GRAB) != 0) return fail(OpenProblemText(path, EBUSY));
        reader.ReadState = [this](TInputState& state) { return ReadState(state); };
    } else {
        evdev = nullptr;
        if (!IsLink(device.Fd.Get())) return fail(NotInputText(path));
        LinkInfo(info);
        MakeRaw(device.Fd.Get());
        reader.ReadState = nullptr;
    }
    reader.Clear();
    reader.SetRanges(info.X, info.Y);
    // A device of the kernel's knows where the pen was last: the first
    // reading need not wait for both axes to move.
    TInputState state;
    if (evdev && ReadState(state)) reader.StartFrom(state);
    gone = false;
    TWaitSet::Instance().Add(device.Fd.Get());
    return true;
}

void TInputDevice::Close() {
    if (device.Fd) TWaitSet::Instance().Remove(device.Fd.Get());
    if (evdev) {
        // Closing the descriptor lets the grab go as well.
        (void)libevdev_grab(evdev, LIBEVDEV_UNGRAB);
        libevdev_free(evdev);
        evdev = nullptr;
    }
    device = TOpenedDevice{};
    reader.Clear();
    gone = false;
}

// The kernel's state of the axes and keys, asked for after it dropped
// events that would have told their changes.
bool TInputDevice::ReadState(TInputState& state) {
    input_absinfo x{}, y{};
    uint8_t keys[(KEY_CNT + 7) / 8] = {};
    int fd = device.Fd.Get();
    if (ioctl(fd, EVIOCGABS(ABS_X), &x) < 0 || ioctl(fd, EVIOCGABS(ABS_Y), &y) < 0 ||
        ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0)
        return false;
    state.X = x.value;
    state.Y = y.value;
    for (size_t code = 0; code < KEY_CNT; ++code)
        if (keys[code / 8] & (1u << (code % 8))) state.Keys.set(code);
    return true;
}

void TInputDevice::ReadAvailable() {
    if (!device.Fd || gone) return;
    uint8_t chunk[ChunkEvents * sizeof(input_event)];
    while (reader.Waiting() + ChunkEvents <= TInputEventReader::Capacity) {
        pollfd p{device.Fd.Get(), POLLIN, 0};
        if (poll(&p, 1, 0) < 0) return;
        if (p.revents & POLLIN) {
            ssize_t n = read(device.Fd.Get(), chunk, sizeof chunk);
            if (n > 0) {
                reader.Feed(chunk, size_t(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        } else if (!(p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return;
        }
        // An end of file, a read error or a hang-up with nothing left to
        // read: the device went away. Its descriptor would wake the loop at
        // once, for ever.
        gone = true;
        TWaitSet::Instance().Remove(device.Fd.Get());
        return;
    }
}

bool TInputDevice::ReadingWaiting() {
    if (reader.Waiting() == 0) ReadAvailable();
    return reader.Waiting() > 0;
}

bool TInputDevice::Next(TInputReading& reading) {
    ReadingWaiting();
    return reader.Next(reading);
}

void TInputDevice::Drain() {
    ReadAvailable();
    TInputReading r;
    while (reader.Next(r)) {}
}
