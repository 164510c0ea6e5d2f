// Ray casts against a mission-sized world (a 1025 x 1025 heightfield over
// about 10 km and 200 aircraft of box and capsule parts on kinematic
// bodies), and the cost of one fixed step with all aircraft moving.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Noise.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int GRID = 1025;
constexpr float CELL = 10.0f; // 10.24 km square
constexpr int AIRCRAFT = 200;

// A prepared query. dir has unit length, so length is the reach in metres.
struct Ray {
    Vector3 origin, dir;
    float length;
};

// Builds the world and all ray sets once, before any timing. The order matters: terrain heights
// come first because aircraft are placed relative to them, and the rays come last because they
// start from aircraft poses. The fixed seed makes layout and rays repeatable.
struct MissionWorld {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    PhysicsWorld* physics = nullptr;
    HeightfieldCollider* terrain = nullptr;
    std::vector<SceneObject*> aircraft;
    std::vector<Vector3> headings;
    std::vector<Ray> projectileRays, probeRays, groundRays;

    MissionWorld() {
        RegisterPhysicsTypes();
        engine = std::make_unique<Engine>();
        scene = engine->Scenes().CreateScene("Bench");
        physics = engine->AddModule(std::make_unique<PhysicsWorld>());

        SceneObject* ground = scene->CreateObject("Terrain");
        ground->GetTransform()->SetPosition({-0.5f * (GRID - 1) * CELL, 0, -0.5f * (GRID - 1) * CELL});
        // Two layers of noise: the broad one repeats its lattice every 250 samples (2.5 km), the
        // fine one about every 33 samples (330 m).
        std::vector<float> h(static_cast<size_t>(GRID) * GRID);
        for (int z = 0; z < GRID; ++z)
            for (int x = 0; x < GRID; ++x)
                h[static_cast<size_t>(z) * GRID + x] =
                    600.0f * PerlinNoise(x * 0.004f, z * 0.004f) + 80.0f * PerlinNoise(x * 0.03f, z * 0.03f);
        terrain = ground->AddComponent<HeightfieldCollider>();
        terrain->SetHeights(GRID, GRID, std::move(h), {CELL, 1.0f, CELL});

        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> pos(-5000.0f, 5000.0f), alt(100.0f, 1500.0f), u(-1.0f, 1.0f);
        for (int i = 0; i < AIRCRAFT; ++i) {
            SceneObject* a = scene->CreateObject("Aircraft");
            float x = pos(rng), z = pos(rng);
            // Places the aircraft 100 to 1500 m above the ground below it, so the heights must
            // already be set.
            a->GetTransform()->SetPosition({x, terrain->SampleHeight(x, z) + alt(rng), z});
            Vector3 heading = glm::normalize(Vector3(u(rng), 0.1f * u(rng), u(rng)));
            a->GetTransform()->SetForward(heading);
            // Alternates between layers 8 and 9, 100 aircraft on each. The aircraft-only benchmark
            // has to name both in its mask.
            a->SetLayer(8 + i % 2);
            a->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* body = a->AddComponent<CapsuleCollider>();
            body->SetDirection(2);
            body->SetRadius(1.2f);
            body->SetHeight(16.0f);
            // Wing and tail have colliders but no Rigidbody of their own; as children they follow
            // the aircraft's transform.
            SceneObject* wing = scene->CreateObject("Wing", a);
            wing->AddComponent<BoxCollider>()->SetSize({13.0f, 0.4f, 4.0f});
            SceneObject* tail = scene->CreateObject("Tail", a);
            tail->GetTransform()->SetLocalPosition({0, 1.5f, -6.5f});
            tail->AddComponent<BoxCollider>()->SetSize({0.3f, 3.0f, 2.5f});
            aircraft.push_back(a);
            headings.push_back(heading);
        }

        // Projectile paths: from near an aircraft, 50..500 m in any direction
        // (a bullet's or missile's path of one frame or a few).
        std::uniform_real_distribution<float> len(50.0f, 500.0f), near(-300.0f, 300.0f);
        std::uniform_int_distribution<int> pick(0, AIRCRAFT - 1);
        for (int i = 0; i < 4096; ++i) {
            Vector3 target = aircraft[pick(rng)]->GetTransform()->Position();
            Vector3 from = target + Vector3(near(rng), near(rng) * 0.3f, near(rng));
            // Aims at the aircraft with up to 20 m of scatter on each axis, so some rays pass
            // close by. Others stop short: a start 300 m away with a length of 50 m cannot reach
            // its target.
            Vector3 dir = glm::normalize(target - from + Vector3(u(rng), u(rng), u(rng)) * 20.0f);
            projectileRays.push_back({from, dir, len(rng)});
        }
        // AI probes: five feelers of 200 m ahead and one ground ray of 100 m
        // from each aircraft.
        for (SceneObject* a : aircraft) {
            Transform* t = a->GetTransform();
            // The start lies 10 m ahead of the aircraft's position, beyond half of the capsule's
            // 16 m height, so a probe does not begin inside the aircraft's own fuselage.
            Vector3 f = t->Forward(), up = t->Up(), r = t->Right(), p = t->Position() + f * 10.0f;
            // Adding two perpendicular unit vectors gives a diagonal of length 1.41, hence the
            // normalising. The feelers point straight ahead and 45 degrees up, down, right and
            // left.
            for (Vector3 d : {f + up, f - up, f, f + r, f - r}) probeRays.push_back({p, glm::normalize(d), 200.0f});
            probeRays.push_back({p, Vector3(0, -1, 0), 100.0f});
        }
        // Straight down from 2 km onto the terrain (always a hit).
        for (int i = 0; i < 4096; ++i) groundRays.push_back({{pos(rng), 2000.0f, pos(rng)}, {0, -1, 0}, 3000.0f});
        // One step after everything is placed and before the first ray is cast.
        physics->FixedStep(0.02f);
    }

