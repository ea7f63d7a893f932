#include <ostream>
#include "tablet_run_fixture.h"

namespace {
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class PromptTest : public TabletRunTest {
protected:
    PromptTest() {
        HelpFileName = Path("VORNEL.HLP");
        WriteFile("VORNEL.HLP", "  8736 Lines\r\nTRACING LINES\r\n\x01\r\n");
    }
};

// A key or a click given to an open run prompt while the tablet is silent.
struct TPromptInput {
    const char* name;
    uint16_t key;       // 0: a click on the close box instead
    bool promptEnds;    // the prompt is gone afterwards
    const char* shown;  // text on the screen afterwards, "" for none
    const char* file;   // the output file afterwards
};

void PrintTo(const TPromptInput& c, std::ostream* os) {
    *os << c.name << " (key 0x" << std::hex << c.key << std::dec << ")";
}

class PromptInputTest : public PromptTest, public ::testing::WithParamInterface<TPromptInput> {};

const TPromptInput promptInputs[] = {
    {"Enter", kbEnter, false, "ENDLINE", "ENDLINE\r\n"},
    {"F1", kbF1, false, "TRACING LINES", ""},
    {"Esc", kbEsc, true, "", ""},
    {"F3", kbF3, true, "", ""},
    {"CloseBox", 0, true, "", ""},
};
}

