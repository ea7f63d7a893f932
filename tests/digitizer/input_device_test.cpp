// The tablet as an input device: the simulated tablet's links (a FIFO and
// a pseudo-terminal) read without waiting and found gone when their other
// end closes, paths that are no tablet refused with their reason, and,
// where /dev/uinput may be written, a virtual tablet of the kernel's with
// its range, resolution and grab.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "../../tools/tablet-sim/evdev_encoder.h"
#include "digitizer/input_choice.h"
#include "digitizer/input_device.h"
#include "input_event_steps.h"
#include "digitizer/port_binding.h"
#include "settings/settings.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Each test starts from default settings and an empty directory of its own, and leaves neither a
// file nor a setting behind for the next one. The tests open the tablet's end through device and
// keep the FIFO's other end in writer.
class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsState();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The device lets go of its link before the directory holding that link is removed.
        device.Close();
        // A test that closes the writer itself puts -1 back. Without that, the descriptor would be
        // closed twice, and its number may by then belong to another open file.
        if (writer >= 0) close(writer);
        fs::remove_all(dir);
        ResetSettingsState();
    }
    void Write(int fd, const std::vector<input_event>& events) {
        // The simulator's own encoder makes the bytes, so the device is fed what the simulated
        // tablet would send. A failed assertion here returns from this helper alone; the calling
        // test runs on.
        std::vector<uint8_t> bytes = tabletsim::TEvdevEncoder::Bytes(events);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Looks until a reading has come, for a few seconds at most.
    bool WaitForReading() {
        // 300 looks, 10 ms apart, make about three seconds. The last look is repeated in the
        // return, so a reading that comes during the final sleep still counts.
        for (int i = 0; i < 300 && !device.ReadingWaiting(); ++i) usleep(10000);
        return device.ReadingWaiting();
    }
    // Takes the waiting readings out, oldest first. A second call gives just what has come since.
    std::vector<TInputReading> All() {
        std::vector<TInputReading> readings;
        TInputReading r;
        while (device.Next(r)) readings.push_back(r);
        return readings;
    }

    // The process number in the name keeps test programs running at the same time out of each
    // other's directory.
    fs::path dir = fs::temp_directory_path() / ("vornel-input-" + std::to_string(getpid()));
    TInputDevice device;
    int writer = -1;
};

TEST_F(InputDeviceTest, AFifoLinkGivesReadingsInTheSetupsRangeAndIsGoneWhenItsWriterCloses) {
    std::string fifo = (dir / "tablet").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The ranges decide how Y is turned round: with 0..1000, a sent 900 becomes 1000 - 900 = 100.
    SetLinkRanges({0, 2000}, {0, 1000});
    ASSERT_TRUE(device.Open(fifo)) << TabletOpenProblem;
    EXPECT_FALSE(device.Info().EventDevice);
    EXPECT_FALSE(device.ReadingWaiting()) << "nothing has come, and nothing waits for it";
    EXPECT_FALSE(device.Gone()) << "a FIFO nobody writes to yet is not gone";
    // Opening a FIFO for writing without waiting fails when nobody has it open for reading, so
    // this succeeds because the device already holds the other end.
    writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // Y 900 of 0..1000 down from the top edge is 100 up from the bottom.
    Write(writer, {Event(EV_ABS, ABS_X, 150), Event(EV_ABS, ABS_Y, 900), Report()});
    // This record carries no Y. The second reading still has Y 100, because an axis keeps its last
    // value until a new one comes.
    Write(writer, {Event(EV_KEY, BTN_TOUCH, 1), Event(EV_ABS, ABS_X, 160), Report()});
    ASSERT_TRUE(WaitForReading());
    EXPECT_THAT(All(), ::testing::ElementsAre(TInputReading{150, 100, false}, TInputReading{160, 100, true}));
    close(writer);
    writer = -1;
    // The close is noticed by looking at the link, so ReadingWaiting is called for its effect and
    // its answer is dropped. After about three seconds the loop gives up and the check below
    // fails.
    for (int i = 0; i < 300 && !device.Gone(); ++i) {
        device.ReadingWaiting();
        usleep(10000);
    }
    EXPECT_TRUE(device.Gone());
}

