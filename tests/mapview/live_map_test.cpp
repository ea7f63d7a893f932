/*
 * Drives the program with scripted keys, commands and tablet positions and checks what the live
 * map shows. The steps put on driver are played by Run, so a state midway is caught in a Then
 * lambda and compared after Run. Layer 0 of the canvas holds the control points and layer 1 the
 * features of the current run. Settings is shared with the program and is mostly set up before
 * Run. Several tests read the written file back with PlotOf and require the map to hold the same.
 */
#include <gmock/gmock.h>
#include <cmath>
#include <numbers>
#include "digitizing/tablet_run_fixture.h"
#include "files/help_window.h"
#include "host/file_device.h"
#include "host/host.h"
#include "mapview/live_map.h"
#include "mapview/feature_marks.h"
#include "mapview/map_window.h"

namespace {
using ::testing::HasSubstr;

class LiveMapTest : public TabletRunTest {
protected:
    // The tests that press F1 compare real help text, so the help file is taken from the source
    // tree.
    LiveMapTest() { HelpFileName = std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP"; }
    // Looked up afresh at each call, because the map opens and closes while the steps play. It is
    // null while no live map is open; the lambdas that use it unchecked must come after the step
    // that opens the map.
    TCanvasView* Canvas() const { return LiveMap() ? LiveMap()->Canvas() : nullptr; }
    // Steps: the known point digitized at raw (rx, ry) and its map
    // coordinates typed and accepted.
    void KnownPoint(long rx, long ry, const std::string& mx, const std::string& my) {
        Point(rx, ry);
        driver.Type(mx).Key(kbEnter).Type(my).Key(kbF9);
    }
    // The control points the live map shows, in order.
    std::vector<TWorldPoint> ControlPoints() const {
        // Also empty when no map is open, so an empty list alone does not prove that the map shows
        // no points.
        std::vector<TWorldPoint> points;
        if (Canvas())
            for (const TMark& m : Canvas()->Layer(0).Marks()) points.push_back(m.at);
        return points;
    }
};

}

TEST_F(LiveMapTest, WindowMapOpensItAndF1GivesItsHelp) {
    std::string help;
    Command(cmMapWindow);
    // The screen is caught between F1 and Esc; after Run the help would no longer be on it.
    driver.Key(kbF1).Then([&] { help = Screen(); }).Key(kbEsc);
    Run();
    ASSERT_NE(LiveMap(), nullptr);
    EXPECT_EQ(LiveMap()->title, "Map");
    EXPECT_EQ(LiveMap()->helpCtx, hcMapWindow);
    EXPECT_THAT(help, HasSubstr("+ and - zoom in and out at the puck's cross")) << help;
    EXPECT_EQ(LiveMap()->owner, app.deskTop) << "Esc closed the help, not the map";
}

TEST_F(LiveMapTest, TheStatusLineNamesTheMapsKeys) {
    std::string status;
    Command(cmMapWindow);
    // Rows count from 0, so 24 is the last row of the 25-row screen.
    driver.Then([&] { status = Row(24); });
    Run();
    EXPECT_EQ(status, " F1 Help  F3 Close  F9 Coords on/off  +/- Zoom  ↑↓←→ Pan  Home All │ Map window");
}

TEST_F(LiveMapTest, ASecondWindowMapBringsTheSameWindowToTheFrontAndF3ClosesIt) {
    TMapViewWindow* first = nullptr;
    Command(cmMapWindow);
    driver.Then([&] {
        // Kept only to compare with the front window later. The command that follows opens a file
        // window over the map, so the map has to be brought forward again.
        first = LiveMap();
        Command(cmViewFile);
    });
    driver.Type("VORNEL.DEF").Key(kbEnter);
    driver.Then([&] { Command(cmMapWindow); }).Idle();
    // Compared before F3 is played, while the window still exists. A second map window would show
    // here as a different pointer.
    driver.Then([&] { EXPECT_EQ(app.deskTop->Current(), first); }).Key(kbF3);
    Run();
    EXPECT_EQ(LiveMap(), nullptr) << "closed";
}

TEST_F(LiveMapTest, TheCrossFollowsThePuckInMapCoordinatesWhileTheTabletIsOn) {
    // Map = twice the raw position, moved by (100, 0).
    Settings.Calib.Matrix = {{{2, 0, 0}, {0, 2, 0}, {100, 0, 1}}};
    // Starts at the opposite of what is expected, as the flags of the other tests mostly do, so a
    // lambda that never ran makes the test fail.
    bool crossBeforeF9 = true;
    TWorldPoint at, later;
    bool afterOff = true;
    Command(cmMapWindow);
    driver.Idle().Then([&] { crossBeforeF9 = Canvas()->CrossShown(); }).Key(kbF9);
    // The false means the button is not pressed: the cross follows a puck that is only moved.
    Send(10, 20, false);
    driver.Then([&] { at = Canvas()->Cross(); });
    Send(-5, 7, false);
    driver.Then([&] { later = Canvas()->Cross(); }).Key(kbF9).Idle().Then([&] { afterOff = Canvas()->CrossShown(); });
    Run();
    EXPECT_FALSE(crossBeforeF9) << "no tablet, no cross";
    // From raw (10, 20): 2 * 10 + 100 = 120 and 2 * 20 = 40.
    EXPECT_EQ(at, (TWorldPoint{120, 40}));
    // From raw (-5, 7): 2 * -5 + 100 = 90 and 2 * 7 = 14.
    EXPECT_EQ(later, (TWorldPoint{90, 14}));
    EXPECT_FALSE(afterOff);
}

TEST_F(LiveMapTest, APositionWithNoPlaceOnTheMapShowsNoCrossAsTheTopLineShowsNone) {
    // w = x - 100: the vanishing line x = 100 has no map position, and the
    // control points lie beyond it at x 200 to 300: a position on the other
    // side is mirrored through infinity, no place on the map either.
    Settings.Calib.Matrix = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -100}}};
    // The first two numbers of each entry are the raw position. Here w runs from 100 to 200, so
    // positive w is the side of the map. The three positions sent below give w = 0 at x = 100, w =
    // 100 at x = 200 and w = -50 at x = 50.
    Settings.ControlPoints = {{200, 0, 0, 0}, {300, 0, 0, 0}, {300, 50, 0, 0}, {200, 50, 0, 0}};
    bool onLine = true, beside = false, mirrored = true;
    std::string topMirrored;
    Command(cmMapWindow);
    driver.Key(kbF9);
    Send(100, 5, false);
    driver.Then([&] { onLine = Canvas()->CrossShown(); });
    Send(200, 5, false);
    driver.Then([&] { beside = Canvas()->CrossShown(); });
    Send(50, 5, false);
    driver.Then([&] {
        mirrored = Canvas()->CrossShown();
        // The last 24 columns of the top row, where the position is displayed: 56 + 24 = 80.
        topMirrored = Region(56, 0, 24, 1);
    });
    Run();
    EXPECT_FALSE(onLine);
    EXPECT_TRUE(beside);
    EXPECT_FALSE(mirrored);
    EXPECT_EQ(topMirrored, " -- no map position --  ") << "the coordinate display agrees";
}

