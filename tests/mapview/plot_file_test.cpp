/*
 * Plots data files through the File menu of the running program and checks what opens: which
 * window a plot goes to, how the lines of the file become strokes and marks, and which warnings,
 * questions and errors appear. A test writes its files first, puts Plot steps on the driver, and
 * after Run looks through the desktop's map windows. Messages are caught by steps while they are
 * on screen, before the key that answers them. The last test calls JoinChoice directly, without
 * the program.
 */
#include <gmock/gmock.h>
#include "digitizing/tablet_run_fixture.h"
#include "files/help_window.h"
#include "mapview/live_map.h"
#include "mapview/map_window.h"
#include "mapview/plot_file.h"

namespace {
using ::testing::HasSubstr;
using Strokes = std::vector<std::vector<TWorldPoint>>;

const std::string crlf = "\r\n";

class PlotFileTest : public TabletRunTest {
protected:
    PlotFileTest() { HelpFileName = std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP"; }
    // Steps: File > Plot A File... with the name typed.
    void Plot(const std::string& name) {
        // Sent from a step, so that it takes effect only when the steps before it have been
        // played; this is what lets a test plot several files in a row.
        driver.Then([this] { Command(cmPlotFile); });
        ChooseFile(name);
    }
    // Lists the map windows in the order of the desktop's children and skips windows of other
    // types. The live map has the same type, so it is counted too when it is open.
    std::vector<TMapViewWindow*> MapWindows() const {
        std::vector<TMapViewWindow*> maps;
        for (TView* v : app.deskTop->Children())
            if (auto* m = dynamic_cast<TMapViewWindow*>(v)) maps.push_back(m);
        return maps;
    }
    static Strokes StrokesOf(const TCanvasLayer& layer) {
        Strokes s;
        for (size_t i = 0; i < layer.StrokeCount(); ++i) s.emplace_back(layer.Stroke(i).begin(), layer.Stroke(i).end());
        return s;
    }
};

std::string Pair(const std::string& x, const std::string& y) { return Coords(x, y) + crlf; }
}

TEST_F(PlotFileTest, ALinesFileOpensInAMapWindowOfItsOwnAsStrokesBrokenAtEndline) {
    WriteFile("l.dat",
              Pair("0.00", "0.00") + Pair("0.00", "100.00") + "ENDLINE" + crlf + Pair("50.00", "50.00") +
                  Pair("90.00", "50.00") + "ENDLINE" + crlf);
    std::string screen;
    Plot("l.dat");
    driver.Then([&] { screen = Screen(); });
    Run();
    auto maps = MapWindows();
    ASSERT_EQ(maps.size(), 1u) << screen;
    EXPECT_EQ(maps[0]->title, Path("l.dat"));
    EXPECT_EQ(maps[0]->helpCtx, hcMapWindow);
    // One layer for the file, where the live map has two.
    ASSERT_EQ(maps[0]->Canvas()->LayerCount(), 1u);
    EXPECT_EQ(StrokesOf(maps[0]->Canvas()->Layer(0)), (Strokes{{{0, 0}, {0, 100}}, {{50, 50}, {90, 50}}}));
    EXPECT_EQ(LiveMap(), nullptr) << "a plot is not the live map";
    // A braille cell with its left column filled: only the upright stroke, from (0, 0) to (0,
    // 100), can give that.
    EXPECT_THAT(screen, HasSubstr("⡇")) << "the strokes are drawn:\n" << screen;
}

TEST_F(PlotFileTest, AFileChosenWithAMapWindowInFrontIsAddedToItInAColourOfItsOwn) {
    WriteFile("a.dat", Pair("0.00", "0.00") + Pair("10.00", "10.00") + "ENDLINE" + crlf);
    // A text longer than any elevation: a wells file, no doubt.
    WriteFile("b.dat", Pair("1.00", "1.00").substr(0, 22) + "  Smith #1, dry hole" + crlf);
    Plot("a.dat");
    Plot("b.dat");
    Run();
    auto maps = MapWindows();
    ASSERT_EQ(maps.size(), 1u);
    TCanvasView* canvas = maps[0]->Canvas();
    ASSERT_EQ(canvas->LayerCount(), 2u);
    EXPECT_NE(canvas->Layer(0).colour, canvas->Layer(1).colour);
    ASSERT_EQ(canvas->Layer(1).Marks().size(), 1u) << "a wells file: dots";
    EXPECT_EQ(canvas->Layer(1).Marks()[0].at, (TWorldPoint{1, 1}));
    // The corner (10, 10) belongs to the first file. Adding a file whose only point is (1, 1) must
    // not narrow the view to that point.
    EXPECT_TRUE(canvas->Projection().Visible().Contains({10, 10})) << "everything in sight";
}

TEST_F(PlotFileTest, WithAnotherWindowInFrontAFileOpensANewMapWindow) {
    WriteFile("a.dat", Pair("0.00", "0.00") + "ENDLINE" + crlf);
    Plot("a.dat");
    // Puts a file window in front of the first map, so that the second plot finds no map window
    // there to add to.
    driver.Then([&] { Command(cmViewFile); });
    ChooseFile("a.dat");
    Plot("a.dat");
    Run();
    EXPECT_EQ(MapWindows().size(), 2u);
}

TEST_F(PlotFileTest, WithTheLiveMapInFrontAFileOpensAMapWindowOfItsOwn) {
    WriteFile("a.dat", Pair("5.00", "5.00") + "ENDLINE" + crlf);
    Command(cmMapWindow);
    Plot("a.dat");
    Run();
    // The live map and the plot. The live map must not take the file although it is in front,
    // because its layers belong to the calibration and the run.
    EXPECT_EQ(MapWindows().size(), 2u);
    ASSERT_NE(LiveMap(), nullptr);
    EXPECT_EQ(LiveMap()->Canvas()->LayerCount(), 2u) << "the control points and the run only";
}

TEST_F(PlotFileTest, LinesItCannotReadAreCountedAndNamed) {
    // The unreadable lines are the second and fourth of six, counting from 1.
    WriteFile("bad.dat",
              Pair("0.00", "0.00") + "garbage" + crlf + Pair("1.00", "1.00") + "more garbage" + crlf +
                  Pair("2.00", "2.00") + "ENDLINE" + crlf);
    std::string message;
    Plot("bad.dat");
    driver.Then([&] { message = Screen(); }).Key(kbEnter);
    Run();
    EXPECT_THAT(message, HasSubstr("WARNING!")) << message;
    EXPECT_THAT(message, HasSubstr("Cannot read lines 2 and 4 of " + Path("bad.dat"))) << message;
    auto maps = MapWindows();
    ASSERT_EQ(maps.size(), 1u) << "what it can read is drawn";
    // A line that cannot be read is skipped and does not break the stroke: the points on either
    // side of it are joined.
    EXPECT_EQ(StrokesOf(maps[0]->Canvas()->Layer(0)), (Strokes{{{0, 0}, {1, 1}, {2, 2}}}));
}

TEST_F(PlotFileTest, AFileThatMayHoldPointsOrLinesAsksWhetherToJoinThem) {
    // Neither an ENDLINE nor a text after the coordinates, so nothing tells points from a line.
    WriteFile("p.dat", Pair("0.00", "0.00") + Pair("5.00", "5.00") + Pair("9.00", "0.00"));
    std::string question;
    Plot("p.dat");
    driver.Then([&] { question = Screen(); }).Key(kbEnter);  // Yes
    // As above, a file window in front makes the second plot open a window of its own, so both
    // answers can be compared.
    driver.Then([&] { Command(cmViewFile); });
    ChooseFile("p.dat");
    Plot("p.dat");
    driver.Key(GetAltCode('N'));
    Run();
    EXPECT_THAT(question, HasSubstr(Path("p.dat") + " may be a points file or a lines file.")) << question;
    EXPECT_THAT(question, HasSubstr("Join its points into lines?")) << question;
    auto maps = MapWindows();
    ASSERT_EQ(maps.size(), 2u);
    // Relies on the window opened first coming first in the list.
    EXPECT_EQ(StrokesOf(maps[0]->Canvas()->Layer(0)), (Strokes{{{0, 0}, {5, 5}, {9, 0}}})) << "joined";
    EXPECT_EQ(maps[1]->Canvas()->Layer(0).Marks().size(), 3u) << "one by one";
    EXPECT_EQ(maps[1]->Canvas()->Layer(0).StrokeCount(), 0u);
}

TEST_F(PlotFileTest, AnOutcropsFileGivesTicksAlongTheStrike) {
    // Dip direction 270: strike 180, straight down the map.
    WriteFile("o.dat", Coords("3.00", "4.00") + "        1250  270 35  red" + crlf);
    Plot("o.dat");
    Run();
    auto maps = MapWindows();
    ASSERT_EQ(maps.size(), 1u);
    const auto& marks = maps[0]->Canvas()->Layer(0).Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, TMarkKind::tick);
    // Strike 270 - 90 = 180 degrees, pi in radians, as for an outcrop drawn during a run.
    EXPECT_FLOAT_EQ(marks[0].bearing, float(M_PI));
}

