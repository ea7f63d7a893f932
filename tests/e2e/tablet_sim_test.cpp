// The simulated tablet as a program: its help says which keys press in
// which format, and a termination request ends it at once, whatever it
// waits for.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "support/support.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Sim() { return std::string(VORNEL_BINARY_DIR) + "/tablet-sim"; }

// tablet-sim with a script on its standard input that the test writes, and
// its other end linked at a name of the test's own.
class TabletSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Sim())) GTEST_SKIP() << "tablet-sim is not built";
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        if (script >= 0) close(script);
        script = -1;
        fs::remove_all(dir);
    }
    // Starts it and waits (a few seconds at most) until its link is there.
    bool Start(const char* baud = "9600") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string link = (dir / "tablet").string(), log = (dir / "log").string();
        pid = fork();
        if (pid == 0) {
            dup2(fds[0], STDIN_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
            execl(Sim().c_str(), "tablet-sim", "--format", "ascii", "--baud", baud, "--link", link.c_str(), "--script",
                  "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[0]);
        script = fds[1];
        for (int waited = 0; waited < 5000 && !fs::is_symlink(link); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::is_symlink(link);
    }
    void Say(const std::string& line) {
        ASSERT_EQ(write(script, (line + "\n").data(), line.size() + 1), ssize_t(line.size() + 1));
    }
    // Sends SIGTERM and waits up to two seconds for the end; the time it
    // took, or -1 when it did not end.
    double TerminateWithin2s(int& status) {
        const auto start = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        for (int waited = 0; waited < 2000; waited += 5) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    pid_t pid = -1;
    int script = -1;
    fs::path dir = fs::temp_directory_path() / ("vornel-tablet-sim-" + std::to_string(::getpid()));
};

TEST(TabletSimHelp, SaysWhichKeysPressInWhichFormat) {
    if (!fs::exists(Sim())) GTEST_SKIP() << "tablet-sim is not built";
    int status = -1;
    const std::string out = RunCommandOutput(Sim() + " --help", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(out,
                HasSubstr("in the ascii format a record's button character is a\npress only when it is odd, so 1 "
                          "and 3 press and 2 and 4 only move the\npuck; in the binary formats every button but 0 "
                          "presses."));
    EXPECT_THAT(out, HasSubstr("negative ones, down to -99999"));
}

// Waiting for the next line of its script, or in a pause after which it
// would wait for one: the request ends it at once.
TEST_F(TabletSimTest, ATerminationRequestWhileTheScriptWaitsForInputEndsItAtOnce) {
    for (const char* last : {"move 10 20", "pause 500"}) {
        SCOPED_TRACE(last);
        ASSERT_TRUE(Start());
        Say(last);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = -1;
        EXPECT_GE(TerminateWithin2s(status), 0) << "still running two seconds after SIGTERM";
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_FALSE(fs::exists(dir / "tablet")) << "its link is removed";
        TearDown();
        SetUp();
    }
}

// Streaming to an end that nobody reads, every byte waits for room: the
// request ends that at once too.
TEST_F(TabletSimTest, ATerminationRequestWhileNobodyReadsEndsItAtOnce) {
    // A fast line, so that the terminal's buffer is full within moments.
    ASSERT_TRUE(Start("2000000"));
    Say("stream 100000 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    int status = -1;
    EXPECT_GE(TerminateWithin2s(status), 0) << "still running two seconds after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
