#pragma once
#include "settings/control_points.h"

// The setup's companion key that keeps the fit chosen.
constexpr const char* FitChoiceKey = "calibration.fit";

// Runs the "Calibration" window over the control points of the map
// calibration under way, whose four-point fit is in force. While it runs,
// the coordinate display shows positions by the fit on view (on a setup of
// the projective kind). True when the user accepted it with Ok: the fit
// chosen is then in force (the matrix and the projective kind, or the axis
// terms), the companion file's FitChoiceKey names it and the control
// points are the setup's. False when cancelled; the caller puts back what
// the calibration changed.
[[nodiscard]] bool ReviewCalibration(const TControlPoints& points);
