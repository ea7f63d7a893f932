// What the terminal driver sends for a screen, from the terminal type's own
// strings, read back through an emulated terminal: every update leaves the
// terminal showing the screen, and costs no more than the cells that
// changed need.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <clocale>
#include <ostream>
#include <random>
#include <string>
#include "support/case_names.h"
#include "support/program_screen.h"
#include "support/terminal_emulator.h"
#include "toolkit/driver/terminal_caps.h"
#include "toolkit/driver/terminal_glyph.h"
#include "toolkit/driver/terminal_output.h"
#include "toolkit/text.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
constexpr int width = 80, height = 25;

void Picture(TScreen& s) { ProgramPicture(s, width, height); }

// What a cell of the screen must look like on the terminal: its style,
// less the attributes the terminal has no way to show.
TCellStyle Expected(uint8_t attr, TColourMode mode, const TTerminalCaps& caps) {
    TCellStyle s = MapAttribute(attr, mode);
    if (s.fg < 0 || (s.fg == 7 && s.bg == 0)) s.fg = s.bg = -1;
    s.bold = s.bold && !caps.bold.empty();
    s.dim = s.dim && !caps.dim.empty();
    s.blink = s.blink && !caps.blink.empty();
    s.reverse = s.reverse && !caps.rev.empty();
    s.underline = s.underline && !caps.smul.empty();
    return s;
}

std::string StyleText(short fg, short bg, bool bold, bool dim, bool blink, bool reverse, bool underline) {
    return "fg " + std::to_string(fg) + " bg " + std::to_string(bg) + (bold ? " bold" : "") + (dim ? " dim" : "") +
        (blink ? " blink" : "") + (reverse ? " reverse" : "") + (underline ? " underline" : "");
}

// Where the emulated terminal differs from the screen, or "" when it shows
// it: the text of every cell, and its colours and attributes (for a blank
// only what shows on a blank: the background, reverse video, underline).
std::string Differences(const TTerminalEmulator& term, const TScreen& screen, TColourMode mode,
                        const TTerminalCaps& caps) {
    std::string diff;
    for (int y = 0; y < screen.Height() && diff.size() < 2000; ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const TScreenCell& c = screen.At(x, y);
            const TTerminalEmulator::TCell& t = term.At(x, y);
            // A wide character is one whole; half of one, without the
            // other half, shows as a blank.
            bool head = IsWideCell(c.ch), tail = c.ch == WideCharTail;
            bool whole = (head && x + 1 < screen.Width() && screen.At(x + 1, y).ch == WideCharTail) ||
                (tail && x > 0 && IsWideCell(screen.At(x - 1, y).ch));
            if (tail && whole) {
                if (!t.text.empty())
                    diff += "(" + std::to_string(x) + "," + std::to_string(y) + ") is no second half\n";
                continue;
            }
            std::string want = (head || tail) && !whole ? " " : EncodeUtf8(c.ch);
            TCellStyle s = Expected(c.attr, mode, caps);
            bool blank = want == " ";
            bool same = t.text == want && t.bg == s.bg && t.reverse == s.reverse && t.underline == s.underline &&
                (blank || (t.fg == s.fg && t.bold == s.bold && t.blink == s.blink && t.dim == s.dim));
            if (!same)
                diff += "(" + std::to_string(x) + "," + std::to_string(y) + ") shows \"" + t.text + "\" " +
                    StyleText(t.fg, t.bg, t.bold, t.dim, t.blink, t.reverse, t.underline) + ", the screen has \"" +
                    want + "\" " + StyleText(s.fg, s.bg, s.bold, s.dim, s.blink, s.reverse, s.underline) + "\n";
        }
    if (screen.cursorVisible &&
        (!term.CursorVisible() || term.CursorX() != screen.cursor.x || term.CursorY() != screen.cursor.y))
        diff +=
            "the cursor is not at (" + std::to_string(screen.cursor.x) + "," + std::to_string(screen.cursor.y) + ")\n";
    if (!screen.cursorVisible && term.CursorVisible() && !caps.civis.empty()) diff += "the cursor shows\n";
    for (const std::string& u : term.Unknown()) diff += "unknown sequence " + Quoted(u) + "\n";
    if (term.Scrolls()) diff += "the terminal scrolled\n";
    return diff;
}

TTerminalCaps Xterm() {
    TTerminalCaps caps;
    EXPECT_TRUE(TTerminalCaps::Load("xterm-256color", caps));
    return caps;
}

class TerminalOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setlocale(LC_CTYPE, "C.UTF-8");
        if (caps.cup.empty()) GTEST_SKIP() << "no terminfo entry for xterm-256color here";
        output.SetSize(width, height);
        output.AllowLineFeeds(true);
        Picture(screen);
    }
    std::string Send() {
        std::string bytes;
        output.Frame(screen, bytes);
        screen.ClearDirty();
        term.Feed(bytes);
        return bytes;
    }
    TTerminalCaps caps = Xterm();
    TTerminalOutput output{caps, true, TColourMode::sixteen};
    TTerminalEmulator term{width, height};
    TScreen screen;
};
}

