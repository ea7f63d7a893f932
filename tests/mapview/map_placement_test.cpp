#include <gtest/gtest.h>
#include <ostream>
#include <vector>
#include "mapview/map_placement.h"
#include "support/support.h"

namespace {
// The desktop of a screen (its rows less the menu bar and the status line),
// a prompt placed by the prompts' rule and the notes of a run.
struct TPlacementCase {
    const char* name;
    int width, height;  // the screen
    int promptWidth;
    int noteLines;  // 0: no note
    TRect expected;
};

void PrintTo(const TPlacementCase& c, std::ostream* os) {
    *os << c.name << " (" << c.width << " x " << c.height << ", prompt " << c.promptWidth << ", note of " << c.noteLines
        << " lines)";
}

TRect DesktopOf(int width, int height) { return TRect(0, 0, width, height - 2); }

// As prompts are placed: centred across; three rows under the desktop's
// top row (desktop row 4) below 43 screen rows, else centred down too.
TRect PromptOn(const TRect& desk, int width, int screenRows) {
    int top = screenRows < 43 ? 4 : (desk.Height() - 5) / 2;
    int left = (desk.Width() - width) / 2;
    return TRect(left, top, left + width, top + 5);
}

// A run's note: 58 columns wide, centred, two rows free under it.
std::vector<TRect> NotesOn(const TRect& desk, int lines) {
    if (!lines) return {};
    int h = lines + 4, w = 58, left = (desk.Width() - w) / 2, top = desk.Height() - h - 2;
    return {TRect(left, top, left + w, top + h)};
}

class MapPlacementTest : public ::testing::TestWithParam<TPlacementCase> {};

const TPlacementCase cases[] = {
    // Too little room between the prompt and the note: the rows under the
    // prompt and its shadow, over the note.
    {"SmallScreenCoversTheNote", 80, 24, 40, 2, TRect(0, 10, 80, 22)},
    {"SmallScreenWithoutANote", 80, 24, 50, 0, TRect(0, 10, 80, 22)},
    {"TwentyFiveRows", 80, 25, 60, 1, TRect(0, 10, 80, 23)},
    // Room enough above the note: the note stays in sight.
    {"ThirtyRowsLeavesTheNote", 100, 30, 40, 2, TRect(0, 10, 100, 20)},
    // Wide: the side beside the prompt is larger than the rows under it.
    {"WideScreenBeside", 200, 50, 40, 2, TRect(0, 0, 80, 40)},
};
}

TEST_P(MapPlacementTest, TakesTheLargestFreeAreaOrTheRowsUnderThePrompt) {
    const TPlacementCase& c = GetParam();
    TRect desk = DesktopOf(c.width, c.height);
    EXPECT_EQ(MapBoundsBeside(desk, PromptOn(desk, c.promptWidth, c.height), NotesOn(desk, c.noteLines)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapPlacementTest, ::testing::ValuesIn(cases), TPrintedCaseName());

TEST(MapPlacement, NeverCoversThePromptOrItsShadowAndStaysOnTheDesktop) {
    for (int width = 80; width <= 240; width += 7)
        for (int height = 24; height <= 70; height += 3)
            for (int promptWidth : {40, 50, 60})
                for (int notes : {0, 1, 2}) {
                    TRect desk = DesktopOf(width, height);
                    TRect prompt = PromptOn(desk, promptWidth, height);
                    TRect map = MapBoundsBeside(desk, prompt, NotesOn(desk, notes));
                    TRect shadowed(prompt.a.x, prompt.a.y, prompt.b.x + 2, prompt.b.y + 1);
                    TRect overlap = map;
                    overlap.Intersect(shadowed);
                    EXPECT_TRUE(overlap.Empty()) << width << " x " << height << ", prompt " << promptWidth;
                    TRect inside = map;
                    inside.Intersect(desk);
                    EXPECT_EQ(inside, map) << width << " x " << height;
                    EXPECT_GE(map.Height(), 8) << width << " x " << height;
                }
}
