#pragma once
#include <string>

// The longest text a formatted number may take.
constexpr int NumberTextMax = 12;

// A number in fixed point: rounded (halves away from zero) to Decimals
// places, with no decimal point when Decimals is 0, a minus sign when the
// rounded value is below zero, and leading blanks up to Width. A number
// wider than Width is not cut to it.
//
// The text never passes 12 characters. A number that needs more gives up
// decimals, one at a time, until it fits (still rounded); one whose whole
// part alone does not fit, or that is not a number at all, is shown as
// twelve asterisks. Widths beyond 12 pad to 12.
std::string FormatNumber(long double Value, int Width, int Decimals);
// The same, false (and Text the asterisks) for a number that cannot be
// written in twelve characters at all.
[[nodiscard]] bool FormatNumber(long double Value, int Width, int Decimals, std::string& Text);
