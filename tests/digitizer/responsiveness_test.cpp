// The readers never wait: each call takes a record the ring buffer holds
// whole, or returns at once. Bytes are fed one by one while a hand clock
// (the simulated PC's tick count) moves on between calls.
#include <ostream>
#include "digitizer/records.h"
#include "sim_fixture.h"

namespace {
struct TFormatCase {
    const char* name;
    int format;
    std::vector<uint8_t> record;  // one whole record
    std::string line;             // what an ASCII record reads as
    TDigitizerReading reading;    // what a binary record reads as
    std::vector<uint8_t> stray;   // bytes that never begin a record
};

void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << c.name << " (format " << c.format << ", " << c.record.size() << "-byte record)";
}

const TFormatCase Formats[] = {
    {"Ascii",
     0,
     {'#', '1', ' ', ' ', ' ', '1', '2', '3', ' ', ' ', ' ', '4', '5', '6', '\r'},
     "#1   123   456",
     {},
     {'\n', '\n', '\n'}},
    {"LowRes", 1, {0x44, 0x01, 0x02, 0x03, 0x04}, "", {1, 129, 259}, {'#', '1', ' ', '2', '\r', '\n'}},
    {"HighRes", 2, {0xC4, 0x01, 0x02, 0x00, 0x03, 0x04}, "", {17, 130, 388}, {0x01, 0x7F, 0x40, 0x00}},
    {"MM", 3, {0x81, 0x05, 0x01, 0x06, 0x02}, "", {1, 133, 262}, {0x7F, 0x05, 0x01}},
    {"UIOF", 4, {0x40, 0x01, 0x3F, 0x3F, 0x0F, 0x00, 0x00, 0x00}, "", {1, 0xFFFF, 0}, {0x01, 0x3F, 0x80}},
};

class NonWaitingReader : public SimulatedPCTest, public ::testing::WithParamInterface<TFormatCase> {
protected:
    void SetUp() override {
        SimulatedPCTest::SetUp();
        OpenCom1();
        pc.SetTicks(1000);
    }
    // One call of the format's reader; the result is kept in line and reading.
    bool Read() {
        if (GetParam().format == 0) return ReadAsciiRecord(line);
        return ReadBinaryRecord(GetParam().format, reading);
    }
    bool GotTheRecord() const {
        return GetParam().format == 0 ? line == GetParam().line : reading == GetParam().reading;
    }
    std::string line;
    TDigitizerReading reading;
};

TEST_P(NonWaitingReader, ASilentLineReturnsAtOnce) {
    EXPECT_FALSE(Read());
    EXPECT_FALSE(RecordWaiting(GetParam().format));
    EXPECT_EQ(pc.WaitCount(), 0);
    EXPECT_EQ(pc.BiosTickCount(), 1000u);
}

TEST_P(NonWaitingReader, ARecordFedByteByByteComesWithItsLastByte) {
    const std::vector<uint8_t>& record = GetParam().record;
    for (size_t i = 0; i < record.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(i + 1));
        pc.Receive({record[i]});
        bool last = i + 1 == record.size();
        EXPECT_EQ(RecordWaiting(GetParam().format), last);
        ASSERT_EQ(Read(), last);
        EXPECT_EQ(SerialDriver.ReceiveCount, last ? 0 : i + 1) << "the record's bytes wait in the buffer";
        pc.AdvanceTicks(1);
    }
    EXPECT_TRUE(GotTheRecord());
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_P(NonWaitingReader, BytesComingEveryFourTicksKeepTheRecordAlive) {
    const std::vector<uint8_t>& record = GetParam().record;
    for (size_t i = 0; i < record.size(); ++i) pc.ReceiveAt(uint32_t(1000 + 4 * i), {record[i]});
    int records = 0;
    bool right = false;
    for (size_t t = 0; t <= 4 * record.size(); ++t, pc.AdvanceTicks(1)) {
        if (!Read()) continue;
        ++records;
        right = GotTheRecord();
    }
    EXPECT_EQ(records, 1);
    EXPECT_TRUE(right);
}

TEST_P(NonWaitingReader, ARecordCutShortIsDroppedAfterFourTicksOfSilence) {
    std::vector<uint8_t> part(GetParam().record.begin(), GetParam().record.end() - 1);
    pc.Receive(part);
    // Armed when first seen at 1000, so the record is lost at 1005, not at 1004.
    for (; pc.BiosTickCount() <= 1004; pc.AdvanceTicks(1)) {
        EXPECT_FALSE(Read()) << "tick " << pc.BiosTickCount();
        EXPECT_EQ(SerialDriver.ReceiveCount, part.size()) << "tick " << pc.BiosTickCount();
    }
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, 0) << "dropped";
    // The next record comes whole.
    pc.Receive(GetParam().record);
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_P(NonWaitingReader, StrayBytesAreDroppedAtOnceAndHoldNothing) {
    std::vector<uint8_t> bytes = GetParam().stray;
    bytes.insert(bytes.end(), GetParam().stray.begin(), GetParam().stray.end());
    pc.Receive(bytes);
    EXPECT_FALSE(RecordWaiting(GetParam().format));
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
    // Stray bytes before a record do not delay it.
    bytes.insert(bytes.end(), GetParam().record.begin(), GetParam().record.end());
    pc.Receive(bytes);
    EXPECT_TRUE(RecordWaiting(GetParam().format));
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_P(NonWaitingReader, ReopeningForgetsARecordCutShortBeforeTheClose) {
    std::vector<uint8_t> part(GetParam().record.begin(), GetParam().record.begin() + 2);
    pc.Receive(part);
    EXPECT_FALSE(Read());
    SerialClose();
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1));
    // A new record's first two bytes, long after the old deadline: they
    // start their own silence and are kept.
    pc.SetTicks(2000);
    pc.Receive(part);
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, 2);
    pc.Receive(std::vector<uint8_t>(GetParam().record.begin() + 2, GetParam().record.end()));
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
}

