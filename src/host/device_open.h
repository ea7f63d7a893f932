#pragma once
#include <string>
#include "host/file_holders.h"

// Opening the tablet's device so that the user learns why it failed: a
// device that is not there, one the user may not open (and the group to
// join), one another program holds (and which program, when its lock file
// says), one that is no terminal. A serial device is taken as serial
// terminal programs take one, so that they and Vornel never share a port:
// the UUCP lock file LCK..name in var/lock or run/lock (under the device
// root), an exclusive flock, and the terminal's exclusive mode.

enum class TOpenProblem { None, NoSuchDevice, NoPermission, Busy, NotTerminal, Other };

struct TOpenedDevice {
    TUniqueFd Fd;
    TOpenProblem Problem = TOpenProblem::None;
    std::string Message;   // why it failed, in a sentence or two for the user
    std::string LockFile;  // the lock file taken, removed at the close
};

// A serial device, read-write, not the controlling terminal, without
// blocking, locked against other programs.
[[nodiscard]] TOpenedDevice OpenSerialDevice(const std::string& path);
// Gives the locks back and closes the device; fd and lockFile are empty
// afterwards.
void CloseSerialDevice(TUniqueFd& fd, std::string& lockFile);
void CloseSerialDevice(TOpenedDevice& device);

// An input device (or the link of a simulated one), read-only, without
// blocking. To read the tablet it is opened exclusive, with an flock, so
// that two programs never take turns at one link's records (a device of
// the kernel's is grabbed as well, digitizer/); a look at what the device
// is takes no lock.
[[nodiscard]] TOpenedDevice OpenInputDevice(const std::string& path, bool exclusive = false);

// The message for a failed open of path with errno error, as the two
// openers give it; for a device another program holds, the holder named
// when it is known. forWriting: the device is opened to be written too (a
// serial device), so its group must let members write.
std::string OpenProblemText(const std::string& path, int error, const std::string& holder = "", bool forWriting = true);

// The UUCP lock file of a device: LCK.. and the device's name (the name of
// the device a stable name points at), in the first lock folder there is.
std::string LockFilePath(const std::string& devicePath);
// The program holding a lock file ("minicom (process 4711)"), or "" when
// the file names no running process.
std::string LockHolder(const std::string& lockFile);
// The program other than this one holding an flock on the file fd is open
// on, as the kernel's list of locks tells; "" when it names none.
std::string FlockHolder(int fd);

// Tests put their own open in place of the system's (nullptr puts it back),
// to give the errors that a root test cannot meet.
using TDeviceOpenFunction = int (*)(const char* path, int flags);
void SetDeviceOpenFunction(TDeviceOpenFunction open);
