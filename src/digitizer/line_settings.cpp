/*
 * Translates a UART's divisor and line-control byte into termios settings. The functions change
 * only the structure they are given; applying it to a device is left to the caller. SetLine
 * combines raw mode, character format and speed.
 */
#include "digitizer/line_settings.h"
#include <cstdlib>

namespace {
struct TSpeed {
    speed_t Speed;
    long Bits;
};

constexpr TSpeed Speeds[] = {
    {B50, 50},     {B75, 75},       {B110, 110},     {B134, 134},     {B150, 150},       {B200, 200},
    {B300, 300},   {B600, 600},     {B1200, 1200},   {B1800, 1800},   {B2400, 2400},     {B4800, 4800},
    {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
};
}

speed_t SpeedForDivisor(uint16_t divisor) {
    // Divisor 12 gives 9600; 5 gives 23040, whose nearest entry is 19200. Zero counts as 1, since
    // it cannot divide.
    long wanted = 115200L / (divisor == 0 ? 1 : divisor);
    const TSpeed* best = &Speeds[0];
    for (const TSpeed& s : Speeds)
        if (std::labs(s.Bits - wanted) < std::labs(best->Bits - wanted)) best = &s;
    return best->Speed;
}

long SpeedBits(speed_t speed) {
    for (const TSpeed& s : Speeds)
        if (s.Speed == speed) return s.Bits;
    return 0;
}

void SetRawLine(termios& t) {
    cfmakeraw(&t);
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK | PARMRK | ISTRIP | IGNPAR);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~CRTSCTS;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

void SetLineControl(termios& t, uint8_t lineControl) {
    static constexpr tcflag_t sizes[4] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    t.c_cflag |= sizes[lineControl & 0x03];
    if (lineControl & 0x04) t.c_cflag |= CSTOPB;
    // Bit 0x08 enables parity; without it the other two bits have no effect. 0x1B thus means 8
    // data bits, even parity, one stop bit.
    switch (lineControl & 0x38) {
    case 0x08:
        t.c_cflag |= PARENB | PARODD;
        break;  // odd
    case 0x18:
        t.c_cflag |= PARENB;
        break;  // even
    case 0x28:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;  // mark
    case 0x38:
        t.c_cflag |= PARENB | CMSPAR;
        break;  // space
    default:
        break;  // none
    }
}

void SetLine(termios& t, uint16_t divisor, uint8_t lineControl) {
    // Raw mode comes first: cfmakeraw sets CS8 and clears PARENB, which would undo the line
    // control.
    SetRawLine(t);
    SetLineControl(t, lineControl);
    const speed_t speed = SpeedForDivisor(divisor);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
}
