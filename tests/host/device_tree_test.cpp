// Finding the tablet's devices in a made-up device tree: serial devices by
// stable name first, real ttyS ports only, input devices only when they
// report an absolute position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "host/device_tree.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// GoogleTest finds this printer by the namespace of its argument, so it stands beside TFoundDevice
// in the global namespace; inside the unnamed one below it would be missed.
void PrintTo(const TFoundDevice& d, std::ostream* os) { *os << d.Path << " (" << d.Detail << ")"; }

namespace {
class DeviceTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The finders are checked against complete lists, so a tree left behind under the same
        // process id would add entries and fail the tests.
        fs::remove_all(root);
        fs::create_directories(root);
        SetDeviceRoot(root.string());
    }
    void TearDown() override {
        // The root is shared by the whole process. The empty string puts it back to "/", so later
        // tests do not search a tree that is gone.
        SetDeviceRoot("");
        fs::remove_all(root);
    }
    // The path must be relative: joining an absolute one would drop the root and write to the
    // machine itself.
    void File(const std::string& path, const std::string& text = "") {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // The target is stored as written and need not exist. A relative one counts from the link's
    // own folder, so "../../ttyUSB2" in dev/serial/by-id leads to dev/ttyUSB2.
    void Link(const std::string& path, const std::string& target) {
        fs::create_directories((root / path).parent_path());
        fs::create_symlink(target, root / path);
    }
    std::string At(const std::string& path) const { return (root / path).string(); }

    fs::path root = fs::temp_directory_path() / ("vornel-devices-" + std::to_string(getpid()));
};

TEST_F(DeviceTree, SerialDevicesComeStableNamesFirstAndRealPortsOnly) {
    for (const char* name : {"ttyUSB0", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "ttyS2", "ttyS3", "tty0"})
        File(std::string("dev/") + name);
    Link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5-if00-port0", "../../ttyUSB2");
    Link("dev/serial/by-id/usb-Arduino_Uno_8573-if00", "../../ttyACM0");
    // The kernel makes ttyS ports whether a UART is there or not; type 0
    // says there is none.
    File("sys/class/tty/ttyS0/type", "4\n");
    File("sys/class/tty/ttyS1/type", "0\n");
    File("sys/class/tty/ttyS3/type", "4\n");
    // Links come first, sorted by name, each with its target's name as detail. ttyUSB2 and ttyACM0
    // are not listed again under their plain names. ttyS1 has type 0, ttyS2 has no type file and
    // tty0 is no serial port, so all three are absent.
    EXPECT_THAT(FindSerialDevices(),
                ElementsAre(TFoundDevice{At("dev/serial/by-id/usb-Arduino_Uno_8573-if00"), "ttyACM0"},
                            TFoundDevice{At("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5-if00-port0"), "ttyUSB2"},
                            TFoundDevice{At("dev/ttyUSB0"), ""}, TFoundDevice{At("dev/ttyUSB10"), ""},
                            TFoundDevice{At("dev/ttyS0"), ""}, TFoundDevice{At("dev/ttyS3"), ""}));
}

TEST_F(DeviceTree, AStableNameOutsideTheTreeShowsWhereItLeads) {
    // This target is absolute and outside the made-up root, so the detail is the full path and not
    // just the last name.
    Link("dev/serial/by-id/usb-Prolific-if00-port0", "/dev/pts/7");
    EXPECT_THAT(FindSerialDevices(),
                ElementsAre(TFoundDevice{At("dev/serial/by-id/usb-Prolific-if00-port0"), "/dev/pts/7"}));
}

TEST_F(DeviceTree, AMachineWithoutSerialDevicesOffersNone) {
    File("dev/null");
    EXPECT_THAT(FindSerialDevices(), IsEmpty());
    EXPECT_THAT(FindInputDevices(), IsEmpty());
}

TEST_F(DeviceTree, InputDevicesAreOfferedOnlyWithAnAbsolutePosition) {
    for (const char* name : {"event2", "event5", "event7", "event9", "mouse1"}) File(std::string("dev/input/") + name);
    Link("dev/input/by-id/usb-Wacom_Intuos_S-if00-event-stylus", "../event5");
    Link("dev/input/by-id/usb-Wacom_Intuos_S-if00-mouse", "../mouse1");
    Link("dev/input/by-id/usb-Logitech_USB_Mouse-event-mouse", "../event2");
    File("sys/class/input/event2/device/capabilities/abs", "0\n");
    // The mask is hexadecimal with X in bit 0 and Y in bit 1: 1000003 ends in 3, so both are set,
    // while the 1 of event9 has X alone.
    File("sys/class/input/event5/device/capabilities/abs", "1000003\n");
    File("sys/class/input/event5/device/name", "Wacom Intuos S Pen\n");
    // Capability words are written highest first: X and Y are in the last.
    File("sys/class/input/event7/device/capabilities/abs", "30000000 3\n");
    File("sys/class/input/event9/device/capabilities/abs", "1\n");
    // event5 appears once, under its stable name. event7 has no link and no name file, so its
    // plain path is offered and the detail stops at "event7".
    EXPECT_THAT(FindInputDevices(),
                ElementsAre(TFoundDevice{At("dev/input/by-id/usb-Wacom_Intuos_S-if00-event-stylus"),
                                         "event5: Wacom Intuos S Pen"},
                            TFoundDevice{At("dev/input/event7"), "event7"}));
    EXPECT_TRUE(ReportsAbsolutePosition(At("dev/input/event5")));
    EXPECT_FALSE(ReportsAbsolutePosition(At("dev/input/event9"))) << "X alone is no position";
    // The link must be followed to event2, whose mask is 0. mouse1 below has no capabilities file
    // at all, which also counts as no position.
    EXPECT_FALSE(ReportsAbsolutePosition(At("dev/input/by-id/usb-Logitech_USB_Mouse-event-mouse")));
    EXPECT_FALSE(ReportsAbsolutePosition(At("dev/input/mouse1")));
}

TEST(DeviceRoot, EndsInASlashAndFallsBackToTheMachinesOwn) {
    SetDeviceRoot("/tmp/tree");
    EXPECT_EQ(DeviceRoot(), "/tmp/tree/");
    SetDeviceRoot("");
    EXPECT_EQ(DeviceRoot(), "/");
}
}  // namespace
