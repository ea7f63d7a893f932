/*
 * Checks TerminalSignals with real signals, mostly in forked children because many of the signals
 * end the process that takes them. RunChild points the child's standard output at a pipe, and the
 * parent judges by the wait status and by the bytes it reads. The text in reset takes the place of
 * a terminal's reset sequence, so whether and where it turns up in the output shows when it was
 * written. A body sets the signal's action before Install, which leaves a signal it finds ignored
 * as it is. The resize test runs in the test process itself, and the last test uses a
 * pseudo-terminal.
 */
#include <sys/mman.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "toolkit/driver/terminal_signals.h"

namespace {
const char reset[] = "<reset>";

struct TChildResult {
    // The raw value from waitpid, not an exit code: test it with WIFEXITED or WIFSIGNALED before
    // taking a number from it.
    int status = 0;
    std::string output;  // what the child wrote to its standard output
};

// Runs body in a child whose standard output is a pipe, and collects what
// it writes until it ends. The body must end the child itself.
template <typename Body> TChildResult RunChild(Body body, bool continueAfterStop = false) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Anything still in the stdio buffers would be copied by fork and could come out a second time
    // through the child.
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
        // Reached only if the body returns, so a signal that should have ended the child did not.
        // It counts as a normal exit and fails the WIFSIGNALED checks.
        _exit(100);
    }
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the pipe.
    close(fds[1]);
    TChildResult r;
    if (continueAfterStop) {
        // WUNTRACED makes waitpid report a stop as well as an end. The stop has to be seen before
        // SIGCONT is sent: one that came too early would be lost, and the child would then stay
        // stopped.
        EXPECT_EQ(waitpid(pid, &r.status, WUNTRACED), pid);
        EXPECT_TRUE(WIFSTOPPED(r.status));
        kill(pid, SIGCONT);
    }
    char buf[256];
    // Reads to the end before the last waitpid. A child that filled the pipe would block in write
    // and never end if the parent waited for it first.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    close(fds[0]);
    EXPECT_EQ(waitpid(pid, &r.status, 0), pid);
    return r;
}

void InstallWithReset() {
    TerminalSignals::Install(nullptr, nullptr);
    TerminalSignals::SetResetSequence(reset);
}

