// A reader waiting for a record gives way to input for the user interface,
// but finishes a record it has begun.
#include "digitizer/records.h"
#include "sim_fixture.h"

namespace {
// Reads one record of a format (0 ASCII, 1..4 binary).
bool ReadOne(int format) {
    if (format == 0) {
        std::string line;
        return ReadAsciiRecord(line);
    }
    TDigitizerReading reading;
    return ReadBinaryRecord(format, reading);
}

// A whole record per format, and its first byte.
const std::vector<uint8_t> Records[5] = {
    {'#', '1', ' ', ' ', ' ', '1', '2', '3', ' ', ' ', ' ', '4', '5', '6', '\r'},
    {0x44, 0x01, 0x02, 0x03, 0x04},
    {0xC4, 0x01, 0x02, 0x00, 0x03, 0x04},
    {0x81, 0x05, 0x01, 0x06, 0x02},
    {0x40, 0x01, 0x3F, 0x3F, 0x0F, 0x00, 0x00, 0x00},
};

class Responsiveness : public SimulatedPCTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SimulatedPCTest::SetUp();
        OpenCom1();
        pc.SetTicks(1000);
    }
};

TEST_P(Responsiveness, InputWaitingEndsTheWaitForARecordAtOnce) {
    SerialInputWaiting = [] { return true; };
    EXPECT_FALSE(ReadOne(GetParam()));
    EXPECT_EQ(pc.WaitCount(), 0);
    EXPECT_EQ(pc.BiosTickCount(), 1000u);
}

TEST_P(Responsiveness, InputArrivingDuringTheWaitEndsIt) {
    SerialInputWaiting = [this] { return pc.BiosTickCount() >= 1002; };
    EXPECT_FALSE(ReadOne(GetParam()));
    EXPECT_EQ(pc.BiosTickCount(), 1002u);  // the timeout would have run to 1005
}

TEST_P(Responsiveness, ABegunRecordIsReadToItsEnd) {
    const std::vector<uint8_t>& record = Records[GetParam()];
    pc.Receive({record[0]});
    pc.ReceiveAt(1003, std::vector<uint8_t>(record.begin() + 1, record.end()));
    SerialInputWaiting = [] { return true; };
    EXPECT_TRUE(ReadOne(GetParam()));
    EXPECT_EQ(pc.BiosTickCount(), 1003u);
}

TEST_P(Responsiveness, ARecordAlreadyThereIsRead) {
    pc.Receive(Records[GetParam()]);
    SerialInputWaiting = [] { return true; };
    EXPECT_TRUE(ReadOne(GetParam()));
}

TEST_P(Responsiveness, NothingWaitingWaitsOutTheTimeout) {
    int asked = 0;
    SerialInputWaiting = [&asked] { ++asked; return false; };
    EXPECT_FALSE(ReadOne(GetParam()));
    EXPECT_EQ(pc.BiosTickCount(), 1005u);
    EXPECT_GT(asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, Responsiveness, ::testing::Values(0, 1, 2, 3, 4), FormatCaseName);

TEST_F(SimulatedPCTest, SkippingStrangeBytesGivesWayToInput) {
    OpenCom1();
    // An ASCII tablet while a low-resolution record is expected: no byte
    // has the start bit, and the reader would skip as long as they come.
    pc.Receive({'#', '1', ' ', '2', '\r'});
    SerialInputWaiting = [] { return true; };
    TDigitizerReading reading;
    EXPECT_FALSE(ReadLowResRecord(reading));
    EXPECT_EQ(SerialDriver.ReceiveCount, 4);
}

TEST_F(SimulatedPCTest, LineFeedsBeforeALineGiveWayToInput) {
    OpenCom1();
    pc.Receive({'\n', '\n'});
    SerialInputWaiting = [] { return true; };
    std::string line;
    EXPECT_FALSE(ReadAsciiRecord(line));
    EXPECT_EQ(SerialDriver.ReceiveCount, 1);
}

TEST_F(SimulatedPCTest, AnEmptyHookMeansNothingWaiting) {
    OpenCom1();
    SerialInputWaiting = nullptr;
    EXPECT_FALSE(InputIsWaiting());
    std::string line;
    EXPECT_FALSE(ReadAsciiRecord(line));
    EXPECT_EQ(pc.WaitCount(), 5);
}
}
