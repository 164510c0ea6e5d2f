// Start-up cost of the generated content: every aircraft model, the HUD
// atlas, and each battle area's terrain with its colliders and props.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRender.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/content/terrain/Area.h"

namespace {

// The triangle counts are summed and handed to DoNotOptimize so that the compiler cannot drop the
// building of the plans as unused work.
void BM_ContentAllAircraftModels(benchmark::State& state) {
    for (auto _ : state) {
        size_t tris = 0;
        for (const auto& d : content::AllDesigns()) tris += content::BuildModelPlan(d)->triangles;
        benchmark::DoNotOptimize(tris);
    }
}
BENCHMARK(BM_ContentAllAircraftModels)->Unit(benchmark::kMillisecond);

// The atlas is constructed inside the loop, so each iteration pays for a new one and for its
// destruction.
void BM_ContentHudAtlas(benchmark::State& state) {
    for (auto _ : state) {
        content::SpriteAtlas atlas;
        benchmark::DoNotOptimize(atlas.GetTexture());
    }
}
BENCHMARK(BM_ContentHudAtlas)->Unit(benchmark::kMillisecond);

// Argument 0 selects the Alps and 1 the desert. Type registration and the label stay outside the
// timed loop.
void BM_ContentArea(benchmark::State& state) {
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    auto area = state.range(0) == 0 ? content::AreaKind::Alps : content::AreaKind::Desert;
    state.SetLabel(content::AreaRootName(area));
    for (auto _ : state) {
        // A new scene each time keeps areas from piling up in one scene; tearing it down is part
        // of the measured time.
        engine::Scene scene("Bench");
        benchmark::DoNotOptimize(content::BuildArea(scene, area).root);
    }
}
BENCHMARK(BM_ContentArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
