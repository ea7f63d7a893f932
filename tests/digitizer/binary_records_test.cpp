// The four binary readers, fed through the simulated PC's UART.
#include "digitizer/records.h"
#include "sim_fixture.h"

namespace {
// The name becomes the case's googletest name, so it has to be unique and made of letters, digits
// or underscores.
struct TDecodeCase {
    const char* name;
    int format;
    std::vector<uint8_t> bytes;
    TDigitizerReading expected;
};

void PrintTo(const TDecodeCase& c, std::ostream* os) {
    *os << c.name << ": format " << c.format << ", bytes " << ::testing::PrintToString(c.bytes);
}

class BinaryDecoding : public SimulatedPCTest, public ::testing::WithParamInterface<TDecodeCase> {};

TEST_P(BinaryDecoding, GivesTheReading) {
    const TDecodeCase& c = GetParam();
    OpenCom1();
    pc.Receive(c.bytes);
    // The fields start with values that no case expects, so a field the reader leaves unset fails
    // the comparison.
    TDigitizerReading reading{0xAA, 0xAAAA, 0xAAAA};
    ASSERT_TRUE(ReadBinaryRecord(c.format, reading));
    EXPECT_EQ(reading.Button, c.expected.Button);
    EXPECT_EQ(reading.X, c.expected.X);
    EXPECT_EQ(reading.Y, c.expected.Y);
    // A count of 0 shows that the reader took the whole record and also the bytes it skipped
    // before the start byte.
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
}

// In LowRes, 0x44 >> 2 & 0x0F is button 1, 0x01 | 0x02 << 6 is X 129 and 0x03 | 0x04 << 6 is Y
// 259. Format 2 sends the high part first (0x01 << 7 | 0x02 = 130) and takes bits 14 and 15 from
// the low two bits of the byte before each pair. Format 3 sends the low part first; 0xFF with 0x01
// << 7 stays 0xFF because the parts are ORed, not added. Format 4 takes 6, 6 and 4 bits for a
// coordinate, so 0x3F, 0x3F, 0x0F make 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryDecoding,
    ::testing::Values(TDecodeCase{"LowRes", 1, {0x44, 0x01, 0x02, 0x03, 0x04}, {1, 129, 259}},
                      TDecodeCase{"LowResAllBits", 1, {0x7C, 0x3F, 0x3F, 0x3F, 0x3F}, {15, 0x0FFF, 0x0FFF}},
                      TDecodeCase{"LowResDataBitsAboveSixIgnored", 1, {0x40, 0xC1, 0xC2, 0x43, 0x84}, {0, 129, 259}},
                      TDecodeCase{"LowResSkipsToStart", 1, {0x01, 0x02, 0x44, 0x01, 0x02, 0x03, 0x04}, {1, 129, 259}},
                      TDecodeCase{"HighRes", 2, {0xC4, 0x01, 0x02, 0x00, 0x03, 0x04}, {17, 130, 388}},
                      TDecodeCase{"HighResBit14", 2, {0xC5, 0x01, 0x02, 0x00, 0x03, 0x04}, {17, 0x4000 | 130, 388}},
                      TDecodeCase{"HighResTopBits", 2, {0x83, 0x7F, 0x7F, 0x03, 0x7F, 0x7F}, {0, 0xFFFF, 0xFFFF}},
                      TDecodeCase{
                          "HighResSkipsToStart", 2, {0x7F, 0x40, 0xC4, 0x01, 0x02, 0x00, 0x03, 0x04}, {17, 130, 388}},
                      TDecodeCase{"HighResWholeBytesCombined", 2, {0x80, 0x80, 0x81, 0x00, 0x00, 0x00}, {0, 0x4081, 0}},
                      TDecodeCase{"MM", 3, {0x81, 0x05, 0x01, 0x06, 0x02}, {1, 133, 262}},
                      TDecodeCase{"MMButtonBits", 3, {0xFF, 0x7F, 0x7F, 0x00, 0x00}, {7, 0x3FFF, 0}},
                      TDecodeCase{"MMWholeBytesCombined", 3, {0x80, 0xFF, 0x01, 0x00, 0x00}, {0, 0xFF, 0}},
                      TDecodeCase{"UIOF", 4, {0x40, 0x01, 0x3F, 0x3F, 0x0F, 0x00, 0x00, 0x00}, {1, 0xFFFF, 0}},
                      TDecodeCase{"UIOFSecond", 4, {0x40, 0x02, 0x01, 0x02, 0x00, 0x04, 0x05, 0x00}, {2, 129, 324}},
                      TDecodeCase{"UIOFMasks", 4, {0x7F, 0xFF, 0xC0, 0xC0, 0xF0, 0xFF, 0xFF, 0xFF}, {0x1F, 0, 0xFFFF}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SimulatedPCTest, MisalignedRecordIsDataAndTheNextCallResynchronises) {
    OpenCom1();
    // The first record lost its last byte; the second's first byte fills
    // the gap, and its data bytes (no start bit) are skipped next time.
    pc.Receive({0x44, 0x01, 0x02, 0x03, 0x48, 0x05, 0x06, 0x07, 0x08, 0x4C, 0x01, 0x00, 0x02, 0x00});
    TDigitizerReading reading;
    ASSERT_TRUE(ReadLowResRecord(reading));
    // 0x48 serves as the fifth byte, and only its low six bits, 0x08, count: Y is 3 + 512 = 515.
    EXPECT_EQ(reading, (TDigitizerReading{1, 129, 3 | (0x08 << 6)}));
    ASSERT_TRUE(ReadLowResRecord(reading));
    EXPECT_EQ(reading, (TDigitizerReading{3, 1, 2}));
}

// Calls the reader once a tick, as the event loop does, from the current
// tick up to and including the last one; gives the tick of each record.
std::vector<std::pair<uint32_t, TDigitizerReading>> ReadEachTick(TSimulatedPC& pc, int format, uint32_t last) {
    std::vector<std::pair<uint32_t, TDigitizerReading>> records;
    // The reader runs before the tick is tested, so the last tick is read too. The test is for
    // equality, so last must not be earlier than the current tick.
    for (;; pc.AdvanceTicks(1)) {
        TDigitizerReading reading;
        if (ReadBinaryRecord(format, reading)) records.push_back({pc.BiosTickCount(), reading});
        if (pc.BiosTickCount() == last) return records;
    }
}

TEST_F(SimulatedPCTest, InterruptedRecordIsLostAndItsRestSkipped) {
    OpenCom1();
    pc.SetTicks(100);
    pc.Receive({0x81, 0x05});
    pc.ReceiveAt(108, {0x01, 0x06, 0x02, 0x82, 0x01, 0x00, 0x02, 0x00});
    // At tick 108 the pending 0x81, 0x05 has been silent for 8 ticks and is dropped. 0x01, 0x06
    // and 0x02 lack bit 7 and are skipped, then 0x82 starts a record with button 2.
    auto records = ReadEachTick(pc, 3, 110);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, 108u);
    EXPECT_EQ(records[0].second, (TDigitizerReading{2, 1, 2})) << "the broken record's rest was skipped";
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_F(SimulatedPCTest, SkippedBytesAndRecordBytesComingSlowlyStillMakeTheRecord) {
    OpenCom1();
    // One byte every four ticks: never more than four ticks of silence.
    std::vector<uint8_t> bytes = {0x00, 0x00, 0x44, 0x01, 0x02, 0x03, 0x04};
    // The start byte 0x44 comes at tick 12 and the last byte at tick 28. The record takes 16
    // ticks, so the silence limit has to run from the latest byte, not from the first.
    for (size_t i = 0; i < bytes.size(); ++i) pc.ReceiveAt(uint32_t(4 * (i + 1)), {bytes[i]});
    auto records = ReadEachTick(pc, 1, 40);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, 28u);
    EXPECT_EQ(records[0].second, (TDigitizerReading{1, 129, 259}));
}

TEST_F(SimulatedPCTest, FiveTicksOfSilenceInsideARecordEndIt) {
    OpenCom1();
    pc.ReceiveAt(1, {0x44, 0x01});
    pc.ReceiveAt(7, {0x02, 0x03, 0x04});
    // At tick 5 the silence since tick 1 is 4 ticks, still within the limit; one tick more makes
    // it 5.
    auto records = ReadEachTick(pc, 1, 5);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(SerialDriver.ReceiveCount, 2) << "kept at tick 5";
    pc.AdvanceTicks(1);
    TDigitizerReading reading;
    EXPECT_FALSE(ReadLowResRecord(reading));
    EXPECT_EQ(SerialDriver.ReceiveCount, 0) << "dropped at tick 6";
    EXPECT_TRUE(ReadEachTick(pc, 1, 10).empty()) << "the rest has no start bit";
}

TEST_F(SimulatedPCTest, OnlyBinaryFormatsHaveABinaryReader) {
    OpenCom1();
    pc.Receive({0x44, 0x01, 0x02, 0x03, 0x04});
    TDigitizerReading reading;
    EXPECT_FALSE(ReadBinaryRecord(0, reading));
    EXPECT_FALSE(ReadBinaryRecord(5, reading));
    // A format without a binary reader must leave the buffer alone: all five bytes are still
    // there.
    EXPECT_EQ(SerialDriver.ReceiveCount, 5);
}

TEST(FormatCommands, BytesPerFormat) {
    auto bytes = [](int format) {
        auto span = FormatCommandBytes(format);
        return std::vector<uint8_t>(span.begin(), span.end());
    };
    EXPECT_EQ(bytes(0), std::vector<uint8_t>{});
    EXPECT_EQ(bytes(1), std::vector<uint8_t>{});
    EXPECT_EQ(bytes(2), std::vector<uint8_t>{});
    EXPECT_EQ(bytes(3), std::vector<uint8_t>{0x40});
    EXPECT_EQ(bytes(4), (std::vector<uint8_t>{0x1B, 0x4D, 0x30}));
    EXPECT_EQ(bytes(5), std::vector<uint8_t>{});
    EXPECT_EQ(bytes(-1), std::vector<uint8_t>{});
}
}
