// The full engine demo (terrain, lit jet, engine flame particles, a
// world-space panel filmed into a render texture, overlay UI) at 1280x720
// offscreen: frames per second and draw calls per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/runner/DemoScene.h"
#include "app/runner/Runner.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIModule.h"

namespace {

void BM_EngineDemo720p(benchmark::State& state) {
    engine::PlatformOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    auto platform = engine::CreatePlatform(engine::PlatformKind::Offscreen, o);
    if (!platform) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    aeroduel::RegisterAllTypes();
    engine::QualitySettings::SetQualityLevel(int(state.range(0)));
    state.SetLabel(engine::QualitySettings::Current().name);
    {
        engine::Engine eng;
        eng.AddModule(std::make_unique<engine::UIModule>());
        engine::Renderer* r = eng.AddModule(std::make_unique<engine::Renderer>(true));
        engine::Scene* scene = eng.Scenes().CreateScene("EngineDemo");
        aeroduel::BuildEngineDemoScene(*scene);
        for (int i = 0; i < 10; ++i) eng.Frame(1.0f / 60.0f); // uploads, tiles, particles warm up
        double drawCalls = 0;
        for (auto _ : state) {
            eng.Frame(1.0f / 60.0f);
            platform->SwapBuffers();
            drawCalls += r->Stats().drawCalls;
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = drawCalls / double(state.iterations());
    }
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
}
BENCHMARK(BM_EngineDemo720p)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.5)->UseRealTime();

} // namespace
