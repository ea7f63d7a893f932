// Opening and closing the port on the simulated PC: line parameters, the
// register sequence, the interrupt controller's mask and the vector.
#include "sim_fixture.h"

namespace {
// Does nothing: its address alone matters, as a vector that can be told from the driver's own.
void Handler() {}

struct TLineCase {
    uint16_t baud;
    char parity;
    uint16_t dataBits, stopBits;
    uint16_t divisor;
    uint8_t lineControl;
};

void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << c.baud << " baud " << c.dataBits << c.parity << c.stopBits;
}

class LineParameters : public SimulatedPCTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(LineParameters, ProgramDivisorAndLineControl) {
    const TLineCase& c = GetParam();
    ASSERT_TRUE(SerialOpen(0, c.baud, c.parity, c.dataBits, c.stopBits));
    // The divisor is 115200 / baud, rounded down: 9600 gives 12, and 65535 gives 1 from 1.76.
    EXPECT_EQ(pc.Uart(0x3F8).Divisor(), c.divisor);
    EXPECT_EQ(pc.Uart(0x3F8).LineControl, c.lineControl);
    uint8_t value = 0;
    // LineControlValue must agree with what the open really wrote to the register.
    ASSERT_TRUE(LineControlValue(c.parity, c.dataBits, c.stopBits, value));
    EXPECT_EQ(value, c.lineControl);
}

// The line control value adds up from its parts: 7 data bits give 2, two stop bits 4 and even
// parity 0x18, together 0x1E. Parity letters count in either case, and 'I' gives the same bits as
// 'N'.
INSTANTIATE_TEST_SUITE_P(Table, LineParameters,
                         ::testing::Values(TLineCase{9600, 'n', 8, 1, 12, 0x03}, TLineCase{4800, 'N', 8, 1, 24, 0x03},
                                           TLineCase{2400, 'N', 8, 1, 48, 0x03}, TLineCase{1200, 'N', 8, 1, 96, 0x03},
                                           TLineCase{9600, 'E', 7, 2, 12, 0x1E}, TLineCase{9600, 'e', 7, 2, 12, 0x1E},
                                           TLineCase{9600, 'M', 5, 1, 12, 0x28}, TLineCase{9600, 'M', 8, 2, 12, 0x2F},
                                           TLineCase{9600, 'O', 6, 1, 12, 0x09}, TLineCase{9600, 'S', 8, 1, 12, 0x3B},
                                           TLineCase{9600, 'i', 8, 1, 12, 0x03}, TLineCase{9600, 'I', 7, 1, 12, 0x02},
                                           TLineCase{300, 'N', 8, 1, 384, 0x03}, TLineCase{65535, 'N', 8, 1, 1, 0x03},
                                           // 115200 / 1 does not fit the divisor latch: the slowest it holds.
                                           TLineCase{1, 'N', 8, 1, 0xFFFF, 0x03}),
                         TPrintedCaseName());

struct TBadOpen {
    uint8_t port;
    uint16_t baud;
    char parity;
    uint16_t dataBits, stopBits;
};

void PrintTo(const TBadOpen& c, std::ostream* os) {
    *os << "COM" << c.port + 1 << " at " << c.baud << " baud " << c.dataBits << c.parity << c.stopBits;
}

class RefusedOpen : public SimulatedPCTest, public ::testing::WithParamInterface<TBadOpen> {};

TEST_P(RefusedOpen, FailsWithoutTouchingPortsOrVectors) {
    const TBadOpen& c = GetParam();
    // 0x0C is the vector of IRQ 4 and 0x0B that of IRQ 3. Both are compared, since the port index
    // decides which one an open would take.
    TInterruptVector before12 = pc.GetVector(0x0C), before11 = pc.GetVector(0x0B);
    uint8_t mask = pc.PicMask();
    EXPECT_FALSE(SerialOpen(c.port, c.baud, c.parity, c.dataBits, c.stopBits));
    // An empty log means that no register was even read, so a refusal leaves no half-programmed
    // port behind.
    EXPECT_TRUE(pc.Log().empty());
    EXPECT_EQ(pc.GetVector(0x0C), before12);
    EXPECT_EQ(pc.GetVector(0x0B), before11);
    EXPECT_EQ(pc.PicMask(), mask);
    EXPECT_FALSE(SerialDriver.Open);
    EXPECT_EQ(SerialDriver.PortBase, 0);
}

