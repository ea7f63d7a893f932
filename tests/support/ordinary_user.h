#pragma once
// File permissions bind an ordinary user, not the superuser, who may read
// and write anywhere; CI runs as root. A test of what a permission refuses
// runs its steps as "nobody" in a child process there, so it is covered
// whoever runs it.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include "host/file_holders.h"

namespace ordinary_user {

constexpr uid_t nobody = 65534;

// Runs fn as a user whom the file permissions bind: at once when the tests
// do not run as root, else in a child process that has become "nobody".
// fn returns what went wrong, empty when all was well; a child that dies
// or cannot become nobody says so.
inline std::string AsOrdinaryUser(const std::function<std::string()>& fn) {
    if (geteuid() != 0) return fn();
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    TUniqueFd reading(fds[0]), writing(fds[1]);
    const pid_t pid = fork();
    // Without a child nothing ran: that is no pass.
    if (pid < 0) return "no child process";
    if (pid == 0) {
        reading.Reset();
        std::string result =
            setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 ? fn() : "cannot become nobody";
        if (write(writing.Get(), result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    writing.Reset();
    std::string result;
    char buf[512];
    ssize_t n;
    while ((n = read(reading.Get(), buf, sizeof buf)) > 0) result.append(buf, size_t(n));
    reading.Reset();
    int status = 0;
    pid_t waited;
    do waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child failed)";
    return result;
}

// Gives the paths to the user AsOrdinaryUser runs as (nothing to do when the
// tests do not run as root). False when a path cannot be given.
inline bool HandToOrdinaryUser(std::initializer_list<std::filesystem::path> paths) {
    if (geteuid() != 0) return true;
    for (const auto& p : paths)
        if (lchown(p.c_str(), nobody, nobody) != 0) return false;
    return true;
}

}  // namespace ordinary_user
