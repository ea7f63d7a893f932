#pragma once
#include <string>
#include "digitizer/input_events.h"

// The longest device path the choosers take.
constexpr size_t DevicePathMax = 200;

// "Serial Device": the device a COM port (index 0..3) stands for, chosen
// from the serial devices present, stable names first, or typed. path is
// the binding shown at the start and, after OK, the one chosen ("" for
// none: the port's own /dev/ttySn). False on Cancel.
[[nodiscard]] bool PortDeviceDialog(int port, std::string& path);

// What the "Input Device" dialog edits: the device's path, and the range
// of X and Y that a link (the simulated tablet's) cannot tell.
struct TInputDeviceChoice {
    std::string Path;
    TAxisRange X, Y;
};
// The choice as the setup has it, and the setup given the choice.
TInputDeviceChoice CurrentInputDeviceChoice();
void StoreInputDeviceChoice(const TInputDeviceChoice& choice);

// "Input Device": the USB tablet's input device, chosen from the devices
// that report absolute X and Y or typed, with the range and resolution of
// the one in the path line shown. A path that is no tablet, or a range
// that is not two whole numbers rising, is refused and the dialog shows
// again. False on Cancel.
[[nodiscard]] bool InputDeviceDialog(TInputDeviceChoice& choice);