// Each row breaks one rule while the rest of it is valid. The data bits 4 and 9 and the stop bits
// 0 and 3 lie just outside the accepted ranges, and a baud rate of 0 has no divisor.
INSTANTIATE_TEST_SUITE_P(Table, RefusedOpen,
                         ::testing::Values(TBadOpen{2, 9600, 'N', 8, 1},  // COM3: the BIOS table holds 0
                                           TBadOpen{3, 9600, 'N', 8, 1},  // COM4 likewise
                                           TBadOpen{4, 9600, 'N', 8, 1},  // no such port index
                                           TBadOpen{0, 0, 'N', 8, 1}, TBadOpen{0, 9600, 'X', 8, 1},
                                           TBadOpen{0, 9600, ' ', 8, 1}, TBadOpen{0, 9600, 'N', 4, 1},
                                           TBadOpen{0, 9600, 'N', 9, 1}, TBadOpen{0, 9600, 'N', 8, 0},
                                           TBadOpen{0, 9600, 'N', 8, 3}),
                         TPrintedCaseName());

using Access = TSimulatedPC::TAccess;
// Short names for the first and last fields of an access: written or read, and interrupts on or
// off.
constexpr bool W = true, R = false, On = true, Off = false;

TEST_F(SimulatedPCTest, OpeningRunsTheRegisterSequence) {
    pc.SetPicMask(0xB8);
    // Opened directly, because OpenCom1 leaves an empty log and the sequence would be gone.
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    // While bit 0x80 of 0x3FB is set, 0x3F8 and 0x3F9 reach the divisor and not the data and
    // interrupt enable registers, so those four writes run with interrupts off. The reads that
    // follow clear what is pending in the UART. The controller's mask goes from 0xB8 to 0xA8,
    // which lets IRQ 4 through, and only after that does the write to 0x3F9 turn on the receive
    // interrupt.
    std::vector<Access> expected = {
        {W, 0x3FB, 0x80, Off}, {W, 0x3F8, 0x0C, Off}, {W, 0x3F9, 0x00, Off}, {W, 0x3FB, 0x03, Off},
        {R, 0x3FA, 0x01, On},  {R, 0x3FD, 0x60, On},  {R, 0x3FE, 0xB0, On},  {R, 0x3F8, 0x00, On},
        {W, 0x20, 0x20, Off},  {R, 0x21, 0xB8, On},   {W, 0x21, 0xA8, On},   {R, 0x3FB, 0x03, On},
        {W, 0x3FB, 0x03, On},  {W, 0x3FC, 0x0B, On},  {W, 0x3F9, 0x01, On},  {W, 0x20, 0x20, Off},
    };
    EXPECT_EQ(pc.Log(), expected);
    EXPECT_TRUE(pc.InterruptsEnabled());
    EXPECT_EQ(pc.GetVector(0x0C), (TInterruptVector{SerialInterruptHandler, 0}));
    EXPECT_EQ(SerialDriver.PortBase, 0x3F8);
    EXPECT_EQ(SerialDriver.IrqVector, 0x0C);
    // All bits but bit 4: ANDed with the controller's mask, it enables IRQ 4 and leaves the other
    // lines as they were.
    EXPECT_EQ(SerialDriver.PicEnableMask, 0xEF);
}

TEST_F(SimulatedPCTest, ClosingCom1MasksIrq4AndPutsTheVectorBack) {
    // No handler but a recognisable value, to show that the whole vector is kept and put back.
    TInterruptVector machine{nullptr, 0xF000FF53};
    pc.SetVector(0x0C, machine);
    pc.SetPicMask(0x00);  // IRQ 4 was enabled before the open
    OpenCom1();
    EXPECT_EQ(pc.PicMask() & 0x10, 0);
    SerialClose();
    // The mask isn't restored as the vector is: IRQ 4 was enabled before the open, yet the close
    // always sets its bit.
    EXPECT_EQ(pc.PicMask(), 0x10);
    EXPECT_EQ(pc.GetVector(0x0C), machine);
    EXPECT_EQ(pc.Uart(0x3F8).InterruptEnable, 0);
    EXPECT_EQ(pc.Uart(0x3F8).ModemControl, 0);
    EXPECT_EQ(pc.Writes().back(), (Access{W, 0x20, 0x20, Off}));
    EXPECT_TRUE(pc.InterruptsEnabled());
}

