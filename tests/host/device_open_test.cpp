// Opening a tablet's device: the lock file, flock and exclusive mode that
// keep two programs off one port, and the message for each way an open
// fails. Root passes every permission check, so the permission and
// exclusive-mode cases open from a child that has become an ordinary user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include "host/device_open.h"
#include "host/device_tree.h"
#include "support/case_names.h"
#include "support/ordinary_user.h"
#include "support/support.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// A pseudo-terminal plays the tablet's port: the test keeps the master side and the code under
// test opens the slave by its path. SetDeviceRoot moves the lock folder into a temporary tree, so
// the machine's own lock files stay out of it, while the slave keeps its real path under /dev.
class DeviceOpen : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "run/lock");
        SetDeviceRoot(root.string());
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // program.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master, 0);
        // The slave can be opened only after grantpt and unlockpt have both been called on the
        // master.
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        // ptsname returns a buffer that its next call overwrites; the string keeps a copy.
        slave = ptsname(master);
    }
    void TearDown() override {
        for (pid_t p : children) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        // Both settings outlast the fixture, so they are reset here or the next test would start
        // with this one's.
        SetDeviceOpenFunction(nullptr);
        SetDeviceRoot("");
        if (master >= 0) close(master);
        fs::remove_all(root);
    }
    // LCK..pts_3 for /dev/pts/3: the name below /dev, '/' made '_'.
    std::string LockFile() const {
        // Drops the five characters of "/dev/".
        std::string name = slave.substr(5);
        for (char& c : name)
            if (c == '/') c = '_';
        return (root / "run/lock" / ("LCK.." + name)).string();
    }
    std::string LockText() const { return ReadWholeFile(LockFile()); }
    void WriteLock(pid_t pid) {
        std::ofstream out(LockFile());
        char text[16];
        // The id is set to the right in ten columns: 4242 gives six spaces, the four digits and a
        // line end. These 11 characters and the closing zero fit in 16.
        std::snprintf(text, sizeof text, "%10d\n", int(pid));
        out << text;
    }
    // A running program that is not this one: sleep, so its name is known.
    pid_t Sleeper() {
        pid_t p = fork();
        if (p == 0) {
            execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            // _exit ends the child without running this program's exit handlers or flushing its
            // copied output buffers a second time.
            _exit(127);
        }
        children.push_back(p);
        // Until the exec has happened the process still has this one's name.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in("/proc/" + std::to_string(p) + "/comm");
            std::string name;
            std::getline(in, name);
            if (name == "sleep") break;
            usleep(10000);
        }
        return p;
    }
    // A running program that has opened path and flocked it, as serial
    // terminal programs and another Vornel do.
    pid_t FlockingSleeper(const std::string& path) {
        // The pipe carries no data. Its closing tells the parent that the child has taken the lock
        // and become sleep, or has given up.
        int ready[2];
        if (pipe(ready) != 0) return -1;
        pid_t p = fork();
        if (p == 0) {
            close(ready[0]);
            // Opened without O_CLOEXEC: the flock lasts as long as the open file, which must
            // therefore stay open in sleep after the exec.
            int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
            if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(127);
            // The exec closes this end by itself. If the open, the flock or the exec fails, _exit
            // closes it too, so the parent does not wait forever.
            fcntl(ready[1], F_SETFD, FD_CLOEXEC);
            execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(p);
        // While the parent held its own copy of the write end, the read below would never see the
        // end of the pipe.
        close(ready[1]);
        // The pipe closes at the exec, when the lock is taken.
        char c;
        while (read(ready[0], &c, 1) > 0) {}
        close(ready[0]);
        // The name in /proc is waited for as well, since the tests expect the message to say
        // sleep.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in("/proc/" + std::to_string(p) + "/comm");
            std::string name;
            std::getline(in, name);
            if (name == "sleep") break;
            usleep(10000);
        }
        return p;
    }
    // Opens path as a user whom the permissions bind, and returns the
    // message ("" when it opened the device).
    std::string MessageAsOrdinaryUser(const std::string& path, TOpenProblem& problem) {
        // The child can only hand back text, so the problem travels as one digit in front of the
        // message. The digit also keeps a failure from looking like "opened". One character is
        // enough only while the TOpenProblem values stay below ten.
        std::string text = ordinary_user::AsOrdinaryUser([&path] {
            TOpenedDevice d = OpenSerialDevice(path);
            return d.Fd ? std::string("opened") : char('0' + int(d.Problem)) + d.Message;
        });
        if (text == "opened") return "";
        // No text at all means the child gave no result. Here, as after a successful open, problem
        // keeps the value the caller gave it.
        if (text.empty()) return "(no answer)";
        problem = TOpenProblem(text[0] - '0');
        return text.substr(1);
    }

    fs::path root = fs::temp_directory_path() / ("vornel-open-" + std::to_string(getpid()));
    int master = -1;
    std::string slave;
    std::vector<pid_t> children;
};

