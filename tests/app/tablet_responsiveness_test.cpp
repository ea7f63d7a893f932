// Keys reach the terminal at once whatever the tablet does: silent, cut off
// in the middle of a record, or streaming bytes that never form one. Time
// passes only when the test lets a tick go by, so any wait inside the event
// loop shows as ticks gone before the key's effect was on the screen.
#include <gmock/gmock.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "digitizer/digitizer.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "ui/app_services.h"
#include "toolkit/event.h"
#include "ui/commands.h"

using ::testing::HasSubstr;

namespace {
// What the tablet does meanwhile: its record format and the bytes it sends
// at every tick from the moment the coordinates are switched on.
struct TTabletCase {
    const char* name;
    TDataFormat format;
    std::vector<uint8_t> first;      // sent once, right away
    std::vector<uint8_t> everyTick;  // then at every tick, for as long as the test runs
};

void PrintTo(const TTabletCase& c, std::ostream* os) {
    *os << c.name << " (format " << int(c.format) << ", " << c.first.size() << " bytes, then " << c.everyTick.size()
        << " a tick)";
}

const std::vector<uint8_t> AsciiText = {'#', '1', ' ', ' ', ' ', '1', '2',  '3',
                                        ' ', ' ', ' ', '4', '5', '6', '\r', '\n'};

const TTabletCase Tablets[] = {
    {"Silent", dfAscii, {}, {}},
    // An ASCII tablet while the low-resolution format is chosen: no byte
    // carries the start bit.
    {"AsciiIntoLowRes", dfLowResBinary, {}, AsciiText},
    {"LineFeedsIntoAscii", dfAscii, {}, {'\n', '\n', '\n', '\n'}},
    // A record's first bytes, and then nothing more.
    {"RecordCutShort", dfMMBinary, {0x81, 0x05}, {}},
};

// The key whose effect must be on the terminal, the keys that come before
// it, and how its effect shows on the terminal.
struct TProbeCase {
    const char* name;
    std::vector<uint16_t> before;  // after the coordinates are on
    uint16_t key;
    const char* shownText;  // found somewhere on the terminal
    bool coordsFirst;       // F9 before the keys; else the key itself is F9
};

void PrintTo(const TProbeCase& c, std::ostream* os) {
    *os << c.name << " (" << c.before.size() << " keys before, then key 0x" << std::hex << c.key << std::dec
        << ", expecting \"" << c.shownText << "\")";
}

const uint16_t kbAltF = GetAltCode('F');
const uint16_t kbAltD = GetAltCode('D');

const TProbeCase Probes[] = {
    {"F9ShowsTheCoordinates", {}, kbF9, "       0.00        0.00 ", false},
    {"AltFOpensTheMenu", {}, kbAltF, "View A File...", true},
    {"DownInAnOpenMenu", {kbAltF}, kbDown, "Send a file to printer.", true},
    {"TypingInAModalDialog", {kbAltF, 'v', 'q'}, 'z', "qz", true},
    // Digitize > Lines into l.dat: the run's prompt waits for the tablet,
    // and Enter ends the line segment.
    {"EnterInALinesRun", {kbAltD, 'l', 'l', '.', 'd', 'a', 't', kbEnter}, kbEnter, "ENDLINE", true},
};

// The application on the headless terminal with a simulated PC for the
// tablet, started in a folder of its own.
class TabletAppTest : public TabletFolderTest {
protected:
    TabletAppTest() : TabletFolderTest("tablet-keys") {
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    // One tick goes by on both clocks, the program's and the tablet's.
    void Tick() {
        ticks.Advance(1);
        pc.AdvanceTicks(1);
    }
    bool ShownHas(const std::string& text) const { return driver.Shown().AllText().find(text) != std::string::npos; }

    TDigitizerApp app{driver};
};

class TabletResponsiveness : public TabletAppTest,
                             public ::testing::WithParamInterface<std::tuple<TTabletCase, TProbeCase>> {};

TEST_P(TabletResponsiveness, TheKeysEffectIsOnTheTerminalBeforeATickPasses) {
    const TTabletCase& tablet = std::get<0>(GetParam());
    const TProbeCase& probe = std::get<1>(GetParam());
    Settings.Format = tablet.format;
    // As after the setup is chosen, so that the digitizing runs start.
    NotConfigured = false;
    // The tablet's bytes for a long while ahead; only the ticks the test
    // lets pass deliver them.
    auto startTablet = [&] {
        pc.Receive(tablet.first);
        if (tablet.everyTick.empty()) return;
        for (uint32_t t = 1; t <= 500; ++t) pc.ReceiveAt(pc.BiosTickCount() + t, tablet.everyTick);
    };
    uint32_t keyTick = 0, shownTick = 0;
    bool shown = false;
    auto pressProbe = [&] {
        Tick();
        keyTick = pc.BiosTickCount();
        driver.QueueKey(probe.key);
    };
    auto look = [&] {
        shownTick = pc.BiosTickCount();
        shown = ShownHas(probe.shownText);
    };
    if (probe.coordsFirst) {
        driver.Then(startTablet).Key(kbF9);
        for (uint16_t k : probe.before) driver.Then([this] { Tick(); }).Key(k);
        driver.Then(pressProbe).Then(look);
    } else {
        driver
            .Then([&] {
                pressProbe();
                startTablet();
            })
            .Then(look);
    }
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_TRUE(shown) << "the terminal shows:\n" << driver.Shown().AllText();
    EXPECT_EQ(shownTick, keyTick) << "ticks went by before the key's effect reached the terminal";
    EXPECT_EQ(pc.WaitCount(), 0) << "nothing waited for the tablet";
}

INSTANTIATE_TEST_SUITE_P(Cases, TabletResponsiveness,
                         ::testing::Combine(::testing::ValuesIn(Tablets), ::testing::ValuesIn(Probes)),
                         [](const auto& testCase) {
                             return std::string(std::get<0>(testCase.param).name) + "_" +
                                 std::get<1>(testCase.param).name;
                         });

// A prompt that notes, at every press, the position shown and how many
// times the terminal had been updated; it may act on the press too.
class TPressRecorder : public TView {
public:
    explicit TPressRecorder(THeadlessDriver& d) : TView(TRect(0, 0, 1, 1)), driver(d) {}
    void HandleEvent(TEvent& e) override {
        if (e.what != evBroadcast || e.message.command != cmButtonPressed) return;
        texts.push_back(CoordText);
        flushes.push_back(driver.counters.flushes);
        ClearEvent(e);
        if (onPress) onPress();
    }
    THeadlessDriver& driver;
    std::vector<std::string> texts;
    std::vector<uint64_t> flushes;
    std::function<void()> onPress;
};

std::vector<uint8_t> AsciiRecord(int button, int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "#%d%6d%6d\r", button, x, y);
    return {text, text + std::strlen(text)};
}

std::vector<uint8_t> Records(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<uint8_t> bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}
}