TEST_F(SimulatedPCTest, Com2UsesIrq3) {
    TInterruptVector machine = pc.GetVector(0x0B), other = pc.GetVector(0x0C);
    ASSERT_TRUE(SerialOpen(1, 2400, 'N', 8, 1));
    EXPECT_EQ(SerialDriver.PortBase, 0x2F8);
    EXPECT_EQ(pc.GetVector(0x0B).Handler, SerialInterruptHandler);
    EXPECT_EQ(pc.GetVector(0x0C), other);
    // 0xF7 clears bit 3, so the mask becomes 0xB0. The close sets that bit again, which gives 0xB8
    // because IRQ 3 was masked to begin with.
    EXPECT_EQ(pc.PicMask(), 0xB8 & 0xF7);
    EXPECT_EQ(pc.Uart(0x2F8).Divisor(), 48);
    SerialClose();
    EXPECT_EQ(pc.GetVector(0x0B), machine);
    EXPECT_EQ(pc.PicMask(), 0xB8);
}

TEST_F(SimulatedPCTest, Com3OpensWhenTheBiosKnowsIt) {
    // With a base address in the BIOS table, the same open that RefusedOpen sees fail succeeds.
    pc.SetBiosComBase(2, 0x3E8);
    ASSERT_TRUE(SerialOpen(2, 9600, 'N', 8, 1));
    EXPECT_EQ(SerialDriver.PortBase, 0x3E8);
    // COM3 shares IRQ 4, and so the vector 0x0C, with COM1.
    EXPECT_EQ(SerialDriver.IrqVector, 0x0C);
    pc.Receive({0x41}, 0x3E8);
    EXPECT_EQ(ReadAll(), std::vector<uint8_t>{0x41});
}

TEST_F(SimulatedPCTest, OpeningAnOpenPortClosesItFirst) {
    TInterruptVector machine{Handler, 0};
    pc.SetVector(0x0C, machine);
    OpenCom1();
    // Had the first open not been closed, this one would save the driver's own handler as the old
    // vector, and the close would put that back in place of the machine's.
    ASSERT_TRUE(SerialOpen(0, 4800, 'N', 8, 1));
    SerialClose();
    EXPECT_EQ(pc.GetVector(0x0C), machine);
}

TEST_F(SimulatedPCTest, ParametersAreCheckedBeforeAnOpenPortIsClosed) {
    OpenCom1();
    // A bad parameter is found before anything is closed, so the caller keeps a working port.
    EXPECT_FALSE(SerialOpen(0, 9600, 'X', 8, 1));
    EXPECT_TRUE(SerialDriver.Open);
    EXPECT_TRUE(pc.Log().empty());
    // A port the BIOS does not know: the open one is closed all the same.
    EXPECT_FALSE(SerialOpen(2, 9600, 'N', 8, 1));
    EXPECT_FALSE(SerialDriver.Open);
    // The close on the way to the failure also put the machine's vector back, which has no handler
    // here.
    EXPECT_EQ(pc.GetVector(0x0C).Handler, nullptr);
}

TEST_F(SimulatedPCTest, ClosingAClosedPortTouchesNothing) {
    SerialClose();
    EXPECT_TRUE(pc.Log().empty());
    OpenCom1();
    SerialClose();
    // Drops the accesses of the real close, so that the log shows only what the second one does.
    pc.ClearLog();
    SerialClose();
    EXPECT_TRUE(pc.Log().empty());
}

TEST_F(SimulatedPCTest, ReopeningClearsTheBufferAndClosingKeepsIt) {
    OpenCom1();
    pc.Receive({1, 2, 3});
    SerialClose();
    // Bytes received before the close still count after it. It is the next open that discards
    // them.
    EXPECT_EQ(SerialDriver.ReceiveCount, 3);
    OpenCom1();
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    EXPECT_EQ(SerialDriver.ReceiveHead, 0);
    EXPECT_EQ(SerialDriver.ReceiveTail, 0);
    // Left unset on purpose: the read fails and nothing looks at the value.
    uint8_t b;
    EXPECT_FALSE(SerialGetByte(b));
}
}
