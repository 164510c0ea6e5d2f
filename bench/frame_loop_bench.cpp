// The engine's frame loop: N objects x M components, each with small
// per-frame and per-step work. Reports the cost per component call.

#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

using namespace engine;

struct Worker : public Component {
    ENGINE_COMPONENT(Worker)
    float value = 0.0f;
    void FixedUpdate() override { value += Time::DeltaTime(); }
    void Update() override { value *= 0.999f; }
    void LateUpdate() override { value += 0.001f; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    Engine e;
    Scene* s = e.Scenes().CreateScene("Bench");
    for (int i = 0; i < objects; ++i) {
        SceneObject* o = s->CreateObject("O");
        for (int c = 0; c < components; ++c) o->AddComponent<Worker>();
    }
    e.Frame(0.02f); // Start calls
    for (auto _ : state) e.Frame(0.02f); // one fixed step per frame
    const double calls = 3.0 * objects * components; // FixedUpdate + Update + LateUpdate
    state.counters["calls_per_frame"] = calls;
    // Seconds per call (printed with an SI prefix: "4.2n" is 4.2 ns).
    state.counters["s_per_call"] =
        benchmark::Counter(calls * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Args({1000, 5})->Args({100, 5})->Unit(benchmark::kMicrosecond);

} // namespace
