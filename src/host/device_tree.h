#pragma once
#include <string>
#include <vector>

// The tablet devices the machine has, found by reading /dev and /sys. Both
// are read under a root that tests set to a made-up tree of folders and
// links; the paths given back begin with that root, so they open as they
// are.

// "/" unless a test set another root; always ends in '/'.
const std::string& DeviceRoot();
// Sets the root ("" or "/" for the machine's own).
void SetDeviceRoot(const std::string& root);

// One device found: the path to open and a few words that tell it apart
// (the device a stable name points at, the input device's name).
struct TFoundDevice {
    std::string Path;
    std::string Detail;
    bool operator==(const TFoundDevice&) const = default;
};

// Serial devices, stable names first: dev/serial/by-id/*, then
// dev/ttyUSB*, dev/ttyACM*, then the dev/ttyS* that are real ports (their
// sys/class/tty/ttySn/type is not 0). Within each kind in the order of their
// numbers. A device reached by a stable name is not offered again under its
// kernel name.
std::vector<TFoundDevice> FindSerialDevices();

// Input devices that report absolute X and Y (their
// sys/class/input/eventN/device/capabilities/abs has bits 0 and 1): the
// stable dev/input/by-id/*-event-* names first, then dev/input/event*.
std::vector<TFoundDevice> FindInputDevices();

// Whether the input device at path (a stable name or dev/input/eventN)
// reports absolute X and Y, by its capabilities under sys.
bool ReportsAbsolutePosition(const std::string& path);