TEST_F(DeviceOpen, ATerminalOpensLockedAndTheLockGoesWithTheClose) {
    TOpenedDevice d = OpenSerialDevice(slave);
    ASSERT_TRUE(d.Fd.IsOpen()) << d.Message;
    EXPECT_EQ(d.Problem, TOpenProblem::None);
    EXPECT_EQ(d.LockFile, LockFile());
    char mine[16];
    std::snprintf(mine, sizeof mine, "%10d\n", int(getpid()));
    EXPECT_EQ(LockText(), mine) << "ten digits and a line end, as serial terminal programs write it";
    TUniqueFd other(open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    EXPECT_NE(flock(other.Get(), LOCK_EX | LOCK_NB), 0) << "the device is flocked while open";
    // One call both removes the lock file and closes the device; the checks below look at each.
    CloseSerialDevice(d);
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_FALSE(d.Fd.IsOpen());
}

TEST_F(DeviceOpen, ALockFileOfARunningProgramNamesIt) {
    // The holder has to be another live process with a known name, because the message is made
    // from the id in the lock file.
    pid_t holder = Sleeper();
    WriteLock(holder);
    TOpenedDevice d = OpenSerialDevice(slave);
    EXPECT_FALSE(d.Fd.IsOpen());
    EXPECT_EQ(d.Problem, TOpenProblem::Busy);
    EXPECT_EQ(d.Message, slave + " is in use by sleep (process " + std::to_string(holder) + ").");
    EXPECT_TRUE(fs::exists(LockFile())) << "another program's lock stays";
}

TEST_F(DeviceOpen, ALockFileLeftByAProgramThatEndedIsTakenOver) {
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie whose id still counts as
    // existing. Only after this does the lock file name no process.
    waitpid(ended, nullptr, 0);
    WriteLock(ended);
    TOpenedDevice d = OpenSerialDevice(slave);
    ASSERT_TRUE(d.Fd.IsOpen()) << d.Message;
    // Taking over means that the file now holds this process's id.
    EXPECT_THAT(LockText(), HasSubstr(std::to_string(getpid())));
    CloseSerialDevice(d);
}

TEST_F(DeviceOpen, ADeviceAnotherProgramHasFlockedIsBusy) {
    // A flock belongs to the open file, not to the process, so this second open in the same
    // process stands in the way just as another program's would. The message names no program
    // here; the next test has a separate process hold the lock.
    int other = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    TOpenedDevice d = OpenSerialDevice(slave);
    EXPECT_EQ(d.Problem, TOpenProblem::Busy);
    EXPECT_EQ(d.Message, slave + " is in use by another program.");
    EXPECT_FALSE(fs::exists(LockFile())) << "a failed open gives its lock file back";
    close(other);
}

// Without a lock file the flock itself tells who holds the device; the
// input device's own open, which keeps two programs from sharing one
// link's records, says the same. Asking what a device is takes no lock.
TEST_F(DeviceOpen, AProgramHoldingTheFlockIsNamedForBothKindsOfDevice) {
    pid_t holder = FlockingSleeper(slave);
    ASSERT_GT(holder, 0);
    const std::string busy = slave + " is in use by sleep (process " + std::to_string(holder) + ").";
    TOpenedDevice serial = OpenSerialDevice(slave);
    EXPECT_FALSE(serial.Fd.IsOpen());
    EXPECT_EQ(serial.Problem, TOpenProblem::Busy);
    EXPECT_EQ(serial.Message, busy);
    // With true the input device is opened for its records and must get the flock. The probe below
    // leaves the argument out and opens although sleep still holds the lock.
    TOpenedDevice input = OpenInputDevice(slave, true);
    EXPECT_FALSE(input.Fd.IsOpen());
    EXPECT_EQ(input.Problem, TOpenProblem::Busy);
    EXPECT_EQ(input.Message, busy);
    TOpenedDevice probe = OpenInputDevice(slave);
    EXPECT_TRUE(probe.Fd.IsOpen()) << probe.Message;
}

TEST_F(DeviceOpen, AnInputDeviceOpenedForReadingIsFlockedUntilItCloses) {
    TOpenedDevice held = OpenInputDevice(slave, true);
    ASSERT_TRUE(held.Fd.IsOpen()) << held.Message;
    // Opened once and kept for both tries, so the only thing that changes between them is whether
    // held is open.
    TUniqueFd other(open(slave.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    EXPECT_NE(flock(other.Get(), LOCK_EX | LOCK_NB), 0);
    // An input device is given back by closing its descriptor; CloseSerialDevice is not needed for
    // it.
    held.Fd.Reset();
    EXPECT_EQ(flock(other.Get(), LOCK_EX | LOCK_NB), 0) << "free again after the close";
}

TEST_F(DeviceOpen, AMissingDeviceAndOneThatIsNoTerminalSaySo) {
    std::string missing = (root / "dev/ttyUSB9").string();
    TOpenedDevice d = OpenSerialDevice(missing);
    EXPECT_EQ(d.Problem, TOpenProblem::NoSuchDevice);
    EXPECT_EQ(d.Message, "There is no device " + missing + ": is the tablet plugged in?");
    std::string file = (root / "notes.txt").string();
    // An ordinary file opens without an error, so the refusal has to come from the check for a
    // terminal.
    std::ofstream(file) << "not a tablet";
    d = OpenSerialDevice(file);
    EXPECT_EQ(d.Problem, TOpenProblem::NotTerminal);
    EXPECT_EQ(d.Message, file + " is not a terminal device.");
    EXPECT_FALSE(fs::exists((root / "run/lock/LCK..notes.txt"))) << "no lock is left behind";
}

TEST_F(DeviceOpen, AnOrdinaryUserWithoutPermissionIsToldWhichGroupToJoin) {
    const group* dialout = getgrnam("dialout");
    // The id and the name are copied at once, because getgrnam returns storage that later group
    // lookups may overwrite. Without a dialout group the number stands in for the name in the
    // message.
    gid_t gid = dialout ? dialout->gr_gid : 20;
    std::string name = dialout ? "dialout" : "20";
    // Owned by root and dialout with mode 0660, the device lets in its owner and its group and
    // nobody else.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(slave.c_str(), 0, gid), 0);
    }
    ASSERT_EQ(chmod(slave.c_str(), geteuid() == 0 ? 0660 : 0), 0);
    TOpenProblem problem = TOpenProblem::None;
    std::string message = MessageAsOrdinaryUser(slave, problem);
    if (geteuid() != 0) name = (getgrgid(getegid()) ? getgrgid(getegid())->gr_name : std::to_string(getegid()));
    EXPECT_EQ(problem, TOpenProblem::NoPermission);
    EXPECT_EQ(message,
              "No permission to open " + slave + ", which belongs to group " + name +
                  ". Join it with sudo usermod -aG " + name + " $USER and log in again.");
}

TEST_F(DeviceOpen, ADeviceHeldInExclusiveModeIsBusyForOthers) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to let another user at the device";
    fs::remove_all(root / "run");  // no lock file: only the exclusive mode stands in the way
    // Everyone may read and write the device, so a refusal cannot come from its permissions.
    ASSERT_EQ(chmod(slave.c_str(), 0666), 0);
    // In exclusive mode the kernel answers further opens of the terminal with EBUSY, except those
    // of a privileged process. That is why the second open is made as an ordinary user.
    TOpenedDevice held = OpenSerialDevice(slave);
    ASSERT_TRUE(held.Fd.IsOpen()) << held.Message;
    TOpenProblem problem = TOpenProblem::None;
    std::string message = MessageAsOrdinaryUser(slave, problem);
    EXPECT_EQ(problem, TOpenProblem::Busy);
    EXPECT_EQ(message, slave + " is in use by another program.");
    CloseSerialDevice(held);
    EXPECT_EQ(MessageAsOrdinaryUser(slave, problem), "") << "free again after the close";
}

// Joining the device's group helps only where the group may open it as the
// tablet is opened (a serial device read and written, an input device
// read), and group root is the administrator's, never one to join: there
// the message tells what the device allows instead.
struct TPermissionCase {
    const char* name;
    bool serial;
    bool rootGroup;  // else dialout
    mode_t mode;
    // Chooses the expected message: the command for joining the group, or the owner, group and
    // mode with the hint at a udev rule.
    bool joinAdvised;
};

// std::oct shows the mode as the table writes it: 0600 and not 384.
void PrintTo(const TPermissionCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.serial ? "serial" : "input") << " device, mode 0" << std::oct << c.mode;
}

