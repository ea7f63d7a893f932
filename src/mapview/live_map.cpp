/*
 * Keeps the live map's state in one static object: a layer of control points, a layer for the run,
 * the space they are in and the window, if open. Calibrations and runs change the layers whether
 * or not there is a window, and a window opened later takes the same shared layers. UpdateLiveMap
 * is the regular pass that notices a changed setup or desktop size, moves the cross and has the
 * canvas draw. A run goes through MapRunStarts and then MapRunLine for each line; MapRunPlace and
 * MapRunBackTo together take back its latest lines.
 */
#include "mapview/live_map.h"
#include <memory>
#include "calibration/sound_positions.h"
#include "calibration/transform.h"
#include "host/host.h"
#include "mapview/control_points.h"
#include "mapview/feature_marks.h"
#include "mapview/map_placement.h"
#include "mapview/map_window.h"
#include "settings/settings.h"
#include "toolkit/desktop.h"
#include "toolkit/owned_view.h"
#include "ui/app_services.h"

namespace {
class TLiveMapWindow;

struct TLiveMapState {
    std::shared_ptr<TCanvasLayer> control = std::make_shared<TCanvasLayer>(mapControlColour);
    std::shared_ptr<TCanvasLayer> run = std::make_shared<TCanvasLayer>(mapRunColour);
    TMapSpace space = TMapSpace::map;
    TDataKind runKind = TDataKind::Lines;
    // The control layer shows the setup's control points, as they were
    // then; a calibration under way or under review shows its own.
    bool showingSetup = true;
    // A copy that UpdateLiveMap compares with the settings, so that a change of the setup is
    // noticed without a call from whoever made it.
    TControlPoints setupShown;
    // Set back to null by the window's own destructor, so a non-null value means that the window
    // still exists.
    TLiveMapWindow* window = nullptr;
    const TView* prompt = nullptr;  // the prompt it stands beside
    TPoint placedFor;               // the desktop's size then
};

TLiveMapState& Live() {
    static TLiveMapState state;
    return state;
}

class TLiveMapWindow : public TMapViewWindow {
public:
    explicit TLiveMapWindow(const TRect& bounds) : TMapViewWindow(bounds, "Map") {
        // The order counts: MapRunLine addresses the run's layer by its index, 1, so the control
        // layer must go in first.
        Canvas()->AddLayer(Live().control);
        Canvas()->AddLayer(Live().run);
    }
    ~TLiveMapWindow() override {
        if (Live().window == this) Live().window = nullptr;
    }
};

// Longitude narrowed by the latitude of the control points, or where
// there are none (a setup whose points were not kept) of the run's features.
double XScale(const std::vector<TWorldPoint>& points) {
    // Tablet counts are not degrees, so nothing is narrowed.
    if (Live().space == TMapSpace::tablet) return 1;
    TWorldBox box;
    for (TWorldPoint p : points) box.Add(p);
    if (box.Empty()) box = Live().run->Bounds();
    if (box.Empty()) return 1;
    // Points at latitudes 50 and 70 have their centre at 60, which under a longitude-latitude
    // calibration gives cos 60° = 0.5.
    return LongitudeScale(Settings.Calib.LonLat, box.Centre().y);
}

// Shows these control points in the live space, those left out as dots;
// the view fits them again.
void ShowControlPoints(const std::vector<TWorldPoint>& points, const std::vector<TWorldPoint>& leftOut = {}) {
    TLiveMapState& live = Live();
    live.control->Clear();
    DrawControlPoints(*live.control, points);
    for (TWorldPoint p : leftOut) live.control->AddMark(p, TMarkKind::dot);
    // The run's features are in map coordinates and would fall in the wrong place among tablet
    // counts, so they are hidden until the map space is back.
    live.run->visible = live.space == TMapSpace::map;
    if (TMapViewWindow* w = LiveMap()) {
        w->Canvas()->SetXScale(XScale(points));
        w->Canvas()->ShowAll();
    }
}

std::vector<TWorldPoint> MapPositions(const TControlPoints& points, bool inUse) {
    std::vector<TWorldPoint> positions;
    for (const TControlPoint& p : points)
        if (p.InUse == inUse) positions.push_back({double(p.MapX), double(p.MapY)});
    return positions;
}

// The puck's place in the live space; false when it has none.
bool PuckPosition(TWorldPoint& at) {
    TAppServices* app = AppServices();
    if (!app || !app->CoordsShown()) return false;
    long double x = Settings.LastRawX, y = Settings.LastRawY;
    if (Live().space == TMapSpace::tablet) {
        // The raw position is already in the tablet's space, so this needs no calibration.
        at = {double(x), double(y)};
        return IsFinite(at);
    }
    long double mapX = 0, mapY = 0;
    switch (Settings.Calib.Kind) {
    case ckProjective:
        // As the coordinate display: beyond the vanishing line from the
        // control points a position is mirrored through infinity, no place
        // on the map.
        if (!ApplyProjective(Settings.Calib.Matrix, x, y, mapX, mapY) ||
            !OnTheControlPointsSide(Settings.Calib.Matrix, Settings.ControlPoints, x, y))
            return false;
        break;
    case ckAxis:
        ApplyAxis(Settings.Calib, x, y, mapX, mapY);
        break;
    default:
        // Any other kind has no transform to apply here, so there is no cross.
        return false;
    }
    at = {double(mapX), double(mapY)};
    return IsFinite(at);
}

}

