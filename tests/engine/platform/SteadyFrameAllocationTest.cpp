// A warmed-up render of the demo scene (cameras, terrain, meshes, overlay,
// particles, present) allocates nothing on the heap. This file holds the binary's only replacement of the
// global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/platform/Platform.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
} // namespace

// These replacements pair malloc with free by design; GCC's sanitizer build
// inlines them into the library's delete calls and then warns of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

TEST(SteadyFrame, DemoSceneFrameAllocatesNothing) {
    PlatformOptions o;
    o.width = 320;
    o.height = 180;
    auto platform = CreatePlatform(PlatformKind::Offscreen, o);
    if (!platform) GTEST_SKIP() << "no offscreen GL context on this machine";
    RegisterRenderTypes();
    {
        testing_support::TestWorld w;
        Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
        BuildDemoScene(w.Scene(), {false, 129, 4000, 600});
        DrawList2D hud;
        hud.AddQuad({10, 10}, {60, 30}, Color::Red(), {0, 0}, {1, 1}, nullptr);
        auto particles = std::make_shared<Material>("Particles/Alpha");
        particles->SetBlendMode(BlendMode::Alpha);
        ParticleInstance p[3] = {{{0, 300, 0}, 4, Color::White(), 0}, {{2, 301, 1}, 4, Color::White(), 1},
                                 {{-2, 299, 2}, 4, Color::White(), 2}};
        auto render = [&] {
            r->SubmitOverlay(&hud, 0);
            r->SubmitParticles({p, 3, particles, 0});
            r->Render();
            platform->PumpEvents();
            platform->SwapBuffers();
        };
        w.Step(2);
        for (int i = 0; i < 5; ++i) render(); // uploads, tiles, pools, capacities
        g_Allocations = 0;
        g_Counting = true;
        for (int i = 0; i < 10; ++i) render();
        g_Counting = false;
        EXPECT_EQ(g_Allocations.load(), 0);
        EXPECT_GT(r->Stats().drawCalls, 3);
    }
    RenderSettings::Reset();
}