// The key is acted on and its result drawn before the program next waits,
// and no tick passes meanwhile: the silent tablet holds nothing up.
TEST_P(PromptInputTest, IsServedAtOnceWhileTheTabletIsSilent) {
    const TPromptInput& c = GetParam();
    uint32_t pcAtInput = 0, handAtInput = 0, pcAfter = 1, handAfter = 1;
    bool promptThere = false, shown = false;
    Command(cmDigitizeLines);
    ChooseFile("lines.dat");
    driver.Idle(3).Then([&] {
        pcAtInput = pc.BiosTickCount();
        handAtInput = ticks.Ticks();
        if (c.key) driver.QueueKey(c.key);
        else {
            TPoint closeBox = Find("[■]");
            driver.QueueMouse(evMouseDown, {closeBox.x + 1, closeBox.y}, mbLeftButton);
            driver.QueueMouse(evMouseUp, {closeBox.x + 1, closeBox.y}, 0);
        }
    });
    driver.Then([&] {
        pcAfter = pc.BiosTickCount();
        handAfter = ticks.Ticks();
        promptThere = Find("Digitizing lines...").x >= 0;
        shown = *c.shown == 0 || Find(c.shown).x >= 0;
    });
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_EQ(pcAfter, pcAtInput) << "the serial line's clock went on before the answer was drawn";
    EXPECT_EQ(handAfter, handAtInput);
    EXPECT_EQ(promptThere, !c.promptEnds) << Screen();
    EXPECT_TRUE(shown) << c.shown;
    EXPECT_EQ(FileText("lines.dat"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PromptInputTest, ::testing::ValuesIn(promptInputs),
                         [](const ::testing::TestParamInfo<TPromptInput>& info) { return info.param.name; });

TEST_F(PromptTest, TheStatusLineShowsTheRunsFileAsTheHint) {
    std::string status;
    Command(cmDigitizePoints);
    ChooseFile("hint.dat");
    driver.Then([&] { status = Row(24); }).Key(kbEsc);
    Run();
    EXPECT_EQ(status, " F1 Help  F3 Done │ " + Path("hint.dat"));
}

TEST_F(PromptTest, AFileDeepInTheFoldersShowsTheEndOfItsNameInTheHint) {
    const std::string folder = "Upper Glen Valley Quadrangle, detailed structural survey of the year";
    std::filesystem::create_directory(dir / folder);
    std::string status;
    Command(cmDigitizeLines);
    ChooseFile(folder + "/faults.dat");
    driver.Then([&] { status = Row(24); }).Key(kbEsc);
    Run();
    const std::string path = Path(folder + "/faults.dat");
    // 80 columns less the keys and the separator: 60 for the name.
    ASSERT_GT(path.size(), 60u);
    EXPECT_EQ(status, " F1 Help  F3 Done │ …" + path.substr(path.size() - 59));
}

TEST_F(PromptTest, OnATallScreenThePromptIsCentredOnTheDesktop) {
    TPoint title{-1, -1}, note{-1, -1};
    driver.ResizeTo(80, 50).Idle();
    driver.Then([&] { Command(cmDigitizePoints); });
    ChooseFile("tall.dat");
    driver.Then([&] {
        title = Find("Digitizing points...");
        note = Find("  Press digitizer mouse button to register points.  ");
    });
    driver.Key(kbEsc);
    Run();
    // The desktop has 48 rows (1 to 48): the prompt's top is its row 21,
    // the note's top row 48 - 5 - 2 = 41.
    EXPECT_EQ(title.y, 22);
    EXPECT_EQ(note.y, 42 + 2);
}

TEST_F(PromptTest, OnAScreenOfFewerThan43RowsThePromptStandsThreeRowsBelowTheDesktopsTop) {
    std::string picture;
    Command(cmDigitizePoints);
    ChooseFile("short.dat");
    driver.Then([&] { picture = Rows(5, 9); }).Key(kbEsc);
    Run();
    EXPECT_EQ(picture,
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═[■]════ Digitizing points... ════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                                      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                                      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                                      ║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓\n"
              "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚══════════════════════════════════════╝▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓");
}

// The prompt three rows below the desktop's top, the note of the run two
// rows above the desktop's bottom, both centred across. On this small
// screen the Map window takes the rows under the prompt, over the note.
TEST_F(PromptTest, ALinesRunShowsItsPromptAtTheTopAndItsTwoLineNoteAtTheBottom) {
    std::string picture, note;
    TRect noteBounds;
    Command(cmDigitizeLines);
    ChooseFile("picture.dat");
    Send(123, 456);
    driver
        .Then([&] {
            picture = Rows(4, 23);
            note = Notes();
            for (TView* v : app.deskTop->Children())
                if (dynamic_cast<TNoteWindow*>(v)) noteBounds = v->GetBounds();
        })
        .Key(kbEsc);
    Run();
    // Rows 4 to 23: the desktop has 23 rows (1 to 23), the prompt's top
    // is its row 4, the note's (6 rows) 23 - 6 - 2 = 15.
    auto row = [](int left, const std::string& middle, int right) {
        std::string s;
        for (int i = 0; i < left; ++i) s += "▓";
        s += middle;
        for (int i = 0; i < right; ++i) s += "▓";
        return s + "\n";
    };
    const std::string pattern = row(80, "", 0);
    std::string expected = pattern;
    expected += row(20, "╔═[■]════ Digitizing lines... ═════════╗", 20);
    expected += row(20, "║                                      ║", 20);
    expected += row(20, "║           123.00      456.00         ║", 20);
    expected += row(20, "║                                      ║", 20);
    expected += row(20, "╚══════════════════════════════════════╝", 20);
    expected += pattern;
    EXPECT_EQ(picture.substr(0, expected.size()), expected);
    std::string map = picture.substr(expected.size());
    EXPECT_EQ(map.substr(0, map.find('\n')), "┌" + Repeat("─", 36) + " Map " + Repeat("─", 37) + "┐");
    EXPECT_EQ(map.substr(map.rfind('\n') + 1), "└" + Repeat("─", 78) + "┘") << "down to the desktop's bottom";
    EXPECT_EQ(noteBounds, TRect(10, 15, 70, 21)) << "desktop rows 15 to 20: screen rows 16 to 21";
    EXPECT_EQ(note,
              "          Hold down button while tracing lines.\n"
              "  Press <Enter> key to signal the end of a line segment.  \n");
}

namespace {
// A run or a calibration whose prompt or dialog and note open just before
// the terminal shrinks.
struct ShrinkRunCase {
    const char* name;
    uint16_t command;
    bool asksFile;      // the run's output file dialog comes first
    const char* title;  // the prompt's or the dialog's title
};

void PrintTo(const ShrinkRunCase& c, std::ostream* os) {
    *os << c.name << ": command 0x" << std::hex << c.command << std::dec << (c.asksFile ? " with a file" : "")
        << ", prompt \"" << c.title << "\"";
}

class ShrinkRunTest : public PromptTest, public ::testing::WithParamInterface<ShrinkRunCase> {};

const ShrinkRunCase shrinkRuns[] = {
    {"Points", cmDigitizePoints, true, "Digitizing points..."},
    {"Lines", cmDigitizeLines, true, "Digitizing lines..."},
    {"Wells", cmDigitizeWells, true, "Digitizing wells..."},
    {"MapCalibrationDialog", cmCalibrateMap, false, "Calibrate"},
    {"NorthCalibration", cmCalibrateNorth, false, "Calibrate North..."},
};
}

// The prompt (or dialog) stands where its rule puts it under the desktop's
// top and its note near the bottom, whole, as when it opens after the
// shrink.
TEST_P(ShrinkRunTest, APromptOpenedJustBeforeTheTerminalShrinksStandsWhereOneOpenedAfterItDoes) {
    const ShrinkRunCase& c = GetParam();
    std::string shrunk, fresh;
    TPoint titleBefore{-1, -1};
    auto open = [&](const std::string& file) {
        driver.Then([&] { Command(c.command); });
        if (c.asksFile) ChooseFile(file);
    };
    driver.ResizeTo(100, 30).Idle();
    open("before.dat");
    driver.Then([&] { titleBefore = Find(c.title); });
    driver.ResizeTo(80, 24).Idle().Then([&] { shrunk = Rows(1, 22); }).Key(kbEsc);
    open("after.dat");
    driver.Then([&] { fresh = Rows(1, 22); }).Key(kbEsc);
    Run();
    ASSERT_NE(titleBefore.x, -1) << "the prompt was open on the larger screen";
    EXPECT_NE(fresh.find(c.title), std::string::npos) << fresh;
    EXPECT_EQ(shrunk, fresh) << "after the shrink:\n" << shrunk << "\nopened after it:\n" << fresh;
}

INSTANTIATE_TEST_SUITE_P(Runs, ShrinkRunTest, ::testing::ValuesIn(shrinkRuns),
                         [](const ::testing::TestParamInfo<ShrinkRunCase>& info) {
                             return std::string(info.param.name);
                         });