// At 80 x 25 the map takes the rows under the prompt; the prompt passes it
// the keys that zoom and pan, and still ends a segment at Enter.
TEST_F(LiveMapTest, ARunOpensTheMapUnderItsPromptAndPassesItTheMapKeys) {
    TRect bounds;
    double scaleBefore = 0, zoomed = 0, back = 0;
    bool followingAfterPan = true, followingAfterHome = false;
    TWorldPoint centreBefore, panned;
    Command(cmDigitizeLines);
    ChooseFile("keys.dat");
    Send(100, 100);
    driver.Then([&] {
        bounds = LiveMap()->GetBounds();
        scaleBefore = Canvas()->Projection().Scale();
        centreBefore = Canvas()->Projection().Centre();
    });
    // This key doubles the scale and the next one halves it again, so the pan is measured at the
    // scale the centre was first taken at.
    driver.Key(0x0D2B, 0).Then([&] { zoomed = Canvas()->Projection().Scale(); });
    driver.Key(0x0C2D).Key(kbRight).Then([&] {
        back = Canvas()->Projection().Scale();
        panned = Canvas()->Projection().Centre();
        // Panning by hand must stop the map from following the puck, or the next position could
        // move the view back. Home, below, turns following on again.
        followingAfterPan = Canvas()->Following();
    });
    driver.Key(kbHome).Then([&] { followingAfterHome = Canvas()->Following(); });
    // Enter is not a map key, so it must still reach the prompt and write ENDLINE; Esc then ends
    // the run.
    driver.Key(kbEnter).Key(kbEsc);
    Run();
    // The prompt takes desktop rows 4 to 8 and its shadow row 9, so the map starts at 10. The
    // desktop is the 25 rows less menu bar and status line, so it ends at 23.
    EXPECT_EQ(bounds, TRect(0, 10, 80, 23)) << "under the prompt and its shadow, to the desktop's bottom";
    EXPECT_DOUBLE_EQ(zoomed, 2 * scaleBefore);
    EXPECT_DOUBLE_EQ(back, scaleBefore);
    EXPECT_GT(panned.x, centreBefore.x);
    EXPECT_FALSE(followingAfterPan);
    EXPECT_TRUE(followingAfterHome);
    EXPECT_EQ(FileText("keys.dat"), Coords("100.00", "100.00") + "\r\nENDLINE\r\n") << "Enter still ends the segment";
}

