#include "digitizing/map_calibration.h"
#include <algorithm>
#include "digitizing/north_calibration.h"
#include "calibration/transform.h"
#include "digitizer/digitizer.h"
#include "digitizer/port_binding.h"
#include "digitizing/placement.h"
#include "digitizing/point_entry.h"
#include "digitizing/prompt.h"
#include "digitizing/review_calibration.h"
#include "host/host.h"
#include "mapview/live_map.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"

namespace {
constexpr int dialogRowsDown = 2;

const char* const pointPrompts[4] = {"Digitize first known point...", "Digitize second known point...",
                                     "Digitize third known point...", "Digitize fourth known point..."};
const char* const pointNames[4] = {
    "First known point:", "Second known point:", "Third known point:", "Fourth known point:"};

void OutOfMemoryIfLow() {
    if (Host().memory->LowMemory() && AppServices()) AppServices()->OutOfMemory();
}

// The "Calibrate" dialog: X-Y or longitude-latitude. False when cancelled
// or not built.
bool ChooseCoordinateType() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 9), "Calibrate", hcCalibrateDialog);
    if (!d) return false;
    TOwnedView<TNoteWindow> note = ShowBottomNote({"  You will be asked to digitize four known points on your map.  "});
    PlaceDialogTop(d.get(), dialogRowsDown);
    auto* choice = new TRadioButtons(TRect(7, 3, 33, 5), {"~X~-Y Coordinates", "~L~on-Lat Coordinates"});
    choice->helpCtx = d->helpCtx;
    d->Insert(choice);
    d->Insert(new TStaticText(TRect(12, 2, 28, 3), "Coordinate Type"));
    uint8_t data[2] = {uint8_t(Settings.CoordTypeChoice & 0xFF), uint8_t(Settings.CoordTypeChoice >> 8)};
    d->SetData(data);
    bool ok = d->ExecuteOkCancel();
    if (ok) {
        d->GetData(data);
        Settings.CoordTypeChoice = uint16_t(data[0] | data[1] << 8);
        Settings.Calib.LonLat = Settings.CoordTypeChoice == 1;
    }
    return ok;
}

// The points taken so far, in tablet counts, for the Map window.
std::vector<TWorldPoint> FirstPoints(const TCalPoints& points, int count) {
    std::vector<TWorldPoint> taken;
    taken.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) taken.push_back({double(points[size_t(i)].X), double(points[size_t(i)].Y)});
    return taken;
}

// While the points are taken the Map window shows tablet counts; however
// the calibration ends, it shows the map and its control points again.
struct TMapInTabletCounts {
    ~TMapInTabletCounts() { MapShowControlPointsInUse(); }
};

TDigitizer* OpenDigitizer() {
    return AppServices() ? dynamic_cast<TDigitizer*>(AppServices()->CoordDisplay()) : nullptr;
}

// What a calibration that is cancelled in the "Calibration" window puts
// back as it was before the command.
struct TCalibrationBefore {
    TCalibration Calib;
    uint16_t CoordTypeChoice;
    uint16_t Decimals;
    std::array<TKnownPointText, 4> KnownPoints;
};

TCalibrationBefore Before() {
    return {Settings.Calib, Settings.CoordTypeChoice, Settings.Precision.Decimals, Settings.KnownPoints};
}

void PutBack(const TCalibrationBefore& before) {
    const bool otherKind = Settings.Calib.Kind != before.Calib.Kind;
    Settings.Calib = before.Calib;
    Settings.CoordTypeChoice = before.CoordTypeChoice;
    Settings.Precision.Decimals = before.Decimals;
    Settings.KnownPoints = before.KnownPoints;
    if (otherKind) RefreshCoords();
    else if (TDigitizer* digitizer = OpenDigitizer()) digitizer->UpdatePosition();
}

// The saved control points, when the user wants to press them again (the
// map may have moved on the tablet): their map coordinates are offered.
bool ReuseSavedPoints(const TControlPoints& saved) {
    if (saved.empty()) return false;
    const std::string n = std::to_string(saved.size());
    return NoticeBox("Calibrate",
                     "Reuse the " + n +
                         " saved control points? Press each one again; its map coordinates are filled in.",
                     cmYes, hcReusePointsDialog);
}