TEST_F(InputDeviceTest, APseudoTerminalLinkPassesEveryByteAsItCame) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test program's controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_TRUE(device.Open(ptsname(master))) << TabletOpenProblem;
    // Values whose bytes a terminal's line discipline would change or take:
    // CR, LF, XON, XOFF, ^C, ^D.
    Write(master, {Event(EV_ABS, ABS_X, 0x0A0D), Event(EV_ABS, ABS_Y, 32767 - 0x1311), Report()});
    Write(master, {Event(EV_ABS, ABS_X, 0x0403), Report()});
    ASSERT_TRUE(WaitForReading());
    // The two writes may arrive apart, and WaitForReading is content with the first. This waits up
    // to a second more for the other reading.
    for (int i = 0; i < 100 && device.Waiting() < 2; ++i) {
        device.ReadingWaiting();
        usleep(10000);
    }
    EXPECT_THAT(All(),
                ::testing::ElementsAre(TInputReading{0x0A0D, 0x1311, false}, TInputReading{0x0403, 0x1311, false}));
    close(master);
    for (int i = 0; i < 300 && !device.Gone(); ++i) {
        device.ReadingWaiting();
        usleep(10000);
    }
    EXPECT_TRUE(device.Gone()) << "the other end closed";
}

// Two readers of one link would each get some of its records, and records
// cut between them: the second is told the link is in use.
TEST_F(InputDeviceTest, ALinkIsReadByOneTabletAtATime) {
    std::string fifo = (dir / "tablet").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(device.Open(fifo)) << TabletOpenProblem;
    TInputDevice second;
    // A refused open overwrites TabletOpenProblem, so the text checked next is the second
    // device's.
    EXPECT_FALSE(second.Open(fifo));
    EXPECT_THAT(TabletOpenProblem, HasSubstr(fifo + " is in use by "));
    EXPECT_FALSE(second.IsOpen());
    device.Close();
    // The same object that was refused can open the link once the first has closed it: a failed
    // attempt leaves nothing in the way of a later one.
    EXPECT_TRUE(second.Open(fifo)) << TabletOpenProblem;
}

TEST_F(InputDeviceTest, PathsThatAreNoTabletAreRefusedWithTheirReason) {
    std::string file = (dir / "events.bin").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the device looks at it.
    std::ofstream(file) << "recorded";
    EXPECT_FALSE(device.Open(file));
    EXPECT_EQ(TabletOpenProblem, file + " is neither an input device nor a tablet's link.");
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Open((dir / "gone").string()));
    EXPECT_THAT(TabletOpenProblem, HasSubstr("There is no device"));
    EXPECT_FALSE(device.Open(""));
    EXPECT_THAT(TabletOpenProblem, HasSubstr("No input device has been chosen"));
    TInputDeviceInfo info;
    std::string problem;
    // A path that exists but is no tablet gives another result than a path that cannot be opened
    // at all.
    EXPECT_EQ(ProbeInputDevice(file, info, problem), TProbeResult::NoTablet);
    EXPECT_EQ(ProbeInputDevice((dir / "gone").string(), info, problem), TProbeResult::CannotOpen);
}

TEST_F(InputDeviceTest, TheVariableComesBeforeTheChosenDevice) {
    SetChosenInputDevice("/dev/input/by-id/usb-Wacom-event-stylus");
    EXPECT_EQ(InputDevicePath(), "/dev/input/by-id/usb-Wacom-event-stylus");
    setenv(InputDeviceVariable, "/tmp/tablet", 1);
    EXPECT_EQ(InputDevicePath(), "/tmp/tablet");
    // The variable belongs to the whole process and would reach later tests. The checks before
    // this line are EXPECT, which does not leave the test, so this line is reached even when they
    // fail.
    unsetenv(InputDeviceVariable);
    // Naming a device path does not by itself switch the format. ActiveFormat stays with dfAscii
    // until SetInputDeviceChosen says so.
    EXPECT_EQ(ActiveFormat(), int(dfAscii));
    SetInputDeviceChosen(true);
    EXPECT_EQ(ActiveFormat(), dfInputDevice);
}

TEST_F(InputDeviceTest, ALinkRangeTheSetupGotWrongTakesTheDefault) {
    // A minimum above its maximum discards both X values; they are not swapped. For Y, a maximum
    // that is no number leads to the default as well.
    Settings.Companion.Set("format.input.x-min", "500");
    Settings.Companion.Set("format.input.x-max", "100");
    Settings.Companion.Set("format.input.y-max", "many");
    EXPECT_EQ(LinkRangeX(), (TAxisRange{0, DefaultLinkMax}));
    EXPECT_EQ(LinkRangeY(), (TAxisRange{0, DefaultLinkMax}));
}

