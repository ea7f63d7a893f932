#include <sys/mman.h>
#include <gtest/gtest.h>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "toolkit/driver/terminal_signals.h"

namespace {
const char reset[] = "<reset>";

struct TChildResult {
    int status = 0;
    std::string output;  // what the child wrote to its standard output
};

// Runs body in a child whose standard output is a pipe, and collects what
// it writes until it ends. The body must end the child itself.
template <typename Body>
TChildResult RunChild(Body body, bool continueAfterStop = false) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);  // the crash cases need no core files
        // Its own process group, so a stop request stops it (an orphaned
        // group would ignore one).
        setpgid(0, 0);
        body();
        _exit(100);
    }
    close(fds[1]);
    TChildResult r;
    if (continueAfterStop) {
        EXPECT_EQ(waitpid(pid, &r.status, WUNTRACED), pid);
        EXPECT_TRUE(WIFSTOPPED(r.status));
        kill(pid, SIGCONT);
    }
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    close(fds[0]);
    EXPECT_EQ(waitpid(pid, &r.status, 0), pid);
    return r;
}

void InstallWithReset() {
    TerminalSignals::Install(nullptr, nullptr);
    TerminalSignals::SetResetSequence(reset);
}

TEST(TerminalSignals, EndingSignalsRestoreTheTerminalThenEndTheProgramAsUsual) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV}) {
        TChildResult r = RunChild([sig] {
            signal(sig, SIG_DFL);
            InstallWithReset();
            raise(sig);
        });
        EXPECT_TRUE(WIFSIGNALED(r.status)) << strsignal(sig);
        if (WIFSIGNALED(r.status)) {
            EXPECT_EQ(WTERMSIG(r.status), sig) << strsignal(sig);
        }
        EXPECT_EQ(r.output, reset) << strsignal(sig);
    }
}

TEST(TerminalSignals, ARealCrashRestoresTheTerminal) {
    TChildResult r = RunChild([] {
        signal(SIGSEGV, SIG_DFL);
        InstallWithReset();
        // A page that may not be touched: a real fault, not undefined
        // behaviour that a sanitizer would stop first.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(r.status));
    EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
    EXPECT_EQ(r.output, reset);
}

TEST(TerminalSignals, WhileTheTerminalIsGivenBackNothingIsWritten) {
    TChildResult r = RunChild([] {
        InstallWithReset();
        TerminalSignals::SetActive(false);
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(r.status));
    EXPECT_EQ(WTERMSIG(r.status), SIGTERM);
    EXPECT_EQ(r.output, "");
}

TEST(TerminalSignals, ASignalIgnoredAtStartStaysIgnored) {
    TChildResult r = RunChild([] {
        signal(SIGHUP, SIG_IGN);
        InstallWithReset();
        raise(SIGHUP);
        ssize_t ignored = write(STDOUT_FILENO, "alive", 5);
        (void)ignored;
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(r.output, "alive");
}

TEST(TerminalSignals, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
    TChildResult r = RunChild(
        [] {
            signal(SIGTSTP, SIG_DFL);
            InstallWithReset();
            raise(SIGTSTP);
            const char* said = TerminalSignals::TakeContinue() ? "|continued" : "|not told";
            ssize_t ignored = write(STDOUT_FILENO, said, strlen(said));
            (void)ignored;
            _exit(TerminalSignals::TakeContinue() ? 1 : 0);  // told once only
        },
        true);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(r.output, std::string(reset) + "|continued");
}

TEST(TerminalSignals, AResizeIsNotedOnceAndWakesTheWait) {
    TerminalSignals::Install(nullptr, nullptr);
    EXPECT_FALSE(TerminalSignals::TakeResize());
    raise(SIGWINCH);
    pollfd p{TerminalSignals::WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    EXPECT_TRUE(TerminalSignals::TakeResize());
    EXPECT_FALSE(TerminalSignals::TakeResize());
    TerminalSignals::Uninstall();
    struct sigaction now;
    sigaction(SIGWINCH, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);  // the handlers found at start are back
}
}
