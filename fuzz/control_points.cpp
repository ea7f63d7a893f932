// Reading control point files and fitting what they hold: whatever the
// bytes, no crash; at most MaxControlPoints points, every value finite; a
// save of what was read reads back the same; and every fit of the points
// either is refused or gives finite figures and a matrix that gives each
// point in use a map position.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "calibration/fit_figures.h"
#include "settings/gcp_file.h"

namespace {

bool Finite(const TControlPoint& p) {
    return std::isfinite(p.TabletX) && std::isfinite(p.TabletY) && std::isfinite(p.MapX) && std::isfinite(p.MapY);
}

void Judge(TFitKind kind, const TControlPoints& points) {
    const TFitFigures f = JudgeFit(kind, points, false);
    if (!f.Fit.Fitted()) return;
    if (!std::isfinite(f.Rms)) std::abort();
    for (size_t i = 0; i < points.size(); ++i) {
        const TPointFigures& p = f.Points[i];
        if (points[i].InUse && !p.HasResidual) std::abort();
        if (p.HasResidual && !(std::isfinite(p.DX) && std::isfinite(p.DY))) std::abort();
        if (p.Standardised && !(*p.Standardised >= 0)) std::abort();
        if (p.LeaveOneOut && !(*p.LeaveOneOut >= 0)) std::abort();
    }
    if (f.Worst && !points[*f.Worst].InUse) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TGcpContents read = ParseGcp(bytes);
    if (read.Points.size() > MaxControlPoints) std::abort();
    for (const TControlPoint& p : read.Points)
        if (!Finite(p)) std::abort();
    const TMatrix3 matrix = read.Matrix.value_or(TMatrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    const TGcpContents again = ParseGcp(GcpText(matrix, read.Points));
    if (!again.Damaged.empty() || again.Points != read.Points || again.Matrix != matrix) std::abort();
    // The fits take their time over 20 points; a few are enough to reach
    // every path.
    if (read.Points.size() <= 8)
        for (TFitKind kind : {fkProjective, fkAffine, fkSimilarity, fkAxis}) Judge(kind, read.Points);
    return 0;
}
