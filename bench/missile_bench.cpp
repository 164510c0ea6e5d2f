// 200 guided missiles in flight over a 10 km heightfield among 200 aircraft
// on kinematic bodies: the cost of one 50 Hz frame (one fixed step: seeker,
// lead guidance and movement of every missile, the physics step, then each
// missile's ray-cast hit test). Missiles that hit or time out are replaced
// outside the timed region, so the count in flight stays at 200.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Noise.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/RegisterWeapons.h"

namespace {

using namespace engine;

constexpr int GRID = 513;
constexpr float CELL = 20.0f; // 10.24 km square
constexpr int AIRCRAFT = 200;
constexpr int MISSILES = 200;
constexpr int AIRCRAFT_LAYER = 9;
constexpr int MISSILE_LAYER = 11;

// Flies a level circle, as the AI fighters do in a dogfight.
class Circler : public Component {
    ENGINE_COMPONENT(Circler)

public:
    Vector3 centre{0.0f};
    float radius = 1000.0f, degreesPerSecond = 10.0f, angle = 0.0f;

protected:
    // Advances the angle and derives the whole pose from it, so no position error builds up from
    // step to step. At angle 0 the object sits at centre + (radius, 0, 0). The speed follows from
    // the radius: 10 degrees per second at 1000 m is about 175 m/s.
    void FixedUpdate() override {
        angle += degreesPerSecond * Time::DeltaTime();
        const Vector3 offset = AngleAxis(angle, Vector3(0, 1, 0)) * Vector3(radius, 0, 0);
        GetTransform()->SetPositionAndRotation(centre + offset, AngleAxis(angle, Vector3(0, 1, 0)));
    }
};

// The world both missile benchmarks run in. The raw pointers refer to objects made through engine,
// so they are usable only while it lives. The fixed seed gives the same layout and the same
// sequence of random draws in each run.
struct MissileWorld {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Pool* pool = nullptr;
    std::vector<SceneObject*> aircraft;
    std::vector<Missile*> flying;
    std::mt19937 rng{99};
    int launched = 0;

    MissileWorld() {
        RegisterPhysicsTypes();
        RegisterWeaponTypes();
        engine = std::make_unique<Engine>();
        scene = engine->Scenes().CreateScene("MissileBench");
        engine->AddModule(std::make_unique<PhysicsWorld>());

        SceneObject* ground = scene->CreateObject("Terrain");
        // Centres the square on the origin: 512 cells of 20 m put the corner at -5120 on x and z.
        ground->GetTransform()->SetPosition({-0.5f * (GRID - 1) * CELL, 0, -0.5f * (GRID - 1) * CELL});
        // Heights are stored row by row, with x running fastest: sample (2, 1) is at index 1 * 513
        // + 2 = 515.
        std::vector<float> h(static_cast<size_t>(GRID) * GRID);
        for (int z = 0; z < GRID; ++z)
            for (int x = 0; x < GRID; ++x)
                h[static_cast<size_t>(z) * GRID + x] =
                    600.0f * PerlinNoise(x * 0.008f, z * 0.008f) + 80.0f * PerlinNoise(x * 0.06f, z * 0.06f);
        ground->AddComponent<HeightfieldCollider>()->SetHeights(GRID, GRID, std::move(h), {CELL, 1.0f, CELL});

        std::uniform_real_distribution<float> pos(-4000.0f, 4000.0f), alt(1500.0f, 2500.0f), rad(300.0f, 1500.0f);
        for (int i = 0; i < AIRCRAFT; ++i) {
            SceneObject* a = scene->CreateObject("Aircraft" + std::to_string(i));
            a->SetLayer(AIRCRAFT_LAYER);
            auto* body = a->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            a->AddComponent<BoxCollider>()->SetSize(Vector3(12, 4, 16));
            auto* c = a->AddComponent<Circler>();
            c->centre = Vector3(pos(rng), alt(rng), pos(rng));
            c->radius = rad(rng);
            // Reuses the position range as degrees. Only the angle modulo 360 matters, so this
            // just spreads the aircraft around their circles.
            c->angle = pos(rng);
            aircraft.push_back(a);
        }

        scene->CreateObject("PoolManager")->AddComponent<PoolManager>()->autoPreloadNum = MISSILES;
        // The missile to copy lives in the template scene, apart from the objects in flight;
        // Launch only handles copies that come from the pool.
        SceneObject* t = engine->Scenes().TemplateScene().CreateObject("BenchMissile");
        t->SetLayer(MISSILE_LAYER);
        t->AddComponent<Rigidbody>();
        Missile* m = t->AddComponent<Missile>();
        m->guidanceType = Missile::GuidanceType::Lead;
        m->dropDelay = 0.0f;
        m->acceleration = 0.0f;
        m->turnRate = 20.0f;
        // A billion seconds, far longer than a run.
        m->autoDestroyTime = 1e9f;
        pool = PoolManager::GetInstance()->GetPool_AutoCreate(m);
        // The aircraft were created without a position. This frame lets each Circler place its
        // aircraft on its circle, so that Launch reads real target positions instead of a cluster
        // at the origin.
        engine->Frame(0.02f);
        while (static_cast<int>(flying.size()) < MISSILES) Launch();
        // The first frame of the newly launched missiles also stays outside the timing.
        engine->Frame(0.02f);
    }