class PermissionAdvice : public DeviceOpen, public ::testing::WithParamInterface<TPermissionCase> {};

TEST_P(PermissionAdvice, AdvisesJoiningOnlyAGroupThatLetsItIn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the device its owner and group";
    const group* dialout = getgrnam("dialout");
    gid_t gid = GetParam().rootGroup ? 0 : dialout ? dialout->gr_gid : 20;
    std::string name = GetParam().rootGroup ? "root" : dialout ? "dialout" : "20";
    // The owner is root and no mode in the table gives others anything, so the ordinary user is
    // refused in every case. Only the advice differs.
    ASSERT_EQ(chown(slave.c_str(), 0, gid), 0);
    ASSERT_EQ(chmod(slave.c_str(), GetParam().mode), 0);
    bool serial = GetParam().serial;
    std::string text = ordinary_user::AsOrdinaryUser([&] {
        TOpenedDevice d = serial ? OpenSerialDevice(slave) : OpenInputDevice(slave, true);
        return d.Fd ? std::string("opened") : char('0' + int(d.Problem)) + d.Message;
    });
    // The digit is read from text[0] below, so an empty answer has to stop the test here. An
    // answer of "opened" fails the next check, which prints it.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(TOpenProblem(text[0] - '0'), TOpenProblem::NoPermission) << text;
    std::string message = text.substr(1);
    if (GetParam().joinAdvised) {
        EXPECT_EQ(message,
                  "No permission to open " + slave + ", which belongs to group " + name +
                      ". Join it with sudo usermod -aG " + name + " $USER and log in again.");
    } else {
        char mode[8];
        // Four octal digits with leading zeros: mode 0640 is written "0640", which fits in 8 bytes
        // with its closing zero.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(GetParam().mode));
        EXPECT_EQ(message,
                  "No permission to open " + slave + " (owner root, group " + name + ", mode " + mode +
                      "); a udev rule can give it a group to join.");
    }
}