TEST_F(LiveMapTest, TheWheelOverTheMapZoomsWhileAPromptWaits) {
    double before = 0, after = 0, overPrompt = 0;
    Command(cmDigitizePoints);
    ChooseFile("wheel.dat");
    driver.Then([&] { before = Canvas()->Projection().Scale(); });
    // The wheel is given in screen rows, one more than desktop rows because of the menu bar. Row
    // 16 is desktop row 15, on the map; row 6 in the next step is desktop row 5, on the prompt.
    driver.Wheel(40, 16, -1).Then([&] { after = Canvas()->Projection().Scale(); });
    driver.Wheel(40, 6, -1).Then([&] { overPrompt = Canvas()->Projection().Scale(); });
    driver.Key(kbEsc);
    Run();
    EXPECT_DOUBLE_EQ(after, 2 * before);
    EXPECT_DOUBLE_EQ(overPrompt, after) << "the wheel over the prompt is not the map's";
}

TEST_F(LiveMapTest, OnALargerScreenTheMapLeavesTheNoteInSight) {
    std::string screen;
    TRect bounds;
    // The command waits in a Then step until the resize has been played, so the run places its
    // windows on the larger screen.
    driver.ResizeTo(100, 30).Idle();
    driver.Then([&] { Command(cmDigitizeLines); });
    ChooseFile("large.dat");
    driver.Then([&] {
        screen = Rows(0, 29);
        bounds = LiveMap()->GetBounds();
    });
    driver.Key(kbEsc);
    Run();
    EXPECT_THAT(screen, HasSubstr("Hold down button while tracing lines."));
    // The desktop is 30 - 2 = 28 rows high, but the map stops at row 20 and leaves the rows below
    // it to the note.
    EXPECT_EQ(bounds, TRect(0, 10, 100, 20));
}

TEST_F(LiveMapTest, ACalibrationShowsItsPointsInTabletCountsThenTheControlPointsOnTheMap) {
    // Both start at the wrong space, so each must really be read during the run.
    TMapSpace during = TMapSpace::map, inReview = TMapSpace::tablet;
    std::vector<TWorldPoint> afterTwo, reviewed;
    Command(cmCalibrateMap);
    driver.Key(kbF9);
    // The raw square has sides of 8000 counts and the typed one sides of 400, so marks in tablet
    // counts cannot be mistaken for marks in map coordinates.
    KnownPoint(1000, 1000, "0", "0");
    KnownPoint(9000, 1000, "400", "0");
    driver.Then([&] {
        during = LiveMapSpace();
        afterTwo = ControlPoints();
    });
    KnownPoint(9000, 9000, "400", "400");
    KnownPoint(1000, 9000, "0", "400");
    // The "Calibration" window: the points under review, in map coordinates.
    driver.Then([&] {
        inReview = LiveMapSpace();
        reviewed = ControlPoints();
    });
    driver.Key(kbF9);
    driver.Key(kbEsc);  // no north
    Run();
    EXPECT_EQ(during, TMapSpace::tablet);
    EXPECT_THAT(afterTwo, ::testing::ElementsAre(TWorldPoint{1000, 1000}, TWorldPoint{9000, 1000}));
    // One list serves twice: the points under review and those left after acceptance must both be
    // the typed coordinates, in the order they were entered.
    const std::vector<TWorldPoint> onTheMap = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    EXPECT_EQ(inReview, TMapSpace::map);
    EXPECT_THAT(reviewed, ::testing::ElementsAreArray(onTheMap));
    EXPECT_EQ(LiveMapSpace(), TMapSpace::map);
    EXPECT_EQ(Settings.ControlPoints.size(), 4u) << "accepted";
    EXPECT_THAT(ControlPoints(), ::testing::ElementsAreArray(onTheMap));
    // One stroke: the closed outline that goes with the rings.
    EXPECT_EQ(Canvas()->Layer(0).StrokeCount(), 1u) << "and their outline";
}