TMapViewWindow* LiveMap() { return Live().window; }
TMapSpace LiveMapSpace() { return Live().space; }

TMapViewWindow* ShowLiveMap() {
    TLiveMapState& live = Live();
    TDesktop* desk = AppServices() ? AppServices()->Desktop() : nullptr;
    if (!desk) return nullptr;
    if (!live.window) {
        if (Host().memory->LowMemory()) {
            AppServices()->OutOfMemory();
            return nullptr;
        }
        auto window = MakeOwnedView<TLiveMapWindow>(MapWindowBounds(*desk));
        // In tablet space an empty list will do, since XScale answers 1 there before it looks at
        // the points.
        window->Canvas()->SetXScale(XScale(live.space == TMapSpace::map ? MapPositions(Settings.ControlPoints, true)
                                                                        : std::vector<TWorldPoint>{}));
        // The desktop keeps it until it is closed.
        live.window = window.release();
        desk->Insert(live.window);
    }
    live.window->Select();
    UpdateLiveMap();
    return live.window;
}

void SetLiveMapPrompt(const TView* prompt) {
    TLiveMapState& live = Live();
    live.prompt = prompt;
    // The prompt is remembered even while no window is open; the desktop's size is noted only when
    // the window is really placed.
    if (!prompt || !live.window || !live.window->owner) return;
    live.placedFor = live.window->owner->size;
    PlaceLiveMapBeside(prompt);
}

void UpdateLiveMap() {
    TLiveMapState& live = Live();
    // A setup loaded or reset, a calibration accepted: the map follows.
    if (live.showingSetup && Settings.ControlPoints != live.setupShown) MapShowControlPointsInUse();
    TMapViewWindow* w = live.window;
    // The setup check above comes before this return, so that the control layer stays right while
    // the window is closed.
    if (!w) return;
    // If the map was placed on a desktop of 80 x 25 and this is now 100 x 30, it is placed again,
    // and just once, since SetLiveMapPrompt notes the new size.
    if (live.prompt && w->owner && !(w->owner->size == live.placedFor)) SetLiveMapPrompt(live.prompt);
    TWorldPoint at;
    if (PuckPosition(at)) w->Canvas()->SetCross(at);
    else w->Canvas()->HideCross();
    w->Canvas()->Update();
}

void MapShowCalibrationPoints(const std::vector<TWorldPoint>& tabletPoints) {
    Live().space = TMapSpace::tablet;
    // Keeps UpdateLiveMap from putting the setup's points back over those of the calibration.
    Live().showingSetup = false;
    ShowControlPoints(tabletPoints);
}