// A virtual tablet of the kernel's, made through /dev/uinput.
class VirtualTabletTest : public InputDeviceTest {
protected:
    void SetUp() override {
        InputDeviceTest::SetUp();
        // A skip in SetUp passes over the test's body, but TearDown still runs. That is why dev
        // and uinput start as null and are checked there.
        if (access("/dev/uinput", W_OK) != 0) GTEST_SKIP() << "/dev/uinput cannot be written here";
    }
    void TearDown() override {
        // The reader goes first, then the kernel's device, then the description it was made from.
        // The base class closes the device once more, which does no harm.
        device.Close();
        if (uinput) libevdev_uinput_destroy(uinput);
        if (dev) libevdev_free(dev);
        InputDeviceTest::TearDown();
    }
    // A pen tablet of 0..44704 x 0..29608 at 200 counts per mm, or, without
    // absolute axes, a keyboard.
    std::string Make(bool absolute) {
        dev = libevdev_new();
        libevdev_set_name(dev, absolute ? "Vornel test tablet" : "Vornel test keys");
        libevdev_enable_event_type(dev, EV_KEY);
        libevdev_enable_event_code(dev, EV_KEY, absolute ? BTN_TOUCH : KEY_A, nullptr);
        if (absolute) {
            libevdev_enable_event_type(dev, EV_ABS);
            // The braces set the remaining fields to zero, so both axes start at 0 without fuzz or
            // flat zone.
            input_absinfo x{}, y{};
            x.maximum = 44704;
            y.maximum = 29608;
            x.resolution = y.resolution = 200;
            libevdev_enable_event_code(dev, EV_ABS, ABS_X, &x);
            libevdev_enable_event_code(dev, EV_ABS, ABS_Y, &y);
        }
        // With the managed option libevdev opens /dev/uinput itself and closes it when the device
        // is destroyed. An empty text tells the caller that no device could be made.
        if (libevdev_uinput_create_from_device(dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput) != 0) return "";
        // The name belongs to uinput and is copied into the returned string. The wait lasts two
        // seconds at most; a node still unreadable then is returned all the same, and the test's
        // own open shows the failure.
        const char* node = libevdev_uinput_get_devnode(uinput);
        // udev may take a moment to let the node be opened.
        for (int i = 0; node && i < 200 && access(node, R_OK) != 0; ++i) usleep(10000);
        return node ? node : "";
    }
    libevdev* dev = nullptr;
    libevdev_uinput* uinput = nullptr;
};

TEST_F(VirtualTabletTest, ItsRangeAndResolutionAreReadAndItIsGrabbedWhileOpen) {
    std::string node = Make(true);
    ASSERT_FALSE(node.empty());
    TInputDeviceInfo info;
    std::string problem;
    ASSERT_EQ(ProbeInputDevice(node, info, problem), TProbeResult::Tablet) << problem;
    EXPECT_TRUE(info.EventDevice);
    EXPECT_EQ(info.Name, "Vornel test tablet");
    EXPECT_EQ(DescribeInputDevice(info), "X 0..44704, Y 0..29608, 200 counts per mm");
    ASSERT_TRUE(device.Open(node)) << TabletOpenProblem;
    int other = open(node.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // A grab does not stop others from opening the node. It makes a second grab fail, and that is
    // what shows the first one is held.
    EXPECT_NE(ioctl(other, EVIOCGRAB, 1), 0) << "Vornel has grabbed it";
    close(other);
    libevdev_uinput_write_event(uinput, EV_ABS, ABS_X, 1000);
    // Y 29000 of 0..29608 reads as 29608 - 29000 = 608.
    libevdev_uinput_write_event(uinput, EV_ABS, ABS_Y, 29000);
    libevdev_uinput_write_event(uinput, EV_KEY, BTN_TOUCH, 1);
    libevdev_uinput_write_event(uinput, EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(WaitForReading());
    EXPECT_THAT(All(), ::testing::ElementsAre(TInputReading{1000, 608, true}));
    device.Close();
    other = open(node.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_EQ(ioctl(other, EVIOCGRAB, 1), 0) << "let go at the close";
    close(other);
}

TEST_F(VirtualTabletTest, ADeviceWithoutAnAbsolutePositionIsNoTablet) {
    std::string node = Make(false);
    ASSERT_FALSE(node.empty());
    EXPECT_FALSE(device.Open(node));
    EXPECT_EQ(TabletOpenProblem, node + " reports no absolute position: it is no tablet.");
}
}  // namespace