TEST_F(TerminalOutputTest, TwoDigitsOnTheTopLineCostTwoMovesAndTwoCharacters) {
    Send();
    ASSERT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
    // The cursor ends the first screen at the bottom right, far away.
    Put(screen, width - 17, 0, "6", 0x70);
    Put(screen, width - 5, 0, "1", 0x70);
    std::string bytes = Send();
    EXPECT_LE(bytes.size(), 20u) << Quoted(bytes);
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
    // And the next record's two digits, from where the last update ended.
    Put(screen, width - 17, 0, "7", 0x70);
    Put(screen, width - 5, 0, "2", 0x70);
    bytes = Send();
    EXPECT_LE(bytes.size(), 20u) << Quoted(bytes);
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
}

TEST_F(TerminalOutputTest, AttributesAndTheHiddenCursorStayFromOneUpdateToTheNext) {
    Send();
    Put(screen, 10, 5, "A", 0x1E);
    std::string first = Send();
    EXPECT_THAT(first, HasSubstr("m")) << "the colours are set once: " << Quoted(first);
    Put(screen, 40, 12, "B", 0x1E);
    std::string second = Send();
    EXPECT_THAT(second, Not(HasSubstr("m"))) << "no colours sent again: " << Quoted(second);
    EXPECT_THAT(second, Not(HasSubstr("?25"))) << "the cursor is not hidden again: " << Quoted(second);
    EXPECT_THAT(second, Not(HasSubstr("\033[2J"))) << Quoted(second);
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
}

TEST_F(TerminalOutputTest, NothingChangedSendsNothing) {
    Send();
    screen.MarkDirty();
    EXPECT_EQ(Send(), "");
}

TEST_F(TerminalOutputTest, TheCursorShowsWhereTheScreenHasItInItsShapeAndHidesAgain) {
    Send();
    screen.cursorVisible = true;
    screen.cursor = {12, 7};
    Send();
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
    screen.cursorInsert = true;
    screen.cursor = {13, 7};
    std::string block = Send();
    EXPECT_THAT(block, HasSubstr(Param(caps.cursorStyle, 2))) << Quoted(block);
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
    screen.cursorVisible = false;
    Send();
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
}

TEST_F(TerminalOutputTest, RunsOfOneCharacterGoAsAnEraseOrARepeat) {
    Send();
    Put(screen, 0, 3, std::string(width, ' '), 0x1E);
    std::string blanks = Send();
    EXPECT_LT(blanks.size(), 30u) << Quoted(blanks);
    Put(screen, 5, 4, std::string(60, '-'), 0x1E);
    std::string dashes = Send();
    EXPECT_LT(dashes.size(), 30u) << Quoted(dashes);
    Put(screen, 5, 6, std::string(30, ' '), 0x70);
    Send();
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
}

// A terminal's cursor waits at the right margin after its last column is
// written: the next move there is made anew, not counted from it.
TEST_F(TerminalOutputTest, AfterTheLastColumnTheCursorIsPlacedAnew) {
    Send();
    for (const char* letter : {"a", "b", "c"}) {
        Put(screen, width - 1, 5, letter, 0x1E);
        Send();
        ASSERT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "") << letter;
    }
    Put(screen, width - 2, 5, "d", 0x1E);
    Send();
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
}

TEST_F(TerminalOutputTest, AfterTheTerminalWasTakenAwayEverythingIsSentAnew) {
    Send();
    // Someone else wrote over it meanwhile.
    term.Feed("\033[H\033[2Jgarbage\033[5;5Hmore\033[31m");
    output.Invalidate();
    Send();
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "");
    std::string again;
    output.Invalidate();
    output.Repaint(again);
    term.Feed("\033[H\033[2J");
    term.Feed(again);
    EXPECT_EQ(Differences(term, screen, TColourMode::sixteen, caps), "") << "a repaint from what was shown";
}

// A terminal that wraps the moment its last column is written scrolls when
// the bottom-right cell is written: without a way to turn wrapping off that
// cell is left alone; with one, wrapping is off while it is written.
TEST(TerminalOutputMargins, TheBottomRightCellNeverScrollsTheScreen) {
    setlocale(LC_CTYPE, "C.UTF-8");
    TTerminalCaps caps = Xterm();
    if (caps.cup.empty()) GTEST_SKIP() << "no terminfo entry for xterm-256color here";
    caps.xenl = false;
    for (bool canTurnWrappingOff : {false, true}) {
        SCOPED_TRACE(canTurnWrappingOff ? "with rmam and smam" : "without them");
        TTerminalCaps c = caps;
        if (canTurnWrappingOff) {
            c.rmam = "\033[?7l";
            c.smam = "\033[?7h";
        } else {
            c.rmam.clear();
            c.smam.clear();
        }
        TTerminalOutput output(c, true, TColourMode::sixteen);
        output.SetSize(width, height);
        TTerminalEmulator term(width, height, true);
        TScreen screen;
        Picture(screen);
        Put(screen, width - 3, height - 1, "xyz", 0x70);
        std::string bytes;
        output.Frame(screen, bytes);
        term.Feed(bytes);
        EXPECT_EQ(term.Scrolls(), 0);
        EXPECT_EQ(term.RowText(height - 1).substr(term.RowText(height - 1).size() - 3),
                  canTurnWrappingOff ? "xyz" : "xy ");
        EXPECT_EQ(term.RowText(0), screen.RowText(0));
    }
}

