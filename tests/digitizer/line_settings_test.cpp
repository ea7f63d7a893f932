#include <gtest/gtest.h>
#include "digitizer/line_settings.h"
#include "support/case_names.h"

namespace {
struct TSpeedCase {
    uint16_t divisor;
    long bits;
};

void PrintTo(const TSpeedCase& c, std::ostream* os) { *os << "divisor " << c.divisor; }

class DivisorSpeed : public ::testing::TestWithParam<TSpeedCase> {};

TEST_P(DivisorSpeed, IsTheNearestLineSpeed) {
    EXPECT_EQ(SpeedBits(SpeedForDivisor(GetParam().divisor)), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(Table, DivisorSpeed,
                         ::testing::Values(TSpeedCase{12, 9600}, TSpeedCase{24, 4800}, TSpeedCase{48, 2400},
                                           TSpeedCase{96, 1200}, TSpeedCase{1, 115200}, TSpeedCase{2, 57600},
                                           TSpeedCase{384, 300},
                                           TSpeedCase{13, 9600},  // 8861 bits a second: 9600 is nearest
                                           TSpeedCase{0xFFFF, 50}, TSpeedCase{0, 115200}),
                         TPrintedCaseName());

struct TLineCase {
    uint8_t lineControl;
    tcflag_t set;
};

void PrintTo(const TLineCase& c, std::ostream* os) { *os << "line control 0x" << std::hex << int(c.lineControl); }

class LineControlBits : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineControlBits, SetParityDataAndStopBits) {
    termios t{};
    t.c_cflag = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR;  // all to be replaced
    SetLineControl(t, GetParam().lineControl);
    EXPECT_EQ(t.c_cflag & (CSIZE | CSTOPB | PARENB | PARODD | CMSPAR), GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(Table, LineControlBits,
                         ::testing::Values(TLineCase{0x03, CS8}, TLineCase{0x00, CS5},
                                           TLineCase{0x1E, CS7 | CSTOPB | PARENB},
                                           TLineCase{0x0A, CS7 | PARENB | PARODD},
                                           TLineCase{0x2B, CS8 | PARENB | PARODD | CMSPAR},
                                           TLineCase{0x39, CS6 | PARENB | CMSPAR}),
                         TPrintedCaseName());

TEST(RawLine, HasNoFlowControlAndIgnoresTheCarrier) {
    termios t{};
    t.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_cflag = CRTSCTS;
    SetRawLine(t);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
}
}
