// Runs with the tablet read as an input device, fed through a FIFO as the
// simulated tablet feeds it: every reading with the pen down is a line of
// a lines run, however many come in one pass; a device that goes away ends
// the run with everything it sent kept; one that cannot be opened says why.
#include <gmock/gmock.h>
#include <fcntl.h>
#include <sys/stat.h>
#include "../../tools/tablet-sim/evdev_encoder.h"
#include "digitizer/input_choice.h"
#include "tablet_run_fixture.h"

using ::testing::HasSubstr;

namespace {
const std::string crlf = "\r\n";

class InputDeviceRunTest : public TabletRunTest {
protected:
    InputDeviceRunTest() {
        mkfifo(fifo.c_str(), 0600);
        SetInputDeviceChosen(true);
        SetChosenInputDevice(fifo);
    }
    ~InputDeviceRunTest() override {
        if (writer >= 0) close(writer);
    }
    // Steps: the pen's record at raw (x, y), the tip down or not, and the
    // program's look at it.
    void Pen(long x, long y, bool down) {
        driver.Then([this, x, y, down] { Write(down, x, y); }).Idle();
    }
    void Write(bool down, long x, long y) {
        // The program opens its end when the run starts; the tablet's end
        // opens once it is there.
        if (writer < 0) writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        std::vector<uint8_t> bytes =
            tabletsim::TEvdevEncoder::Bytes(pen.Record(down ? 1 : 0, uint32_t(x), uint32_t(y)));
        ASSERT_EQ(write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Events as a device of the kernel's sends them, only what changed;
    // each inner list is one record, closed by its report.
    void Events(const std::vector<std::vector<std::pair<uint16_t, int32_t>>>& records) {
        driver
            .Then([this, records] {
                std::vector<input_event> events;
                for (const auto& record : records) {
                    for (const auto& [code, value] : record) {
                        input_event e{};
                        e.type = code == ABS_X || code == ABS_Y ? EV_ABS : EV_KEY;
                        e.code = code;
                        e.value = code == ABS_Y ? tabletsim::EvdevMax - value : value;
                        events.push_back(e);
                    }
                    events.push_back(input_event{{}, EV_SYN, SYN_REPORT, 0});
                }
                std::vector<uint8_t> bytes = tabletsim::TEvdevEncoder::Bytes(events);
                ASSERT_EQ(write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
            })
            .Idle();
    }

    std::string fifo = Path("tablet");
    int writer = -1;
    tabletsim::TEvdevEncoder pen;
};
}

TEST_F(InputDeviceRunTest, ALinesRunKeepsEveryReadingWithThePenDown) {
    Command(cmDigitizeLines);
    ChooseFile("lines.dat");
    Pen(10, 10, false);  // hovering: shown, not kept
    Pen(10, 10, true);
    Pen(11, 12, true);
    Pen(12, 14, true);
    Pen(20, 20, false);
    driver.Key(kbEnter);
    Pen(50, 60, true);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(FileText("lines.dat"),
              Coords("10.00", "10.00") + crlf + Coords("11.00", "12.00") + crlf + Coords("12.00", "14.00") + crlf +
                  "ENDLINE" + crlf + Coords("50.00", "60.00") + crlf);
}

TEST_F(InputDeviceRunTest, ReadingsThatCameTogetherAreEachKept) {
    constexpr long count = 600;
    Command(cmDigitizeLines);
    ChooseFile("burst.dat");
    driver.Then([this] {
        for (long i = 0; i < count; ++i) Write(true, 100 + i, 200 + i % 7);
    });
    driver.Idle().Key(kbEsc);
    Run();
    std::string text = FileText("burst.dat");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), count);
    EXPECT_THAT(text, HasSubstr(Coords("699.00", "204.00") + crlf));
}

TEST_F(InputDeviceRunTest, ADeviceThatGoesAwayEndsTheRunAndKeepsWhatItSent) {
    std::string shown;
    Command(cmDigitizeLines);
    ChooseFile("cut.dat");
    Pen(1, 2, true);
    driver
        .Then([&] {
            Write(true, 3, 4);
            close(writer);
            writer = -1;
        })
        .Idle()
        .Then([&] { shown = Screen(); })
        .Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Digitizer disconnected."));
    EXPECT_EQ(FileText("cut.dat"), Coords("1.00", "2.00") + crlf + Coords("3.00", "4.00") + crlf);
    EXPECT_TRUE(CoordsOff) << "the device is closed";
}

TEST_F(InputDeviceRunTest, ADeviceThatCannotBeOpenedSaysWhy) {
    SetChosenInputDevice(Path("no-such-tablet"));
    std::string shown;
    Command(cmDigitizePoints);
    ChooseFile("points.dat");
    driver.Then([&] { shown = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_THAT(shown, HasSubstr("Could not initialize. There is no device"));
    EXPECT_THAT(shown, HasSubstr("no-such-tablet"));
}

TEST_F(InputDeviceRunTest, TheCoordinatesFollowThePenWithoutARun) {
    std::string shown;
    driver.Key(kbF9);
    Pen(1234, 567, false);
    driver.Then([&] { shown = Row(0); });
    Run();
    EXPECT_THAT(shown, HasSubstr("1234.00      567.00"));
}

TEST_F(InputDeviceRunTest, EventsTheKernelDroppedAreToldInTheRun) {
    std::string shown;
    Command(cmDigitizeLines);
    ChooseFile("dropped.dat");
    Pen(1, 2, true);
    driver
        .Then([&] {
            input_event dropped{};
            dropped.type = EV_SYN;
            dropped.code = SYN_DROPPED;
            ASSERT_EQ(write(writer, &dropped, sizeof dropped), ssize_t(sizeof dropped));
        })
        .Idle();
    // The events up to the next report are dropped with it. A link has no
    // state to read again: the pen counts as lifted, so that no point is
    // made up, until it touches again.
    Events({{{ABS_X, 3}, {ABS_Y, 4}},
            {{ABS_X, 5}, {ABS_Y, 6}},
            {{ABS_X, 7}, {ABS_Y, 8}, {BTN_TOUCH, 0}},
            {{BTN_TOUCH, 1}}});
    driver.Then([&] { shown = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(shown, HasSubstr("1 drop at the device"));
    EXPECT_EQ(FileText("dropped.dat"), Coords("1.00", "2.00") + crlf + Coords("7.00", "8.00") + crlf);
}