    // A missile from a random point 3 to 6 km from a random aircraft, flying at it.
    void Launch() {
        std::uniform_int_distribution<int> pick(0, AIRCRAFT - 1);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f), dist(3000.0f, 6000.0f);
        SceneObject* target = aircraft[static_cast<size_t>(pick(rng))];
        const Vector3 at = target->GetTransform()->Position();
        // The small z term keeps the vector from being zero if all three draws are 0, which could
        // not be normalised; it would then give (0, 0, 1). Scaling y by 0.1 keeps most approaches
        // shallow.
        const Vector3 dir = Normalized(Vector3(u(rng), 0.1f * u(rng), u(rng)) + Vector3(0, 0, 1e-3f));
        // Steps back from the target against the flight direction, so dir points at it. At 300 m/s
        // the 3 to 6 km would take 10 to 20 s if the target stood still.
        const Vector3 from = at - dir * dist(rng);
        SceneObject* copy = pool->SpawnGameObjectPoolItem(from, LookRotation(dir));
        Missile* missile = copy->GetComponent<Missile>();
        missile->Launch(dir * 300.0f, target);
        flying.push_back(missile);
        ++launched;
    }

    // Drops the missiles that have gone back to the pool, then launches until the count is full
    // again. Survivors move forward in place and keep their order: A, B (in pool), C becomes A, C
    // and one launch follows. The dropping has to come first, because a launch may be handed a
    // copy that is still listed, which would then appear twice.
    void Refill() {
        size_t k = 0;
        for (Missile* m : flying)
            if (!m->IsInPool()) flying[k++] = m;
        flying.resize(k);
        while (static_cast<int>(flying.size()) < MISSILES) Launch();
    }
};

void BM_MissileFrame_200Missiles200Aircraft(benchmark::State& state) {
    MissileWorld w;
    // Leaves the constructor's 200 launches out of the replacement count.
    const int startLaunches = w.launched;
    int tracking = 0, frames = 0;
    for (auto _ : state) {
        w.engine->Frame(0.02f);
        state.PauseTiming();
        // Counted before Refill, so the figure covers the missiles that flew this frame and not
        // their fresh replacements.
        for (Missile* m : w.flying) tracking += m->AttackTargetTracking();
        ++frames;
        w.Refill();
        state.ResumeTiming();
    }
    state.counters["missiles"] = MISSILES;
    // Mean share of missiles still tracking: 1500 counted over 10 frames gives 1500 / (10 * 200) =
    // 0.75. The test on frames avoids a division by zero.
    state.counters["tracking_share"] = frames ? static_cast<double>(tracking) / (frames * MISSILES) : 0.0;
    state.counters["replaced_per_frame"] =
        frames ? static_cast<double>(w.launched - startLaunches) / frames : 0.0;
}
BENCHMARK(BM_MissileFrame_200Missiles200Aircraft)->Unit(benchmark::kMicrosecond);

// The same world without missiles: what the frame costs anyway (aircraft,
// physics step), to tell the missiles' share.
void BM_MissileFrame_AircraftOnly(benchmark::State& state) {
    MissileWorld w;
    // The world is built with its missiles as in the other benchmark and only then emptied. Since
    // Refill is not called here, none are launched again.
    for (Missile* m : w.flying) m->Recycle();
    w.flying.clear();
    for (auto _ : state) w.engine->Frame(0.02f);
}
BENCHMARK(BM_MissileFrame_AircraftOnly)->Unit(benchmark::kMicrosecond);

} // namespace
