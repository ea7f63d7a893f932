/*
 * Follows a tablet record from the simulated UART through Poll to what the rest of the program
 * sees: the coordinate text, the raw and map positions, and the press broadcast to CurrentPrompt.
 * The fixture resets the settings and digitizer globals around each test. A test that needs other
 * settings changes them before Create, because opening chooses the object by calibration kind and
 * sends the format's command bytes. Bytes are then queued on the UART, and a Poll takes at most
 * one record from them. Parameterised suites on the same fixture cover noise lines, positions the
 * calibration cannot give, and the wording of the trouble text.
 */
#include <cmath>
#include <string>
#include "digitizer/digitizer.h"
#include "settings/settings.h"
#include "sim_fixture.h"
#include "ui/commands.h"

namespace {
// A prompt that counts the button presses broadcast to it.
class TPressCounter : public TView {
public:
    TPressCounter() : TView(TRect(0, 0, 1, 1)) {}
    // Copies CoordText while the broadcast is being handled, so a test can tell that the text was
    // published before the press was sent. ClearEvent marks the event as taken.
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == cmButtonPressed) {
            ++presses;
            textAtPress = CoordText;
            ClearEvent(e);
        }
    }
    int presses = 0;
    std::string textAtPress;
};

class DigitizerObjectTest : public SimulatedPCTest {
protected:
    void SetUp() override {
        SimulatedPCTest::SetUp();
        ResetSettingsState();
        ResetDigitizerState();
        CurrentPrompt = &prompt;
    }
    // A digitizer held by a test body is destroyed when the body returns, so its port is closed
    // before the state is reset here.
    void TearDown() override {
        ResetDigitizerState();
        SimulatedPCTest::TearDown();
    }
    // The result is null when the calibration kind is unknown or the port is missing, so tests
    // check it before they call Poll.
    TOwnedView<TDigitizer> Create() { return CreateDigitizer(TRect(56, 0, 80, 1)); }
    std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    // The coordinate text of the record X 12, Y 34 with two different
    // precision pairs set: 8 columns with 1 decimal, and 11 with 3.
    std::string TextWithTwoPrecisions() {
        Settings.Precision.Width = 8;
        Settings.Precision.Decimals = 1;
        Settings.Precision.Width2 = 11;
        Settings.Precision.Decimals2 = 3;
        TOwnedView<TDigitizer> d = Create();
        // The ASSERT macros need a function that returns void, so a failed opening is reported as
        // a text that no test expects.
        if (!d) return "no digitizer";
        pc.Receive(Bytes("#0    12    34\r"));
        d->Poll();
        // CoordText is a global and outlives the object, so it can be read after the port is
        // closed.
        d.reset();
        return CoordText;
    }
    TPressCounter prompt;
};
}

TEST_F(DigitizerObjectTest, AnAsciiRecordIsPublishedAndAnOddButtonIsAPress) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1   123   456\r"));
    d->Poll();
    // Each number is right-aligned in 10 columns with 2 decimals, and two spaces stand between
    // them: 10 + 2 + 10 gives the 22 characters checked next.
    EXPECT_EQ(CoordText, "    123.00      456.00");
    EXPECT_EQ(CoordText.size(), 22u);
    EXPECT_EQ(Settings.LastRawX, 123);
    EXPECT_EQ(Settings.LastRawY, 456);
    EXPECT_EQ(prompt.presses, 1);
    EXPECT_EQ(prompt.textAtPress, CoordText) << "the receiver sees this record's text";
    pc.Receive(Bytes("#2   200   300\r"));
    d->Poll();
    EXPECT_EQ(CoordText, "    200.00      300.00");
    EXPECT_EQ(prompt.presses, 1) << "button character 2 moves the position only";
    pc.Receive(Bytes("#3   200   300\r"));
    d->Poll();
    EXPECT_EQ(prompt.presses, 2);
}

TEST_F(DigitizerObjectTest, ABinaryRecordWithButtonZeroOnlyMoves) {
    Settings.Format = dfLowResBinary;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive({0x40, 0x01, 0x02, 0x03, 0x04});
    d->Poll();
    EXPECT_EQ(Settings.LastRawX, 129);
    EXPECT_EQ(Settings.LastRawY, 259);
    EXPECT_EQ(prompt.presses, 0);
    // The button sits in bits 2 to 5 of the first byte: 0x40 gives button 0 and 0x44 gives button
    // 1, which is a press.
    pc.Receive({0x44, 0x01, 0x02, 0x03, 0x04});
    d->Poll();
    EXPECT_EQ(prompt.presses, 1);
}

