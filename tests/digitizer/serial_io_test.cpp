// Receiving into the ring buffer, the tick timeout and sending, on the
// simulated PC.
#include <numeric>
#include "sim_fixture.h"

// Prints the overrun count only when DeviceCounts is set. Otherwise it says "no", so a device that
// keeps no count isn't mistaken in a failure message for one that counted zero.
void PrintTo(const TLineLosses& l, std::ostream* os) {
    *os << l.Dropped << " dropped, " << (l.DeviceCounts ? std::to_string(l.DeviceOverruns) : "no")
        << " device overruns";
}

namespace {
// The values wrap at 256: Sequence(256, 7) runs from 7 to 255 and then from 0 to 6. Up to 256
// bytes no value repeats, so a lost or swapped byte shows in the comparison.
std::vector<uint8_t> Sequence(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST_F(SimulatedPCTest, FullBufferKeeps256BytesAndLosesTheRest) {
    OpenCom1();
    std::vector<uint8_t> sent = Sequence(256, 7);
    pc.Receive(sent);
    // The newest bytes are the ones lost. ReadAll below still returns the first 256 unchanged, so
    // a full buffer never overwrites what it holds.
    pc.Receive({0xEE, 0xEF});  // the 257th and 258th
    EXPECT_EQ(SerialDriver.ReceiveCount, 256);
    // Head and tail are equal when the buffer is full and also when it is empty. Only ReceiveCount
    // tells the two apart.
    EXPECT_EQ(SerialDriver.ReceiveHead, SerialDriver.ReceiveTail);
    // A byte that finds no room still raises its interrupt and is taken from the port: 256 stored
    // + 2 lost = 258.
    EXPECT_EQ(pc.InterruptCount(), 258);
    EXPECT_EQ(ReadAll(), sent);
    // Room again: the next byte is stored.
    pc.Receive({0x55});
    EXPECT_EQ(ReadAll(), std::vector<uint8_t>{0x55});
}

// The bytes lost in the ring buffer, and those the machine lost before
// them (its own queue, the device's overruns), count from the open.
TEST_F(SimulatedPCTest, LostBytesAreCountedSinceTheOpen) {
    TSimulatedUart& uart = pc.Uart(0x3F8);
    // The open notes the counts that stand now, 5 dropped and 2 overruns. SerialLosses reports
    // only what is added to them.
    uart.Losses = {5, true, 2};
    OpenCom1();
    EXPECT_EQ(SerialLosses(), (TSerialLosses{0, true, 0})) << "what was lost before the open is not this open's";
    pc.Receive(Sequence(256));
    pc.Receive({1, 2, 3});
    uart.Losses = {9, true, 3};
    // The ring buffer lost 3, since 256 bytes had already filled it. The machine lost 9 - 5 = 4
    // and the device 3 - 2 = 1, each measured from the counts at the open.
    EXPECT_EQ(SerialLosses(), (TSerialLosses{3 + 4, true, 1}));
    ReadAll();
    pc.Receive({4});
    EXPECT_EQ(SerialLosses().Dropped, 7u) << "a byte stored loses nothing";
    SerialClose();
    EXPECT_EQ(SerialLosses(), TSerialLosses{}) << "nothing while closed";
    // A second open takes 9 and 3 as its new starting point, so the figures of the first open
    // don't carry over.
    OpenCom1();
    EXPECT_EQ(SerialLosses(), (TSerialLosses{0, true, 0}));
    uart.Losses = {9, false, 0};
    EXPECT_FALSE(SerialLosses().DeviceCounts) << "a device that keeps no count";
}

TEST_F(SimulatedPCTest, BytesComeBackInOrderAcrossTheIndexWrap) {
    OpenCom1();
    std::vector<uint8_t> sent = Sequence(700), got;
    // Seven blocks of 100 each fit the 256-byte buffer, so nothing is lost. The indices wrap
    // inside the third block (bytes 200 to 299) and the sixth (500 to 599).
    for (size_t i = 0; i < sent.size(); i += 100) {
        pc.Receive(std::vector<uint8_t>(sent.begin() + ptrdiff_t(i), sent.begin() + ptrdiff_t(i) + 100));
        for (uint8_t b : ReadAll()) got.push_back(b);
        // The rule that ties the three fields together: the next byte goes in ReceiveCount places
        // after the tail, modulo 256. ReadAll has just emptied the buffer, so here both indices
        // must agree, at 100 after the first block and at 44 after the third.
        EXPECT_EQ(SerialDriver.ReceiveHead, uint8_t((SerialDriver.ReceiveTail + SerialDriver.ReceiveCount) % 256));
    }
    EXPECT_EQ(got, sent);
}

TEST_F(SimulatedPCTest, EmptyBufferGivesNothingAndLeavesTheIndices) {
    OpenCom1();
    pc.Receive({1, 2, 3});
    ReadAll();
    pc.ClearLog();
    // A marker value: a read that finds nothing must leave the caller's byte as it was.
    uint8_t b = 0x99;
    EXPECT_FALSE(SerialGetByte(b));
    EXPECT_EQ(b, 0x99);
    // Emptying the buffer doesn't move the indices back to 0. They stay where the third byte left
    // them.
    EXPECT_EQ(SerialDriver.ReceiveHead, 3);
    EXPECT_EQ(SerialDriver.ReceiveTail, 3);
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    EXPECT_EQ(pc.WaitCount(), 0);
    EXPECT_TRUE(pc.Log().empty());
}

TEST_F(SimulatedPCTest, FlowControlBytesAreData) {
    OpenCom1();
    // 0x11 and 0x13 are XON and XOFF. A binary record may contain them, so they must be stored and
    // not acted upon.
    pc.Receive({0x11, 0x41, 0x13, 0x42});
    EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{0x11, 0x41, 0x13, 0x42}));
}