TEST_F(LiveMapTest, ALonLatCalibrationNarrowsLongitudeByTheCosineOfTheLatitude) {
    double duringPoints = 0;
    Command(cmCalibrateMap);
    driver.Key(kbDown).Key(kbF9);  // Lon-Lat
    KnownPoint(1000, 1000, "-120", "60");
    KnownPoint(9000, 1000, "-118", "60");
    // Caught after two points, while the map still shows raw counts, to which no latitude applies.
    driver.Then([&] { duringPoints = Canvas()->Projection().XScale(); });
    KnownPoint(9000, 9000, "-118", "61");
    KnownPoint(1000, 9000, "-120", "61");
    driver.Key(kbF9);
    driver.Key(kbEsc);  // no north
    Run();
    ASSERT_TRUE(Settings.Calib.LonLat);
    EXPECT_EQ(duringPoints, 1) << "tablet counts have one scale";
    // 60.5 is the middle of the latitudes 60 and 61 of the control points; its cosine is about
    // 0.492.
    EXPECT_NEAR(Canvas()->Projection().XScale(), std::cos(60.5 * std::numbers::pi / 180), 1e-12);
    // Two degrees of longitude at 60.5 degrees are about as long as one of
    // latitude: the outline is nearly square on the screen.
    TDotPoint sw = Canvas()->Projection().ToDots({-120, 60}), ne = Canvas()->Projection().ToDots({-118, 61});
    // Width over height: 2 degrees * 0.492 against 1 degree, about 0.985. Dots count downwards, so
    // the southern y is the larger one and is not the one subtracted.
    EXPECT_NEAR((ne.x - sw.x) / (sw.y - ne.y), 2 * std::cos(60.5 * std::numbers::pi / 180), 1e-9);
}

TEST_F(LiveMapTest, ACalibrationLeftUnfinishedShowsTheControlPointsInUseAgain) {
    std::vector<TWorldPoint> inUse = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Only the map coordinates matter here, so the raw positions stay 0. Having points at all is
    // what makes the calibration ask about the saved ones, which Alt+N answers below.
    for (TWorldPoint p : inUse) Settings.ControlPoints.push_back({0, 0, p.x, p.y});
    std::vector<TWorldPoint> during;
    Command(cmCalibrateMap);
    driver.Key(kbF9);
    driver.Key(GetAltCode('N'));  // the saved points are not pressed again
    KnownPoint(1000, 1000, "0", "0");
    driver.Then([&] { during = ControlPoints(); });
    driver.Key(kbEsc).Key(kbEsc);  // back to the first point, then out
    Run();
    // Just the new point, in raw counts: the points in use are hidden during the calibration, not
    // mixed with it.
    EXPECT_THAT(during, ::testing::ElementsAre(TWorldPoint{1000, 1000}));
    EXPECT_EQ(LiveMapSpace(), TMapSpace::map);
    EXPECT_THAT(ControlPoints(), ::testing::ElementsAreArray(inUse));
}