// Under a locale that is not UTF-8 box-drawing characters, shades and
// blocks go in the terminal's line-drawing set, everything else outside
// ASCII as a look-alike.
TEST(TerminalOutputCharset, WithoutUtf8LinesUseTheLineDrawingSet) {
    TTerminalCaps caps = Xterm();
    if (caps.cup.empty()) GTEST_SKIP() << "no terminfo entry for xterm-256color here";
    TTerminalOutput output(caps, false, TColourMode::sixteen);
    output.SetSize(width, height);
    TTerminalEmulator term(width, height);
    TScreen screen;
    screen.Resize(width, height);
    Put(screen, 2, 2, "┌─┐ ½ │ é", 0x1F);
    std::string bytes;
    output.Frame(screen, bytes);
    term.Feed(bytes);
    EXPECT_EQ(term.RowText(2).substr(0, 13 + 6), "  ┌─┐ % │ e");
    for (int x : {2, 3, 4, 8}) EXPECT_TRUE(term.At(x, 2).lineDrawing) << "column " << x;
    EXPECT_FALSE(term.At(6, 2).lineDrawing);
    EXPECT_EQ(term.Unknown(), std::vector<std::string>{});
}

namespace {
struct TRandomCase {
    const char* name;
    const char* type;  // the terminal type
    TColourMode mode;
    bool lineFeeds;
    unsigned seed;
};

void PrintTo(const TRandomCase& c, std::ostream* os) {
    *os << c.name << " (" << c.type << ", seed " << c.seed << (c.lineFeeds ? ", line feeds" : "") << ")";
}

const TRandomCase RandomCases[] = {
    {"SixteenColours", "xterm-256color", TColourMode::sixteen, true, 1},
    {"EightColours", "xterm-256color", TColourMode::eight, true, 2},
    {"NoColour", "xterm-256color", TColourMode::none, true, 3},
    {"SixteenColoursWithoutLineFeeds", "xterm-256color", TColourMode::sixteen, false, 4},
    {"Vt100", "vt100", TColourMode::none, true, 5},
    {"XtermMono", "xterm-mono", TColourMode::none, true, 6},
    {"LinuxConsole", "linux", TColourMode::eight, true, 7},
    {"Screen", "screen", TColourMode::eight, true, 8},
};

// Everything the program draws: ASCII, box drawing, shades, wide
// characters, combining marks, blanks.
const char* const Pieces[] = {"a", "Z", "7",  " ",  "  ", "     ",   "═", "║", "╔", "▓",          "░",         "█",
                              "─", "│", "日", "本", "é",  "e\u0301", "→", "½", "°", "----------", "          "};
const uint8_t Attrs[] = {0x07, 0x70, 0x1E, 0x1F, 0x18, 0x4F, 0x30, 0x8E, 0x0F, 0x08, 0x71, 0x2A};
}

class TerminalOutputRandom : public ::testing::TestWithParam<TRandomCase> {};

// Two hundred updates of random pieces at random places, each read back
// through the emulated terminal: it always shows the screen.
TEST_P(TerminalOutputRandom, EveryUpdateLeavesTheTerminalShowingTheScreen) {
    setlocale(LC_CTYPE, "C.UTF-8");
    const TRandomCase& c = GetParam();
    TTerminalCaps caps;
    if (!TTerminalCaps::Load(c.type, caps)) GTEST_SKIP() << "no terminfo entry for " << c.type << " here";
    TTerminalOutput output(caps, true, c.mode);
    output.SetSize(width, height);
    output.AllowLineFeeds(c.lineFeeds);
    TTerminalEmulator term(width, height);
    TScreen screen;
    Picture(screen);
    std::mt19937 random(c.seed);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    std::string previous;
    for (int update = 0; update < 200; ++update) {
        for (size_t n = 1 + pick(6); n > 0; --n) {
            std::string piece;
            for (size_t k = 1 + pick(4); k > 0; --k) piece += Pieces[pick(std::size(Pieces))];
            Put(screen, int(pick(width)), int(pick(height)), piece, Attrs[pick(std::size(Attrs))]);
        }
        screen.cursorVisible = pick(3) == 0;
        screen.cursor = {int(pick(width)), int(pick(height))};
        screen.cursorInsert = pick(2) == 0;
        std::string bytes;
        output.Frame(screen, bytes);
        screen.ClearDirty();
        term.Feed(bytes);
        std::string diff = Differences(term, screen, c.mode, caps);
        ASSERT_EQ(diff, "") << "after update " << update << ": " << Quoted(bytes)
                            << "\nbefore it: " << Quoted(previous);
        previous = bytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TerminalOutputRandom, ::testing::ValuesIn(RandomCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