// What wakes the program, for each byte received after the readers asked
// for a count of unread bytes or for an end byte.
struct TWakeCase {
    const char* name;
    uint16_t count;
    // Signed and wider than a byte, so that -1 can mean "no end byte" without taking a value that
    // may really arrive.
    int16_t endByte;
    std::vector<uint8_t> bytes;
    std::vector<int> wakesAfter;  // the wake count after each byte
};

void PrintTo(const TWakeCase& c, std::ostream* os) {
    *os << c.name << " (" << c.count << " bytes or end byte " << c.endByte << ", " << c.bytes.size() << " received)";
}

class Wake : public SimulatedPCTest, public ::testing::WithParamInterface<TWakeCase> {};

TEST_P(Wake, TheHandlerWakesTheProgramOnceForWhatItAsked) {
    const TWakeCase& c = GetParam();
    OpenCom1();
    pc.SetTicks(300);
    // One request is good for one wake. Nothing is asked again inside the loop, so once the count
    // has risen it must stay, whatever follows.
    SerialWakeWhen(c.count, c.endByte);
    std::vector<int> wakes;
    for (uint8_t b : c.bytes) {
        pc.Receive({b});
        wakes.push_back(pc.ForegroundWakes());
    }
    EXPECT_EQ(wakes, c.wakesAfter);
    // The handler stamps each byte with the tick at which it came. The silence that drops a
    // cut-off record is counted from this.
    EXPECT_EQ(SerialDriver.LastByteTick, 300u);
}

