// Counts heap allocations while a flag is set, to prove that a warmed-up
// particle system allocates nothing per frame. This file holds the test
// binary's only replacement of the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/render/ParticleSystem.h"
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
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise
// they come from the runtime and their memory reaches our free().
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

TEST(ParticleAllocationTest, WarmSystemAllocatesNothingPerFrame) {
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Emitter");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startLifetime = MinMaxCurve(0.5f, 1.5f);
    ps->main.startColor = MinMaxGradient(Color(1, 0, 0), Color(0, 0, 1));
    ps->main.gravityModifier = 0.3f;
    ps->emission.rateOverTime = 400.0f;
    ps->emission.rateOverDistance = 2.0f;
    ParticleBurst burst;
    burst.cycleCount = 0;
    burst.repeatInterval = 0.25f;
    ps->emission.bursts = {burst};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = ParticleGradient({{Color(1, 1, 1), 0}, {Color(1, 0, 0), 1}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 0.5f;
    ps->renderer.sortMode = ParticleSystemSortMode::OldestInFront;
    std::vector<ParticleInstance> out(2000);

    auto frame = [&](int i) {
        o->GetTransform()->SetPosition({0.1f * i, 0, 2.0f * i});
        ps->Simulate(1.0f / 60.0f);
        ps->GetParticles(out.data(), out.size());
    };
    for (int i = 0; i < 120; ++i) frame(i); // warm up: buffers sized
    ASSERT_GT(ps->particleCount(), 100);
    const size_t capacity = ps->Simulation().Capacity();

    g_Allocations = 0;
    g_Counting = true;
    { std::vector<int> probe(1); } // the counter is live
    ASSERT_EQ(g_Allocations.exchange(0), 1);
    for (int i = 120; i < 600; ++i) frame(i);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_EQ(ps->Simulation().Capacity(), capacity);
}
