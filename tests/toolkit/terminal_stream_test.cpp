// The screen's way to the terminal, on a pseudo-terminal whose other end
// the test reads - or does not read, as a stalled connection does not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include "toolkit/driver/terminal_stream.h"

namespace {
class TerminalStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal here";
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // What the terminal's side has to read now.
    std::string ReadAll() {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
        return got;
    }
    // A screenful that no pseudo-terminal takes at once.
    static std::string Frames() {
        std::string s;
        for (int i = 0; s.size() < 200000; ++i)
            s += "\033[" + std::to_string(i % 25 + 1) + ";1Hframe " + std::to_string(i);
        return s;
    }
    int master = -1, slave = -1;
};
}

TEST_F(TerminalStreamTest, ItWritesThroughADescriptorOfItsOwnAndLeavesTheTerminalsFlagsAlone) {
    int before = fcntl(slave, F_GETFL);
    TTerminalStream stream;
    stream.Open(slave);
    ASSERT_TRUE(stream.OwnDescriptor());
    EXPECT_NE(stream.Fd(), slave);
    EXPECT_EQ(fcntl(slave, F_GETFL), before) << "the shell's descriptor keeps blocking";
    EXPECT_TRUE(fcntl(stream.Fd(), F_GETFL) & O_NONBLOCK);
    stream.Send("hello");
    EXPECT_FALSE(stream.Pending());
    EXPECT_EQ(ReadAll(), "hello");
}

TEST_F(TerminalStreamTest, ATerminalThatDoesNotReadHoldsUpOnlyTheBytesThatWaitForIt) {
    TTerminalStream stream;
    stream.Open(slave);
    const std::string frames = Frames();
    // A write that blocked would not come back while nothing reads: the
    // alarm then ends the test program within seconds.
    alarm(5);
    stream.Send(frames);
    alarm(0);
    ASSERT_TRUE(stream.Pending());
    EXPECT_LT(stream.Taken(), frames.size());
    stream.Send("the end");  // kept behind what waits
    std::string got;
    for (int i = 0; i < 1000 && stream.Pending(); ++i) {
        got += ReadAll();
        stream.Pump();
        pollfd p{master, POLLIN, 0};
        poll(&p, 1, 10);
    }
    got += ReadAll();
    EXPECT_FALSE(stream.Pending());
    EXPECT_EQ(got.size(), frames.size() + 7);
    EXPECT_TRUE(got == frames + "the end") << "every byte, in order, none twice";
}

TEST_F(TerminalStreamTest, FinishGivesUpOnATerminalThatTakesNothingForItsQuietTime) {
    TTerminalStream stream;
    stream.Open(slave);
    stream.Send(Frames());
    ASSERT_TRUE(stream.Pending());
    EXPECT_FALSE(stream.Finish(100));
    EXPECT_TRUE(stream.Pending()) << "nothing is thrown away by waiting";
}

TEST_F(TerminalStreamTest, AGoneTerminalKeepsNothingAndTakesNoMore) {
    TTerminalStream stream;
    stream.Open(slave);
    stream.Send(Frames());
    close(master);
    master = -1;
    stream.Pump();
    EXPECT_TRUE(stream.Gone());
    EXPECT_FALSE(stream.Pending());
    stream.Send("more");
    EXPECT_FALSE(stream.Pending());
}
