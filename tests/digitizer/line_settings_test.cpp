/*
 * Checks how serial line settings become a termios structure, without opening a port. Two tables
 * test the halves apart: a divisor to the nearest line speed, and a line-control byte to the
 * parity, data and stop bits. A third runs the whole way, from parity letter, bit counts and baud
 * through LineControlValue and BaudDivisor to SetLine. The last test covers the raw mode. Flags
 * that must go are set beforehand, so a call that merely adds bits fails.
 */
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include "digitizer/line_settings.h"
#include "digitizer/serial_driver.h"
#include "support/case_names.h"

namespace {
// The divisor divides 115200: 12 stands for 115200 / 12 = 9600 bits a second.
struct TSpeedCase {
    uint16_t divisor;
    long bits;
};

void PrintTo(const TSpeedCase& c, std::ostream* os) { *os << "divisor " << c.divisor; }

class DivisorSpeed : public ::testing::TestWithParam<TSpeedCase> {};

TEST_P(DivisorSpeed, IsTheNearestLineSpeed) {
    EXPECT_EQ(SpeedBits(SpeedForDivisor(GetParam().divisor)), GetParam().bits);
}

// Divisor 0xFFFF would be under two bits a second and gets the slowest speed, 50. Divisor 0 cannot
// be divided by and is expected to give the fastest, 115200.
INSTANTIATE_TEST_SUITE_P(Table, DivisorSpeed,
                         ::testing::Values(TSpeedCase{12, 9600}, TSpeedCase{24, 4800}, TSpeedCase{48, 2400},
                                           TSpeedCase{96, 1200}, TSpeedCase{1, 115200}, TSpeedCase{2, 57600},
                                           TSpeedCase{384, 300},
                                           TSpeedCase{13, 9600},  // 8861 bits a second: 9600 is nearest
                                           TSpeedCase{0xFFFF, 50}, TSpeedCase{0, 115200}),
                         TPrintedCaseName());

struct TLineCase {
    // The two lowest bits hold the data bits less five, 0x04 asks for two stop bits, 0x08 for
    // parity, 0x10 makes it even, and 0x20 makes the parity bit a fixed one.
    uint8_t lineControl;
    tcflag_t set;
};

void PrintTo(const TLineCase& c, std::ostream* os) { *os << "line control 0x" << std::hex << int(c.lineControl); }

class LineControlBits : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineControlBits, SetParityDataAndStopBits) {
    termios t{};
    // CS5 is zero, so from an empty structure its case would pass even if the old size were never
    // cleared.
    t.c_cflag = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR;  // all to be replaced
    SetLineControl(t, GetParam().lineControl);
    EXPECT_EQ(t.c_cflag & (CSIZE | CSTOPB | PARENB | PARODD | CMSPAR), GetParam().set);
}

// 0x1E is binary 11110: the low bits 10 give seven data bits, then come two stop bits, parity, and
// even. 0x2B has parity and the fixed bit without even, which is mark; 0x39 has even as well,
// which is space.
INSTANTIATE_TEST_SUITE_P(Table, LineControlBits,
                         ::testing::Values(TLineCase{0x03, CS8}, TLineCase{0x00, CS5},
                                           TLineCase{0x1E, CS7 | CSTOPB | PARENB},
                                           TLineCase{0x0A, CS7 | PARENB | PARODD},
                                           TLineCase{0x2B, CS8 | PARENB | PARODD | CMSPAR},
                                           TLineCase{0x39, CS6 | PARENB | CMSPAR}),
                         TPrintedCaseName());

// From the setup's line settings to the device's terminal interface, as
// the host port layer sets it: a pseudo-terminal keeps 8 bits and no
// parity whatever it is told, so the line is checked here, where it is
// made. Every parity letter the setup file may hold, in both cases, and
// every number of data bits.
struct TSetupLineCase {
    char parity;
    // Sixteen bits hold the rates up to 57600 used here; 115200 would not fit.
    uint16_t dataBits, stopBits, baud;
    tcflag_t set;
    long speed;
};

void PrintTo(const TSetupLineCase& c, std::ostream* os) {
    *os << c.baud << " " << c.dataBits << c.parity << c.stopBits;
}

class SetupLine : public ::testing::TestWithParam<TSetupLineCase> {};

TEST_P(SetupLine, ReachesTheTerminalInterface) {
    const TSetupLineCase& c = GetParam();
    uint8_t lineControl = 0;
    ASSERT_TRUE(LineControlValue(c.parity, c.dataBits, c.stopBits, lineControl));
    termios t{};
    t.c_cflag = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR;
    // The rate passes through a whole divisor, which cannot hit every speed exactly: 115200 / 134
    // is about 859.7. The nearest line speed brings it back to 134.
    SetLine(t, BaudDivisor(c.baud), lineControl);
    EXPECT_EQ(t.c_cflag & (CSIZE | CSTOPB | PARENB | PARODD | CMSPAR), c.set);
    // Output and input speed are stored apart in termios, so both are checked.
    EXPECT_EQ(SpeedBits(cfgetospeed(&t)), c.speed);
    EXPECT_EQ(SpeedBits(cfgetispeed(&t)), c.speed);
    EXPECT_EQ(t.c_iflag & (INPCK | ISTRIP), 0u) << "a parity bit is not stripped from the data";
}

INSTANTIATE_TEST_SUITE_P(Table, SetupLine,
                         ::testing::Values(TSetupLineCase{'N', 8, 1, 9600, CS8, 9600},
                                           TSetupLineCase{'n', 7, 2, 4800, CS7 | CSTOPB, 4800},
                                           TSetupLineCase{'I', 6, 1, 2400, CS6, 2400},
                                           TSetupLineCase{'i', 5, 1, 1200, CS5, 1200},
                                           TSetupLineCase{'E', 7, 1, 19200, CS7 | PARENB, 19200},
                                           TSetupLineCase{'e', 8, 2, 38400, CS8 | CSTOPB | PARENB, 38400},
                                           TSetupLineCase{'O', 7, 1, 57600, CS7 | PARENB | PARODD, 57600},
                                           TSetupLineCase{'o', 5, 2, 300, CS5 | CSTOPB | PARENB | PARODD, 300},
                                           TSetupLineCase{'M', 8, 1, 1800, CS8 | PARENB | PARODD | CMSPAR, 1800},
                                           TSetupLineCase{'m', 6, 2, 50, CS6 | CSTOPB | PARENB | PARODD | CMSPAR, 50},
                                           TSetupLineCase{'S', 7, 1, 134, CS7 | PARENB | CMSPAR, 134},
                                           TSetupLineCase{'s', 5, 1, 110, CS5 | PARENB | CMSPAR, 110}),
                         [](const ::testing::TestParamInfo<TSetupLineCase>& testCase) {
                             const TSetupLineCase& c = testCase.param;
                             // Test names may hold letters, digits and underscores only. The first
                             // row becomes 9600_8UpperN1.
                             return std::to_string(c.baud) + "_" + std::to_string(c.dataBits) +
                                 (std::isupper(static_cast<unsigned char>(c.parity)) ? "Upper" : "Lower") +
                                 std::string(1, c.parity) + std::to_string(c.stopBits);
                         });

TEST(RawLine, HasNoFlowControlAndIgnoresTheCarrier) {
    termios t{};
    t.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_cflag = CRTSCTS;
    SetRawLine(t);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // These two were not set beforehand, so the call has to turn them on: CLOCAL ignores the
    // modem's carrier line, and CREAD lets bytes be received.
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
}
}