// The program sleeps while a record arrives: the bytes wake it only once
// the record may be whole.
TEST_P(NonWaitingReader, ARecordFedByteByByteWakesTheProgramOnceAtItsLastByte) {
    EXPECT_FALSE(Read());  // the look before the program sleeps
    const std::vector<uint8_t>& record = GetParam().record;
    for (size_t i = 0; i < record.size(); ++i) {
        pc.Receive({record[i]});
        EXPECT_EQ(pc.ForegroundWakes(), i + 1 == record.size() ? 1 : 0) << "after byte " << i + 1;
    }
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
}

TEST_P(NonWaitingReader, AWokenProgramIsNotWokenAgainBeforeItLooks) {
    EXPECT_FALSE(Read());
    std::vector<uint8_t> twice = GetParam().record;
    twice.insert(twice.end(), GetParam().record.begin(), GetParam().record.end());
    pc.Receive(twice);
    EXPECT_EQ(pc.ForegroundWakes(), 1);
    // Unread, the bytes fill the buffer: that wakes it once more, and the
    // bytes lost after it wake nothing.
    // A buffer that never fills ends the test, not the test run's patience.
    for (int i = 0; i < 256 && SerialDriver.ReceiveCount < 256; ++i) pc.Receive(GetParam().stray);
    ASSERT_EQ(SerialDriver.ReceiveCount, 256);
    EXPECT_EQ(pc.ForegroundWakes(), 2);
    pc.Receive(GetParam().record);
    EXPECT_EQ(pc.ForegroundWakes(), 2);
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
}

// Bytes that never begin a record are dropped at every look; between looks
// they wake the program once a record's worth of them has come (a line's
// 80 characters for ASCII), not at every byte.
TEST_P(NonWaitingReader, StrayBytesWakeTheProgramOnceARecordsWorth) {
    const size_t perWake = GetParam().format == 0 ? AsciiLineMax : GetParam().record.size();
    EXPECT_FALSE(Read());
    size_t sent = 0;
    int looks = 0;
    while (sent < 4 * perWake + 3) {
        for (uint8_t b : GetParam().stray) {
            int before = pc.ForegroundWakes();
            pc.Receive({b});
            ++sent;
            if (pc.ForegroundWakes() == before) continue;
            // Woken: the program looks, finds nothing and sleeps again.
            ++looks;
            EXPECT_FALSE(Read());
            EXPECT_EQ(SerialDriver.ReceiveCount, 0);
        }
    }
    EXPECT_EQ(size_t(pc.ForegroundWakes()), sent / perWake);
    EXPECT_EQ(looks, pc.ForegroundWakes());
}

// The silence is the line's: it counts from the newest byte, however late
// the program looks.
TEST_P(NonWaitingReader, TheSilenceCountsFromTheNewestByteNotFromTheLook) {
    std::vector<uint8_t> part(GetParam().record.begin(), GetParam().record.end() - 1);
    pc.Receive(part);
    pc.SetTicks(1004);
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, part.size()) << "4 ticks after the newest byte: still kept";
    pc.SetTicks(1005);
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, 0) << "dropped at the fifth tick";
    // A byte that comes later starts the silence anew.
    pc.Receive({part.front()});
    pc.SetTicks(1009);
    EXPECT_FALSE(Read());
    EXPECT_EQ(SerialDriver.ReceiveCount, 1);
    pc.Receive(std::vector<uint8_t>(GetParam().record.begin() + 1, GetParam().record.end()));
    EXPECT_TRUE(Read());
    EXPECT_TRUE(GotTheRecord());
}

INSTANTIATE_TEST_SUITE_P(Formats, NonWaitingReader, ::testing::ValuesIn(Formats),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SimulatedPCTest, AFormatWithoutAReaderHasNoRecordWaiting) {
    OpenCom1();
    pc.Receive({'#', '1', '\r', 0x44, 0x01, 0x02, 0x03, 0x04});
    EXPECT_FALSE(RecordWaiting(5));
    EXPECT_FALSE(RecordWaiting(-1));
    EXPECT_EQ(SerialDriver.ReceiveCount, 8);
}
}
