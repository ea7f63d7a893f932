// The device choosers: a COM port bound to a serial device found in a
// made-up device tree, from the communication dialog, and the USB tablet's
// input device with its link range, from the data-format dialog; what each
// keeps in the setup's companion file, and when.
#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "digitizer/input_choice.h"
#include "digitizer/port_binding.h"
#include "host/device_tree.h"
#include "setup_fixture.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// Gives the dialogs a small device tree in the test's folder in place of the machine's own: two
// serial devices, one of them with a stable name, and one input device that reports two axes.
// Tests change the tree or the settings before Run, then read what was kept.
class DeviceDialogTest : public SetupTest {
protected:
    DeviceDialogTest() {
        fs::create_directories(tree / "dev/serial/by-id");
        fs::create_directories(tree / "dev/input");
        for (const char* name : {"ttyUSB0", "ttyUSB1"}) std::ofstream(tree / "dev" / name);
        // A relative target is resolved from the link's own directory, so two steps up from
        // dev/serial/by-id is dev, and the link reaches ttyUSB0. ttyUSB1 has no such name and is
        // listed under its own.
        fs::create_symlink("../../ttyUSB0", tree / "dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
        // A named pipe stands in for the tablet's event device. It cannot report the range of its
        // axes, which is why the dialog lets the range be entered.
        mkfifo((tree / "dev/input/event3").c_str(), 0600);
        fs::create_directories(tree / "sys/class/input/event3/device/capabilities");
        // The kernel gives this capability mask in hexadecimal: 3 sets bits 0 and 1, the absolute
        // X and Y axes.
        std::ofstream(tree / "sys/class/input/event3/device/capabilities/abs") << "3\n";
        SetDeviceRoot(tree.string());
    }
    // The root applies to the whole process, so it must not point into this folder once the test
    // is over.
    ~DeviceDialogTest() override { SetDeviceRoot(""); }
    std::string At(const std::string& path) const { return (tree / path).string(); }
    // The fallback text tells a key that is absent from one that is present with some value.
    std::string Key(const std::string& key) const { return Settings.Companion.Get(key, "(none)"); }

    // Must stay declared before byId, whose initializer calls At and so reads tree.
    fs::path tree = dir / "tree";
    const std::string byId = At("dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
};
}

TEST_F(DeviceDialogTest, ThePortDeviceChosenIsKeptWhenTheCommunicationDialogEndsWithOk) {
    std::string chooser, after;
    Command(cmCommSettings);
    // Alt-P goes to the port list, Down moves from COM1 to COM2, and v presses the Device button
    // for the port now marked.
    driver.Key(GetAltCode('P')).Key(kbDown).Key('v').Then([&] { chooser = Rows(0, 24); });
    // Down and Up again: moving in the list puts the device's path in the line.
    driver.Key(kbDown).Key(kbUp).Then([&] { after = Rows(0, 24); }).Key(kbF9).Key(kbF9);
    Run();
    EXPECT_THAT(chooser, HasSubstr("Serial Device for COM2"));
    EXPECT_THAT(chooser, HasSubstr("/dev/serial/by-id/usb-FTDI_FT232R"));
    EXPECT_THAT(chooser, HasSubstr("/dev/ttyUSB1"));
    EXPECT_THAT(chooser, Not(HasSubstr("/dev/ttyUSB0"))) << "reached by its stable name, not offered twice";
    // With nothing bound, COM2 stands for ttyS1 below the device root, and the chooser names that
    // device.
    EXPECT_THAT(chooser, HasSubstr("No path: " + At("dev/ttyS1") + "."));
    // The start of the path is enough, since the line is too narrow for a long one.
    EXPECT_THAT(after, HasSubstr("Path:   " + byId.substr(0, 30)));
    // Keys in the companion file count ports from 1, PortDevicePath and Settings.Comm.Port from 0:
    // COM2 is port2 in the one and 1 in the others.
    EXPECT_EQ(Key("comm.port2.device"), byId);
    EXPECT_EQ(Key("comm.port1.device"), "(none)");
    EXPECT_EQ(PortDevicePath(1), byId);
    EXPECT_EQ(Settings.Comm.Port, 1);
}

// With one device found (one adapter plugged in) there is nowhere to move
// to: choosing the device the list starts on, with Space or a click, puts
// its path in the line all the same.
TEST_F(DeviceDialogTest, TheDeviceTheListStartsOnIsChosenWithSpaceOrAClick) {
    std::string spaced, clicked;
    Command(cmCommSettings);
    // Esc ends only the chooser. The communication dialog stays open and goes on to take the keys
    // for COM2.
    driver.Key('v').Key(' ').Then([&] { spaced = Rows(0, 24); }).Key(kbEsc);
    // Row 4 holds the first device of the list, which the captured text confirms below.
    driver.Key(GetAltCode('P')).Key(kbDown).Key('v').Then([&] { clicked = Rows(4, 5); }).Click(12, 4);
    driver.Key(kbF9).Key(kbF9);
    Run();
    EXPECT_THAT(spaced, HasSubstr("Path:   " + byId.substr(0, 30)));
    EXPECT_THAT(clicked, HasSubstr("/dev/serial/by-id/usb-FTDI_FT232R")) << "the row clicked";
    EXPECT_EQ(Key("comm.port1.device"), "(none)") << "the first chooser was cancelled";
    EXPECT_EQ(Key("comm.port2.device"), byId);
}

TEST_F(DeviceDialogTest, CancelInTheCommunicationDialogForgetsTheDeviceChosen) {
    Command(cmCommSettings);
    // F9 accepts the device in the chooser, but Esc then gives up the dialog around it, and the
    // choice goes with it.
    driver.Key('v').Key(kbDown).Key(kbF9).Key(kbEsc);
    Run();
    EXPECT_EQ(Key("comm.port1.device"), "(none)");
    EXPECT_EQ(PortDevicePath(0), At("dev/ttyS0"));
    EXPECT_FALSE(CommChosen);
}

TEST_F(DeviceDialogTest, AnEmptyPathTakesTheBindingAwayAndTheVariableStillComesFirst) {
    SetPortBinding(0, "/dev/ttyUSB7");
    setenv("VORNEL_COM1", "/tmp/elsewhere", 1);
    std::string chooser;
    Command(cmCommSettings);
    // Tab moves from the list to the path line, where a single Del empties the whole entry.
    driver.Key('v').Then([&] { chooser = Rows(0, 24); }).Key(kbTab).Key(kbDel).Key(kbF9).Key(kbF9);
    Run();
    EXPECT_THAT(chooser, HasSubstr("Path:   /dev/ttyUSB7"));
    EXPECT_THAT(chooser, HasSubstr("VORNEL_COM1 names /tmp/elsewhere and comes first."));
    // Looked at while the variable is set. The default path is checked after it is removed,
    // because the variable would hide a binding that had stayed.
    EXPECT_EQ(PortDevicePath(0), "/tmp/elsewhere");
    unsetenv("VORNEL_COM1");
    EXPECT_EQ(Key("comm.port1.device"), "(none)");
    EXPECT_EQ(PortDevicePath(0), At("dev/ttyS0"));
}

TEST_F(DeviceDialogTest, TheInputDeviceFormatKeepsTheSerialFormatInTheSetupFile) {
    // A serial format other than the default, so that a format byte overwritten by the input
    // device's choice would show.
    Settings.Format = dfMMBinary;
    Settings.FormatChoice = dfMMBinary;
    std::string chooser, moved;
    Command(cmDataFormat);
    // Accepting the format dialog with the input device marked opens the chooser instead of ending
    // the dialog.
    driver.Key('i').Key(kbF9).Then([&] { chooser = Rows(0, 24); });
    // Tab goes from the list to the path and then through X from, X to, Y from and Y to. What is
    // typed replaces the entry already there.
    driver.Key(kbTab).Type(At("dev/input/event3")).Key(kbTab).Type("100").Key(kbTab).Type("20100");
    driver.Key(kbTab).Type("-5").Key(kbTab).Type("9995").Key(kbF9);
    Run();
    EXPECT_THAT(chooser, HasSubstr("Input Device"));
    EXPECT_THAT(chooser, HasSubstr("/dev/input/event3  (event3)"));
    EXPECT_THAT(chooser, HasSubstr("Range of a link:   X from   0"));
    EXPECT_EQ(Key("format.device"), "input");
    EXPECT_EQ(Key("comm.input.device"), At("dev/input/event3"));
    EXPECT_EQ(LinkRangeX(), (TAxisRange{100, 20100}));
    EXPECT_EQ(LinkRangeY(), (TAxisRange{-5, 9995}));
    // The companion file's format.device decides first, so the active format differs from the
    // serial one in the setup.
    EXPECT_EQ(ActiveFormat(), dfInputDevice);
    EXPECT_EQ(Settings.Format, dfMMBinary) << "the setup file's byte keeps the serial format";
    EXPECT_EQ(Settings.FormatChoice, dfMMBinary);
    EXPECT_TRUE(CommChosen) << "the input device is the tablet's whole link";
    EXPECT_FALSE(NotConfigured);
}

TEST_F(DeviceDialogTest, MovingInTheInputListShowsTheDevicesRangeAndAChosenOneShowsAgain) {
    // Added after the fixture set the device root, yet in time, because the devices are looked up
    // when the chooser opens.
    mkfifo((tree / "dev/input/event4").c_str(), 0600);
    fs::create_directories(tree / "sys/class/input/event4/device/capabilities");
    std::ofstream(tree / "sys/class/input/event4/device/capabilities/abs") << "3\n";
    std::string moved, again, formatShown;
    Command(cmDataFormat);
    driver.Key('i').Key(kbF9).Key(kbDown).Then([&] { moved = Rows(0, 24); }).Key(kbF9);
    // The command is put in one step and the screen read in the next, since the dialog has to be
    // opened and drawn in between.
    driver.Then([&] { Command(cmDataFormat); }).Then([&] { formatShown = Rows(0, 24); }).Key(kbF9);
    driver.Then([&] { again = Rows(0, 24); }).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(moved, HasSubstr("Path:   " + At("dev/input/event4")));
    // A pipe gives no range, so the starting values 0 to 32767 are shown for both axes.
    EXPECT_THAT(moved, HasSubstr("X 0..32767, Y 0..32767 (a link: the range set here)"));
    EXPECT_THAT(formatShown, HasSubstr("(•) Input device (USB)")) << "the dialog shows the input device chosen";
    EXPECT_THAT(again, HasSubstr("Path:   " + At("dev/input/event4")));
    EXPECT_EQ(Key("comm.input.device"), At("dev/input/event4"));
}

TEST_F(DeviceDialogTest, ARangeThatIsNoRisingPairOrAPathThatIsNoTabletIsAskedAgain) {
    std::ofstream(dir / "notes.txt") << "text";
    std::vector<std::string> boxes;
    std::string again;
    auto box = [&] { boxes.push_back(Rows(0, 24)); };
    Command(cmDataFormat);
    // Two Tabs reach X from, so the pair is 500 to 400.
    driver.Key('i').Key(kbF9).Key(kbTab).Key(kbTab).Type("500").Key(kbTab).Type("400").Key(kbF9).Then(box);
    driver.Key(kbEnter).Then([&] { again = Rows(0, 24); });
    // After an error box the chooser starts on its list again, so the Tabs are counted from there
    // each time.
    driver.Key(kbTab).Key(kbTab).Type("x1").Key(kbF9).Then(box).Key(kbEnter);
    // 0 to 900 is a valid range, which leaves the path as the only reason for the third refusal.
    driver.Key(kbTab).Type((dir / "notes.txt").string()).Key(kbTab).Type("0").Key(kbTab).Type("900");
    driver.Key(kbF9).Then(box).Key(kbEnter).Key(kbEsc).Key(kbEsc);
    Run();
    // Checked first because the entries are indexed below.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_THAT(boxes[0], HasSubstr("Invalid input data.")) << "500 to 400 does not rise";
    EXPECT_THAT(again, HasSubstr("X from   500          to  400")) << "the entries as typed";
    EXPECT_THAT(boxes[1], HasSubstr("Invalid input data.")) << "x1 is no number";
    EXPECT_THAT(boxes[2], HasSubstr("notes.txt is neither an input device nor a"));
    EXPECT_EQ(Key("format.device"), "(none)");
    EXPECT_EQ(Key("comm.input.device"), "(none)");
}

TEST_F(DeviceDialogTest, TheVariableThatNamesTheInputDeviceIsShownComingFirst) {
    setenv(InputDeviceVariable, "/tmp/pen", 1);
    std::string chooser;
    Command(cmDataFormat);
    driver.Key('i').Key(kbF9).Then([&] { chooser = Rows(0, 24); }).Key(kbEsc).Key(kbEsc);
    Run();
    unsetenv(InputDeviceVariable);
    EXPECT_THAT(chooser, HasSubstr("VORNEL_INPUT names /tmp/pen and comes first."));
}

// A device chosen before does not hide that the variable is the one read.
TEST_F(DeviceDialogTest, TheVariableIsShownComingFirstAlsoBeforeAChosenDevice) {
    SetChosenInputDevice(At("dev/input/event3"));
    setenv(InputDeviceVariable, "/tmp/pen", 1);
    std::string chooser;
    Command(cmDataFormat);
    driver.Key('i').Key(kbF9).Then([&] { chooser = Rows(0, 24); }).Key(kbEsc).Key(kbEsc);
    Run();
    unsetenv(InputDeviceVariable);
    EXPECT_THAT(chooser, HasSubstr("Path:   " + At("dev/input/event3")));
    EXPECT_THAT(chooser, HasSubstr("VORNEL_INPUT names /tmp/pen and comes first."));
}

TEST_F(DeviceDialogTest, CancelInTheInputDialogGoesBackToTheFormatDialog) {
    std::string back;
    Command(cmDataFormat);
    // The one Esc ends the chooser, and the format dialog comes back with its mark still on the
    // input device.
    driver.Key('i').Key(kbF9).Key(kbEsc).Then([&] { back = Rows(0, 24); }).Key(kbEsc);
    Run();
    EXPECT_THAT(back, HasSubstr("(•) Input device (USB)"));
    EXPECT_EQ(Key("format.device"), "(none)");
    EXPECT_EQ(ActiveFormat(), dfAscii);
}

TEST_F(DeviceDialogTest, ASerialFormatChosenAfterTheInputDeviceReadsTheSerialPortAgain) {
    SetInputDeviceChosen(true);
    Command(cmDataFormat);
    driver.Key('l').Key(kbF9);
    Run();
    // Choosing a serial format removes the key; no other value is written in its place.
    EXPECT_EQ(Key("format.device"), "(none)");
    EXPECT_EQ(ActiveFormat(), dfLowResBinary);
}

TEST_F(DeviceDialogTest, WhileTheTabletIsAnInputDeviceTheDeviceButtonChoosesIt) {
    SetInputDeviceChosen(true);
    std::string chooser;
    Command(cmCommSettings);
    driver.Key('v').Then([&] { chooser = Rows(0, 24); }).Key(kbTab).Type(At("dev/input/event3")).Key(kbF9);
    // Runs between the two F9 keys: the chooser has been accepted, the communication dialog is
    // still open.
    driver.Then([&] { EXPECT_EQ(Key("comm.input.device"), "(none)") << "not before the dialog's Ok"; }).Key(kbF9);
    Run();
    EXPECT_THAT(chooser, HasSubstr("Input Device"));
    EXPECT_EQ(Key("comm.input.device"), At("dev/input/event3"));
}

TEST_F(DeviceDialogTest, TheChoosersHaveTheirHintsAndHelp) {
    // The texts checked below come from the program's real help file, so it is copied to where the
    // program looks for it.
    fs::copy_file(std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP", dir / "VORNEL.HLP");
    std::string port, portHelp, input, inputHelp;
    Command(cmCommSettings);
    driver.Key('v').Then([&] { port = Row(24); }).Key(kbF1).Then([&] { portHelp = Rows(0, 24); });
    // One Esc each for the help window, the chooser and the communication dialog.
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc);
    driver.Then([&] { Command(cmDataFormat); }).Key('i').Key(kbF9).Then([&] { input = Row(24); });
    driver.Key(kbF1).Then([&] { inputHelp = Rows(0, 24); }).Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(port, HasSubstr("Choose the serial device the tablet is connected to."));
    EXPECT_THAT(portHelp, HasSubstr("Device... chooses the device the port stands for"));
    EXPECT_THAT(input, HasSubstr("Choose the USB tablet's input device."));
    EXPECT_THAT(inputHelp, HasSubstr("Chooses the kind of record the tablet sends"));
}

namespace {
// One dialog to measure: the command that opens it and the keys that lead on from there to a
// chooser. Without keys the first dialog itself is measured.
struct TFitCase {
    const char* name;
    uint16_t command;
    std::vector<uint16_t> keys;
};

void PrintTo(const TFitCase& c, std::ostream* os) { *os << c.name; }

class DeviceDialogFitTest : public DeviceDialogTest, public ::testing::WithParamInterface<TFitCase> {};
}

// At 80 x 24 a dialog and its instruction line stand one above the other:
// the dialog's lower edge is above the note's upper edge.
TEST_P(DeviceDialogFitTest, TheDialogLeavesItsNoteInSightAt80By24) {
    int dialogBottom = -1, noteTop = -1;
    // The screen shrinks before the command is put, so the dialog is placed for 24 rows from the
    // start.
    driver.ResizeTo(80, 24).Then([&] { Command(GetParam().command); });
    for (uint16_t k : GetParam().keys) driver.Key(k);
    driver.Then([&] {
        for (int y = 0; y < 24; ++y) {
            // The dialog has a double frame and the note a single one. The last row with the
            // double corner is kept as the bottom, the first with the single corner as the top.
            if (Row(y).find("╚") != std::string::npos) dialogBottom = y;
            if (noteTop < 0 && Row(y).find("┌") != std::string::npos) noteTop = y;
        }
    });
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    ASSERT_GE(dialogBottom, 0);
    ASSERT_GE(noteTop, 0);
    EXPECT_LT(dialogBottom, noteTop);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Choosers, DeviceDialogFitTest,
    ::testing::Values(TFitCase{"Communication", cmCommSettings, {}}, TFitCase{"SerialDevice", cmCommSettings, {'v'}},
                      TFitCase{"DataFormat", cmDataFormat, {}}, TFitCase{"InputDevice", cmDataFormat, {'i', kbF9}}),
    [](const ::testing::TestParamInfo<TFitCase>& testCase) { return std::string(testCase.param.name); });
