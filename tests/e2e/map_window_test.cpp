// The Map window at the simulated tablet: a map calibrated from four points,
// an L traced in a lines run and seen on the map with the puck's cross,
// then the run's file plotted, which shows the same L.
#include <algorithm>
#include <map>
#include <set>
#include "tablet_session.h"
#include "toolkit/text.h"

using namespace tablet_session;

namespace {
// The dots a window's braille cells show, as (column, row) in dots of its
// interior, read from the screen: the window is the one whose top frame
// row holds title, its interior the cells inside its frame.
struct TDots {
    std::set<std::pair<int, int>> dots;
    bool Has(int x, int y) const { return dots.count({x, y}) > 0; }
};

TDots WindowDots(const std::string& screen, const std::string& title) {
    std::istringstream in(screen);
    std::vector<std::u32string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(DecodeUtf8(row));
    std::u32string want = DecodeUtf8(title);
    TDots d;
    size_t top = 0, left = 0, right = 0;
    for (; top < rows.size(); ++top) {
        size_t at = rows[top].find(want);
        if (at == std::u32string::npos) continue;
        left = rows[top].find_last_of(U"┌╔", at);
        right = rows[top].find_first_of(U"┐╗", at);
        break;
    }
    if (top == rows.size() || left == std::u32string::npos || right == std::u32string::npos) return d;
    for (size_t y = top + 1; y < rows.size() && rows[y].size() > left && rows[y][left] != U'└' && rows[y][left] != U'╚';
         ++y)
        for (size_t x = left + 1; x < right && x < rows[y].size(); ++x) {
            char32_t c = rows[y][x];
            if (c < 0x2800 || c > 0x28FF) continue;
            unsigned bits = unsigned(c - 0x2800);
            static const int column[8] = {0, 0, 0, 1, 1, 1, 0, 1}, row[8] = {0, 1, 2, 0, 1, 2, 3, 3};
            for (int b = 0; b < 8; ++b)
                if (bits & (1u << b)) d.dots.insert({int(x - left - 1) * 2 + column[b], int(y - top - 1) * 4 + row[b]});
        }
    return d;
}

// An L in the dots: a column of dots down to a row of dots going right from
// its foot. Its arms' lengths in dots, or zeros when there is none. Dots
// within one of the outermost ones (a calibration's outline) are left out.
struct TEll {
    int down = 0, across = 0;
    int footX = 0, footY = 0;  // the corner
    int endX = 0;              // the across arm's far end
};

TEll FindEll(const TDots& all, bool withoutOutline) {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (auto [x, y] : all.dots) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    TDots d;
    for (auto [x, y] : all.dots)
        if (!withoutOutline || (x > minX + 1 && x < maxX - 1 && y > minY + 1 && y < maxY - 1)) d.dots.insert({x, y});
    std::map<int, int> perColumn, perRow;
    for (auto [x, y] : d.dots) {
        ++perColumn[x];
        ++perRow[y];
    }
    TEll l;
    if (d.dots.empty()) return l;
    auto column =
        std::max_element(perColumn.begin(), perColumn.end(), [](auto a, auto b) { return a.second < b.second; });
    auto row = std::max_element(perRow.begin(), perRow.end(), [](auto a, auto b) { return a.second < b.second; });
    l.footX = column->first;
    l.footY = row->first;
    while (d.Has(l.footX, l.footY - l.down - 1)) ++l.down;
    while (d.Has(l.footX + l.across + 1, l.footY)) ++l.across;
    l.endX = l.footX + l.across;
    return l;
}

class MapWindowSessionTest : public TTabletSessionTest {};
}

TEST_F(MapWindowSessionTest, AnLTracedInALinesRunShowsOnTheMapWithThePuckAndPlotsTheSame) {
    TScriptedTablet tablet(dir / "tablet", dir / "tablet.log");
    ASSERT_TRUE(tablet.Ready());
    TTmuxSession s(Command());
    StartSetUp(s);
    if (HasFatalFailure()) return;

    // Calibrate: the tablet's 1000..9000 is the map's 0..1000.
    CalibrateMap(s, tablet, {{{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}}},
                 {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}});
    if (HasFatalFailure()) return;
    Expect(s, "Digitize SOUTH end of north-striking line...");
    s.Keys("Escape");
    ExpectGone(s, "Digitize SOUTH end of north-striking line...");

    // The L: down from (2000, 8000) to (2000, 2000), then right to (6000,
    // 2000), a record every 250 counts, the button held.
    StartRun(s, "l", "ell.dat");
    Expect(s, "Digitizing lines...");
    size_t records = 0;
    for (long y = 8000; y >= 2000; y -= 250, ++records) tablet.PressAt(2000, y);
    for (long x = 2250; x <= 6000; x += 250, ++records) tablet.PressAt(x, 2000);
    ExpectFileLines(s, dir / "ell.dat", records);
    if (HasFatalFailure()) return;
    TEll live;
    std::string liveScreen;
    for (int waited = 0; waited < 5000; waited += 100) {
        liveScreen = s.Capture();
        live = FindEll(WindowDots(liveScreen, " Map "), true);
        TDots d = WindowDots(liveScreen, " Map ");
        // The cross at the puck, the L's far end: its arms reach two dots
        // above and below the line.
        if (live.across > 0 && d.Has(live.endX - 2, live.footY - 2) && d.Has(live.endX - 2, live.footY + 2)) break;
        TTmuxSession::Pause(100);
    }
    TDots liveDots = WindowDots(liveScreen, " Map ");
    // 6000 and 4000 counts: 750 and 500 of the map, drawn to one scale.
    EXPECT_GT(live.down, 15) << liveScreen;
    EXPECT_NEAR(double(live.down) / (live.across - 2), 1.5, 0.2) << "the cross adds two dots across\n" << liveScreen;
    EXPECT_TRUE(liveDots.Has(live.endX - 2, live.footY - 2) && liveDots.Has(live.endX - 2, live.footY + 2))
        << "the cross at the puck\n"
        << liveScreen;
    s.Keys("Escape");
    ExpectGone(s, "Digitizing lines...");

    // The run's file plotted: the L once more, in a window of its own.
    s.Keys("M-f");
    Expect(s, "Plot A File...");
    s.Keys("l");
    Expect(s, "Select file to plot:");
    s.Keys("ell.dat Enter");
    Expect(s, "Join its points into lines?");
    s.Keys("Enter");
    Expect(s, "ell.dat ═");
    std::string plotScreen = s.Capture();
    TEll plotted = FindEll(WindowDots(plotScreen, "ell.dat"), false);
    EXPECT_GT(plotted.down, 15) << plotScreen;
    EXPECT_NEAR(double(plotted.down) / plotted.across, 1.5, 0.2) << plotScreen;
    s.Keys("M-x");
    ASSERT_TRUE(s.WaitDead()) << s.Capture();
    EXPECT_EQ(FileLines(dir / "ell.dat").size(), records);
}
