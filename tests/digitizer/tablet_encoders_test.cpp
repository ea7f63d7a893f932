// The tablet simulator's record encoders against the program's readers.
#include "digitizer/records.h"
#include "input_event_steps.h"
#include "sim_fixture.h"
#include "../../tools/tablet-sim/encoders.h"

namespace {
using namespace tabletsim;

TEST(TabletEncoders, AsciiLineHasTheDefaultLayout) {
    EXPECT_EQ(EncodeAsciiLine(1, 123, 456), "#1   123   456\r\n");
    EXPECT_EQ(EncodeAsciiLine(0, 123, 456), "#0   123   456\r\n");
    EXPECT_EQ(EncodeAsciiLine(3, 999999, 0), "#3999999     0\r\n");
    EXPECT_EQ(EncodeAsciiLine(1, -99999, -7), "#1-99999    -7\r\n") << "negative positions, as the field holds them";
}

// Below the origin: the ASCII field's minus sign reaches the program's
// number reader, and a binary format cannot carry it.
TEST_F(SimulatedPCTest, ANegativeAsciiPositionIsReadAsOne) {
    OpenCom1();
    pc.Receive(EncodeRecord(fmAscii, 1, -1234, -99999));
    std::string line;
    ASSERT_TRUE(ReadAsciiRecord(line));
    long double x = 0, y = 0;
    EXPECT_TRUE(AsciiNumber(AsciiField(line, 3, 6), x));
    EXPECT_TRUE(AsciiNumber(AsciiField(line, 9, 6), y));
    EXPECT_EQ(x, -1234);
    EXPECT_EQ(y, -99999);
    EXPECT_EQ(MinCoordinate(fmAscii), -99999);
    for (int format : {fmLowRes, fmHighRes, fmMM, fmUIOF}) EXPECT_EQ(MinCoordinate(format), 0) << format;
}

TEST(TabletEncoders, BitsPerByte) {
    EXPECT_EQ(BitsPerByte(8, 'N', 1), 10);
    EXPECT_EQ(BitsPerByte(7, 'E', 2), 11);
    EXPECT_EQ(BitsPerByte(7, 'i', 1), 9);
}

struct TPuck {
    int button;
    uint32_t x, y;
};

const std::vector<TPuck> Pucks = {
    {0, 0, 0},      {1, 123, 456},      {2, 1, 2},           {3, 4095, 4095},     {7, 16383, 0},
    {15, 0, 16383}, {31, 65535, 65535}, {5, 0x4000, 0x8001}, {1, 0x1234, 0x0FED},
};

class RoundTrip : public SimulatedPCTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, ReadersDecodeWhatTheTabletSends) {
    int format = GetParam();
    OpenCom1();
    for (const TPuck& p : Pucks) {
        int button = p.button % (MaxButton(format) + 1);
        uint32_t x = p.x % (MaxCoordinate(format) + 1), y = p.y % (MaxCoordinate(format) + 1);
        SCOPED_TRACE(testing::Message() << "button " << button << " x " << x << " y " << y);
        pc.Receive(EncodeRecord(format, button, x, y));
        if (format == fmAscii) {
            std::string line;
            ASSERT_TRUE(ReadAsciiRecord(line));
            long double readX = -1, readY = -1;
            EXPECT_TRUE(AsciiNumber(AsciiField(line, 3, 6), readX));
            EXPECT_TRUE(AsciiNumber(AsciiField(line, 9, 6), readY));
            EXPECT_EQ(readX, x);
            EXPECT_EQ(readY, y);
            EXPECT_EQ(AsciiButtonPressed(line, 2), button % 2 == 1);
        } else {
            TDigitizerReading reading;
            ASSERT_TRUE(ReadBinaryRecord(format, reading));
            EXPECT_EQ(reading, (TDigitizerReading{uint8_t(button), uint16_t(x), uint16_t(y)}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values(0, 1, 2, 3, 4), FormatCaseName);
}

namespace {
// The input events the simulated USB tablet sends, read back by the
// program's reader: each record one reading at the puck's place, Y counted
// up the tablet again, pressed while any button is held; a record that
// repeats the last one still gives its reading.
TEST(TabletEncoders, InputEventsReadBackAsThePucksPlaceAndButton) {
    tabletsim::TEvdevEncoder encoder;
    TInputEventReader reader;
    reader.SetRanges({0, EvdevMax}, {0, EvdevMax});
    struct TStep {
        int button;
        uint32_t x, y;
    };
    const std::vector<TStep> steps = {{0, 100, 100},  {1, 100, 100}, {1, 150, 90}, {1, 150, 90}, {2, 0, 32767},
                                      {13, 32767, 0}, {4, 5, 6},     {0, 5, 6},    {0, 7, 6}};
    for (const TStep& s : steps) {
        std::vector<uint8_t> bytes = TEvdevEncoder::Bytes(encoder.Record(s.button, s.x, s.y));
        reader.Feed(bytes.data(), bytes.size());
        TInputReading r;
        ASSERT_TRUE(reader.Next(r)) << "button " << s.button << " at " << s.x << ", " << s.y;
        EXPECT_EQ(r, (TInputReading{int32_t(s.x), int32_t(s.y), s.button != 0}));
        EXPECT_FALSE(reader.Next(r)) << "one reading a record";
    }
}

// A link has no state to ask for: a program that opens it after the
// tablet began (coordinates switched on again, a new run) has only the
// records it reads. Each of them tells the whole state, so the first one
// read gives the puck's place and its button, as a serial record does.
TEST(TabletEncoders, AReaderThatOpensLateGetsThePlaceAndButtonFromItsFirstRecord) {
    tabletsim::TEvdevEncoder encoder;
    struct TStep {
        int button;
        uint32_t x, y;
    };
    const std::vector<TStep> steps = {{0, 100, 100}, {1, 100, 100}, {1, 150, 90},  {1, 150, 90},
                                      {0, 150, 90},  {4, 150, 90},  {4, 7, 32767}, {0, 7, 32767}};
    for (const TStep& s : steps) {
        std::vector<uint8_t> bytes = TEvdevEncoder::Bytes(encoder.Record(s.button, s.x, s.y));
        TInputEventReader late;
        late.SetRanges({0, EvdevMax}, {0, EvdevMax});
        late.Feed(bytes.data(), bytes.size());
        TInputReading r;
        ASSERT_TRUE(late.Next(r)) << "button " << s.button << " at " << s.x << ", " << s.y;
        EXPECT_EQ(r, (TInputReading{int32_t(s.x), int32_t(s.y), s.button != 0}));
    }
}
}  // namespace