// In AtTheEndByte the first 13 wakes the program as the third byte, and the second 13 finds the
// request used up. In AtWhicheverComesFirst the 13 comes first, so reaching the count of 2 at 'x'
// wakes nothing more. A count of 1000 could never be reached in 256 places, so it is met at the
// 256th byte.
INSTANTIATE_TEST_SUITE_P(Table, Wake,
                         ::testing::Values(TWakeCase{"AtTheCount", 3, -1, {1, 2, 3, 4}, {0, 0, 1, 1}},
                                           TWakeCase{"AtTheEndByte", 80, 13, {'a', 'b', 13, 'c', 13}, {0, 0, 1, 1, 1}},
                                           TWakeCase{"AtWhicheverComesFirst", 2, 13, {13, 'x', 'y'}, {1, 1, 1}},
                                           TWakeCase{"AtTheFirstByte", 1, -1, {9, 9}, {1, 1}},
                                           TWakeCase{"ACountPastTheBufferIsAFullBuffer", 1000, -1,
                                                     std::vector<uint8_t>(256, 'z'),
                                                     [] {
                                                         std::vector<int> w(256, 0);
                                                         w.back() = 1;
                                                         return w;
                                                     }()}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Until a reader has asked for something, the driver waits for a count of one, so a program that
// sleeps before its first look can't miss a byte.
TEST_F(SimulatedPCTest, BeforeAnyLookTheFirstByteWakesTheProgram) {
    OpenCom1();
    pc.Receive({0x44});
    EXPECT_EQ(pc.ForegroundWakes(), 1);
}

TEST_F(SimulatedPCTest, AWakeAskedForBytesAlreadyThereComesAtOnce) {
    OpenCom1();
    SerialWakeWhen(5);
    pc.Receive({1, 2, 3});
    EXPECT_EQ(pc.ForegroundWakes(), 0);
    // The bytes came while the reader was deciding what to ask for.
    SerialWakeWhen(3);
    EXPECT_EQ(pc.ForegroundWakes(), 1);
    // Three bytes are there and four are asked for, so this request stays pending until the next
    // byte arrives.
    SerialWakeWhen(4);
    EXPECT_EQ(pc.ForegroundWakes(), 1);
    pc.Receive({4});
    EXPECT_EQ(pc.ForegroundWakes(), 2);
}

TEST_F(SimulatedPCTest, AWakeAskedForAnEndByteAlreadyThereComesAtOnce) {
    OpenCom1();
    pc.Receive({'a'});
    EXPECT_EQ(pc.ForegroundWakes(), 1);
    // The CR comes while the reader, having found no line end, decides
    // what to ask for: the handler has nothing to wake for yet.
    pc.Receive({13});
    EXPECT_EQ(pc.ForegroundWakes(), 1);
    // Only 2 of the 80 bytes are there, so it is the CR already in the buffer that meets the
    // request. Without this look back the program would sleep on a finished line.
    SerialWakeWhen(80, 13);
    EXPECT_EQ(pc.ForegroundWakes(), 2);
    // Without an end byte in the buffer, asking wakes nothing.
    ReadAll();
    pc.Receive({'b'});
    SerialWakeWhen(80, 13);
    EXPECT_EQ(pc.ForegroundWakes(), 2);
}

TEST_F(SimulatedPCTest, HandlerTakesOneByteWithInterruptsOnAndEndsWithEoi) {
    OpenCom1();
    pc.Receive({0x5A});
    using Access = TSimulatedPC::TAccess;
    // The fields are write or read, port, value and whether interrupts were on. The byte is read
    // with interrupts on, but the end-of-interrupt goes out with them off, so the next interrupt
    // can't nest before the handler is done.
    std::vector<Access> expected = {{false, 0x3F8, 0x5A, true}, {true, 0x20, 0x20, false}};
    EXPECT_EQ(pc.Log(), expected);
    EXPECT_EQ(pc.EndOfInterruptCount(), 3);  // two at the open, one for the byte
    EXPECT_TRUE(pc.InterruptsEnabled());
}

TEST_F(SimulatedPCTest, BytesWaitWhileInterruptsAreOff) {
    OpenCom1();
    pc.DisableInterrupts();
    // The simulated machine holds these bytes back and delivers them in order once interrupts are
    // on again.
    pc.Receive({1, 2});
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    pc.EnableInterrupts();
    EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{1, 2}));
}

TEST_F(SimulatedPCTest, NothingArrivesBeforeTheOpen) {
    pc.Receive({1, 2});
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    EXPECT_EQ(pc.InterruptCount(), 0);
}

struct TTimeoutCase {
    uint32_t armedAt;
    uint16_t ticks;
};

void PrintTo(const TTimeoutCase& c, std::ostream* os) { *os << c.ticks << " ticks armed at " << c.armedAt; }

class Timeout : public SimulatedPCTest, public ::testing::WithParamInterface<TTimeoutCase> {};

