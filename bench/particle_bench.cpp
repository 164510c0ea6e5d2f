// Particle update cost: 10,000 live particles as 20 systems of 500 or one
// system of 10,000, simulated at 60 frames per second in steady state
// (as many born as die). Reported per particle per update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int TOTAL_PARTICLES = 10000;

// Sets up the emitters and warms them up, so that timing starts with a settled number of
// particles. Update steps the systems directly instead of running an engine frame, which keeps
// other per-frame work out of the measurement.
struct ParticleScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<ParticleSystem*> systems;
    std::vector<ParticleInstance> out;

    ParticleScene(int systemCount, bool rich) {
        Scene* scene = engine->Scenes().CreateScene("ParticleBench");
        // Integer division, so systemCount should divide 10,000 evenly: 20 gives 500 each, while 3
        // would give 3333 each and 9999 in all.
        const int perSystem = TOTAL_PARTICLES / systemCount;
        for (int i = 0; i < systemCount; ++i) {
            SceneObject* o = scene->CreateObject("Emitter");
            o->GetTransform()->SetPosition({i * 3.0f, 0, 0});
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->main.startLifetime = 1.0f;
            ps->main.startSpeed = MinMaxCurve(2.0f, 6.0f);
            // Births per second times a lifetime of 1 s give perSystem live particles. The cap
            // lies a fifth higher, 600 for 500, so that it does not hold back emission in steady
            // state.
            ps->main.maxParticles = perSystem + perSystem / 5;
            ps->emission.rateOverTime = static_cast<float>(perSystem);
            ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
            if (rich) {
                // What the game's flames and smoke use: gravity, drag, colour and size over life.
                ps->main.gravityModifier = 0.2f;
                ps->main.startColor = MinMaxGradient(Color(1, 0.6f, 0.2f), Color(1, 0.9f, 0.5f));
                ps->limitVelocityOverLifetime.enabled = true;
                ps->limitVelocityOverLifetime.drag = 0.8f;
                ps->colorOverLifetime.enabled = true;
                ps->colorOverLifetime.color =
                    ParticleGradient({{Color(1, 1, 1), 0}, {Color(1, 0.3f, 0), 0.5f}, {Color(0.2f, 0.2f, 0.2f), 1}},
                                     {{0, 0}, {1, 0.1f}, {0, 1}});
                ps->sizeOverLifetime.enabled = true;
                ps->sizeOverLifetime.size = Curve{{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.5f}};
            }
            systems.push_back(ps);
        }
        // Twice perSystem is more than the cap of 1.2 times perSystem, so one system's particles
        // fit. The systems share this buffer and each overwrites the last one's output.
        out.resize(static_cast<size_t>(perSystem) * 2);
        // 90 steps of 1/60 s are 1.5 s, longer than the 1 s lifetime, so by then particles die as
        // well as being born.
        for (int f = 0; f < 90; ++f) Update(false); // into steady state
    }
    int Count() const {
        int n = 0;
        for (ParticleSystem* ps : systems) n += ps->particleCount();
        return n;
    }
    void Update(bool fill) {
        for (ParticleSystem* ps : systems) {
            ps->Simulate(FRAME);
            if (fill) ps->GetParticles(out.data(), out.size()); // world positions, colours, sizes as submitted
        }
    }
};

void Run(benchmark::State& state, int systemCount, bool rich, bool fill) {
    ParticleScene scene(systemCount, rich);
    long particles = 0;
    for (auto _ : state) {
        scene.Update(fill);
        // Summed on each iteration because the live count can vary a little from step to step; the
        // cost is one count call per system inside the timing.
        particles += scene.Count();
    }
    state.counters["particles"] = static_cast<double>(scene.Count());
    // The rate flag divides by the elapsed seconds and the invert flag turns the result over,
    // leaving seconds * 1e9 / particles. For 1000 updates of 10,000 particles in 0.5 s: 0.01 / 0.5
    // = 0.02, inverted 50 ns.
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(particles) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Particles_20x500_Simulate(benchmark::State& s) { Run(s, 20, false, false); }
void BM_Particles_20x500_SimulateAndFill(benchmark::State& s) { Run(s, 20, false, true); }
void BM_Particles_20x500_RichSimulateAndFill(benchmark::State& s) { Run(s, 20, true, true); }
void BM_Particles_1x10000_Simulate(benchmark::State& s) { Run(s, 1, false, false); }
void BM_Particles_1x10000_RichSimulateAndFill(benchmark::State& s) { Run(s, 1, true, true); }

} // namespace

BENCHMARK(BM_Particles_20x500_Simulate);
BENCHMARK(BM_Particles_20x500_SimulateAndFill);
BENCHMARK(BM_Particles_20x500_RichSimulateAndFill);
BENCHMARK(BM_Particles_1x10000_Simulate);
BENCHMARK(BM_Particles_1x10000_RichSimulateAndFill);