// A signal and the name a test case takes from it.
struct TSignalCase {
    int number;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints the case readably instead of as
// raw bytes.
void PrintTo(const TSignalCase& c, std::ostream* os) { *os << c.name << " (" << c.number << ")"; }

// Test names may hold only letters, digits and underscores, which is why one case is called
// SIGRTMINplus7.
std::string SignalCaseName(const ::testing::TestParamInfo<TSignalCase>& info) { return info.param.name; }

// Writes straight to the descriptor: stdio would hold the text back, and _exit or a fatal signal
// would lose it. It also keeps the text in order with the reset.
void Say(const std::string& s) {
    ssize_t ignored = write(STDOUT_FILENO, s.data(), s.size());
    (void)ignored;
}

// Every signal whose usual action ends the program, but the two that ask
// it to end through its event loop.
std::vector<TSignalCase> FatalSignals() {
    std::vector<TSignalCase> cases = {
        {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},     {SIGILL, "SIGILL"},   {SIGTRAP, "SIGTRAP"},
        {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},   {SIGUSR1, "SIGUSR1"},
        {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"}, {SIGSTKFLT, "SIGSTKFLT"},
        {SIGXCPU, "SIGXCPU"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGIO, "SIGIO"},
        {SIGPWR, "SIGPWR"},   {SIGSYS, "SIGSYS"},
    };
    // In glibc SIGRTMIN and SIGRTMAX are calls, not constants. The first, the last and one between
    // them cover the real-time range.
    cases.push_back({SIGRTMIN, "SIGRTMIN"});
    cases.push_back({SIGRTMIN + 7, "SIGRTMINplus7"});
    cases.push_back({SIGRTMAX, "SIGRTMAX"});
    return cases;
}

class FatalSignal : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(FatalSignal, RestoresTheTerminalThenEndsTheProgramAsUsual) {
    int sig = GetParam().number;
    TChildResult r = RunChild([sig] {
        // An ignored signal is inherited through fork, and Install would leave it ignored, so the
        // default action is set first.
        signal(sig, SIG_DFL);
        InstallWithReset();
        raise(sig);
    });
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status;
    // The program must die of the signal itself, not exit with a code, so that whoever started it
    // sees the true cause.
    EXPECT_EQ(WTERMSIG(r.status), sig);
    // Equality, not a search: a reset written twice would fail too.
    EXPECT_EQ(r.output, reset);
}

INSTANTIATE_TEST_SUITE_P(EveryOne, FatalSignal, ::testing::ValuesIn(FatalSignals()), SignalCaseName);

class EndRequest : public ::testing::TestWithParam<TSignalCase> {};

// For SIGTERM, number 15, the whole output is "0|woken|15|15". As the reset is not in it, this
// also shows that neither the handler nor Uninstall wrote one.
TEST_P(EndRequest, IsNotedForTheEventLoopAndWakesItsWait) {
    int sig = GetParam().number;
    TChildResult r = RunChild([sig] {
        signal(sig, SIG_DFL);
        InstallWithReset();
        Say(std::to_string(TerminalSignals::EndSignal()) + "|");
        raise(sig);
        pollfd p{TerminalSignals::WakeFd(), POLLIN, 0};
        // With a timeout of 0 poll only looks, so the descriptor must already be readable when
        // raise returns.
        Say(poll(&p, 1, 0) == 1 ? "woken|" : "asleep|");
        Say(std::to_string(TerminalSignals::EndSignal()) + "|");
        // The program ends its run and puts the terminal back itself.
        TerminalSignals::Uninstall();
        Say(std::to_string(TerminalSignals::EndSignal()));
        _exit(7);
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << "the request did not end the program by itself";
    EXPECT_EQ(WEXITSTATUS(r.status), 7);
    EXPECT_EQ(r.output, "0|woken|" + std::to_string(sig) + "|" + std::to_string(sig))
        << "the signal is kept after the terminal is given back, for the exit status";
}

TEST_P(EndRequest, ASecondOneWhileEndingRestoresTheTerminalAndEndsAtOnce) {
    int sig = GetParam().number;
    // The second signal differs from the first, so the wait status tells which of them ended the
    // child.
    int other = sig == SIGTERM ? SIGHUP : SIGTERM;
    TChildResult r = RunChild([sig, other] {
        signal(sig, SIG_DFL);
        signal(other, SIG_DFL);
        InstallWithReset();
        raise(sig);
        // Shows that the first request left the child running. The reset must come after this
        // text, when the second signal arrives.
        Say("ending|");
        raise(other);
    });
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status;
    EXPECT_EQ(WTERMSIG(r.status), other);
    EXPECT_EQ(r.output, std::string("ending|") + reset);
}

INSTANTIATE_TEST_SUITE_P(TerminationAndHangUp, EndRequest,
                         ::testing::Values(TSignalCase{SIGTERM, "SIGTERM"}, TSignalCase{SIGHUP, "SIGHUP"}),
                         SignalCaseName);

TEST(TerminalSignals, ANewInstallForgetsAnEarlierRequest) {
    TChildResult r = RunChild([] {
        signal(SIGTERM, SIG_DFL);
        InstallWithReset();
        raise(SIGTERM);
        // Installs again without an Uninstall between. If the request were kept, the child would
        // print 15 instead of 0.
        InstallWithReset();
        Say(std::to_string(TerminalSignals::EndSignal()));
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(r.output, "0");
}

TEST(TerminalSignals, TheDriversOwnRequestNeverEndsTheProgramAtOnce) {
    TChildResult r = RunChild([] {
        signal(SIGHUP, SIG_DFL);
        InstallWithReset();
        TerminalSignals::RequestEnd(SIGHUP);
        // Two raised signals would end the child here, as the test of a second end request shows.
        // Two calls of RequestEnd must both return and leave the request noted.
        TerminalSignals::RequestEnd(SIGHUP);
        pollfd p{TerminalSignals::WakeFd(), POLLIN, 0};
        Say(poll(&p, 1, 0) == 1 ? "woken|" : "asleep|");
        Say(std::to_string(TerminalSignals::EndSignal()));
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(r.output, "woken|" + std::to_string(SIGHUP));
}

TEST(TerminalSignals, ABrokenPipeFailsTheWriteAndEndsNothing) {
    TChildResult r = RunChild([] {
        signal(SIGPIPE, SIG_DFL);
        InstallWithReset();
        int fds[2];
        if (pipe(fds) != 0) _exit(1);
        // With no reader left, the write raises SIGPIPE, and returns EPIPE only if the program
        // outlives the signal.
        close(fds[0]);
        ssize_t n = write(fds[1], "x", 1);
        Say(n < 0 && errno == EPIPE ? "EPIPE" : "no error");
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << "status " << r.status;
    EXPECT_EQ(r.output, "EPIPE") << "nothing else: the terminal stays the program's";
}

// A file that reaches the size limit (ulimit -f) is a write that fails,
// as on a full disk: the program says so and keeps what it has.
TEST(TerminalSignals, AFileAtTheSizeLimitFailsTheWriteAndEndsNothing) {
    char name[] = "/tmp/vornel-size-limit-XXXXXX";
    // mkstemp writes the real name into the array. The parent makes the file and removes it, while
    // the child uses the descriptor it inherits.
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    TChildResult r = RunChild([fd] {
        signal(SIGXFSZ, SIG_DFL);
        InstallWithReset();
        // With a soft limit of 10, the write of 16 bytes stores 10 and returns 10. The next one
        // starts at the limit, so it raises SIGXFSZ and fails with EFBIG. The limit does not touch
        // pipes, so Say still works.
        rlimit limit{10, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
        ssize_t first = write(fd, "0123456789abcdef", 16);
        ssize_t second = write(fd, "x", 1);
        Say(std::to_string(first) + (second < 0 && errno == EFBIG ? " EFBIG" : " no error"));
        _exit(0);
    });
    close(fd);
    unlink(name);
    ASSERT_TRUE(WIFEXITED(r.status)) << "status " << r.status;
    EXPECT_EQ(r.output, "10 EFBIG") << "the part that fitted, then the error; nothing else";
}

struct TWriteSignalCase {
    int number;
    const char* name;
    // The name without SIG, as the shell's kill takes it.
    const char* kill;
};

void PrintTo(const TWriteSignalCase& c, std::ostream* os) { *os << c.name; }

class WriteSignal : public ::testing::TestWithParam<TWriteSignalCase> {};

// A shell or a printer command must not inherit an ignored signal.
TEST_P(WriteSignal, EndsAProgramStartedFromHereAsUsual) {
    const TWriteSignalCase c = GetParam();
    TChildResult r = RunChild([c] {
        signal(c.number, SIG_DFL);
        InstallWithReset();
        std::string script = std::string("kill -") + c.kill + " $$; exit 3";
        // exec puts caught signals back to their default action but keeps ignored ones ignored.
        // The shell sends the signal to itself, and gets to exit 3 only if it survives.
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(1);
    });
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status;
    EXPECT_EQ(WTERMSIG(r.status), c.number);
}

INSTANTIATE_TEST_SUITE_P(BothOfThem, WriteSignal,
                         ::testing::Values(TWriteSignalCase{SIGPIPE, "SIGPIPE", "PIPE"},
                                           TWriteSignalCase{SIGXFSZ, "SIGXFSZ", "XFSZ"}),
                         [](const ::testing::TestParamInfo<TWriteSignalCase>& testCase) {
                             return testCase.param.name;
                         });

// Unlike raise, a fault comes from the instruction itself: if a handler just returned, the same
// write would fault again. The child must still end by SIGSEGV after one reset.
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
        signal(SIGQUIT, SIG_DFL);
        InstallWithReset();
        // Only the writing is turned off: the signal must still end the child.
        TerminalSignals::SetActive(false);
        raise(SIGQUIT);
    });
    ASSERT_TRUE(WIFSIGNALED(r.status));
    EXPECT_EQ(WTERMSIG(r.status), SIGQUIT);
    EXPECT_EQ(r.output, "");
}

TEST(TerminalSignals, ASignalIgnoredAtStartStaysIgnored) {
    TChildResult r = RunChild([] {
        // This is how a program started under nohup finds SIGHUP. Both the raised signal and
        // RequestEnd must leave EndSignal at 0.
        signal(SIGHUP, SIG_IGN);
        InstallWithReset();
        raise(SIGHUP);
        // Nor does a lost terminal turn into a request to end.
        TerminalSignals::RequestEnd(SIGHUP);
        Say("alive " + std::to_string(TerminalSignals::EndSignal()));
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(r.output, "alive 0");
}

TEST(TerminalSignals, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
    TChildResult r = RunChild(
        [] {
            signal(SIGTSTP, SIG_DFL);
            InstallWithReset();
            // The reset is written and the child stops in here. raise returns only after RunChild
            // has seen the stop and sent SIGCONT, so the output is the reset, then "|continued".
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
    // Needs no child, as SIGWINCH does not end a process by default. Uninstall has to follow, or
    // the handlers would stay in place for later tests.
    TerminalSignals::Install(nullptr, nullptr);
    EXPECT_FALSE(TerminalSignals::TakeResize());
    raise(SIGWINCH);
    pollfd p{TerminalSignals::WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    EXPECT_TRUE(TerminalSignals::TakeResize());
    EXPECT_FALSE(TerminalSignals::TakeResize());
    TerminalSignals::Uninstall();
    struct sigaction now;
    // A null new action only reads the current one.
    sigaction(SIGWINCH, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);  // the handlers found at start are back
}
}

// A terminal that has stopped reading never keeps a signal from ending the
// program: the reset waits for it a while, then what the terminal has not
// read of the screen goes, and the reset after it.
TEST(TerminalSignals, ATerminalThatStoppedReadingDoesNotHoldUpTheEnd) {
    int master = -1;
    fflush(nullptr);
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) GTEST_SKIP() << "no pseudo-terminal here";
    if (pid == 0) {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        signal(SIGUSR1, SIG_DFL);
        // Opens the terminal anew so that O_NONBLOCK holds for this descriptor: once the terminal
        // is full, write fails instead of blocking, and the filling loop can end.
        int fd = open(ttyname(STDOUT_FILENO), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) _exit(101);
        // Full up: the terminal's buffers take more a moment later.
        for (bool more = true; more;) {
            more = false;
            while (write(fd, "x", 1) > 0) more = true;
            // After a pause of 20 ms the loop tries again, and stops after a pass in which not one
            // byte went in.
            usleep(20000);
        }
        InstallWithReset();
        TerminalSignals::SetOutput(fd, 200);
        raise(SIGUSR1);
        _exit(100);
    }
    int status = 0;
    bool ended = false;
    // Waits up to 250 times 20 ms, about 5 seconds. Nothing is read from master meanwhile, since
    // reading would make room and undo the case under test.
    for (int i = 0; i < 250 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) usleep(20000);
    }
    std::string got;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        char buf[8192];
        // Collects what is left once the wait is over. 200 ms of silence, an end or a read error,
        // which Linux gives when the other side is closed, ends the loop.
        ssize_t n = poll(&p, 1, 200) > 0 ? read(master, buf, sizeof buf) : 0;
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    close(master);
    // Done before the assertions, which return early on failure and would leave a hung child
    // behind.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program hung on its terminal";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGUSR1);
    // sizeof counts the closing null, so 8 - 1 = 7 characters are compared. The size check keeps
    // the subtraction below from wrapping around.
    ASSERT_GE(got.size(), sizeof reset - 1);
    EXPECT_EQ(got.substr(got.size() - (sizeof reset - 1)), reset) << "the reset came last";
}
