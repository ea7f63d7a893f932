// The input-event reader on recorded event streams: a pen hovering and
// touching, a puck with four buttons, events it has no use for, events the
// kernel dropped, and records cut anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include "digitizer/input_events.h"
#include "input_event_steps.h"

namespace {
using ::testing::ElementsAreArray;

// Copies the events as they lie in memory, one whole input_event after another, which is the form
// Feed takes them in.
std::vector<uint8_t> Bytes(const std::vector<input_event>& events) {
    const auto* p = reinterpret_cast<const uint8_t*>(events.data());
    return std::vector<uint8_t>(p, p + events.size() * sizeof(input_event));
}

// Empties the reader's queue, so a later call gives the newer readings alone.
std::vector<TInputReading> All(TInputEventReader& reader) {
    std::vector<TInputReading> readings;
    TInputReading r;
    while (reader.Next(r)) readings.push_back(r);
    return readings;
}

// X runs 0..1000 and Y 0..500 on the recorded device: a kernel Y of 400
// is 100 up from the tablet's lower edge.
const TAxisRange rangeX{0, 1000}, rangeY{0, 500};

// One recorded stream and the readings it must give. The name becomes part of the test's name, so
// it has to be unique and hold letters and digits only.
struct TStreamCase {
    const char* name;
    std::vector<input_event> events;
    std::vector<TInputReading> readings;
    std::optional<TInputState> state;  // what the device says after dropped events
};

void PrintTo(const TStreamCase& c, std::ostream* os) {
    *os << c.name << ": " << c.events.size() << " events, " << c.readings.size() << " readings";
}

// The keys listed are held down. X and Y are the kernel's values, with Y still counted from the
// top edge.
TInputState StateWith(int32_t x, int32_t y, const std::vector<uint16_t>& keys) {
    TInputState s;
    s.X = x;
    s.Y = y;
    for (uint16_t k : keys) s.Keys.set(k);
    return s;
}

// A report repeats the last position when nothing moved, as when BTN_TOOL_PEN comes: a pen near
// the tablet is not a press. In the puck's stream, button 0 is released and button 1 pressed
// within one report, so the reading stays pressed; a key value of 2, a repeat, counts as held.
// After dropped events, everything up to and including the next report is ignored. With a state to
// read, that report gives the state instead: X 700 and Y 500 - 100 = 400, not the dropped X 900.
// Without one, it gives no reading and the buttons are up.
const std::vector<TStreamCase> Streams = {
    {"PenHoversTouchesAndLifts",
     {Abs(ABS_X, 100), Abs(ABS_Y, 400), Report(), Key(BTN_TOOL_PEN, 1), Report(), Key(BTN_TOUCH, 1), Abs(ABS_X, 110),
      Report(), Abs(ABS_Y, 390), Abs(ABS_PRESSURE, 300), Report(), Key(BTN_TOUCH, 0), Report(), Key(BTN_TOOL_PEN, 0),
      Report()},
     {{100, 100, false}, {100, 100, false}, {110, 100, true}, {110, 110, true}, {110, 110, false}, {110, 110, false}},
     std::nullopt},
    {"PuckWithFourButtons",
     {Abs(ABS_X, 5), Abs(ABS_Y, 500), Report(),      Key(BTN_0, 1), Report(),      Key(BTN_0, 0), Key(BTN_1, 1),
      Report(),      Key(BTN_2, 1),   Report(),      Key(BTN_1, 0), Report(),      Key(BTN_2, 0), Report(),
      Key(BTN_3, 1), Report(),        Key(BTN_3, 2), Report(),      Key(BTN_3, 0), Report()},
     {{5, 0, false},
      {5, 0, true},
      {5, 0, true},
      {5, 0, true},
      {5, 0, true},
      {5, 0, false},
      {5, 0, true},
      {5, 0, true},
      {5, 0, false}},
     std::nullopt},
    {"MouseButtonsAndStylusButtonsPress",
     {Abs(ABS_X, 0), Abs(ABS_Y, 0), Key(BTN_LEFT, 1), Report(), Key(BTN_LEFT, 0), Key(BTN_STYLUS2, 1), Report(),
      Key(BTN_STYLUS2, 0), Key(BTN_TRIGGER_HAPPY3, 1), Report()},
     {{0, 500, true}, {0, 500, true}, {0, 500, true}},
     std::nullopt},
    {"NoReadingBeforeBothAxesAreKnown",
     {Key(BTN_TOUCH, 1), Report(), Abs(ABS_X, 20), Report(), Abs(ABS_X, 1001), Abs(ABS_Y, 9999), Report(),
      Abs(ABS_Y, 30), Report()},
     {{20, 470, true}},
     std::nullopt},
    {"WhatIsNoPositionNorButtonIsSkipped",
     {Abs(ABS_X, 300), Abs(ABS_Y, 200), Event(EV_MSC, MSC_SCAN, 0x90001), Event(EV_REL, REL_X, 5), Event(0x1F, 0, 1),
      Key(KEY_A, 1), Key(BTN_TOOL_RUBBER, 1), Key(0xFFFF, 1), Abs(ABS_MAX, 1), Abs(0xFFFF, 9),
      Event(EV_SYN, SYN_CONFIG, 0), Report()},
     {{300, 300, false}},
     std::nullopt},
    {"AnAxisValueOutsideItsRangeIsSkipped",
     {Abs(ABS_X, 400), Abs(ABS_Y, 100), Report(), Abs(ABS_X, 1001), Abs(ABS_Y, -1), Report(), Abs(ABS_X, 1000),
      Abs(ABS_Y, 0), Report()},
     {{400, 400, false}, {400, 400, false}, {1000, 500, false}},
     std::nullopt},
    {"DroppedEventsWithoutStateLetTheButtonsGo",
     {Abs(ABS_X, 10), Abs(ABS_Y, 490), Key(BTN_TOUCH, 1), Report(), Dropped(), Abs(ABS_X, 900), Key(BTN_TOUCH, 0),
      Report(), Abs(ABS_Y, 480), Report()},
     {{10, 10, true}, {10, 20, false}},
     std::nullopt},
    {"DroppedEventsAreReadAgainFromTheDevice",
     {Abs(ABS_X, 10), Abs(ABS_Y, 490), Report(), Dropped(), Abs(ABS_X, 900), Report(), Abs(ABS_X, 720), Report()},
     {{10, 10, false}, {700, 400, true}, {720, 400, true}},
     StateWith(700, 100, {BTN_STYLUS, BTN_TOOL_PEN, KEY_B})},
    {"EverythingUpToTheNextReportIsDropped",
     {Abs(ABS_X, 50), Abs(ABS_Y, 50), Report(), Dropped(), Dropped(), Key(BTN_0, 1), Event(EV_MSC, MSC_SCAN, 1),
      Report(), Report()},
     {{50, 450, false}, {50, 450, false}},
     std::nullopt},
};

class InputEventStream : public ::testing::TestWithParam<TStreamCase> {
protected:
    void SetUp() override {
        reader.SetRanges(rangeX, rangeY);
        const auto& state = GetParam().state;
        // The lambda keeps its own copy of the state. Returning false stands for a device that
        // cannot tell its state, and the reader then keeps the last position but lets the buttons
        // go.
        reader.ReadState = [state](TInputState& s) {
            if (!state) return false;
            s = *state;
            return true;
        };
    }
    TInputEventReader reader;
};

TEST_P(InputEventStream, GivesOneReadingAtEachReport) {
    // The whole stream is taken before anything is read out, so the readings have to queue up in
    // order.
    for (const input_event& e : GetParam().events) reader.Take(e);
    EXPECT_THAT(All(reader), ElementsAreArray(GetParam().readings));
}

// However the bytes are cut, in pieces of any size, the readings are the
// same; a record cut short gives nothing until its rest comes.
TEST_P(InputEventStream, RecordsCutAnywhereGiveTheSameReadings) {
    std::vector<uint8_t> bytes = Bytes(GetParam().events);
    // The sizes run from a single byte to one byte more than a record. With that last size the cut
    // moves on by a byte each time, so pieces hold the end of one record and the start of the
    // next.
    for (size_t piece = 1; piece <= sizeof(input_event) + 1; ++piece) {
        // Position, buttons and cut bytes of the last round must be gone, or a stream that begins
        // without both axes would give a reading too early. The ranges and ReadState have to
        // outlast this call, since they are not set again.
        reader.Clear();
        for (size_t at = 0; at < bytes.size(); at += piece)
            reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_THAT(All(reader), ElementsAreArray(GetParam().readings)) << "pieces of " << piece << " bytes";
    }
}

// The table stands above this line because objects of one source file are made in order: Streams
// must be filled before its cases are taken.
INSTANTIATE_TEST_SUITE_P(Recorded, InputEventStream, ::testing::ValuesIn(Streams),
                         [](const ::testing::TestParamInfo<TStreamCase>& testCase) { return testCase.param.name; });

TEST(InputEventReader, AStreamCutShortKeepsItsLastBytesForTheRest) {
    TInputEventReader reader;
    reader.SetRanges(rangeX, rangeY);
    std::vector<uint8_t> bytes = Bytes({Abs(ABS_X, 1), Abs(ABS_Y, 0), Report(), Abs(ABS_X, 2), Report()});
    // The last five bytes belong to the closing report. The record with X 2 has come whole, but
    // without its report it gives no reading yet.
    size_t cut = bytes.size() - 5;
    reader.Feed(bytes.data(), cut);
    EXPECT_THAT(All(reader), ElementsAreArray({TInputReading{1, 500, false}}));
    reader.Feed(bytes.data() + cut, bytes.size() - cut);
    EXPECT_THAT(All(reader), ElementsAreArray({TInputReading{2, 500, false}}));
}

TEST(InputEventReader, ReadingsBeyondWhatItKeepsAreCountedLost) {
    TInputEventReader reader;
    reader.SetRanges(rangeX, rangeY);
    // Y is given once, before the loop. From the first report on both axes are known, so the
    // number of readings equals the number of reports.
    reader.Take(Abs(ABS_Y, 0));
    for (size_t i = 0; i < TInputEventReader::Capacity + 5; ++i) {
        // The remainder keeps X within 0..999 however large Capacity is; a value beyond the range
        // would be skipped.
        reader.Take(Abs(ABS_X, int32_t(i % 1000)));
        reader.Take(Report());
    }
    EXPECT_EQ(reader.Waiting(), TInputEventReader::Capacity);
    EXPECT_EQ(reader.Lost(), 5u);
    TInputReading first;
    ASSERT_TRUE(reader.Next(first));
    // Five readings more than fit were made. Had the newest pushed out the oldest, the first X
    // would be 5.
    EXPECT_EQ(first.X, 0) << "the oldest readings are kept";
}

// No ranges are set, so there is no top edge to count from and the exact Y is left open. The
// kernel's Y falls from 100 to 40 as the pen moves up, and the reading's Y has to grow.
TEST(InputEventReader, WithoutARangeYStillGrowsUpTheTablet) {
    TInputEventReader reader;
    for (const input_event& e : {Abs(ABS_X, 0), Abs(ABS_Y, 100), Report(), Abs(ABS_Y, 40), Report()}) reader.Take(e);
    std::vector<TInputReading> r = All(reader);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_GT(r[1].Y, r[0].Y) << "a pen moving up the tablet";
}

// A device that gives no range lets any value through: the ends of the
// 32-bit numbers too, turned round without overflowing.
TEST(InputEventReader, WithoutARangeTheExtremeValuesStayInsideThirtyTwoBits) {
    // Turned round, INT32_MIN would be one more than 32 bits can hold, so INT32_MAX is expected in
    // its place. INT32_MAX becomes -INT32_MAX, which fits.
    TInputEventReader reader;
    for (const input_event& e : {Abs(ABS_X, INT32_MIN), Abs(ABS_Y, INT32_MIN), Report(), Abs(ABS_X, INT32_MAX),
                                 Abs(ABS_Y, INT32_MAX), Report()})
        reader.Take(e);
    EXPECT_THAT(
        All(reader),
        ElementsAreArray({TInputReading{INT32_MIN, INT32_MAX, false}, TInputReading{INT32_MAX, -INT32_MAX, false}}));
}

}  // namespace

namespace {
TEST(InputEventReader, TheDevicesStateAtTheStartIsWhereThePenIs) {
    TInputEventReader reader;
    reader.SetRanges(rangeX, rangeY);
    // The kernel reports an axis when it changes, so a pen lying still at the start would
    // otherwise have no known position. The state fills it in: Y 200 reads as 500 - 200 = 300, and
    // the held BTN_STYLUS as pressed.
    reader.StartFrom(StateWith(300, 200, {BTN_STYLUS}));
    EXPECT_EQ(reader.Waiting(), 0u) << "no reading of its own";
    reader.Take(Report());
    EXPECT_THAT(All(reader), ElementsAreArray({TInputReading{300, 300, true}}));
}
}  // namespace
