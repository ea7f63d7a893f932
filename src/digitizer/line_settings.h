#pragma once
#include <cstdint>
#include <termios.h>

// How the UART's divisor and line-control value are set on a Linux serial
// device: the line speed closest to 115200 / divisor, and the parity, data
// bits and stop bits of the line-control value, on a raw line with no flow
// control that ignores the modem's carrier.
speed_t SpeedForDivisor(uint16_t divisor);
// The line speed in bits a second that a termios speed stands for.
long SpeedBits(speed_t speed);
void SetRawLine(termios& t);
void SetLineControl(termios& t, uint8_t lineControl);
// All of it: the raw line, the line-control value and the speed, as the
// device is set when the UART's divisor or line control changes.
void SetLine(termios& t, uint16_t divisor, uint8_t lineControl);
