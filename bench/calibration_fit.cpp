// What one refit of the Calibration window costs: the fit of the points in
// use and its figures, with a fit without each point for the error to
// expect between points, for each kind of fit and 4 to 20 points (one of
// them typed off by a few map units, so the projective refinement has work
// to do). Measured, never asserted.
//
// Usage: bench_calibration_fit [Google Benchmark options]
#include <benchmark/benchmark.h>

#include "calibration/fit_figures.h"

namespace {

// A map seen at a slant: u = 0.5 x + 0.1 y + 500000, v = -0.1 x + 0.5 y +
// 4000000 over w = 1 + 2e-6 x + 1e-6 y, on a tablet of 16000 counts.
TControlPoints Points(int n) {
    TControlPoints points;
    for (int i = 0; i < n; ++i) {
        const long double x = 500 + (i % 5) * 3700 + (i * 37) % 170, y = 800 + (i / 5) * 3900 + (i * 53) % 130;
        const long double w = 1 + 2e-6L * x + 1e-6L * y;
        points.push_back({x, y, (0.5L * x + 0.1L * y + 500000) / w, (-0.1L * x + 0.5L * y + 4000000) / w});
    }
    points[size_t(n / 2)].MapX += 3;
    points[size_t(n / 2)].MapY -= 4;
    return points;
}

void JudgeFitOf(benchmark::State& state, TFitKind kind) {
    const TControlPoints points = Points(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JudgeFit(kind, points, false));
}

void Projective(benchmark::State& state) { JudgeFitOf(state, fkProjective); }
void Affine(benchmark::State& state) { JudgeFitOf(state, fkAffine); }
void Similarity(benchmark::State& state) { JudgeFitOf(state, fkSimilarity); }

}  // namespace

BENCHMARK(Projective)->Arg(4)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Affine)->Arg(4)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Similarity)->Arg(4)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