namespace {
// What a layer holds, for comparing two: its marks and its strokes.
struct TLayerContents {
    // A mark's place and kind, in the order drawn, so that a test can compare one mark as a pair.
    std::vector<std::pair<TWorldPoint, TMarkKind>> marks;
    // One entry for each mark, at the same index. Kept apart so that tests of dots need not name a
    // bearing.
    std::vector<float> bearings;
    std::vector<std::vector<TWorldPoint>> strokes;
    // Compares the three lists exactly, order included. The colour of a layer is not held, so a
    // run's layer and a plot's can be equal whatever their colours.
    bool operator==(const TLayerContents&) const = default;
};

// Copies everything out, so a state caught midway stays as it was while the run goes on adding to
// the layer or empties it.
TLayerContents Contents(const TCanvasLayer& layer) {
    TLayerContents c;
    for (const TMark& m : layer.Marks()) {
        c.marks.push_back({m.at, m.kind});
        c.bearings.push_back(m.bearing);
    }
    for (size_t i = 0; i < layer.StrokeCount(); ++i)
        c.strokes.emplace_back(layer.Stroke(i).begin(), layer.Stroke(i).end());
    return c;
}

// The layer a plot of the file would draw, read as kind.
TLayerContents PlotOf(const std::string& path, TDataKind kind) {
    // Reads the finished file with the reader and AddFeature, independently of the map on screen.
    // The kind is given, not guessed, so a short file cannot be taken for another kind.
    TFileByteSource source;
    // EXPECT, not ASSERT: an ASSERT returns without a value, which does not compile in a function
    // that returns one.
    EXPECT_TRUE(source.Open(path)) << path;
    // Under the axis transform the file has Y first, and the reader must be told, or the features
    // would come back with x and y swapped.
    TDataFileReader reader(source, kind, Settings.Calib.Kind == ckAxis);
    TCanvasLayer layer;
    TDataFeature f;
    while (reader.Next(f)) AddFeature(layer, kind, f);
    return Contents(layer);
}

using Strokes = std::vector<std::vector<TWorldPoint>>;
}

TEST_F(LiveMapTest, ALinesRunDrawsItsSegmentsAsTheyAreWrittenBrokenAtEnter) {
    TLayerContents during;
    Command(cmDigitizeLines);
    ChooseFile("l.dat");
    Send(10, 10);
    Send(10, 50);
    Send(40, 50, false);  // not pressed: not a point of the line
    Send(40, 50);
    driver.Key(kbEnter);
    Send(100, 0);
    // One point after Enter: the new stroke exists as soon as its first point is written, before
    // there is a line to see.
    driver.Then([&] { during = Contents(Canvas()->Layer(1)); });
    Send(120, 0);
    driver.Key(kbEsc);
    Run();
    EXPECT_EQ(during.strokes, (Strokes{{{10, 10}, {10, 50}, {40, 50}}, {{100, 0}}}));
    TLayerContents shown = Contents(Canvas()->Layer(1));
    EXPECT_EQ(shown.strokes, (Strokes{{{10, 10}, {10, 50}, {40, 50}}, {{100, 0}, {120, 0}}}));
    // The comparison is exact, so the positions in these tests must survive being written with two
    // decimals.
    EXPECT_EQ(shown, PlotOf(Path("l.dat"), TDataKind::Lines)) << "the map shows what the file holds";
}

TEST_F(LiveMapTest, APointsRunMarksEachPointAndANewRunForgetsTheLastOnesFeatures) {
    TLayerContents first;
    Command(cmDigitizePoints);
    ChooseFile("p.dat");
    Point(1, 2);
    Point(3, 4);
    driver.Key(kbEsc).Then([&] {
        // Caught after Esc: the features stay on the map when their run is over, and only the
        // start of the next run clears them.
        first = Contents(Canvas()->Layer(1));
        Command(cmDigitizeLines);
    });
    ChooseFile("next.dat");
    driver.Key(kbEsc);
    Run();
    ASSERT_EQ(first.marks.size(), 2u);
    EXPECT_EQ(first.marks[1], (std::pair{TWorldPoint{3, 4}, TMarkKind::dot}));
    EXPECT_EQ(first, PlotOf(Path("p.dat"), TDataKind::Points));
    // The lines run was given no position, so anything found here would be left from the points
    // run.
    EXPECT_TRUE(Canvas()->Layer(1).Empty()) << "the lines run starts with nothing drawn";
}

