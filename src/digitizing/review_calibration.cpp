#include "digitizing/review_calibration.h"

#include "digitizer/digitizer.h"
#include "digitizing/calibration_window.h"
#include "digitizing/point_entry.h"
#include "mapview/live_map.h"
#include "settings/settings.h"
#include "toolkit/desktop.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

namespace {

void ShowPosition() {
    TAppServices* app = AppServices();
    if (auto* digitizer = app ? dynamic_cast<TDigitizer*>(app->CoordDisplay()) : nullptr) digitizer->UpdatePosition();
}

// The fit on view moves the coordinate display with it, so that the user
// can try it on the map; a refused fit shows the one the four points gave.
void ShowFitLive(const TCalibrationReview& review, const TCalibration& entered) {
    MapShowControlPoints(review.Points());
    if (entered.Kind != ckProjective) return;
    const TFit& fit = review.Figures().Fit;
    Settings.Calib.Matrix = fit.Fitted() && fit.Calib.Kind == ckProjective ? fit.Calib.Matrix : entered.Matrix;
    ShowPosition();
}

void AddPoint(TCalibrationReview& review, TCalibrationWindow& window) {
    if (review.Points().size() >= MaxControlPoints) {
        AlertBox("WARNING!", "A calibration takes at most " + std::to_string(MaxControlPoints) + " control points.",
                 cmOK, hcMessageBox);
        return;
    }
    const std::string n = std::to_string(review.Points().size() + 1);
    TKnownPointText texts;
    TControlPoint point;
    if (!TakeControlPoint("Digitize known point " + n + "...", "Known point " + n + ":", texts, point)) return;
    if (!review.Add(point)) return;
    window.Highlight(review.Points().size() - 1);
}

// The point is digitized again, its map coordinates offered for editing;
// for one of the four, what is typed is what their dialogs offer next time.
void RedoPoint(TCalibrationReview& review, size_t i) {
    if (i >= review.Points().size()) return;
    const std::string n = std::to_string(i + 1);
    TKnownPointText texts = TextsOf(review.Points()[i]);
    TControlPoint point;
    if (!TakeControlPoint("Digitize known point " + n + " again...", "Known point " + n + " again:", texts, point))
        return;
    review.Replace(i, point);
    if (i < Settings.KnownPoints.size()) Settings.KnownPoints[i] = texts;
}

void Accept(const TCalibrationReview& review, const TCalibration& entered) {
    const TFit& fit = review.Figures().Fit;
    if (fit.Calib.Kind == ckAxis) {
        TCalibration axis = fit.Calib;
        axis.LonLat = entered.LonLat;
        axis.Matrix = entered.Matrix;
        Settings.Calib = axis;
        Settings.Companion.Erase(FitChoiceKey);
    } else {
        Settings.Calib.Kind = ckProjective;
        Settings.Calib.Matrix = fit.Calib.Matrix;
        Settings.Companion.Set(FitChoiceKey, FitKindName(review.Kind()));
    }
    Settings.ControlPoints = review.Points();
    // A change of kind takes a digitizer object of the other kind.
    if (Settings.Calib.Kind != entered.Kind) RefreshCoords();
    else ShowPosition();
}

}  // namespace

bool ReviewCalibration(const TControlPoints& points) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk) return false;
    const TCalibration entered = Settings.Calib;
    const bool axis = entered.Kind == ckAxis;
    TCalibrationReview review(points, axis ? fkAxis : FitKindNamed(Settings.Companion.Get(FitChoiceKey)),
                              entered.LonLat);
    // On the desktop for the whole review, so that it stays in sight while
    // a prompt or a dialog for a point runs over it.
    TOwnedView<TCalibrationWindow> window =
        MakeOwnedView<TCalibrationWindow>(review, axis, [&] { ShowFitLive(review, entered); });
    CentreOnDesktop(window.get());
    desk->Insert(window.get());
    ShowFitLive(review, entered);
    uint16_t end;
    for (;;) {
        end = desk->ExecView(window.get());
        if (end == cmAddPoint) AddPoint(review, *window);
        else if (end == cmRedoPoint) RedoPoint(review, window->Highlighted());
        else break;
        window->Refresh();
        ShowFitLive(review, entered);
    }
    window.reset();
    if (end != cmOK) return false;
    Accept(review, entered);
    return true;
}
