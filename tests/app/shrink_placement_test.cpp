#include <gmock/gmock.h>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <vector>
#include "setup_fixture.h"

using ::testing::HasSubstr;

// A box, dialog or note that opens just before the terminal shrinks (the
// key that opens it reaches the program before the new size does, as when
// tmux holds back a pane's resize) must stand where it stands when opened
// after the shrink: centred where it was centred, at the top or near the
// bottom where its rule puts it, its size and text whole.
namespace {
struct ShrinkCase {
    const char* name;
    uint16_t command;  // sent as a command, or as a broadcast when `broadcast`
    bool broadcast;
    const char* typed;  // typed after the command, then Enter; "" for nothing
    const char* title;  // what the open view shows
    uint16_t closeKey;
};

void PrintTo(const ShrinkCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.broadcast ? "broadcast 0x" : "command 0x") << std::hex << c.command << std::dec
        << (*c.typed ? std::string(" then \"") + c.typed + "\" Enter" : std::string()) << ", shows \"" << c.title
        << "\"";
}

class ShrinkPlacementTest : public SetupTest, public ::testing::WithParamInterface<ShrinkCase> {
protected:
    ShrinkPlacementTest() {
        // A printer that is not on line: its path cannot be opened.
        setenv("VORNEL_LPT1", (dir / "no-such-folder" / "printer").c_str(), 1);
        std::ofstream(dir / "notes.txt") << "alpha\n";
    }
    ~ShrinkPlacementTest() override { unsetenv("VORNEL_LPT1"); }
    void Open(const ShrinkCase& c) {
        driver.Then([this, c] {
            if (!c.broadcast) {
                Command(c.command);
                return;
            }
            TEvent e;
            e.what = evBroadcast;
            e.message.command = c.command;
            app.PutEvent(e);
        });
        if (*c.typed) driver.Type(c.typed).Key(kbEnter);
    }
    // The desktop's rows of an 80 x 24 screen.
    std::string Desktop() const { return Rows(1, 22); }
};

const ShrinkCase shrinkCases[] = {
    {"PrinterError", cmPrintFile, false, "notes.txt", "PRINTER ERROR!", kbEnter},
    {"NotConfiguredNote", cmNotConfigured, true, "", "NOTE:", kbEnter},
    {"ResetDialogAndItsNote", cmResetConfig, false, "", "Reset Configuration", kbEsc},
    {"PrinterPortDialogAndItsNote", cmPrinterPort, false, "", "Printer", kbEsc},
    {"CommunicationDialogAndItsNote", cmCommSettings, false, "", "Communication Parameters", kbEsc},
    {"AboutBox", cmAbout, false, "", "A quick and easy digitizing program for geologists.", kbEsc},
};
}

TEST_P(ShrinkPlacementTest, AViewOpenedJustBeforeTheTerminalShrinksStandsWhereOneOpenedAfterItDoes) {
    const ShrinkCase& c = GetParam();
    std::string shrunk, fresh;
    TPoint titleBefore{-1, -1};
    driver.ResizeTo(100, 30).Idle();
    Open(c);
    driver.Then([&] { titleBefore = Find(c.title); });
    driver.ResizeTo(80, 24).Idle().Then([&] { shrunk = Desktop(); }).Key(c.closeKey);
    Open(c);
    driver.Then([&] { fresh = Desktop(); }).Key(c.closeKey);
    Run();
    ASSERT_NE(titleBefore.x, -1) << "it was open on the larger screen before the shrink";
    EXPECT_THAT(fresh, HasSubstr(c.title));
    EXPECT_EQ(shrunk, fresh) << "after the shrink:\n" << shrunk << "\nopened after it:\n" << fresh;
}

INSTANTIATE_TEST_SUITE_P(Views, ShrinkPlacementTest, ::testing::ValuesIn(shrinkCases),
                         [](const ::testing::TestParamInfo<ShrinkCase>& testCase) {
                             return std::string(testCase.param.name);
                         });
