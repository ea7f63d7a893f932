// The real program in a real terminal with a tablet on a pseudo-terminal
// that never stops sending bytes no record is made of: the coordinates come
// on, menus open and keys act, all while the stream goes on.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include "tmux_session.h"

namespace {
// A tablet whose line carries only LF bytes, one a millisecond (about the
// pace of 9600 baud), until it is destroyed.
class TLineFeedTablet {
public:
    TLineFeedTablet() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        path = ptsname(master);
    }
    ~TLineFeedTablet() {
        stop = true;
        if (writer.joinable()) writer.join();
        if (master >= 0) close(master);
    }
    void Start() {
        writer = std::thread([this] {
            const char lf = '\n';
            while (!stop) {
                ssize_t ignored = write(master, &lf, 1);  // a full line just drops bytes
                (void)ignored;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    int master = -1;
    std::string path;

private:
    std::atomic<bool> stop{false};
    std::thread writer;
};
}

TEST(TabletStream, KeysActAndTheScreenFollowsWhileTheTabletSendsNoRecord) {
    if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TLineFeedTablet tablet;
    ASSERT_FALSE(tablet.path.empty()) << "no pseudo-terminal";
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-e2e-tablet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TTmuxSession s("cd " + TTmuxSession::Quote(dir.string()) +
                   " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color VORNEL_COM1=" +
                   TTmuxSession::Quote(tablet.path) + " " + std::string(VORNEL_BINARY_DIR) + "/vornel");
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();
    tablet.Start();
    s.Keys("F9");
    EXPECT_TRUE(s.WaitFor("0.00        0.00")) << "the coordinates come on: " << s.Capture();
    s.Keys("M-f");
    EXPECT_TRUE(s.WaitFor("View A File...")) << "the menu opens: " << s.Capture();
    s.Keys("v");
    EXPECT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
    s.Keys("abc");
    EXPECT_TRUE(s.WaitFor("abc")) << "typing shows: " << s.Capture();
    s.Keys("Escape");
    s.Pause();
    s.Keys("M-x");
    EXPECT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
    std::filesystem::remove_all(dir);
}