// In 0640 the group's digit is 4, reading only. That is too little for a serial device, so joining
// is not advised, but enough for an input device, where it is. The 6 in 0660 covers both reading
// and writing, yet with group root joining is still not advised.
INSTANTIATE_TEST_SUITE_P(Modes, PermissionAdvice,
                         ::testing::Values(TPermissionCase{"OnlyTheOwner", true, false, 0600, false},
                                           TPermissionCase{"GroupMayOnlyReadASerialDevice", true, false, 0640, false},
                                           TPermissionCase{"GroupMayReadAnInputDevice", false, false, 0640, true},
                                           TPermissionCase{"GroupMayReadAndWrite", true, false, 0660, true},
                                           TPermissionCase{"TheGroupIsRoot", true, true, 0660, false},
                                           TPermissionCase{"TheInputDeviceOfRoot", false, true, 0600, false}),
                         [](const ::testing::TestParamInfo<TPermissionCase>& testCase) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique within the suite.
                             return std::string(testCase.param.name);
                         });

struct TInjectedCase {
    const char* name;
    int error;
    TOpenProblem problem;
    const char* start;  // the message after the path, or before it
};

void PrintTo(const TInjectedCase& c, std::ostream* os) { *os << c.name << ": errno " << c.error; }

// FailingOpen has no parameter for the error of the case, so the test leaves it here before it
// installs the function.
int injectedError = 0;
int FailingOpen(const char*, int) {
    // Fails the way open does, with -1 and the reason in errno, so the code that reads errno runs
    // as it would for a real device.
    errno = injectedError;
    return -1;
}