TEST_F(TabletAppTest, AFloodOfRecordsIsOneTerminalUpdateAndEveryPressSeesItsOwnPosition) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    uint64_t before = 0, after = 0;
    uint16_t left = 0xFFFF;
    driver.Key(kbF9)
        .Then([&] {
            before = driver.counters.flushes;
            pc.Receive(Records({AsciiRecord(1, 111, 222), AsciiRecord(2, 333, 444), AsciiRecord(3, 555, 666),
                                AsciiRecord(1, 777, 888)}));
        })
        .Then([&] {
            after = driver.counters.flushes;
            left = SerialDriver.ReceiveCount;
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(left, 0) << "every record was read before the program slept";
    EXPECT_EQ(after - before, 1u) << "one terminal update for the four records";
    EXPECT_EQ(prompt.texts,
              (std::vector<std::string>{"    111.00      222.00", "    555.00      666.00", "    777.00      888.00"}))
        << "each press sees its own record; button 2 is no press";
    EXPECT_THAT(driver.Shown().AllText(), HasSubstr("     777.00      888.00 "));
}

TEST_F(TabletAppTest, APassEndsWhileRecordsKeepComing) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    // Every press brings the next record, fifty in all, each after the
    // time a record takes on the line at 9600 baud.
    prompt.onPress = [&] {
        ticks.AdvanceMilliseconds(16);
        if (prompt.texts.size() < 50) pc.Receive(AsciiRecord(1, int(prompt.texts.size()), 0));
    };
    driver.Key(kbF9).Then([&] { pc.Receive(AsciiRecord(1, 0, 0)); }).Idle().Key(kbAltX);
    app.Run();
    ASSERT_EQ(prompt.texts.size(), 50u);
    EXPECT_GT(prompt.flushes.back(), prompt.flushes.front()) << "the terminal was updated between passes";
}

