#pragma once
#include <string>
#include "digitizer/input_events.h"
#include "host/device_open.h"

// What an input device says of itself: its name, the range of X and Y
// and their resolution in counts per millimetre (0 when it does not say).
struct TInputDeviceInfo {
    bool EventDevice = false;  // a device of the kernel's; false for a link
    std::string Name;
    TAxisRange X, Y;
    int ResolutionX = 0, ResolutionY = 0;
};

// Opens path only to learn what it is: an input device with absolute X
// and Y (its info filled), or a link (a pseudo-terminal or a FIFO, whose
// range the setup gives). Otherwise the reason is in problem: it cannot be
// opened (now), or it is no tablet at all.
enum class TProbeResult { Tablet, CannotOpen, NoTablet };
[[nodiscard]] TProbeResult ProbeInputDevice(const std::string& path, TInputDeviceInfo& info, std::string& problem);
// The range and resolution in a few words: "X 0..44704, Y 0..29608, 200
// counts per mm".
std::string DescribeInputDevice(const TInputDeviceInfo& info);

// The tablet while it is an input device: open while the coordinates
// show. A device of the kernel's is grabbed, so that the desktop's pointer
// does not follow the pen while Vornel has it; a link is read as it is.
// Nothing waits: each look reads what has come and keeps its readings.
class TInputDevice {
public:
    // False, with TabletOpenProblem saying why, when path cannot be opened
    // as a tablet.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return device.Fd.IsOpen(); }
    // The device has gone away (unplugged, the link's other end closed).
    bool Gone() const { return gone; }
    // Reads what has come, and tells whether a reading waits.
    bool ReadingWaiting();
    // The oldest reading; false when none has come.
    [[nodiscard]] bool Next(TInputReading& reading);
    size_t Waiting() const { return reader.Waiting(); }
    // What was lost since the open: readings beyond what is kept, and the
    // times the kernel dropped events.
    unsigned long Lost() const { return reader.Lost(); }
    unsigned long Drops() const { return reader.Drops(); }
    // Drops what has come so far.
    void Drain();
    const TInputDeviceInfo& Info() const { return info; }

private:
    void ReadAvailable();
    [[nodiscard]] bool ReadState(TInputState& state);

    TOpenedDevice device;
    TInputDeviceInfo info;
    TInputEventReader reader;
    struct libevdev* evdev = nullptr;
    bool gone = false;
};

// The one input device of the program.
extern TInputDevice TabletInput;
