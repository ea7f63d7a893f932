#pragma once
#include <string>
#include "digitizer/input_events.h"

// The sixth data format: a USB tablet read through the kernel's input
// layer. The setup file holds only the five serial formats and keeps the
// last of them; the choice of the input device, its path and the range of
// a link that cannot tell its own live in the setup's companion file.

constexpr int dfInputDevice = 5;

// Whether the tablet is an input device rather than a serial one.
bool InputDeviceChosen();
void SetInputDeviceChosen(bool chosen);
// The format the tablet is read in: dfInputDevice, or the setup's serial
// format.
int ActiveFormat();

// The input device: the one the environment variable VORNEL_INPUT names,
// else the one chosen in the communication dialog ("" when none is).
std::string InputDevicePath();
std::string ChosenInputDevice();
void SetChosenInputDevice(const std::string& path);
constexpr const char* InputDeviceVariable = "VORNEL_INPUT";

// The range of X and Y of a link that is no input device of the kernel's
// (the simulated tablet's pseudo-terminal or FIFO): 0 to 32767 unless the
// setup says otherwise.
TAxisRange LinkRangeX();
TAxisRange LinkRangeY();
void SetLinkRanges(TAxisRange x, TAxisRange y);
constexpr int32_t DefaultLinkMax = 32767;