TEST_F(LiveMapTest, AWellIsDrawnOnceItsDataAreTakenAndNotWhenTheyAreCancelled) {
    // A count the run cannot give, so that 0 proves the lambda ran.
    size_t whileAsked = 99;
    Command(cmDigitizeWells);
    ChooseFile("w.dat");
    Send(5, 6);
    // Caught while the window for the well's data waits: the position is taken but nothing is
    // drawn yet.
    driver.Then([&] { whileAsked = Canvas()->Layer(1).Marks().size(); }).Type("W1").Key(kbF9);
    Send(7, 8);
    // The first Esc cancels the data of the second well, the second ends the run, so the file and
    // the map both hold one well.
    driver.Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_EQ(whileAsked, 0u);
    EXPECT_EQ(Contents(Canvas()->Layer(1)), PlotOf(Path("w.dat"), TDataKind::Wells));
    EXPECT_EQ(Canvas()->Layer(1).Marks().size(), 1u);
}

TEST_F(LiveMapTest, AnOutcropIsATickAlongItsStrikeAtItsCentre) {
    // A north direction is set, so that the strike line can be turned into a compass bearing.
    Settings.North.Unset = false;
    Settings.North.Angle = 0;
    Command(cmDigitizeOutcrops);
    ChooseFile("o.dat");
    // Strike line from (100, 100) to (100, 500): dip direction 270, strike 180.
    Point(123, 456);
    // The first press was the outcrop's centre, where the tick must stand; these two only give the
    // direction.
    Point(100, 100);
    Point(100, 500);
    driver.Type("35").Key(kbF9).Key(kbEsc);
    Run();
    const auto& marks = Canvas()->Layer(1).Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, TMarkKind::tick);
    EXPECT_EQ(marks[0].at, (TWorldPoint{123, 456}));
    // The strike is the dip direction less 90: 270 - 90 = 180 degrees, which is pi in radians.
    EXPECT_FLOAT_EQ(marks[0].bearing, float(M_PI));
    EXPECT_EQ(Contents(Canvas()->Layer(1)), PlotOf(Path("o.dat"), TDataKind::Outcrops));
}

TEST_F(LiveMapTest, UnderTheAxisTransformTheLinesAreReadYFirst) {
    Settings.Calib.Kind = ckAxis;
    Command(cmDigitizeLines);
    ChooseFile("axis.dat");
    Send(30, 70);
    driver.Key(kbEsc);
    Run();
    // The identity axis transform: map (30, 70), written "70.00  30.00".
    EXPECT_EQ(FileText("axis.dat"), Coords("70.00", "30.00") + "\r\n");
    // Read without regard to the swapped order, the point would stand at (70, 30).
    EXPECT_EQ(Contents(Canvas()->Layer(1)).strokes, (Strokes{{{30, 70}}}));
}

TEST_F(LiveMapTest, MapRunsOffInTheCompanionFileLeavesTheMapClosedButAnOpenOneStillFollows) {
    Settings.Companion.Set("map.runs", "off");
    bool openedByRun = true, drawn = false;
    Command(cmDigitizeLines);
    ChooseFile("quiet.dat");
    Send(1, 1);
    // The setting only keeps a run from opening the map. The map is then opened by hand, and the
    // second run must draw on it.
    driver.Then([&] { openedByRun = LiveMap() != nullptr; }).Key(kbEsc);
    driver.Then([&] { Command(cmMapWindow); }).Idle();
    driver.Then([&] { Command(cmDigitizeLines); });
    ChooseFile("quiet.dat");
    Send(2, 2);
    driver.Then([&] { drawn = LiveMap() && !Canvas()->Layer(1).Empty(); }).Key(kbEsc);
    Run();
    EXPECT_FALSE(openedByRun);
    EXPECT_TRUE(drawn);
}

