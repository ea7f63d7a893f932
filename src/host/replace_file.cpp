/*
 * Writes new contents beside a target and swaps them in with a rename. Open settles the target and
 * creates the temporary file, Write appends to it, and Commit or Abandon ends the attempt. The
 * descriptor and the temporary name carry the state between calls, and a failed write sets a flag
 * that makes Commit discard the file.
 */
#include "host/replace_file.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The file an existing name stands for, links followed; the name itself
// when nothing is there yet.
std::string Resolved(const std::string& name) {
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        std::string s(real);
        std::free(real);
        return s;
    }
    return name;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

// A new file gets the permissions an ordinary create would give it; a
// replaced one keeps its own.
mode_t ModeFor(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    // The umask call returns the old mask only by setting a new one, so the old one goes straight
    // back. A mask of 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself last; a failure here loses nothing already there.
void SyncDirectory(const std::string& dir) {
    int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    ::fsync(d);
    ::close(d);
}
}

TReplacementFile::~TReplacementFile() { Abandon(); }

bool TReplacementFile::Open(const std::string& target) {
    Abandon();
    failed = false;
    if (target.empty() || target.back() == '/') return false;
    targetName = Resolved(target);
    struct stat st;
    if (::stat(targetName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    size_t slash = targetName.rfind('/');
    std::string base = slash == std::string::npos ? targetName : targetName.substr(slash + 1);
    // For /a/b.txt the pattern is /a/.b.txt.XXXXXX. Staying in one directory matters because a
    // rename cannot cross file systems.
    std::string pattern = DirectoryOf(targetName) + "." + base + ".XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    tempName = pattern;
    // mkostemp creates the file with mode 0600, so the final permissions have to be set
    // explicitly.
    if (::fchmod(fd, ModeFor(targetName)) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool TReplacementFile::Write(std::string_view bytes) {
    if (fd < 0 || failed) return false;
    // One write call may take only part of the bytes, so the rest is offered again until none is
    // left.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool TReplacementFile::Commit() {
    if (fd < 0) return false;
    bool ok = !failed && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after a failed write or sync.
    ok = ::close(fd) == 0 && ok;
    fd = -1;
    if (ok) ok = ::rename(tempName.c_str(), targetName.c_str()) == 0;
    if (!ok) {
        ::unlink(tempName.c_str());
        tempName.clear();
        return false;
    }
    tempName.clear();
    SyncDirectory(DirectoryOf(targetName));
    return true;
}

void TReplacementFile::Abandon() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!tempName.empty()) {
        ::unlink(tempName.c_str());
        tempName.clear();
    }
}
