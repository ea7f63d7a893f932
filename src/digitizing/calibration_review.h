#pragma once
#include <optional>
#include <string>
#include <vector>

#include "calibration/fit_figures.h"

// What the "Calibration" window shows and changes: the control points of
// the calibration under way, the fit chosen, and its figures, refitted
// after every change. No user interface of its own.
class TCalibrationReview {
public:
    TCalibrationReview(TControlPoints points, TFitKind kind, bool lonLat);

    const TControlPoints& Points() const { return points; }
    TFitKind Kind() const { return kind; }
    bool LonLat() const { return lonLat; }
    const TFitFigures& Figures() const { return figures; }
    size_t InUse() const { return figures.InUse; }

    void SetKind(TFitKind k);
    // A point more, in use, while there are fewer than MaxControlPoints.
    [[nodiscard]] bool Add(const TControlPoint& p);
    // Point i digitized and typed again; it is in use again.
    void Replace(size_t i, const TControlPoint& p);
    // Takes point i out of use while more points remain in use than the
    // fit takes, or takes it back into use; false when it must stay.
    [[nodiscard]] bool ToggleUse(size_t i);
    bool CanDrop(size_t i) const;

    // One row of the list and its heading, each ListWidth columns: the
    // number (with '*' at the worst point), tablet X and Y, map X and Y,
    // the residual dX, dY and its length, the standardised residual ("off"
    // for a point not in use) and where the other points put the point.
    std::string Row(size_t i) const;
    std::string Heading() const;
    // The RMS line under the list.
    std::string RmsText() const;
    // What the figures say, in words, or why there is no fit.
    std::string Verdict() const;

    static constexpr int ListWidth = 72;

private:
    void Refit();
    int Decimals() const;

    TControlPoints points;
    TFitKind kind;
    bool lonLat;
    TFitFigures figures;
};

// The name of a kind for the user: "projective", "affine", "similarity",
// "axis"; and the key word the setup's companion file keeps for it
// ("calibration.fit").
std::string FitKindName(TFitKind kind);
// The kind a companion value names; projective for none or any other.
TFitKind FitKindNamed(const std::optional<std::string>& name);

// Why a fit was refused, naming the points (numbered from 1).
std::string FitFaultText(const TFit& fit);