// The map shows what the file has, or will have: a point whose write failed
// and was told is not drawn; a traced line held in memory for the disk is.
TEST_F(LiveMapTest, APointTheDiskRefusedIsNotDrawnButAHeldLineIs) {
    TFaultyFileDevice device;
    // The host keeps a pointer to a local object, so ResetHost has to be called before the test
    // returns.
    Host().files = &device;
    TLayerContents points;
    Command(cmDigitizePoints);
    ChooseFile("p.dat");
    Point(1, 1);
    // Set from a step, so that the first point has already been written; a single failure hits the
    // second point and leaves the third to succeed.
    driver.Then([&] { device.failWrites = 1; });
    Point(2, 2);
    driver.Key(kbEnter);  // the box
    Point(3, 3);
    driver.Key(kbEsc).Then([&] {
        points = Contents(Canvas()->Layer(1));
        Command(cmDigitizeLines);
    });
    ChooseFile("l.dat");
    Send(5, 5);
    // The write of (6, 6) fails and the point is held; it goes to the file with a later write, so
    // all three points end up there in order.
    driver.Then([&] { device.failWrites = 1; });
    Send(6, 6);
    Send(7, 7);
    driver.Key(kbEsc).Key(kbEnter);  // the run's end tells the failure
    Run();
    ResetHost();
    EXPECT_EQ(FileText("p.dat"), Coords("1.00", "1.00") + "\r\n" + Coords("3.00", "3.00") + "\r\n");
    EXPECT_EQ(points, PlotOf(Path("p.dat"), TDataKind::Points)) << "the refused point is not on the map";
    EXPECT_EQ(points.marks.size(), 2u);
    EXPECT_EQ(FileText("l.dat"),
              Coords("5.00", "5.00") + "\r\n" + Coords("6.00", "6.00") + "\r\n" + Coords("7.00", "7.00") + "\r\n");
    EXPECT_EQ(Contents(Canvas()->Layer(1)).strokes, (Strokes{{{5, 5}, {6, 6}, {7, 7}}}));
}

// Lines held for a full disk that it still does not take when the run ends
// are lost: the map, which drew them while they waited, forgets them.
TEST_F(LiveMapTest, LinesTheDiskNeverTookAreGoneFromTheMapWhenTheRunEnds) {
    TFaultyFileDevice device;
    Host().files = &device;
    TLayerContents during;
    Command(cmDigitizeLines);
    ChooseFile("full.dat");
    Send(5, 5);
    Send(6, 6);
    // This closes the first segment on disk, and (8, 8) is written after it. What the file will
    // keep is settled before the failures begin.
    driver.Key(kbEnter);  // the ENDLINE goes to the file
    Send(8, 8);
    // More failures than the rest of the run can use up, so the disk still refuses when the run
    // ends.
    driver.Then([&] { device.failWrites = 1000; });
    Send(9, 9);
    driver.Key(kbEnter);  // held with the rest, and the failure told
    // Closes the message about the failure; the run goes on, and the next point is held and drawn
    // too.
    driver.Key(kbEnter);
    Send(10, 10);
    driver.Then([&] { during = Contents(Canvas()->Layer(1)); });
    driver.Key(kbEsc).Key(kbEnter);  // the run's end tells the lines lost
    Run();
    ResetHost();
    EXPECT_EQ(during.strokes, (Strokes{{{5, 5}, {6, 6}}, {{8, 8}, {9, 9}}, {{10, 10}}})) << "drawn while held";
    EXPECT_EQ(FileText("full.dat"),
              Coords("5.00", "5.00") + "\r\n" + Coords("6.00", "6.00") + "\r\nENDLINE\r\n" + Coords("8.00", "8.00") +
                  "\r\n");
    EXPECT_EQ(Contents(Canvas()->Layer(1)), PlotOf(Path("full.dat"), TDataKind::Lines));
    // Of the second segment only (8, 8) reached the file, so (9, 9) goes from its stroke and the
    // stroke of (10, 10) goes altogether. Written out as well, so the result does not rest on
    // PlotOf alone.
    EXPECT_EQ(Contents(Canvas()->Layer(1)).strokes, (Strokes{{{5, 5}, {6, 6}}, {{8, 8}}}));
}

