// AI fighters in combat: the cost of one 50 Hz frame (one fixed step) with
// 10, 50, 150 and 300 hard fighters, half of each side, from the aircraft
// library over a 6 km battle area: sensing (tag searches, feeler and ground
// rays), aiming, the state machines, steering, missiles, guns and bullets,
// the kinematic bodies' physics step and contacts. Fighters that go down are
// replaced outside the timed region, so the count in the air stays fixed.
// Besides the mean, the counters give the median, 95th percentile and worst
// frame (ms) of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/runner/Runner.h"
#include "engine/core/Core.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/library/AIFighterLibrary.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"

namespace {

using namespace engine;

constexpr float AREA = 6000.0f;
constexpr float ALTITUDE = 2500.0f;

// The arrays share one index: 0 is the enemy side, 1 the ally side. The constructor builds the
// world and flies it into combat, so a finished CombatWorld is ready to be timed; after that the
// caller alternates engine frames with Refill.
struct CombatWorld {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Pool* pools[2] = {nullptr, nullptr};
    AIFighterSpawner* homes[2] = {nullptr, nullptr};
    std::vector<AIFighterCenterControlSystem*> fighters[2];
    int perSide = 0;
    int replaced = 0;

    explicit CombatWorld(int count) : perSide(count / 2) {
        // The benchmark function builds a new world on each call, but the types are registered
        // just once per process.
        static bool registered = [] {
            aeroduel::RegisterAllTypes();
            return true;
        }();
        (void)registered;
        // The same seed for each world restarts the random sequence, which keeps runs comparable.
        Random::InitState(11);
        engine = std::make_unique<Engine>();
        scene = engine->Scenes().CreateScene("AIBench");
        engine->AddModule(std::make_unique<PhysicsWorld>());
        SceneObject* ground = scene->CreateObject("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        // Two units high and centred at y = -1, so the top face lies at y = 0.
        box->SetSize(Vector3(60000.0f, 2.0f, 60000.0f));
        box->SetCenter(Vector3(0.0f, -1.0f, 0.0f));
        scene->CreateObject("PoolManager")->AddComponent<PoolManager>()->autoPreloadNum = perSide;

        const char* paths[2] = {"Assets/AeroDuel/FighterConfigs/AIFighters/Enemy/Russia/Su27",
                                "Assets/AeroDuel/FighterConfigs/AIFighters/Ally/USA/F15_E"};
        for (int side = 0; side < 2; ++side) {
            SceneObject* t = ai_library::LoadTemplate(paths[side]);
            pools[side] = PoolManager::GetInstance()->GetPool_AutoCreate(t->GetComponent<PoolItem>());
            SceneObject* home = scene->CreateObject(side ? "AllyHome" : "EnemyHome");
            // The homes lie at z = +1200 for the enemy and -1200 for the ally, 2400 apart, while
            // the patrol distance set below is 1800.
            home->GetTransform()->SetPosition(Vector3(0.0f, ALTITUDE, side ? -AREA * 0.2f : AREA * 0.2f));
            homes[side] = home->AddComponent<AIFighterSpawner>();
            homes[side]->faction = side ? AIFighterSpawner::AIFaction::Ally : AIFighterSpawner::AIFaction::Enemy;
            homes[side]->patrolMode = AIPatrolMode::AroundSpawner;
            homes[side]->patrolAroundSpawner_MaxDistance = AREA * 0.3f;
        }
        engine->Frame(0.02f);
        Refill();
        // Into the fight before anything is timed.
        for (int i = 0; i < 50 * 20; ++i) {
            // 1000 frames of 0.02 s make 20 s of game time.
            engine->Frame(0.02f);
            Refill();
        }
        // Losses during the warm-up must not count towards downed_per_s.
        replaced = 0;
    }

    void Spawn(int side) {
        // Gives x within ±2400, y from 2200 to 2800, and z from 600 to 2400 on the enemy side or
        // the mirrored range on the ally side. The two sides start with opposite headings.
        const Vector3 at(Random::Range(-AREA, AREA) * 0.4f, ALTITUDE + Random::Range(-300.0f, 300.0f),
                         (side ? -1.0f : 1.0f) * Random::Range(0.1f, 0.4f) * AREA);
        SceneObject* copy = pools[side]->SpawnGameObjectPoolItem(at, Euler(0.0f, side ? 0.0f : 180.0f, 0.0f));
        auto* hub = copy->GetComponent<AIFighterCenterControlSystem>();
        // The copy comes from a pool and may have flown before, so difficulty, home and patrol
        // settings are applied on each spawn.
        hub->ResetDifficultyMode(AIDifficultyMode::Hard);
        hub->AIFighterSpawner = homes[side];
        hub->patrolMode = AIPatrolMode::AroundSpawner;
        hub->patrolAroundSpawner_MaxDistance = homes[side]->patrolAroundSpawner_MaxDistance;
        fighters[side].push_back(hub);
    }

    // Compacts each list in place, then spawns up to perSide. With 25 fighters of which 3 are back
    // in the pool, k ends at 22, lost is 3 and three are spawned. Removal comes first because the
    // pool may hand the same aircraft out again, and a stale entry would then list it twice.
    void Refill() {
        for (int side = 0; side < 2; ++side) {
            auto& list = fighters[side];
            size_t k = 0;
            for (AIFighterCenterControlSystem* h : list)
                if (!h->IsInPool()) list[k++] = h;
            const int lost = static_cast<int>(list.size() - k);
            list.resize(k);
            replaced += lost;
            while (static_cast<int>(list.size()) < perSide) Spawn(side);
        }
    }
};

void BM_AIFightersInCombat(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CombatWorld w(count);
    int frames = 0, attacking = 0;
    // The launch counts are running totals, so the value after warm-up is subtracted at the end.
    const int64_t missiles = AICombatStats::MissilesLaunched(AISide::Enemy) + AICombatStats::MissilesLaunched(AISide::Ally);
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.engine->Frame(0.02f);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        ++frames;
        // Counted before Refill, while the lists still hold the full number of fighters that
        // fighting_share divides by.
        for (const auto& side : w.fighters)
            for (const AIFighterCenterControlSystem* h : side)
                attacking += h->CurrentStateKind() == AIStateKind::Attack || h->CurrentStateKind() == AIStateKind::Chase;
        w.Refill();
        state.ResumeTiming();
    }
    std::sort(frameMs.begin(), frameMs.end());
    // Needs the sorted list. The index is truncated: with 1000 frames, q = 0.95 gives 949.05 and
    // picks element 949, and q = 1 picks the last.
    auto at = [&](double q) { return frameMs.empty() ? 0.0 : frameMs[static_cast<size_t>(q * (frameMs.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["worst_ms"] = at(1.0);
    state.counters["fighters"] = count;
    if (auto* physics = w.engine->GetModule<PhysicsWorld>()) {
        state.counters["bodies"] = static_cast<double>(physics->BodyCount());
        state.counters["colliders"] = static_cast<double>(physics->ColliderCount());
    }
    state.counters["fighting_share"] = frames ? static_cast<double>(attacking) / (frames * count) : 0.0;
    // A rate per second of game time, not of wall time, at 50 frames per second: 4 losses in 200
    // frames give 1.0.
    state.counters["downed_per_s"] = frames ? 50.0 * w.replaced / frames : 0.0;
    state.counters["missiles_per_s"] =
        frames ? 50.0 *
                     static_cast<double>(AICombatStats::MissilesLaunched(AISide::Enemy) +
                                         AICombatStats::MissilesLaunched(AISide::Ally) - missiles) /
                     frames
               : 0.0;
}
// The counts are even, so halving them in CombatWorld loses no fighter. The unit applies to the
// library's own time columns; the _ms counters stay in milliseconds.
BENCHMARK(BM_AIFightersInCombat)->Arg(10)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