TEST_F(DigitizerObjectTest, NoPromptMeansThePressGoesNowhere) {
    CurrentPrompt = nullptr;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1     1     2\r"));
    // Poll has to cope with a null CurrentPrompt. The fixture's prompt still exists but is no
    // longer pointed to, so its count stays at 0.
    d->Poll();
    EXPECT_EQ(prompt.presses, 0);
}

TEST_F(DigitizerObjectTest, TheFormatsCommandBytesAreSentAtEachOpening) {
    struct Case {
        TDataFormat format;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {dfUIOFBinary, {0x1B, 0x4D, 0x30}}, {dfMMBinary, {0x40}}, {dfAscii, {}}, {dfHighResBinary, {}}};
    for (const Case& c : cases) {
        Settings.Format = c.format;
        // The UART keeps what was sent across openings, so it is emptied before each one. The
        // object of the round before was destroyed at the end of its scope, which closed the port.
        pc.Uart(0x3F8).Transmitted.clear();
        TOwnedView<TDigitizer> d = Create();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(pc.Uart(0x3F8).Transmitted, c.bytes) << int(c.format);
    }
}

TEST_F(DigitizerObjectTest, UnknownKindOrMissingPortGivesNoObject) {
    Settings.Calib.Kind = TCalibrationKind(2);
    EXPECT_EQ(Create(), nullptr);
    Settings.Calib.Kind = ckProjective;
    // A base address of 0 in the BIOS table means that there is no such port.
    pc.SetBiosComBase(0, 0);
    EXPECT_EQ(Create(), nullptr);
    // Vector 0x0C belongs to IRQ 4 (8 + 4 = 12), the line COM1 uses.
    EXPECT_EQ(pc.GetVector(0x0C).Handler, nullptr) << "no handler left installed";
}

TEST_F(DigitizerObjectTest, ClosingTheObjectClosesThePort) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    // A clear bit in the PIC mask lets an interrupt through. Bit 4, 0x10, is IRQ 4, so it is 0
    // while the port is open and 1 again once it is closed.
    EXPECT_EQ(pc.PicMask() & 0x10, 0);
    d.reset();
    EXPECT_EQ(pc.PicMask() & 0x10, 0x10);
}

TEST_F(DigitizerObjectTest, TheAxisDigitizerShowsYBeforeX) {
    Settings.Calib.Kind = ckAxis;
    Settings.Calib.OffsetY = 1000;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#0    12    34\r"));
    d->Poll();
    // Y is 34 + 1000 = 1034 and comes first; X has no offset and stays 12.
    EXPECT_EQ(CoordText, "   1034.00       12.00");
}

TEST_F(DigitizerObjectTest, TheAxisDigitizerWritesXWithTheSecondPairAndYWithTheFirst) {
    Settings.Calib.Kind = ckAxis;
    Settings.Calib.OffsetY = 1000;
    // Y = 1034 in 8 columns with 1 decimal, then X = 12 in 11 with 3.
    EXPECT_EQ(TextWithTwoPrecisions(),
              "  1034.0"
              "  "
              "     12.000");
}

TEST_F(DigitizerObjectTest, TheProjectiveDigitizerWritesBothWithTheFirstPair) {
    // After the reset the calibration is projective and maps the raw point to itself, so 12 and 34
    // come out unchanged. Both have 8 columns and 1 decimal; the pair of 11 and 3 is not used.
    EXPECT_EQ(TextWithTwoPrecisions(),
              "    12.0"
              "  "
              "    34.0");
}

TEST_F(DigitizerObjectTest, ASilentTabletReturnsAtOnceAndChangesNothing) {
    uint32_t start = pc.BiosTickCount();
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pc.WaitCount(), 0) << "opening waited for the tablet";
    // The marker shows any write to the text, even one that would leave the coordinates as they
    // were.
    CoordText = "unchanged";
    d->Poll();
    EXPECT_EQ(CoordText, "unchanged");
    EXPECT_EQ(pc.BiosTickCount(), start);
    EXPECT_EQ(pc.WaitCount(), 0);
}