void MapShowControlPoints(const TControlPoints& points) {
    Live().space = TMapSpace::map;
    Live().showingSetup = false;
    ShowControlPoints(MapPositions(points, true), MapPositions(points, false));
}

void MapShowControlPointsInUse() {
    MapShowControlPoints(Settings.ControlPoints);
    // Must follow the call above, which clears the flag.
    Live().showingSetup = true;
    Live().setupShown = Settings.ControlPoints;
}

void MapRunStarts(TDataKind kind) {
    TLiveMapState& live = Live();
    live.runKind = kind;
    live.run->Clear();
    if (TMapViewWindow* w = LiveMap()) w->Canvas()->ShowAll();
}

void MapRunLine(std::string_view line) {
    TLiveMapState& live = Live();
    // The y-first flag follows the calibration kind, just as when a file is plotted.
    TRunLineFeature f = ReadRunLine(line, live.runKind, Settings.Calib.Kind == ckAxis);
    TCanvasView* canvas = LiveMap() ? LiveMap()->Canvas() : nullptr;
    // The run's layer is the second of the live map's.
    constexpr size_t runLayer = 1;
    // The first feature of a run without control points gives the latitude.
    bool scaleFromRun = live.run->Empty() && live.control->Empty() && f.what == TRunLineFeature::point;
    // scaleFromRun had to be worked out before this switch, because the feature added here fills
    // the run's layer.
    switch (f.what) {
    case TRunLineFeature::point:
        if (KindHasSegments(live.runKind)) {
            if (canvas) canvas->StrokeTo(runLayer, WorldPoint(f.at));
            else live.run->StrokeTo(WorldPoint(f.at));
        } else {
            TMarkKind mark = FeatureMark(live.runKind, f.strike);
            double bearing = StrikeBearing(f.strike);
            if (canvas) canvas->AddMark(runLayer, WorldPoint(f.at), mark, bearing);
            else live.run->AddMark(WorldPoint(f.at), mark, bearing);
        }
        break;
    case TRunLineFeature::segmentEnd:
        // Only breaks the line, with nothing new to draw, so the layer is told directly whether or
        // not there is a canvas.
        live.run->EndStroke();
        break;
    case TRunLineFeature::nothing:
        break;
    }
    if (scaleFromRun && canvas && !live.run->Empty()) canvas->SetXScale(XScale({}));
}

TLayerPlace MapRunPlace() { return Live().run->Place(); }

void MapRunBackTo(const TLayerPlace& place) {
    Live().run->BackTo(place);
    // The layer was cut back without the canvas taking part, so the canvas has to be told.
    if (TMapViewWindow* w = LiveMap()) w->Canvas()->LayersChanged();
}

bool PassToLiveMap(TEvent& event) {
    TMapViewWindow* w = LiveMap();
    if (!w) return false;
    if (event.what == evKeyDown) {
        char c = char(event.keyDown.CharCode());
        uint16_t k = event.keyDown.keyCode;
        bool mapKey =
            c == '+' || c == '-' || c == '=' || k == kbUp || k == kbDown || k == kbLeft || k == kbRight || k == kbHome;
        // Other keys stay with the prompt, untouched.
        if (!mapKey) return false;
    } else if (event.what != evMouseWheel || !w->ContainsMouse(event)) {
        return false;
    }
    w->Canvas()->HandleEvent(event);
    // An event the canvas did not clear gives false, and the prompt may still use it.
    return event.what == evNothing;
}

void ResetLiveMap() {
    TLiveMapState& live = Live();
    live.prompt = nullptr;
    live.control->Clear();
    live.run->Clear();
    live.run->visible = true;
    live.space = TMapSpace::map;
    live.runKind = TDataKind::Lines;
    live.showingSetup = true;
    // With an empty copy, the next UpdateLiveMap shows the setup's control points again if there
    // are any.
    live.setupShown.clear();
}