    // Moves each aircraft along its fixed heading at 250 m/s, so 0.02 s is 5 m. A negative dt
    // flies them back.
    void MoveAircraft(float dt) {
        for (size_t i = 0; i < aircraft.size(); ++i) aircraft[i]->GetTransform()->Translate(headings[i] * 250.0f * dt, true);
    }
};

// Built on first use and then shared by the benchmarks below, which spares them the costly set-up.
// A benchmark that moves something must therefore put it back.
MissionWorld& World() {
    static MissionWorld w;
    return w;
}

void RunRays(benchmark::State& state, const std::vector<Ray>& rays, int32_t mask) {
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Walks through the rays in order and starts again at the end. The set must not be empty,
        // since the remainder by 0 is undefined.
        const Ray& r = rays[i++ % rays.size()];
        hits += Physics::Raycast(r.origin, r.dir, hit, r.length, mask, QueryTriggerInteraction::Ignore);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    // The share of casts that hit something within their length. It tells whether two timings
    // compare like with like, as a change in layout or mask shifts it.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PhysicsRaycastProjectilePaths(benchmark::State& state) {
    MissionWorld& w = World();
    RunRays(state, w.projectileRays, ALL_LAYERS);
}
BENCHMARK(BM_PhysicsRaycastProjectilePaths);

void BM_PhysicsRaycastProjectilePathsAircraftOnly(benchmark::State& state) {
    MissionWorld& w = World();
    // The same rays as above with the terrain left out of the mask, so the difference between the
    // two results shows what the heightfield adds.
    RunRays(state, w.projectileRays, LayerBit(8) | LayerBit(9));
}
BENCHMARK(BM_PhysicsRaycastProjectilePathsAircraftOnly);

void BM_PhysicsRaycastObstacleProbes(benchmark::State& state) {
    MissionWorld& w = World();
    RunRays(state, w.probeRays, Physics::DEFAULT_RAYCAST_LAYERS);
}
BENCHMARK(BM_PhysicsRaycastObstacleProbes);

void BM_PhysicsRaycastTerrainFromAbove(benchmark::State& state) {
    MissionWorld& w = World();
    RunRays(state, w.groundRays, ALL_LAYERS);
}
BENCHMARK(BM_PhysicsRaycastTerrainFromAbove);

// One fixed step with 200 kinematic aircraft moved by code (their moves
// included: a Translate per aircraft).
void BM_PhysicsFixedStep200KinematicAircraft(benchmark::State& state) {
    MissionWorld& w = World();
    for (auto _ : state) {
        w.MoveAircraft(0.02f);
        w.physics->FixedStep(0.02f);
    }
    // Fly back so that the ray benchmarks keep their layout.
    w.MoveAircraft(-0.02f * static_cast<float>(state.iterations()));
    // Steps once more so that the physics world also takes up the restored poses.
    w.physics->FixedStep(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsFixedStep200KinematicAircraft);

} // namespace
