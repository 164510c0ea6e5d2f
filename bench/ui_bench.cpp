// UI costs per frame: building a HUD-sized canvas (cached meshes, moving
// elements) and hit-testing pointers against it.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

using namespace engine;

namespace {

// A canvas filled with image markers and text labels. The raw pointers refer to objects in
// engine's scene, so they are valid only as long as the Hud itself.
struct Hud {
    Engine engine;
    Scene* scene;
    Canvas* canvas;
    std::vector<RectTransform*> markers;

    Hud(int images, int texts) {
        RegisterUITypes();
        Screen::SetSize(1280, 720);
        scene = engine.Scenes().CreateScene("Bench");
        SceneObject* c = scene->CreateObject("Canvas", nullptr);
        canvas = c->AddComponent<Canvas>();
        for (int i = 0; i < images; ++i) {
            SceneObject* o = scene->CreateObject("Marker", c);
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetSizeDelta({24, 24});
            // Lays the markers out 40 to a row, 30 units apart. The integer division must happen
            // before the cast to float: marker 41 has column 1 and row 1, which gives (-570,
            // -270).
            rt->SetAnchoredPosition({float(i % 40) * 30 - 600, float(i / 40) * 30 - 300});
            o->AddComponent<Image>();
            markers.push_back(rt);
        }
        for (int i = 0; i < texts; ++i) {
            SceneObject* o = scene->CreateObject("Label", c);
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetSizeDelta({160, 30});
            // Eight labels to a row, from -560 to 560; the 40 labels used here fill five rows, at
            // heights 0 to 160.
            rt->SetAnchoredPosition({float(i % 8) * 160 - 560, float(i / 8) * 40});
            o->AddComponent<Text>()->SetText("TGT Fighter " + std::to_string(i));
        }
    }
};

void BM_CanvasBuildStill(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        // Nothing changes between iterations, so this is what a canvas costs when all its elements
        // stand still.
        hud.canvas->UpdateCanvas(true);
        benchmark::DoNotOptimize(hud.canvas->GetDrawList().vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasBuildStill)->Arg(100)->Arg(400);

// Markers move every frame (their vertices are transformed again, meshes stay cached).
void BM_CanvasBuildMoving(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)), 40);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f;
        // The step grows with t, so the shift adds up to 0.01 * n * (n + 1) / 2: about 50 units
        // after 100 frames and 5005 after 1000. In long runs the markers drift far from where they
        // started.
        for (RectTransform* rt : hud.markers) rt->SetAnchoredPosition(rt->AnchoredPosition() + Vector2(0.01f * t, 0));
        hud.canvas->UpdateCanvas(true);
        benchmark::DoNotOptimize(hud.canvas->GetDrawList().vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasBuildMoving)->Arg(100)->Arg(400);

void BM_PointerRaycast(benchmark::State& state) {
    Hud hud(400, 40);
    UIModule module;
    RaycastResult hit;
    int i = 0;
    for (auto _ : state) {
        // Sweeps the pointer across the 1280 pixel width at a fixed height, so successive queries
        // test different places instead of repeating one.
        benchmark::DoNotOptimize(module.Raycast({float(i++ % 1280), 300.0f}, hit));
    }
}
BENCHMARK(BM_PointerRaycast);

} // namespace