TEST_F(DigitizerObjectTest, ARecordArrivingInPiecesIsPublishedWhenWhole) {
    Settings.Format = dfUIOFBinary;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive({0x40, 0x02, 0x01});
    // Three of the eight bytes are here, so Poll publishes nothing and leaves them in the buffer.
    // No tick passes before the other five come, so the silence limit does not drop them.
    d->Poll();
    EXPECT_EQ(prompt.presses, 0);
    EXPECT_EQ(Settings.LastRawX, 0);
    pc.Receive({0x02, 0x00, 0x04, 0x05, 0x00});
    d->Poll();
    EXPECT_EQ(Settings.LastRawX, 129);
    EXPECT_EQ(Settings.LastRawY, 324);
    // In a binary record button 2 is a press, while the ASCII button character 2 only moves the
    // position.
    EXPECT_EQ(prompt.presses, 1);
}

TEST_F(DigitizerObjectTest, OpeningTakesWhatTheTabletAlreadySentWithoutWaiting) {
    // The tablet talks before the port opens; a record that is whole by
    // the time the object prepares is read and shown, not waited for.
    pc.Receive(Bytes("#0    77    88\r"));
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pc.WaitCount(), 0);
    EXPECT_EQ(SerialDriver.ReceiveCount, 0);
}

namespace {
struct TNoiseCase {
    // Held without the carriage return, which the test adds when it sends the line.
    std::string line;
};

// The quotes make an empty line and trailing blanks visible in the output.
void PrintTo(const TNoiseCase& c, std::ostream* os) { *os << Quoted(c.line); }

class NoiseRecord : public DigitizerObjectTest, public ::testing::WithParamInterface<TNoiseCase> {};
}

// A record whose fields are not numbers is noise on the line: it is not a
// position at the tablet's origin, and not a press.
TEST_P(NoiseRecord, IsNeitherAPositionNorAPressAndIsCounted) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    // A good record comes first, so that there is a known position which the noise must leave as
    // it is.
    pc.Receive(Bytes("#0   123   456\r"));
    d->Poll();
    const std::string before = CoordText;
    pc.Receive(Bytes(GetParam().line + "\r"));
    d->Poll();
    EXPECT_EQ(Settings.LastRawX, 123);
    EXPECT_EQ(Settings.LastRawY, 456);
    EXPECT_EQ(CoordText, before);
    EXPECT_EQ(prompt.presses, 0);
    EXPECT_EQ(UnreadableRecords, 1u);
    EXPECT_EQ(TabletTroubleText(38), "1 unreadable record");
    // The next record that is one is taken.
    pc.Receive(Bytes("#1     7     8\r"));
    d->Poll();
    EXPECT_EQ(Settings.LastRawX, 7);
    EXPECT_EQ(prompt.presses, 1);
}

// The X field follows the button character directly, so "#11e9999" is button 1 and X 1e9999. That
// overflows even an 80-bit long double; 1e999 would fit one and is noise all the same. Other cases
// have a blank field, a doubled sign, a trailing comma, or a line that ends before its fields.
INSTANTIATE_TEST_SUITE_P(Table, NoiseRecord,
                         ::testing::Values(TNoiseCase{"#1 abcde fghij"}, TNoiseCase{"#1   nan   200"},
                                           TNoiseCase{"#1   100   inf"}, TNoiseCase{"#1  -500  --500"},
                                           TNoiseCase{"#11e9999   200"}, TNoiseCase{"#1 1e999   200"},
                                           TNoiseCase{"#1          200"}, TNoiseCase{"#1   100      "},
                                           TNoiseCase{"#1"}, TNoiseCase{""}, TNoiseCase{"#1   12,   200"}),
                         TPrintedCaseName());

TEST_F(DigitizerObjectTest, AFieldNeedingMoreThanTwelveSignificantDigitsIsNoise) {
    // X now takes columns 3 to 16, so Y has to start at 17. Both records fill that width: "
    // 123456.789012" has twelve digits and a blank, "1234567.890123" has thirteen digits.
    Settings.Ascii.Length[0] = 14;
    Settings.Ascii.Start[1] = 17;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1 123456.789012   200\r"));
    d->Poll();
    EXPECT_EQ(prompt.presses, 1) << "twelve digits are a number";
    // The L suffix is needed: rounded to double, the literal could differ from a raw value kept in
    // long double.
    EXPECT_EQ(Settings.LastRawX, 123456.789012L);
    pc.Receive(Bytes("#11234567.890123   200\r"));
    d->Poll();
    EXPECT_EQ(prompt.presses, 1) << "thirteen are not";
    EXPECT_EQ(UnreadableRecords, 1u);
}