// The saved points past the fourth, each pressed again and its map
// coordinates confirmed; one the user skips (Esc) is left out.
void RetakeSavedPoints(const TControlPoints& saved, TControlPoints& points) {
    for (size_t i = points.size(); i < saved.size() && points.size() < MaxControlPoints; ++i) {
        const std::string n = std::to_string(points.size() + 1);
        TKnownPointText texts = TextsOf(saved[i]);
        TControlPoint point;
        if (TakeControlPoint("Digitize known point " + n + " of " + std::to_string(saved.size()) + "...",
                             "Known point " + n + ":", texts, point))
            points.push_back(point);
        // A tablet gone leaves nothing to press the rest with.
        else if (!AppServices() || !AppServices()->CoordsShown()) return;
    }
}
}

bool CheckMapEntry() {
    size_t k = size_t(PointCounter - 1);
    return MapCoordinatesFrom(Settings.KnownPoints[k], MapPoints[k].X, MapPoints[k].Y);
}

void CalibrateMap() {
    TAppServices* app = AppServices();
    if (NotConfigured) {
        if (app) app->Broadcast(cmNotConfigured);
        return;
    }
    const TCalibrationBefore before = Before();
    if (!ChooseCoordinateType()) return;
    if (!app || !app->ShowCoords()) {
        AlertBox("ERROR!", CouldNotInitializeText(), cmOK, hcMessageBox);
        OutOfMemoryIfLow();
        return;
    }
    const TControlPoints saved = Settings.ControlPoints;
    const bool reuse = ReuseSavedPoints(saved);
    // A saved point's map coordinates become its dialog's texts when the
    // dialog first opens, as texts typed there would.
    std::array<bool, 4> offered{};
    PointCounter = 0;
    TMapInTabletCounts mapInCounts;
    for (;;) {
        MapShowCalibrationPoints(FirstPoints(DigPoints, PointCounter));
        uint16_t end = RunPrompt(50, "Calibrate...", hcCalibratePrompt, pointPrompts[PointCounter]);
        if (end == cmTabletLost) return;
        if (end != cmOK) {
            if (PointCounter == 0) return;
            --PointCounter;
            continue;
        }
        int k = PointCounter;
        DigPoints[size_t(k - 1)].X = Settings.LastRawX;
        DigPoints[size_t(k - 1)].Y = Settings.LastRawY;
        MapShowCalibrationPoints(FirstPoints(DigPoints, k));
        if (reuse && size_t(k) <= saved.size() && !offered[size_t(k - 1)]) {
            Settings.KnownPoints[size_t(k - 1)] = TextsOf(saved[size_t(k - 1)]);
            offered[size_t(k - 1)] = true;
        }
        TEntryEnd entry = EnterMapCoordinates(pointNames[k - 1], Settings.KnownPoints[size_t(k - 1)], hcCalibrateDialog,
                                              CheckMapEntry);
        if (entry == TEntryEnd::NotCreated) return;
        if (entry == TEntryEnd::Cancelled) {
            PointCounter = uint16_t(k - 1);
            continue;
        }
        if (PointCounter < 4) continue;
        TDigitizer* digitizer = OpenDigitizer();
        if (!digitizer) {
            AlertBox("ERROR!", CouldNotInitializeText(), cmOK, hcMessageBox);
            return;
        }
        if (!digitizer->Calibrate(DigPoints, MapPoints)) {
            AlertBox("ERROR!", "Three or more points lie on a straight line.", cmOK, hcMessageBox);
            PointCounter = 0;
            continue;
        }
        Settings.Precision.Decimals = Settings.Calib.LonLat ? 6 : 2;
        digitizer->UpdatePosition();
        TControlPoints points;
        for (size_t i = 0; i < 4; ++i)
            points.push_back({DigPoints[i].X, DigPoints[i].Y, MapPoints[i].X, MapPoints[i].Y});
        if (reuse) RetakeSavedPoints(saved, points);
        if (!ReviewCalibration(points)) {
            PutBack(before);
            return;
        }
        SaveKnownSetup();
        MapShowControlPointsInUse();
        CalibrateNorth();
        return;
    }
}