TEST_F(LiveMapTest, WithoutControlPointsALonLatRunTakesItsLatitudeFromWhatItDraws) {
    // A setup whose control points were not kept: map = raw / 10 + (-120, 60).
    Settings.Calib.LonLat = true;
    Settings.Calib.Matrix = {{{0.1, 0, 0}, {0, 0.1, 0}, {-120, 60, 1}}};
    Command(cmDigitizeLines);
    ChooseFile("ll.dat");
    Send(0, 0);
    // Raw (10, 5) gives -120 + 1 = -119 and 60 + 0.5 = 60.5.
    Send(10, 5);
    driver.Key(kbEsc);
    Run();
    ASSERT_TRUE(Settings.ControlPoints.empty());
    EXPECT_EQ(Contents(Canvas()->Layer(1)).strokes, (Strokes{{{-120, 60}, {-119, 60.5}}}));
    // The latitude is that of the first point drawn, 60, and not 60.25, the middle of the two; the
    // tight tolerance tells them apart.
    EXPECT_NEAR(Canvas()->Projection().XScale(), std::cos(60 * std::numbers::pi / 180), 1e-12);
}

TEST_F(LiveMapTest, APointsRunDrawsNothingForAPressWithoutAMapPosition) {
    std::vector<std::pair<TWorldPoint, TMarkKind>> marks;
    // w = x - 10: no map position on the line x = 10.
    Settings.Calib.Matrix = {{{1, 0, 1}, {0, 1, 0}, {0, 0, -10}}};
    Command(cmDigitizePoints);
    ChooseFile("none.dat");
    // w = 12 - 10 = 2 gives (6, 2.5). The next press has w = 0 and no position; the last has w = 4
    // and gives (3.5, 1.5).
    Point(12, 5);
    Point(10, 5);
    Point(14, 6);
    driver.Key(kbEsc);
    Run();
    TLayerContents shown = Contents(Canvas()->Layer(1));
    ASSERT_EQ(shown.marks.size(), 2u);
    EXPECT_EQ(shown.marks[0].first, (TWorldPoint{6, 2.5}));
    EXPECT_EQ(shown.marks[1].first, (TWorldPoint{3.5, 1.5}));
    // The file must have skipped the same press, or it would hold a feature the map lacks.
    EXPECT_EQ(shown, PlotOf(Path("none.dat"), TDataKind::Points));
}

TEST_F(LiveMapTest, TheSetupsControlPointsShowWhenTheMapOpensAndFollowALoadOrAReset) {
    // The false on the third point leaves it out of the fit; it is still shown, in its place in
    // the list, but as a dot.
    Settings.ControlPoints = {{0, 0, 5, 5}, {0, 0, 50, 5}, {0, 0, 50, 50, false}};
    std::vector<TWorldPoint> atOpen, afterChange;
    size_t leftOutMarks = 0;
    Command(cmMapWindow);
    driver.Then([&] {
        atOpen = ControlPoints();
        leftOutMarks = size_t(std::count_if(Canvas()->Layer(0).Marks().begin(), Canvas()->Layer(0).Marks().end(),
                                            [](const TMark& m) { return m.kind == TMarkKind::dot; }));
        // Changes the settings directly, without telling the map. The Idle step that follows gives
        // the map the chance to notice; without it the old points could still be shown.
        Settings.ControlPoints.clear();
    });
    driver.Idle().Then([&] { afterChange = ControlPoints(); });
    Run();
    EXPECT_THAT(atOpen, ::testing::ElementsAre(TWorldPoint{5, 5}, TWorldPoint{50, 5}, TWorldPoint{50, 50}));
    EXPECT_EQ(leftOutMarks, 1u) << "the point left out of the fit is a dot, not a ring";
    EXPECT_TRUE(afterChange.empty());
}

TEST_F(LiveMapTest, TheWindowMenuItemHasItsHintAndF1GivesItsHelp) {
    std::string menu, help;
    // Alt+W opens the menu and two steps down reach the item. The hint is on the screen only while
    // the item is selected, so the screen is caught before F1.
    driver.Key(GetAltCode('W'))
        .Key(kbDown)
        .Key(kbDown)
        .Then([&] { menu = Screen(); })
        .Key(kbF1)
        .Then([&] { help = Screen(); })
        .Key(kbEsc)
        .Key(kbEsc);
    Run();
    EXPECT_THAT(menu, HasSubstr(" Map ")) << menu;
    EXPECT_THAT(menu, HasSubstr("Show what is digitized on a map.")) << "the item's hint";
    EXPECT_THAT(help, HasSubstr("Opens the Map window, which draws what is digitized")) << help;
}