TEST_P(Timeout, ExpiresOnlyWhenTheCountPassesTheDeadline) {
    const TTimeoutCase& c = GetParam();
    pc.SetTicks(c.armedAt);
    StartTimeout(c.ticks);
    // The sum wraps in 32 bits: armed at 0xFFFFFFFE for 4 ticks, the deadline is 2.
    EXPECT_EQ(SerialDriver.Deadline, uint32_t(c.armedAt + c.ticks));
    pc.SetTicks(c.armedAt + c.ticks);
    EXPECT_FALSE(TimeoutElapsed());
    pc.SetTicks(c.armedAt + c.ticks + 1);
    EXPECT_TRUE(TimeoutElapsed());
    // Armed at 0xFFFFFF00 for 91 ticks, the deadline is 0xFFFFFF5B and the clock now reads 0x343.
    // A plain "greater than" would call that not yet elapsed, so the comparison has to survive the
    // wrap.
    pc.SetTicks(c.armedAt + c.ticks + 1000);
    EXPECT_TRUE(TimeoutElapsed());
}

INSTANTIATE_TEST_SUITE_P(Table, Timeout,
                         ::testing::Values(TTimeoutCase{1000, 4},  // armed at T: still running at T + 4, over at T + 5
                                           TTimeoutCase{0, 4},
                                           TTimeoutCase{1573039, 4},  // a day's worth of ticks: no restart at midnight
                                           TTimeoutCase{0xFFFFFFFEu, 4},  // the deadline wraps past 2^32
                                           TTimeoutCase{0xFFFFFF00u, 91}, TTimeoutCase{500, 0}),
                         TPrintedCaseName());

TEST_F(SimulatedPCTest, RearmingReplacesTheDeadline) {
    pc.SetTicks(100);
    StartTimeout(91);
    // There is a single deadline. The first would run to 191, the second ends at 104, so tick 105
    // is past only the second.
    StartTimeout(4);
    pc.SetTicks(105);
    EXPECT_TRUE(TimeoutElapsed());
}

TEST_F(SimulatedPCTest, SendWritesTheTransmitRegister) {
    OpenCom1();
    EXPECT_TRUE(SerialSendByte(0x40));
    EXPECT_TRUE(SerialSendByte(0x1B));
    EXPECT_EQ(pc.Uart(0x3F8).Transmitted, (std::vector<uint8_t>{0x40, 0x1B}));
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_F(SimulatedPCTest, SendWaitsForABusyTransmitter) {
    OpenCom1();
    pc.Uart(0x3F8).TransmitterBusyTicks = 10;
    EXPECT_TRUE(SerialSendByte(0x40));
    EXPECT_EQ(pc.Uart(0x3F8).Transmitted, std::vector<uint8_t>{0x40});
    // Only the waits inside the send move the clock here, so the byte went out as soon as the
    // transmitter was free, well within the 91 ticks.
    EXPECT_EQ(pc.BiosTickCount(), 10u);
}

TEST_F(SimulatedPCTest, SendGivesUpAfter91TicksWithoutSending) {
    OpenCom1();
    pc.SetTicks(2000);
    pc.Uart(0x3F8).TransmitterStuck = true;
    EXPECT_FALSE(SerialSendByte(0x40));
    // A byte given up must not be sent later, or the device would get a command its caller
    // believes failed.
    EXPECT_TRUE(pc.Uart(0x3F8).Transmitted.empty());
    // Sleeping, not spinning: one wait a tick until the count passed T + 91.
    EXPECT_EQ(pc.BiosTickCount(), 2092u);
    EXPECT_EQ(pc.WaitCount(), 92);
}

TEST_F(SimulatedPCTest, ResetPutsTheDriverBack) {
    OpenCom1();
    pc.SetTicks(70);
    pc.Receive({1, 2, 3});
    // Values other than the defaults, so that the checks on WakeCount and WakeByte below can fail
    // if the reset skips them.
    SerialWakeWhen(5, 13);
    ResetSerialDriver();
    EXPECT_FALSE(SerialDriver.Open);
    EXPECT_EQ(SerialDriver.PortBase, 0);
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    EXPECT_EQ(SerialDriver.ReceiveHead, 0);
    EXPECT_EQ(SerialDriver.LastByteTick, 0u);
    EXPECT_EQ(SerialDriver.WakeCount, 1);
    EXPECT_EQ(SerialDriver.WakeByte, -1);
}
}