TEST_F(DigitizerObjectTest, TheCountOfUnreadableRecordsStartsAgainAtEachOpening) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1 x\r#1 y\r#1 z\r"));
    // One Poll takes one record, so three lines need three calls to reach a count of 3.
    d->Poll();
    d->Poll();
    d->Poll();
    EXPECT_EQ(UnreadableRecords, 3u);
    EXPECT_EQ(TabletTroubleText(80), "3 unreadable records");
    // The old object goes first. Create on its own would open the port while the old object still
    // held it, and the assignment would destroy the old one only afterwards.
    d.reset();
    d = Create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(UnreadableRecords, 0u);
    EXPECT_EQ(TabletTroubleText(80), "");
}

namespace {
struct TNoPositionCase {
    const char* name;
    // The raw point is a row vector multiplied from the left, so the third column gives the
    // divisor: w = x * m[0][2] + y * m[1][2] + m[2][2].
    TMatrix3 matrix;
    std::string record;
    TControlPoints points = {};  // of the calibration that made the matrix
};

void PrintTo(const TNoPositionCase& c, std::ostream* os) { *os << c.name; }

class NoMapPosition : public DigitizerObjectTest, public ::testing::WithParamInterface<TNoPositionCase> {};
}

// Where the calibration gives no map position, none is shown or passed on
// as this record's: not the one before, not asterisks.
TEST_P(NoMapPosition, LeavesNoCoordinatesAndPassesThePressOnToBeRefused) {
    Settings.Calib.Matrix = GetParam().matrix;
    Settings.ControlPoints = GetParam().points;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    // X 0 and Y 1 have a position under every matrix in the table: X 0 cancels the huge first-row
    // factors, and w is -10, -1, 1 or 10, never 0. This gives the later record something to clear.
    pc.Receive(Bytes("#0     0     1\r"));
    d->Poll();
    ASSERT_TRUE(MapPositionKnown);
    ASSERT_FALSE(CoordText.empty());
    pc.Receive(Bytes(GetParam().record));
    d->Poll();
    EXPECT_FALSE(MapPositionKnown);
    EXPECT_EQ(CoordText, "");
    EXPECT_TRUE(std::isnan(DigitizerMapX) && std::isnan(DigitizerMapY)) << "the position before is not kept";
    EXPECT_EQ(prompt.presses, 1) << "the prompt decides what a press without a position does";
    EXPECT_EQ(UnreadableRecords, 0u) << "the record itself was sound";
    pc.Receive(Bytes("#0     0     1\r"));
    d->Poll();
    EXPECT_TRUE(MapPositionKnown);
    EXPECT_FALSE(CoordText.empty());
}