TEST_F(PlotFileTest, WhatCannotBeDrawnSaysWhyAndOpensNoWindow) {
    WriteFile("empty.dat", "\r\n  \r\n");
    WriteFile("text.dat", "Dear geologist,\r\nno numbers here.\r\n");
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one.
    WriteFile("binary.dat", std::string("\x01\x00\x02\x00", 4) + crlf);
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"empty.dat", Path("empty.dat") + " holds no coordinates."},
        // The box wraps the rest onto a second line.
        {"text.dat", Path("text.dat") + " is not a data file: no line holds a"},
        {"binary.dat", Path("binary.dat") + " is not a text file."},
        {"missing.dat", "Cannot open file " + Path("missing.dat")},
    };
    // Sized before the steps are made, since each lambda writes to its own entry later.
    std::vector<std::string> shown(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        Plot(cases[i].file);
        // The index is captured by value: the lambdas run in Run, when the loop and its i are
        // gone. The other names outlive Run and can be references.
        driver.Then([&, i] { shown[i] = Screen(); }).Key(kbEnter);
    }
    Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_THAT(shown[i], HasSubstr("ERROR!")) << cases[i].file;
        EXPECT_THAT(shown[i], HasSubstr(cases[i].text)) << shown[i];
    }
    EXPECT_TRUE(MapWindows().empty());
}

