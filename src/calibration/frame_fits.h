#pragma once
#include <vector>

#include "calibration/fit_frames.h"
#include "calibration/fits.h"
#include "calibration/svd.h"

// The least-squares fits themselves, between the tablet's and the map's
// frames (fit_frames.h), over points already checked to be finite and
// apart. FitControlPoints turns their results back into the world.

struct TFrameFit {
    TFitFault Fault = TFitFault::None;
    std::vector<size_t> Points;       // indices into the positions given
    TMatrix3 Matrix{};                // between the frames
    std::vector<TLeverage> Leverage;  // one per position
};

// Ordinary least squares of X' = a x' + b y' + c, Y' = d x' + e y' + f.
TFrameFit FitAffineInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map);

// Ordinary least squares of X' = a x' - b y' + c, Y' = b x' + a y' + d.
TFrameFit FitSimilarityInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map);

// Five points or more: the direct linear fit by the singular value
// decomposition of its 2N x 9 system, then Levenberg-Marquardt on the map
// residuals.
TFrameFit FitProjectiveInFrames(const std::vector<TPlanePoint>& tablet, const std::vector<TPlanePoint>& map);

// The leverage of each point from the Jacobian of a fit's map residuals at
// its solution (two rows a point, X then Y): the point's block of the hat
// matrix J (J^T J)^+ J^T.
std::vector<TLeverage> PointLeverages(const TDenseMatrix& jacobian);
