#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>
#include "tmux_session.h"

using ::testing::HasSubstr;

namespace {
// The program copied into a folder whose path is longer than 130
// characters, without its help file, and run from there.
class LongPathsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::string(VORNEL_BINARY_DIR) + "/vornel", dir / "vornel");
    }
    void TearDown() override { std::filesystem::remove_all(top); }
    std::string Command() {
        return "cd " + TTmuxSession::Quote(dir.string()) +
            " && env -u VORNEL_RESIDENT -u LC_ALL LANG=C.UTF-8 TERM=xterm-256color ./vornel";
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    std::filesystem::path top =
        std::filesystem::temp_directory_path() / ("vornel-e2e-long-" + std::to_string(::getpid()));
    std::filesystem::path dir = top / "north-basin-field-campaign-2024" / "survey-sheets-digitized-by-hand" /
        "contour-maps-of-the-upper-valley" / "sheet-0042-revision-b";
};

std::vector<std::string> Lines(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The text of the box titled title, read back from its rows between the
// frame's sides down to the button row: a row that ends in '/' goes on
// without a blank.
std::string BoxText(const std::string& screen, const std::string& title) {
    const std::string side = "║";
    std::vector<std::string> lines = Lines(screen);
    std::string text;
    size_t y = 0;
    while (y < lines.size() && lines[y].find(title) == std::string::npos) ++y;
    for (++y; y < lines.size() && lines[y].find("OK") == std::string::npos; ++y) {
        const std::string& l = lines[y];
        size_t a = l.find(side), b = l.rfind(side);
        if (a == std::string::npos || b == a) return "(no frame: " + l + ")";
        std::string row = Trimmed(l.substr(a + side.size(), b - a - side.size()));
        if (row.empty()) continue;
        text += (text.empty() || text.back() == '/' ? "" : " ") + row;
    }
    return text;
}
}

TEST_F(LongPathsProgramTest, MessagesTitlesAndTheFileDialogTakeLongAndOddNames) {
    ASSERT_GE(dir.string().size(), 130u);
    const std::string longName = std::string(196, 'n') + ".txt";
    Write("notes.txt", "line one of the notes\n");
    Write(longName, "the long one\n");
    Write("bad\xff\xfename.txt", "bytes kept\n");
    TTmuxSession s(Command());
    ASSERT_TRUE(s.PastTheStart()) << s.Capture();

    // F1 without a help file: the whole name, wrapped inside the screen.
    s.Keys("F1");
    ASSERT_TRUE(s.WaitFor("VORNEL.HLP")) << s.Capture();
    std::string screen = s.Capture();
    EXPECT_EQ(BoxText(screen, " ERROR! "), "Cannot open file " + dir.string() + "/VORNEL.HLP") << screen;
    EXPECT_THAT(screen, HasSubstr("╔═[■]")) << "the close icon is on the screen: " << screen;
    s.Keys("Enter");
    ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();

    // View A File, the keys that choose the file, Enter: the viewer shows
    // the file's text and the end of its title; F3 closes it.
    auto view = [&](const std::vector<std::string>& choose, const std::string& text, const std::string& titleEnd) {
        s.Keys("M-f");
        ASSERT_TRUE(s.WaitFor("View A File...")) << s.Capture();
        s.Keys("v");
        ASSERT_TRUE(s.WaitFor("Select file to view:")) << s.Capture();
        for (const std::string& keys : choose) s.Keys(keys);
        s.Keys("Enter");
        ASSERT_TRUE(s.WaitFor(text)) << s.Capture();
        EXPECT_TRUE(s.WaitFor(titleEnd)) << s.Capture();
        s.Keys("F3");
        ASSERT_TRUE(s.WaitFor("F9 Coords on/off")) << s.Capture();
    };
    // A viewer's title keeps the file name, before the window number.
    view({"notes.txt"}, "line one of the notes", "/notes.txt 1");
    if (HasFatalFailure()) return;
    // A name of 200 bytes, typed.
    view({TTmuxSession::Quote(longName)}, "the long one", "nnnn.txt 1");
    if (HasFatalFailure()) return;
    // A name that is not UTF-8, chosen from the list (it is listed first).
    view({"Tab", "Down", "Up"}, "bytes kept", "■name.txt 1");
    if (HasFatalFailure()) return;

    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(s.ExitStatus(), 0);
}
