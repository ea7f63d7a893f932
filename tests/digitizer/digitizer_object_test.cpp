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
    void TearDown() override {
        ResetDigitizerState();
        SimulatedPCTest::TearDown();
    }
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
        if (!d) return "no digitizer";
        pc.Receive(Bytes("#0    12    34\r"));
        d->Poll();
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
    pc.Receive({0x44, 0x01, 0x02, 0x03, 0x04});
    d->Poll();
    EXPECT_EQ(prompt.presses, 1);
}

TEST_F(DigitizerObjectTest, NoPromptMeansThePressGoesNowhere) {
    CurrentPrompt = nullptr;
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
    pc.Receive(Bytes("#1     1     2\r"));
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
    pc.SetBiosComBase(0, 0);
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(pc.GetVector(0x0C).Handler, nullptr) << "no handler left installed";
}

TEST_F(DigitizerObjectTest, ClosingTheObjectClosesThePort) {
    TOwnedView<TDigitizer> d = Create();
    ASSERT_NE(d, nullptr);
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
    d->Poll();
    EXPECT_EQ(prompt.presses, 0);
    EXPECT_EQ(Settings.LastRawX, 0);
    pc.Receive({0x02, 0x00, 0x04, 0x05, 0x00});
    d->Poll();
    EXPECT_EQ(Settings.LastRawX, 129);
    EXPECT_EQ(Settings.LastRawY, 324);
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
