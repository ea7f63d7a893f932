/*
 * Runs one check over a table of titles, numbers and widths: the window is drawn on a headless
 * screen and its top line must match exactly. The table covers centring, moving left and cutting
 * the front of the title.
 */
#include <gtest/gtest.h>
#include <ostream>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/window.h"

namespace {
struct TitleCase {
    const char* name;
    int width;
    const char* title;
    int16_t number;
    const char* topLine;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case in its messages.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.title << "\" number " << c.number << " in " << c.width << " columns";
}

class FrameTitleTest : public HeadlessTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(FrameTitleTest, TopLineShowsTheTitleClearOfTheNumberAndIcons) {
    const TitleCase& c = GetParam();
    TProgram app(driver);
    app.InitApplication();
    app.deskTop->Insert(new TWindow(TRect(0, 0, c.width, 4), c.title, c.number));
    app.Flush();
    EXPECT_EQ(Region(0, 1, c.width, 1), c.topLine);
}

// In 20 columns the icons with their corners take 5 at either side and the blanks 2, which leaves
// 8: "…" and the last 7 characters. In 30 columns a one-digit number leaves 16, just enough for
// "abcdefghijklmnop"; two digits leave 15.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameTitleTest,
    ::testing::Values(
        TitleCase{"ShortTitleIsCentred", 20, "Demo", 1, "╔═[■]══ Demo 1═[↑]═╗"},
        TitleCase{"ShortTitleWithoutNumber", 20, "Demo", wnNoNumber, "╔═[■]══ Demo ══[↑]═╗"},
        // A title too long for the frame keeps its end after "…".
        TitleCase{"LongTitleKeepsItsEnd", 20, "A very long window title", wnNoNumber, "╔═[■] …w title [↑]═╗"},
        TitleCase{"PathKeepsItsFileName", 30, "/home/ann/maps/north/sheet.txt", 3, "╔═[■] …north/sheet.txt 3═[↑]═╗"},
        TitleCase{"TwoDigitsLeaveLessRoom", 30, "/home/ann/maps/north/sheet.txt", 12, "╔═[■] …orth/sheet.txt 12═[↑]═╗"},
        // A title that fits, but would reach the number when centred, moves left.
        TitleCase{"FittingTitleMovesLeftOfTheNumber", 30, "abcdefghijklmnop", 1, "╔═[■] abcdefghijklmnop 1═[↑]═╗"}),
    [](const ::testing::TestParamInfo<TitleCase>& testCase) { return std::string(testCase.param.name); });
}
