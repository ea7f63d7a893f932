// Which device a COM port opens: the environment variable, then the
// binding kept with the setup, then /dev/ttySn; resolved again at every
// open, so an adapter plugged in again under its stable name is found, and
// a port that cannot be opened says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include "digitizer/host_port_layer.h"
#include "digitizer/input_choice.h"
#include "digitizer/port_binding.h"
#include "digitizer/serial_driver.h"
#include "host/device_open.h"
#include "host/device_tree.h"
#include "settings/settings.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {
// A pseudo-terminal standing for a USB adapter.
class TAdapter {
public:
    TAdapter() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) path = ptsname(master);
    }
    ~TAdapter() {
        if (master >= 0) close(master);
    }
    int master = -1;
    std::string path;
};

class PortBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsState();
        ResetSerialDriver();
        unsetenv("VORNEL_COM1");
        fs::remove_all(root);
        fs::create_directories(root / "dev/serial/by-id");
        fs::create_directories(root / "run/lock");
        SetDeviceRoot(root.string());
        layer = std::make_unique<THostPortLayer>();
        SetPortLayer(layer.get());
    }
    void TearDown() override {
        SerialClose();
        SetPortLayer(nullptr);
        layer.reset();
        SetDeviceRoot("");
        fs::remove_all(root);
        ResetSerialDriver();
        ResetSettingsState();
    }
    // The adapter's stable name, pointing at the pseudo-terminal it has now.
    void Plug(const TAdapter& adapter) {
        fs::remove(stable);
        fs::create_symlink(adapter.path, stable);
    }

    fs::path root = fs::temp_directory_path() / ("vornel-binding-" + std::to_string(getpid()));
    std::string stable = (root / "dev/serial/by-id/usb-FTDI_FT232R-if00-port0").string();
    std::unique_ptr<THostPortLayer> layer;
};

TEST_F(PortBindingTest, TheVariableBeatsTheBindingWhichBeatsTheKernelsName) {
    EXPECT_EQ(PortDevicePath(2), (root / "dev/ttyS2").string());
    SetPortBinding(2, stable);
    EXPECT_EQ(PortDevicePath(2), stable);
    EXPECT_EQ(Settings.Companion.Get("comm.port3.device", ""), stable);
    setenv("VORNEL_COM3", "/tmp/override", 1);
    EXPECT_EQ(PortDevicePath(2), "/tmp/override");
    unsetenv("VORNEL_COM3");
    SetPortBinding(2, "");
    EXPECT_EQ(PortDevicePath(2), (root / "dev/ttyS2").string());
    EXPECT_FALSE(Settings.Companion.Get("comm.port3.device"));
}

TEST_F(PortBindingTest, AnAdapterPluggedInAgainIsFoundByItsStableName) {
    SetPortBinding(0, stable);
    {
        TAdapter first;
        ASSERT_FALSE(first.path.empty());
        Plug(first);
        ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1)) << TabletOpenProblem;
        EXPECT_EQ(TabletOpenProblem, "");
        SerialClose();
    }
    // Unplugged: the stable name is gone.
    fs::remove(stable);
    EXPECT_FALSE(SerialOpen(0, 9600, 'N', 8, 1));
    EXPECT_EQ(TabletOpenProblem, "There is no device " + stable + ": is the tablet plugged in?");
    EXPECT_EQ(CouldNotInitializeText(), "Could not initialize. " + TabletOpenProblem);
    // Back, under another kernel name.
    TAdapter second;
    Plug(second);
    ASSERT_TRUE(SerialOpen(0, 9600, 'N', 8, 1)) << TabletOpenProblem;
    const char byte = 'x';
    ASSERT_EQ(write(second.master, &byte, 1), 1);
    for (int i = 0; i < 100 && SerialDriver.ReceiveCount == 0; ++i) PortLayer().WaitForInterrupt();
    uint8_t got = 0;
    EXPECT_TRUE(SerialGetByte(got));
    EXPECT_EQ(got, 'x') << "the bytes come from the adapter as it is now";
}

TEST_F(PortBindingTest, APortAnotherProgramHoldsSaysSo) {
    TAdapter adapter;
    Plug(adapter);
    SetPortBinding(0, stable);
    TOpenedDevice other = OpenSerialDevice(adapter.path);
    ASSERT_TRUE(other.Fd.IsOpen()) << other.Message;
    // The lock file names this very process, which counts as its own: the
    // flock is what keeps the port.
    EXPECT_FALSE(SerialOpen(0, 9600, 'N', 8, 1));
    EXPECT_THAT(TabletOpenProblem, HasSubstr(" is in use by "));
    CloseSerialDevice(other);
    EXPECT_TRUE(SerialOpen(0, 9600, 'N', 8, 1)) << TabletOpenProblem;
}

TEST_F(PortBindingTest, AResetOfItsGroupForgetsTheDeviceChosen) {
    SetPortBinding(1, stable);
    SetChosenInputDevice("/dev/input/event4");
    SetInputDeviceChosen(true);
    ResetSettings(rgDataFormat);
    EXPECT_EQ(ActiveFormat(), int(dfAscii)) << "the data format group holds the input device's choice";
    EXPECT_EQ(PortBinding(1), stable);
    ResetSettings(rgComm);
    EXPECT_EQ(PortBinding(1), "");
    EXPECT_EQ(ChosenInputDevice(), "");
}

TEST(CouldNotInitialize, WithoutAReasonIsTheDesignedText) {
    TabletOpenProblem.clear();
    EXPECT_EQ(CouldNotInitializeText(), "Could not initialize.");
}
}  // namespace
