/*
 * Checks a canvas that draws world coordinates as braille dots, mostly by comparing the characters
 * on the headless screen with a picture in the test. Strokes and marks go into a layer through the
 * canvas, Picture updates the view and reads its cells back, and the projection is asked directly
 * where exact numbers matter. The early tests set a view in which one unit is one dot, so the
 * expected pictures can be worked out by hand. Later ones cover the view that fits itself to its
 * content, colours, and coordinates at the limits of a double.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include "toolkit/canvas_view.h"
#include "window_fixture.h"

namespace {
TWorldBox Box(double x0, double y0, double x1, double y1) {
    TWorldBox b;
    b.Add(TWorldPoint{x0, y0});
    b.Add(TWorldPoint{x1, y1});
    return b;
}

// A canvas of 4 x 2 cells (8 x 8 dots) at the desktop's top-left, screen
// row 1. Shown from (0, 0) to (7, 7), one dot is one unit: world (x, y) is
// dot (x, 7 - y).
class CanvasTest : public WindowTest {
protected:
    // The layer is the first one added, so it answers to index 0 in StrokeTo and AddMark. The test
    // keeps a share of it to look at what was stored.
    CanvasTest() {
        canvas = new TCanvasView(TRect(0, 0, 4, 2));
        app.deskTop->Insert(canvas);
        ink = std::make_shared<TCanvasLayer>(0x0E);
        canvas->AddLayer(ink);
    }
    void ShowUnitSquare() { canvas->ShowArea(Box(0, 0, 7, 7)); }
    // Update has to come first, since the screen is what gets read. Region counts from the
    // screen's top, hence row 1 for the canvas's row 0.
    std::string Picture() {
        canvas->Update();
        return Region(0, 1, 4, 2);
    }
    // Ending the stroke keeps the next call's first point from being joined to this one's last.
    void Stroke(std::initializer_list<TWorldPoint> points) {
        for (TWorldPoint p : points) canvas->StrokeTo(0, p);
        canvas->EndStroke(0);
    }
    void Square() { Stroke({{0, 0}, {7, 0}, {7, 7}, {0, 7}, {0, 0}}); }

    TCanvasView* canvas;
    std::shared_ptr<TCanvasLayer> ink;
};
}

TEST_F(CanvasTest, ASquare) {
    ShowUnitSquare();
    Square();
    EXPECT_EQ(Picture(),
              "⡏⠉⠉⢹\n"
              "⣇⣀⣀⣸");
}

TEST_F(CanvasTest, ADiagonalLine) {
    ShowUnitSquare();
    Stroke({{0, 0}, {7, 7}});
    EXPECT_EQ(Picture(),
              "  ⡠⠊\n"
              "⡠⠊  ");
}

TEST_F(CanvasTest, ALineBrokenInTwoHasNoStrokeBetweenItsParts) {
    ShowUnitSquare();
    // The end of the first part and the start of the second are corners
    // apart: joined, they would draw a diagonal.
    Stroke({{0, 0}, {7, 0}});
    Stroke({{0, 7}, {7, 7}});
    EXPECT_EQ(Picture(),
              "⠉⠉⠉⠉\n"
              "⣀⣀⣀⣀");
    EXPECT_EQ(ink->StrokeCount(), 2u);
}

TEST_F(CanvasTest, APointSet) {
    ShowUnitSquare();
    // (3, 4) is dot (3, 3): the second cell of the upper row, right column, lowest dot. (7, 7) is
    // dot (7, 0) and (0, 0) is dot (0, 7).
    for (TWorldPoint p : {TWorldPoint{0, 0}, {7, 7}, {3, 4}}) canvas->AddMark(0, p, TMarkKind::dot);
    EXPECT_EQ(Picture(),
              " ⢀ ⠈\n"
              "⡀   ");
}

TEST_F(CanvasTest, RingsAndTicksMarkPoints) {
    ShowUnitSquare();
    // The ring's centre is dot (1, 1); the eight dots around it are set and the centre stays open.
    canvas->AddMark(0, {1, 6}, TMarkKind::ring);
    // A tick across (bearing 90 degrees) and one up the view (0).
    canvas->AddMark(0, {4, 1}, TMarkKind::tick, M_PI / 2);
    // A tick reaches three dots to either side of its point. The one across covers dots 1 to 7 of
    // dot row 6; this one, centred on dot (6, 2), would cover rows -1 to 5 and is cut off at the
    // top.
    canvas->AddMark(0, {6, 5}, TMarkKind::tick, 0);
    EXPECT_EQ(Picture(),
              "⠯⠇ ⡇\n"
              "⠠⠤⠤⠧");
}

TEST_F(CanvasTest, ZoomKeepsTheCursorWhereItIs) {
    ShowUnitSquare();
    Square();
    canvas->SetCross({0, 0});
    // The zoom is about the cross, so (0, 0) stays on dot (0, 7) while the far corner (7, 7) goes
    // to dot (14, -7), out of sight.
    canvas->ZoomIn();
    EXPECT_EQ(Picture(),
              "⡇   \n"
              "⣇⣀⣀⣀")
        << "the bottom-left quarter, twice as large";
    EXPECT_DOUBLE_EQ(canvas->Projection().Scale(), 2);
    canvas->ZoomOut();
    canvas->HideCross();
    EXPECT_EQ(Picture(),
              "⡏⠉⠉⢹\n"
              "⣇⣀⣀⣸");
}

TEST_F(CanvasTest, PanMovesAQuarterOfTheView) {
    ShowUnitSquare();
    Square();
    // A quarter of eight dots is two, one cell across, so the picture moves one cell to the left.
    canvas->Pan(1, 0);
    EXPECT_EQ(Picture(),
              "⠉⠉⢹ \n"
              "⣀⣀⣸ ")
        << "right";
    // Up is also two dots, half a cell: the top edge sinks to dot row 2 and the bottom edge to row
    // 9, below the canvas.
    canvas->Pan(-1, 1);
    EXPECT_EQ(Picture(),
              "⡤⠤⠤⢤\n"
              "⡇  ⢸")
        << "then up";
}

TEST_F(CanvasTest, TheKeysZoomPanAndShowEverything) {
    ShowUnitSquare();
    Square();
    const struct {
        uint16_t key;
        char32_t ch;
    } keys[] = {{0x0D2B, U'+'}, {kbRight, 0}, {kbLeft, 0}, {0x0C2D, U'-'}};
    // The steps run later, in RunScript, when the loop variable is gone; so k is captured by
    // value.
    for (auto k : keys) driver.Then([&, k] { driver.QueueKey(k.key, 0, k.ch); });
    canvas->Select();
    RunScript();
    EXPECT_EQ(Picture(),
              "⡏⠉⠉⢹\n"
              "⣇⣀⣀⣸")
        << "zoomed in, there and back, zoomed out";
    EXPECT_FALSE(canvas->Following());
    driver.Key(kbHome);
    RunScript();
    EXPECT_TRUE(canvas->Following()) << "Home shows everything again";
    EXPECT_TRUE(canvas->Projection().Visible().Contains({0, 0}));
    EXPECT_TRUE(canvas->Projection().Visible().Contains({7, 7}));
}

TEST_F(CanvasTest, AddedLinesDrawAsTheWholePictureWould) {
    ShowUnitSquare();
    Stroke({{0, 0}, {3, 5}, {7, 2}});
    canvas->AddMark(0, {6, 6}, TMarkKind::ring);
    std::string added = Picture();
    // The first picture was drawn as the lines were added; this has it made again from the layers,
    // and the two must agree.
    canvas->LayersChanged();
    EXPECT_EQ(Picture(), added);
    // Guards against two blank pictures passing as equal.
    EXPECT_NE(added, "    \n    ");
}

TEST_F(CanvasTest, TheWheelZoomsAtTheMouseAndDraggingPans) {
    ShowUnitSquare();
    Square();
    // The bottom-left cell's centre is world (0.5, 1.5): zoomed in there the
    // square's corner moves left and down by half that.
    driver.Wheel(0, 2, -1);
    RunScript();
    EXPECT_DOUBLE_EQ(canvas->Projection().Scale(), 2);
    // The mouse is at dot (0.5, 5.5) and the corner was at (0, 7), an offset of (-0.5, 1.5). Twice
    // that is (-1, 3), which gives (-0.5, 8.5).
    TDotPoint corner = canvas->Projection().ToDots({0, 0});
    EXPECT_DOUBLE_EQ(corner.x, -0.5);
    EXPECT_DOUBLE_EQ(corner.y, 8.5);
    driver.Wheel(0, 2, 1);
    RunScript();
    EXPECT_DOUBLE_EQ(canvas->Projection().Scale(), 1) << "and out again";
    // The picture goes with the mouse: one cell is two dots to the right.
    driver.Press(1, 1).Drag(2, 1).Release(2, 1);
    RunScript();
    EXPECT_EQ(Picture(),
              " ⡏⠉⠉\n"
              " ⣇⣀⣀")
        << "dragged one cell to the right";
}

TEST_F(CanvasTest, UntilZoomedTheViewFitsEverythingAndGrowsForWhatFallsOutside) {
    canvas->SetBaseBox(Box(0, 0, 100, 100));
    TWorldBox seen = canvas->Projection().Visible();
    EXPECT_TRUE(seen.Contains({0, 0}) && seen.Contains({100, 100}));
    EXPECT_LT(seen.Width(), 150) << "no more than some room around it";
    canvas->StrokeTo(0, {50, 50});
    // This point lies outside the fitted view, which has to grow and still hold the base box.
    canvas->StrokeTo(0, {400, 50});
    seen = canvas->Projection().Visible();
    EXPECT_TRUE(seen.Contains({400, 50}) && seen.Contains({0, 0}));
    // Zooming by hand stops the view from following, so the next point is stored without moving
    // it; ShowAll then takes that point in too.
    canvas->ZoomIn();
    canvas->StrokeTo(0, {-1000, 50});
    EXPECT_FALSE(canvas->Projection().Visible().Contains({-1000, 50})) << "zoomed, the view stays";
    canvas->ShowAll();
    EXPECT_TRUE(canvas->Projection().Visible().Contains({-1000, 50}));
}

TEST_F(CanvasTest, WithNothingElseTheViewFollowsTheCursor) {
    canvas->SetCross({5000, 5000});
    EXPECT_TRUE(canvas->Projection().Visible().Contains({5000, 5000}));
    canvas->SetCross({-7000, 12000});
    EXPECT_TRUE(canvas->Projection().Visible().Contains({-7000, 12000}));
    // A single mark is enough to end the following of the cursor.
    canvas->AddMark(0, {0, 0}, TMarkKind::dot);
    canvas->SetCross({90000, 0});
    EXPECT_FALSE(canvas->Projection().Visible().Contains({90000, 0}))
        << "with something drawn, the cursor may leave the view";
}

TEST_F(CanvasTest, XScaleNarrowsTheWorldsXAxis) {
    canvas->SetXScale(0.5);
    ShowUnitSquare();
    // Seven units of x take three and a half dots, centred.
    Stroke({{0, 0}, {7, 0}});
    // The 3.5 dots are centred on 3.5 and run from 1.75 to 5.25, which lights dots 2 to 5, the two
    // middle cells.
    EXPECT_EQ(Picture(),
              "    \n"
              " ⣀⣀ ");
}

TEST_F(CanvasTest, PointsThatAreNoNumbersAreNotTaken) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    canvas->AddMark(0, {nan, 1}, TMarkKind::dot);
    canvas->StrokeTo(0, {1, inf});
    // A point is refused when just one of its coordinates is not finite. If it were stored, it
    // would spoil the bounds that the view is fitted to.
    EXPECT_TRUE(ink->Empty());
    canvas->StrokeTo(0, {1, 1});
    EXPECT_TRUE(canvas->Following());
    EXPECT_TRUE(canvas->Projection().Visible().Contains({1, 1}));
}

TEST_F(CanvasTest, EachLayerAndTheCursorHaveTheirColourWhereThereAreColours) {
    auto red = std::make_shared<TCanvasLayer>(0x0C);
    canvas->AddLayer(red);
    ShowUnitSquare();
    canvas->AddMark(0, {0, 7}, TMarkKind::dot);
    canvas->AddMark(1, {7, 7}, TMarkKind::dot);
    canvas->crossColour = 0x0F;
    canvas->SetCross({0, 0});
    Picture();
    // The cell at (1, 1) has nothing drawn in it, so the high half of its attribute is the
    // background the coloured cells must share.
    uint8_t paper = Attr(1, 1) & 0xF0;
    EXPECT_EQ(Attr(0, 1), paper | 0x0E);
    EXPECT_EQ(Attr(3, 1), paper | 0x0C);
    EXPECT_EQ(Attr(0, 2), paper | 0x0F) << "the cursor";
}

class CanvasMonochromeTest : public HeadlessTest {};

TEST_F(CanvasMonochromeTest, WithoutColoursEveryDotHasTheTextColour) {
    driver.paletteKind = apMonochrome;
    TProgram app(driver);
    app.InitApplication();
    auto* canvas = new TCanvasView(TRect(0, 0, 4, 2));
    app.deskTop->Insert(canvas);
    canvas->AddLayer(std::make_shared<TCanvasLayer>(0x0C));
    canvas->ShowArea(Box(0, 0, 7, 7));
    canvas->AddMark(0, {0, 7}, TMarkKind::dot);
    canvas->Update();
    EXPECT_EQ(TheScreen().At(0, 1).ch, U'⠁');
    // The layer asks for 0x0C, yet the cell with the dot has the same attribute as the empty one
    // beside it.
    EXPECT_EQ(TheScreen().AttrAt(0, 1), TheScreen().AttrAt(1, 1));
}

TEST_F(CanvasTest, ALineWithItsEndsFarOutsideADeepZoomPassesWhereItShould) {
    // Zoomed in at the corner of a map by some 2^53: the lines' far ends
    // are 1e19 dots away, where a double no longer tells dots apart.
    canvas->ShowArea(Box(0, 0, 7e-16, 7e-16));
    EXPECT_EQ(Picture(), "    \n    ");
    // Drawn as they come, then the whole picture made again.
    Stroke({{0, 0}, {0, 1000}});
    Stroke({{-1000, -1000}, {1000, 1000}});
    EXPECT_EQ(Picture(),
              "⡇ ⡠⠊\n"
              "⡧⠊  ");
    canvas->LayersChanged();
    EXPECT_EQ(Picture(),
              "⡇ ⡠⠊\n"
              "⡧⠊  ");
}

TEST_F(CanvasTest, LinesNearTheLargestNumbersAreFittedAndDrawn) {
    // Ends near the largest double: their span and their sum overflow.
    Stroke({{-1e308, -1e308}, {1e308, 1e308}});
    EXPECT_EQ(canvas->Projection().Centre(), (TWorldPoint{0, 0}));
    EXPECT_GE(canvas->Projection().Visible().Width(), 1e299) << "as wide a view as there is";
    EXPECT_EQ(Picture(),
              "  ⡠⠊\n"
              "⡠⠊  ");
    // Enough steps to run off the range of a double if the centre were not held back.
    for (int i = 0; i < 2000; ++i) canvas->Pan(1, 1);
    EXPECT_TRUE(IsFinite(canvas->Projection().Centre())) << "panned to the end of the numbers, not past it";

    ink->Clear();
    // Here the span fits but the sum of the ends, 2.6e308, does not, so the centre cannot come
    // from adding first and halving afterwards.
    Stroke({{1e308, 1e308}, {1.6e308, 1.6e308}});
    canvas->ShowAll();
    TWorldPoint centre = canvas->Projection().Centre();
    EXPECT_DOUBLE_EQ(centre.x, 1.3e308);
    EXPECT_DOUBLE_EQ(centre.y, 1.3e308);
    EXPECT_EQ(Picture(),
              "  ⡠⠊\n"
              "⡠⠊  ");
}

TEST(CanvasLayerTest, GoingBackToAPlaceForgetsWhatCameSinceAndItsBounds) {
    TCanvasLayer layer;
    layer.AddMark({1, 1}, TMarkKind::dot);
    layer.StrokeTo({0, 0});
    layer.StrokeTo({2, 2});
    // The place is taken in the middle of a stroke of two points, so going back must cut that
    // stroke short as well as drop the later one and the ring.
    TLayerPlace place = layer.Place();
    layer.StrokeTo({50, 3});
    layer.EndStroke();
    layer.StrokeTo({-40, -40});
    layer.AddMark({90, 90}, TMarkKind::ring);
    layer.BackTo(place);
    ASSERT_EQ(layer.StrokeCount(), 1u);
    EXPECT_EQ(std::vector<TWorldPoint>(layer.Stroke(0).begin(), layer.Stroke(0).end()),
              (std::vector<TWorldPoint>{{0, 0}, {2, 2}}));
    EXPECT_EQ(layer.Marks().size(), 1u);
    EXPECT_TRUE(layer.StrokeOpen()) << "the stroke open then goes on";
    // The bounds have to shrink again: the points since then had stretched them to 90 on the right
    // and -40 at the bottom.
    EXPECT_EQ(layer.Bounds().maxX, 2);
    EXPECT_EQ(layer.Bounds().minY, 0);
    layer.StrokeTo({3, 0});
    EXPECT_EQ(layer.Stroke(0).size(), 3u);
}

TEST_F(CanvasTest, AnXScaleNearZeroOrInfinityLeavesTheViewInNumbers) {
    // The first factor is so small that its reciprocal, 2.5e309, is infinite in a double; the
    // other two are ordinary numbers with extreme exponents.
    for (double factor : {4e-310, 1e-300, 1e300}) {
        canvas->SetXScale(factor);
        // The same point three times makes a box of no size, so the scale cannot come from
        // dividing by its width.
        for (int i = 0; i < 3; ++i) canvas->StrokeTo(0, {0, 0});
        canvas->ShowAll();
        canvas->Pan(1, 1);
        Picture();
        const TCanvasProjection& p = canvas->Projection();
        EXPECT_TRUE(IsFinite(p.Centre()) && std::isfinite(p.Scale()) && p.Scale() > 0) << factor;
        EXPECT_TRUE(IsFinite(p.ToWorld({0, 0}))) << factor;
    }
}
