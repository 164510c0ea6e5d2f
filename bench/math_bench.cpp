// Costs of the maths helpers called many times per frame.

#include <benchmark/benchmark.h>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"

namespace {

using namespace engine;

// Keys are 10 apart but t wraps one interval past the last key. With 4 points they sit at 0, 10,
// 20 and 30 while end is 40, so about a quarter of the samples fall after the last key; with 64
// points it is 1 in 64.
void BM_CurveEvaluate(benchmark::State& state) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < state.range(0); ++i) points.push_back({i * 10.0f, std::sin(i * 0.3f)});
    Curve curve(points);
    float t = 0;
    const float end = state.range(0) * 10.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 3.7f;
        // Subtracting end rather than resetting to 0 keeps the remainder, so each sweep samples
        // slightly different times.
        if (t > end) t -= end;
    }
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PerlinNoise(x, x * 0.7f));
        x += 0.013f;
    }
}
BENCHMARK(BM_PerlinNoise);

void BM_QuaternionRotateTowards(benchmark::State& state) {
    Quaternion a = Euler(10, 20, 30), b = Euler(50, 200, 5);
    for (auto _ : state) benchmark::DoNotOptimize(RotateTowards(a, b, 2.0f));
}
BENCHMARK(BM_QuaternionRotateTowards);

void BM_RandomRange(benchmark::State& state) {
    Rng rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(rng.Range(-1.0f, 1.0f));
}
BENCHMARK(BM_RandomRange);

} // namespace