// Records coming faster than the frame time (every 2 ms here) are each
// read and handled as they come, while the terminal gets at most one
// update a frame, and the last position once the records stop.
TEST_F(TabletAppTest, WhileRecordsStreamTheTerminalIsUpdatedAtMostOnceAFrame) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    std::vector<int64_t> at;
    prompt.onPress = [&] {
        at.push_back(ticks.Milliseconds());
        ticks.AdvanceMilliseconds(2);
        if (prompt.texts.size() < 100) pc.Receive(AsciiRecord(1, int(prompt.texts.size()), 7));
    };
    uint64_t streamStart = 0;
    driver.Key(kbF9)
        .Then([&] {
            streamStart = driver.counters.flushes;
            pc.Receive(AsciiRecord(1, 0, 7));
        })
        .Idle()
        .Key(kbAltX);
    app.Run();
    ASSERT_EQ(prompt.texts.size(), 100u);
    int64_t lastUpdate = -1;
    int updates = 0;
    for (size_t i = 1; i < prompt.flushes.size(); ++i) {
        if (prompt.flushes[i] == prompt.flushes[i - 1]) continue;
        ++updates;
        if (lastUpdate >= 0) {
            EXPECT_GE(at[i] - lastUpdate, TProgram::frameMs) << "record " << i;
        }
        lastUpdate = at[i];
    }
    // A pass reads at most as many records as bytes waited when it began
    // (here the 16 of one record, 32 ms of records), so the terminal is
    // updated at least every 48 ms of the 200.
    EXPECT_GE(updates, 200 / (TProgram::frameMs + 32)) << "the terminal followed the stream";
    EXPECT_LE(prompt.flushes.back() - streamStart, uint64_t(100 * 2 / TProgram::frameMs + 2));
    EXPECT_THAT(driver.Shown().AllText(), HasSubstr("      99.00        7.00 ")) << driver.Shown().RowText(0);
}

TEST_F(TabletAppTest, APressThatClosesTheDisplayEndsThePass) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    prompt.onPress = [] { AppServices()->HideCoords(); };
    driver.Key(kbF9)
        .Then([&] {
            pc.Receive(Records({AsciiRecord(1, 1, 1), AsciiRecord(1, 2, 2), AsciiRecord(1, 3, 3)}));
        })
        .Idle()
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(prompt.texts.size(), 1u);
    EXPECT_TRUE(CoordsOff);
}

TEST_F(TabletAppTest, APressThatReopensTheDisplayGoesOnWithTheNewOne) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    // As a setup dialog does when a setting changes: the tablet is opened
    // anew, which forgets what the old port had received.
    prompt.onPress = [] { AppServices()->ShowCoords(); };
    driver.Key(kbF9)
        .Then([&] {
            pc.Receive(Records({AsciiRecord(1, 1, 1), AsciiRecord(1, 2, 2)}));
        })
        .Then([&] { pc.Receive(AsciiRecord(1, 3, 3)); })
        .Idle()
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(prompt.texts, (std::vector<std::string>{"      1.00        1.00", "      3.00        3.00"}));
    EXPECT_FALSE(CoordsOff);
}

TEST_F(TabletAppTest, LinesEndingInLfCrAreReadWholeWhileKeysWait) {
    TPressRecorder prompt(driver);
    CurrentPrompt = &prompt;
    std::string menu, moved;
    auto line = [](const char* text) {
        std::string s = std::string(text) + "\n\r";
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    driver.Key(kbF9)
        .Then([&] {
            // The key and the tablet's line arrive together.
            driver.QueueKey(GetAltCode('F'));
            pc.Receive(line("#1   123   456"));
        })
        .Then([&] { menu = driver.Shown().AllText(); })
        .Then([&] {
            driver.QueueKey(kbDown);
            pc.Receive(Records({line("#2   777   888"), line("#3   901    23")}));
        })
        .Then([&] { moved = driver.Shown().AllText(); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(menu, HasSubstr("View A File...")) << "the key was handled: " << menu;
    EXPECT_THAT(menu, HasSubstr("     123.00      456.00 "));
    EXPECT_THAT(moved, HasSubstr("Send a file to printer."));
    EXPECT_THAT(moved, HasSubstr("     901.00       23.00 "));
    // Each line is one record: the LF inside it ends nothing, and no empty
    // record comes of the CR after it.
    EXPECT_EQ(prompt.texts, (std::vector<std::string>{"    123.00      456.00", "    901.00       23.00"}));
}
