#include "host/device_open.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include "host/device_tree.h"
#include "host/file_holders.h"

namespace fs = std::filesystem;

namespace {
int SystemOpen(const char* path, int flags) { return open(path, flags); }

TDeviceOpenFunction openFunction = SystemOpen;

std::string GroupName(gid_t gid) {
    char buffer[1024];
    group g{};
    group* found = nullptr;
    if (getgrgid_r(gid, &g, buffer, sizeof buffer, &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

std::string UserName(uid_t uid) {
    char buffer[1024];
    passwd p{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &p, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

// Joining the device's group is the way in only where the group may open
// it as the tablet is opened (read, and written too for a serial device),
// and never for group root, the administrator's. Elsewhere the user learns
// what the device allows, and that a udev rule can give it a group.
std::string NoPermissionText(const std::string& path, bool forWriting) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "No permission to open " + path + ".";
    std::string group = GroupName(st.st_gid);
    const mode_t needed = forWriting ? (S_IRGRP | S_IWGRP) : S_IRGRP;
    if (st.st_gid != 0 && (st.st_mode & needed) == needed)
        return "No permission to open " + path + ", which belongs to group " + group +
            ". Join it with sudo usermod -aG " + group + " $USER and log in again.";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return "No permission to open " + path + " (owner " + UserName(st.st_uid) + ", group " + group + ", mode " + mode +
        "); a udev rule can give it a group to join.";
}

TOpenProblem ProblemOf(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
        return TOpenProblem::NoSuchDevice;
    case EACCES:
    case EPERM:
    case EROFS:
        return TOpenProblem::NoPermission;
    case EBUSY:
    case EWOULDBLOCK:
        return TOpenProblem::Busy;
    case ENOTTY:
        return TOpenProblem::NotTerminal;
    default:
        return TOpenProblem::Other;
    }
}

TOpenedDevice Failed(const std::string& path, int error, const std::string& holder = "", bool forWriting = true) {
    TOpenedDevice d;
    d.Problem = ProblemOf(error);
    d.Message = OpenProblemText(path, error, holder, forWriting);
    return d;
}

// The process id a lock file holds: ASCII digits, as serial terminal
// programs write them; 0 when it holds none.
long LockPid(const std::string& lockFile) {
    std::ifstream in(lockFile);
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return 0;
    return pid;
}

bool Running(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// "minicom (process 4711)", or "process 4711" when its name cannot be read.
std::string ProcessName(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    if (name.empty()) return "process " + std::to_string(pid);
    return name + " (process " + std::to_string(pid) + ")";
}

// Takes the lock file: false, with the holder, when a running program
// other than this one has it. A lock file left by a program that has
// ended is removed. Without a lock folder, or one this user may not write
// to, there is no lock file to take.
bool TakeLockFile(const std::string& lockFile, std::string& holder) {
    if (lockFile.empty()) return true;
    long pid = LockPid(lockFile);
    if (pid != 0 && pid != getpid() && Running(pid)) {
        holder = LockHolder(lockFile);
        return false;
    }
    unlink(lockFile.c_str());
    TUniqueFd fd(open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd) {
        if (errno != EEXIST) return true;
        holder = LockHolder(lockFile);
        return false;
    }
    char text[16];
    int n = std::snprintf(text, sizeof text, "%10ld\n", long(getpid()));
    bool written = write(fd.Get(), text, size_t(n)) == n;
    fd.Reset();
    if (!written) unlink(lockFile.c_str());
    return true;
}

void ReleaseLockFile(const std::string& lockFile) {
    if (!lockFile.empty() && LockPid(lockFile) == getpid()) unlink(lockFile.c_str());
}
}

void SetDeviceOpenFunction(TDeviceOpenFunction open) { openFunction = open ? open : SystemOpen; }

std::string OpenProblemText(const std::string& path, int error, const std::string& holder, bool forWriting) {
    switch (ProblemOf(error)) {
    case TOpenProblem::NoSuchDevice:
        return "There is no device " + path + ": is the tablet plugged in?";
    case TOpenProblem::NoPermission:
        return NoPermissionText(path, forWriting);
    case TOpenProblem::Busy:
        return path + " is in use by " + (holder.empty() ? "another program" : holder) + ".";
    case TOpenProblem::NotTerminal:
        return path + " is not a terminal device.";
    default:
        return "Cannot open " + path + ": " + std::strerror(error) + ".";
    }
}

std::string LockFilePath(const std::string& devicePath) {
    std::error_code ec;
    fs::path device = fs::canonical(devicePath, ec);
    if (ec) device = fs::path(devicePath).lexically_normal();
    std::string name = device.string();
    if (name.compare(0, 5, "/dev/") == 0) name = name.substr(5);
    else name = device.filename().string();
    for (char& c : name)
        if (c == '/') c = '_';
    for (const char* folder : {"var/lock", "run/lock"}) {
        fs::path dir = fs::path(DeviceRoot()) / folder;
        if (fs::is_directory(dir, ec)) return (dir / ("LCK.." + name)).string();
    }
    return "";
}

std::string LockHolder(const std::string& lockFile) {
    long pid = LockPid(lockFile);
    if (pid == 0 || !Running(pid)) return "";
    return ProcessName(pid);
}

// Each line of /proc/locks is one lock: "1: FLOCK  ADVISORY  WRITE 4711
// 00:19:3 0 EOF", the file as the major and minor number of its file
// system in hexadecimal and its inode; a waiter's line has "->" after the
// number.
std::string FlockHolder(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return "";
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream in("/proc/locks");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        if (!(words >> number >> kind >> mode >> access >> pid >> where)) continue;
        if (kind == "FLOCK" && where == file && pid > 0 && pid != getpid()) return ProcessName(pid);
    }
    return "";
}

TOpenedDevice OpenSerialDevice(const std::string& path) {
    std::string lockFile = LockFilePath(path), holder;
    if (!TakeLockFile(lockFile, holder)) return Failed(path, EBUSY, holder);
    TUniqueFd fd(openFunction(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        int error = errno;
        ReleaseLockFile(lockFile);
        return Failed(path, error);
    }
    auto fail = [&](int error, const std::string& heldBy = "") {
        fd.Reset();
        ReleaseLockFile(lockFile);
        return Failed(path, error, heldBy);
    };
    // Only a terminal device speaks to a tablet: a serial port, a USB
    // adapter or a pseudo-terminal. A file's bytes would read as records
    // and the command bytes would be written into it.
    struct stat st {};
    termios t{};
    if (fstat(fd.Get(), &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd.Get()) || tcgetattr(fd.Get(), &t) != 0)
        return fail(ENOTTY);
    // A program that locks the device without a lock file.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? fail(EBUSY, FlockHolder(fd.Get())) : fail(errno);
    // No other program opens it while Vornel has it.
    ioctl(fd.Get(), TIOCEXCL);
    TOpenedDevice d;
    d.Fd = std::move(fd);
    d.LockFile = lockFile;
    return d;
}

void CloseSerialDevice(TUniqueFd& fd, std::string& lockFile) {
    if (fd) ioctl(fd.Get(), TIOCNXCL);
    fd.Reset();
    ReleaseLockFile(lockFile);
    lockFile.clear();
}

void CloseSerialDevice(TOpenedDevice& device) { CloseSerialDevice(device.Fd, device.LockFile); }

TOpenedDevice OpenInputDevice(const std::string& path, bool exclusive) {
    TOpenedDevice d;
    d.Fd.Reset(openFunction(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!d.Fd) return Failed(path, errno, "", false);
    if (exclusive && flock(d.Fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        std::string holder = error == EWOULDBLOCK ? FlockHolder(d.Fd.Get()) : "";
        return Failed(path, error == EWOULDBLOCK ? EBUSY : error, holder, false);
    }
    return d;
}