// TooWideToWrite gives 5 * 1e12, thirteen figures before the decimals. In NotFinite the factor
// 1e4932 is itself finite, but 5 times it passes the 80-bit long double's limit of about
// 1.19e4932. In the last case the control points at x 1 and 5 give w 9 and 5, while x 20 gives
// -10: the changed sign marks the wrong side.
INSTANTIATE_TEST_SUITE_P(
    Table, NoMapPosition,
    ::testing::Values(
        // w = x - 10: the vanishing line at x = 10.
        TNoPositionCase{"OnTheVanishingLine", {{{1, 0, 1}, {0, 1, 0}, {0, 0, -10}}}, "#1    10     5\r"},
        // w = x / 10 - 1 is 0 within its rounding at x = 10.
        TNoPositionCase{"WithinTheRoundingOfIt", {{{1, 0, 0.1L}, {0, 1, 0}, {0, 0, -1}}}, "#1    10     5\r"},
        // Beside it the quotient is finite but has thirteen figures.
        TNoPositionCase{"TooWideToWrite", {{{1e12L, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, "#1     5     5\r"},
        TNoPositionCase{"NotFinite", {{{1e4932L, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, "#1     5     5\r"},
        // w = 10 - x: the control points lie where x < 10; at x = 20 the
        // quotient is finite (-2, -0.5) but mirrored through infinity.
        TNoPositionCase{"BeyondTheVanishingLineFromTheControlPoints",
                        {{{1, 0, -1}, {0, 1, 0}, {0, 0, 10}}},
                        "#1    20     5\r",
                        {{1, 1, 0, 0}, {5, 1, 0, 0}, {1, 5, 0, 0}, {5, 5, 0, 0}}}),
    [](const ::testing::TestParamInfo<TNoPositionCase>& info) { return std::string(info.param.name); });

// An older setup keeps no control points: nothing tells which side of the
// vanishing line is the map's, and positions on both sides are taken.
TEST_F(DigitizerObjectTest, WithoutControlPointsBothSidesOfTheVanishingLineHaveAPosition) {
    Settings.Calib.Matrix = {{{1, 0, -1}, {0, 1, 0}, {0, 0, 10}}};
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#0    20     5\r"));
    d->Poll();
    EXPECT_TRUE(MapPositionKnown);
    // w is 10 - 20 = -10, so X is 20 / -10 = -2. With control points at x below 10 the same record
    // would have no position.
    EXPECT_DOUBLE_EQ(double(DigitizerMapX), -2.0);
}

TEST_F(DigitizerObjectTest, TheAxisDigitizerHasNoPositionWhereANumberIsTooWideToWrite) {
    Settings.Calib.Kind = ckAxis;
    // Y becomes 5 * 1e12, while X is 0 and would fit. One number that cannot be written is enough
    // to leave the whole position unknown.
    Settings.Calib.ScaleY = 1e12L;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#0     0     5\r"));
    d->Poll();
    EXPECT_FALSE(MapPositionKnown);
    EXPECT_EQ(CoordText, "");
}

TEST_F(DigitizerObjectTest, AnUnpluggedTabletIsGoneOnceItsLastRecordIsRead) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1     3     4\r"));
    // The modem lines drop while a record is still buffered. The first Poll delivers it, and only
    // the next one, which finds nothing to read, reports the tablet as gone.
    pc.Uart(0x3F8).ModemStatus = 0;
    d->Poll();
    EXPECT_FALSE(d->Gone()) << "a record it sent was still to be read";
    EXPECT_EQ(prompt.presses, 1);
    d->Poll();
    EXPECT_TRUE(d->Gone());
    d.reset();
    pc.Uart(0x3F8).ModemStatus = 0xB0;
    d = Create();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Gone()) << "opened again";
}

namespace {
struct TTroubleCase {
    uint32_t unreadable;
    TLineLosses losses;
    size_t room;
    std::string text;
};

void PrintTo(const TTroubleCase& c, std::ostream* os) { *os << Quoted(c.text) << " in " << c.room; }

class TroubleText : public DigitizerObjectTest, public ::testing::WithParamInterface<TTroubleCase> {};
}

TEST_P(TroubleText, SaysWhatWasLostInTheRoomThereIs) {
    const TTroubleCase& c = GetParam();
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    // Set after Create, because opening the port puts the count back to 0.
    UnreadableRecords = c.unreadable;
    pc.Uart(0x3F8).Losses = c.losses;
    EXPECT_EQ(TabletTroubleText(c.room), c.text);
}

// The long wording is used when it fits: 20 + 2 + 14 + 2 + 24 characters are exactly the 62
// allowed. At 38 the same counts take the short wording, 34 characters. If that is still too long
// the text is cut, so 10 columns leave "348 unread". Counts of 0 are left out.
INSTANTIATE_TEST_SUITE_P(
    Table, TroubleText,
    ::testing::Values(TTroubleCase{0, {}, 38, ""}, TTroubleCase{0, {0, true, 0}, 38, ""},
                      TTroubleCase{3, {}, 38, "3 unreadable records"},
                      TTroubleCase{0, {1, false, 0}, 38, "1 byte lost"},
                      TTroubleCase{0, {0, true, 1}, 38, "1 overrun at the device"},
                      TTroubleCase{3, {120, false, 0}, 38, "3 unreadable records, 120 bytes lost"},
                      TTroubleCase{3, {120, true, 2}, 38, "3 unreadable, 120 lost, 2 overruns"},
                      TTroubleCase{
                          3, {120, true, 2}, 62, "3 unreadable records, 120 bytes lost, 2 overruns at the device"},
                      TTroubleCase{348, {}, 18, "348 unreadable"}, TTroubleCase{348, {12, false, 0}, 10, "348 unread"}),
    TPrintedCaseName());
