// Frames per second of the demo scene at 1280x720 offscreen (software GL
// here) and the draw calls each frame issues, at two quality levels.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Platform.h"
#include "engine/render/DemoScene.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

void BM_RenderDemoScene720p(benchmark::State& state) {
    engine::PlatformOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    auto platform = engine::CreatePlatform(engine::PlatformKind::Offscreen, o);
    if (!platform) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::RegisterRenderTypes();
    engine::QualitySettings::SetQualityLevel(int(state.range(0)));
    state.SetLabel(engine::QualitySettings::Current().name);
    {
        engine::Engine eng;
        engine::Scene* scene = eng.Scenes().CreateScene("Bench");
        engine::Renderer* r = eng.AddModule(std::make_unique<engine::Renderer>(true));
        engine::DemoSceneObjects demo = engine::BuildDemoScene(*scene);
        eng.Frame(1.0f / 60.0f); // uploads and builds tiles outside the timing
        double drawCalls = 0, triangles = 0, tiles = 0;
        float yaw = 0;
        for (auto _ : state) {
            // Turn the camera a little so tile levels change as in flight.
            yaw += 0.5f;
            demo.camera->GetTransform()->SetRotation(engine::Euler(10.0f, yaw, 0.0f));
            eng.Frame(1.0f / 60.0f);
            platform->SwapBuffers();
            drawCalls += r->Stats().drawCalls;
            triangles += r->Stats().triangles;
            tiles += r->Stats().terrainTiles;
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = drawCalls / double(state.iterations());
        state.counters["triangles"] = triangles / double(state.iterations());
        state.counters["terrainTiles"] = tiles / double(state.iterations());
    }
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
}
// Argument: quality level (0 Low without shadows, 2 High with them).
BENCHMARK(BM_RenderDemoScene720p)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.5)->UseRealTime();

} // namespace