TEST_F(PlotFileTest, TheMenuItemStandsAfterPrintAFileAndF1GivesItsHelp) {
    std::string menu, help;
    // Alt+F opens the menu and two steps down reach the item; the hint shown belongs to the
    // selected item.
    driver.Key(GetAltCode('F'))
        .Key(kbDown)
        .Key(kbDown)
        .Then([&] { menu = Screen(); })
        .Key(kbF1)
        .Then([&] { help = Screen(); })
        .Key(kbEsc)
        .Key(kbEsc);
    Run();
    EXPECT_THAT(menu, HasSubstr("Print A File...")) << menu;
    EXPECT_THAT(menu, HasSubstr("Draw a file of digitized data on a map.")) << "the hint of the item";
    EXPECT_THAT(help, HasSubstr("Draws a data file of any run in a Map window")) << help;
}

// A question is worth asking only if the answer changes the drawing: one candidate must join its
// points and another must not.
TEST(JoinChoice, OnlyAGuessBetweenSegmentsAndPointsAsks) {
    TKindGuess g;
    g.Verdict = TGuessVerdict::Ambiguous;
    g.Candidates = {TDataKind::Points, TDataKind::Lines};
    auto c = JoinChoice(g);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->joined, TDataKind::Lines);
    EXPECT_EQ(c->apart, TDataKind::Points);
    g.Candidates = {TDataKind::Wells, TDataKind::Positions, TDataKind::Contours};
    c = JoinChoice(g);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->joined, TDataKind::Contours);
    // Positions would do as well, but the first of the kinds that stay apart is taken.
    EXPECT_EQ(c->apart, TDataKind::Wells);
    g.Candidates = {TDataKind::Wells, TDataKind::Positions};
    EXPECT_FALSE(JoinChoice(g)) << "they draw alike";
    // The same candidates that led to a question above give none when the verdict is sure.
    g.Verdict = TGuessVerdict::Sure;
    g.Candidates = {TDataKind::Points, TDataKind::Lines};
    EXPECT_FALSE(JoinChoice(g));
}