class InjectedOpenError : public DeviceOpen, public ::testing::WithParamInterface<TInjectedCase> {};

TEST_P(InjectedOpenError, GivesItsMessageForBothKindsOfDevice) {
    injectedError = GetParam().error;
    SetDeviceOpenFunction(FailingOpen);
    // Both kinds of device go through the replaced open function and must give the same problem
    // and wording. The slave itself is present and could be opened, so the error comes from
    // FailingOpen alone.
    TOpenedDevice opened[] = {OpenSerialDevice(slave), OpenInputDevice(slave)};
    for (const TOpenedDevice& d : opened) {
        EXPECT_FALSE(d.Fd.IsOpen());
        EXPECT_EQ(d.Problem, GetParam().problem);
        EXPECT_THAT(d.Message, HasSubstr(GetParam().start));
        EXPECT_THAT(d.Message, HasSubstr(slave));
    }
    EXPECT_FALSE(fs::exists(LockFile())) << "a failed open gives its lock file back";
}

// ENODEV and ENXIO both count as a device that is not there. EIO stands for the errors without a
// message of their own, which give Other and "Cannot open ".
INSTANTIATE_TEST_SUITE_P(
    Errors, InjectedOpenError,
    ::testing::Values(TInjectedCase{"NoPermission", EACCES, TOpenProblem::NoPermission, "No permission to open "},
                      TInjectedCase{"Busy", EBUSY, TOpenProblem::Busy, " is in use by another program."},
                      TInjectedCase{"Unplugged", ENODEV, TOpenProblem::NoSuchDevice, "There is no device "},
                      TInjectedCase{"NoSuchAddress", ENXIO, TOpenProblem::NoSuchDevice, "There is no device "},
                      TInjectedCase{"Other", EIO, TOpenProblem::Other, "Cannot open "}),
    [](const ::testing::TestParamInfo<TInjectedCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(DeviceOpen, TheLockFileNamesTheDeviceAStableNameLeadsTo) {
    fs::create_directories(root / "dev/serial/by-id");
    // The link lies in the temporary tree and leads to the real slave. The lock file must carry
    // the slave's name and not the link's, or two programs using different names for one device
    // would not see each other's lock.
    fs::create_symlink(slave, root / "dev/serial/by-id/usb-FTDI-if00-port0");
    EXPECT_EQ(LockFilePath((root / "dev/serial/by-id/usb-FTDI-if00-port0").string()), LockFile());
    // With the run folder gone there is nowhere to put a lock file, and the path comes back empty.
    fs::remove_all(root / "run");
    EXPECT_EQ(LockFilePath(slave), "") << "no lock folder, no lock file";
    // With run/lock missing, var/lock takes its place once it exists.
    fs::create_directories(root / "var/lock");
    EXPECT_THAT(LockFilePath(slave), StartsWith((root / "var/lock/LCK..").string()));
}
}  // namespace
