/*
 * Checks the particle system through its public calls: how many particles live and where they are,
 * which play state it reports, how the lifetime modules shape the output, and how seeds, materials
 * and child systems behave. Each test builds its own ParticleWorld, changes settings on an
 * emitter, moves time on, and reads back counts, submitted ParticleInstance values or raw
 * simulation state. The emitter plays without a call to Play, so tests that need a fresh cycle or
 * an exact set of particles first stop and clear it, or set its rate to 0 and add particles with
 * Emit.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// One frame is 0.02 s, so at the fixture's 10 particles per second a birth falls due every 5
// frames.
constexpr float FRAME = 1.0f / 50.0f;

// A world with one emitter: lifetime 1 s, 10 per second, no motion, so
// counts and ages are easy to reason about.
struct ParticleWorld {
    testing_support::TestWorld w;
    SceneObject* object;
    ParticleSystem* ps;

    ParticleWorld() {
        RegisterParticleTypes();
        object = w.Create("Emitter");
        ps = object->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 1.0f;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = 10.0f;
    }
    // Adding 0.5 before the cast rounds to the nearest frame count. 0.3 / 0.02 may come out just
    // under 15 in float, and plain truncation would then run 14 frames.
    void Seconds(float s) { w.Step(static_cast<int>(s / FRAME + 0.5f), FRAME); }
};

} // namespace

TEST(ParticleSystemTest, CountSettlesAtRateTimesLifetimeAndStopLetsTheLastDieOneLifetimeLater) {
    ParticleWorld pw;
    EXPECT_TRUE(pw.ps->isPlaying()); // playOnAwake
    // Three lifetimes are enough to reach the steady state of 10 per second x 1 s = 10. The bounds
    // of 9 and 11 allow for a birth and a death falling on either side of the frame edge, and the
    // second check half a second later shows that the count holds.
    pw.Seconds(3.0f);
    EXPECT_GE(pw.ps->particleCount(), 9);
    EXPECT_LE(pw.ps->particleCount(), 11);
    pw.Seconds(0.5f);
    EXPECT_GE(pw.ps->particleCount(), 9);
    EXPECT_LE(pw.ps->particleCount(), 11);

    pw.ps->Emit(1); // the youngest particle is born now
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(pw.ps->isPlaying());
    EXPECT_FALSE(pw.ps->isEmitting());
    EXPECT_TRUE(pw.ps->IsAlive());
    float elapsed = 0.0f;
    // The 2 s limit ends the loop even if particles never die, so a broken system fails the checks
    // below instead of hanging the run.
    while (pw.ps->particleCount() > 0 && elapsed < 2.0f) {
        EXPECT_TRUE(pw.ps->IsAlive());
        pw.w.Step(1, FRAME);
        elapsed += FRAME;
    }
    EXPECT_EQ(pw.ps->particleCount(), 0);
    // Deaths are only seen at frame ends, so the measured time may be off by a frame. The extra
    // half frame absorbs float error in the summed steps.
    EXPECT_NEAR(elapsed, 1.0f, 1.5f * FRAME);
    EXPECT_FALSE(pw.ps->IsAlive());
    EXPECT_TRUE(pw.ps->isStopped());
}

TEST(ParticleSystemTest, ClearAndStopAndClearEmptyAtOnce) {
    ParticleWorld pw;
    pw.Seconds(1.0f);
    ASSERT_GT(pw.ps->particleCount(), 5);
    pw.ps->Clear();
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_TRUE(pw.ps->isEmitting()); // clearing does not stop emission
    // Births must go on after Clear without another Play: 0.5 s at 10 per second gives about 5 new
    // particles.
    pw.Seconds(0.5f);
    ASSERT_GT(pw.ps->particleCount(), 0);
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_FALSE(pw.ps->IsAlive());
    // Unlike Clear alone, this stop must also end emission, so half a second later the count is
    // still 0.
    pw.Seconds(0.5f);
    EXPECT_EQ(pw.ps->particleCount(), 0);
}

TEST(ParticleSystemTest, MaxParticlesCapsTheCountAndMayChangeAtRunTime) {
    ParticleWorld pw;
    pw.ps->emission.rateOverTime = 1000.0f;
    pw.ps->main.maxParticles = 50;
    // The rate asks for 500 births in this half second and none would die of age within it, so
    // only the cap can hold the count at 50.
    pw.Seconds(0.5f);
    EXPECT_EQ(pw.ps->particleCount(), 50);
    // Emit obeys the cap too: with 50 of 50 in use, the 10 extra particles are dropped.
    pw.ps->Emit(10);
    EXPECT_EQ(pw.ps->particleCount(), 50);
    pw.ps->main.maxParticles = 20;
    // The lower cap is checked after one step. It must remove 30 of the 50 living particles and
    // also shrink the storage, which Capacity shows.
    pw.w.Step(1, FRAME);
    EXPECT_EQ(pw.ps->particleCount(), 20);
    EXPECT_EQ(pw.ps->Simulation().Capacity(), 20u);
}

TEST(ParticleSystemTest, NonLoopingSystemKeepsPlayingUntilItsLastParticleDies) {
    // A one-shot effect is recycled when it stops playing: that must be when
    // its particles are gone, not when emission ends.
    ParticleWorld pw;
    pw.ps->main.loop = false;
    pw.ps->main.duration = 0.5f;
    pw.ps->main.startLifetime = 0.4f;
    // With the rate at 0 the burst is the only source, so the count is exactly 12 or 0.
    pw.ps->emission.rateOverTime = 0.0f;
    pw.ps->emission.bursts = {ParticleBurst{}};
    pw.ps->emission.bursts[0].count = 12.0f;
    pw.w.Step(1, FRAME);
    EXPECT_EQ(pw.ps->particleCount(), 12);
    // Now at 0.32 s: the burst's particles still live (0.4 s) and the cycle still runs (0.5 s).
    // isEmitting stays true although no further birth is due, because it follows the cycle and not
    // the births.
    pw.Seconds(0.3f);
    EXPECT_TRUE(pw.ps->isPlaying());
    EXPECT_TRUE(pw.ps->isEmitting());
    pw.Seconds(0.2f); // the cycle has ended, the burst's particles are dead
    EXPECT_FALSE(pw.ps->isEmitting());
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_FALSE(pw.ps->isPlaying());
    EXPECT_FALSE(pw.ps->IsAlive());

    // Longer-lived particles outlast the cycle; playing lasts until they die.
    pw.ps->main.startLifetime = 1.0f;
    // Play on a finished system must start the cycle again from 0, so the burst fires a second
    // time.
    pw.ps->Play();
    // At 0.7 s the 0.5 s cycle is over but the particles have 0.3 s left. At 1.1 s, after the next
    // call, they are dead and playing ends.
    pw.Seconds(0.7f);
    EXPECT_FALSE(pw.ps->isEmitting());
    EXPECT_TRUE(pw.ps->isPlaying());
    EXPECT_EQ(pw.ps->particleCount(), 12);
    pw.Seconds(0.4f);
    EXPECT_FALSE(pw.ps->isPlaying());
}

TEST(ParticleSystemTest, StartDelayAndRepeatingBursts) {
    ParticleWorld pw;
    // The emitter is already playing, so it is stopped and cleared before Play begins a new cycle
    // that has the delay.
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    pw.ps->emission.rateOverTime = 0.0f;
    pw.ps->main.startDelay = 0.5f;
    ParticleBurst b;
    b.time = 0.0f;
    b.count = 2.0f;
    b.cycleCount = 3;
    b.repeatInterval = 0.1f;
    pw.ps->emission.bursts = {b};
    pw.ps->Play();
    pw.Seconds(0.48f);
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_TRUE(pw.ps->IsAlive()); // waiting out the delay still counts as playing
    // Now at 0.54 s: the first burst came at 0.5 s and the second is due at 0.6 s, so there are 2
    // particles.
    pw.Seconds(0.06f);
    EXPECT_EQ(pw.ps->particleCount(), 2);
    // Now at 0.84 s: bursts at 0.5, 0.6 and 0.7 s give 3 x 2 = 6. A fourth at 0.8 s would make 8,
    // so this also checks that cycleCount ends the repeats. No particle has reached its 1 s
    // lifetime yet.
    pw.Seconds(0.3f);
    EXPECT_EQ(pw.ps->particleCount(), 6);
}

TEST(ParticleSystemTest, StartLifetimeZeroEmitsNothingUntilRaised) {
    // The missile flame starts with lifetime 0 and grows it frame by frame.
    ParticleWorld pw;
    pw.ps->main.startLifetime = 0.0f;
    pw.Seconds(1.0f);
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_TRUE(pw.ps->isEmitting());
    pw.ps->main.startLifetime = 0.5f;
    // With lifetime 0.5 s the count settles at 10 x 0.5 = 5, give or take one. Births that came
    // due while the lifetime was 0 must not be made up for now.
    pw.Seconds(1.0f);
    EXPECT_GE(pw.ps->particleCount(), 4);
    EXPECT_LE(pw.ps->particleCount(), 6);
}

TEST(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        ParticleWorld pw;
        pw.ps->main.simulationSpace = space;
        // Long enough that no particle dies during the two steps, so each read must return the
        // same 3.
        pw.ps->main.startLifetime = 10.0f;
        pw.ps->shape.enabled = false; // born at the emitter, at rest
        pw.ps->emission.rateOverTime = 0.0f;
        pw.object->GetTransform()->SetPosition({1, 2, 3});
        pw.ps->Emit(3);
        pw.w.Step(1, FRAME);
        // There is room for more than 3, so surplus particles would show in the returned count and
        // not be cut off by the buffer.
        std::vector<ParticleInstance> out(8);
        ASSERT_EQ(pw.ps->GetParticles(out.data(), out.size()), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(out[i].position - Vector3(1, 2, 3)), 0.0f, 1e-4f);

        pw.object->GetTransform()->SetPosition({11, 2, 3});
        pw.w.Step(1, FRAME);
        ASSERT_EQ(pw.ps->GetParticles(out.data(), out.size()), 3u);
        // The emitter moved 10 along x. Local particles are submitted at its new place, while
        // world particles keep the place where they were born.
        const Vector3 expected = space == ParticleSystemSimulationSpace::Local ? Vector3(11, 2, 3) : Vector3(1, 2, 3);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(out[i].position - expected), 0.0f, 1e-4f);
    }
}

TEST(ParticleSystemTest, WorldSpaceEmissionSpreadsAlongTheEmitterPath) {
    // A fast emitter must leave a trail, not clumps at each frame's position.
    ParticleWorld pw;
    pw.ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    pw.ps->shape.enabled = false;
    pw.ps->emission.rateOverTime = 500.0f; // 10 per frame
    // This frame gives the emitter a previous position at the origin. Its own particles are then
    // cleared, so that only births from the moving frame are counted.
    pw.w.Step(1, FRAME);
    pw.ps->Clear();
    pw.object->GetTransform()->SetPosition({0, 0, 10});
    pw.w.Step(1, FRAME);
    std::vector<ParticleInstance> out(64);
    size_t n = pw.ps->GetParticles(out.data(), out.size());
    ASSERT_EQ(n, 10u);
    float minZ = 100, maxZ = -100;
    for (size_t i = 0; i < n; ++i) {
        minZ = std::min(minZ, out[i].position.z);
        maxZ = std::max(maxZ, out[i].position.z);
    }
    // Ten births over a path of 10 units lie about 1 apart, so one must fall near each end.
    // Clumped births would all have the same z and fail one of the two bounds.
    EXPECT_LT(minZ, 1.5f);
    EXPECT_GT(maxZ, 8.5f);
    EXPECT_LE(maxZ, 10.0f + 1e-4f);
}

TEST(ParticleSystemTest, ConeEmitsWithinItsAngleAndGravityPullsDown) {
    ParticleWorld pw;
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    pw.ps->shape.shapeType = ParticleSystemShapeType::Cone;
    pw.ps->shape.angle = 20.0f;
    // With radius 0 all particles start at one point, and only their direction varies.
    pw.ps->shape.radius = 0.0f;
    pw.ps->main.startSpeed = 10.0f;
    pw.ps->Emit(200);
    for (size_t i = 0; i < 200; ++i) {
        Vector3 v = pw.ps->Simulation().Velocity(i);
        EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
        // The cone opens along +z, so v.z divided by the speed is the cosine of the angle to its
        // axis. Staying within 20 degrees means a cosine of at least about 0.94.
        EXPECT_GE(v.z / 10.0f, std::cos(glm::radians(20.0f)) - 1e-4f);
    }
    pw.ps->Clear();
    // Without a shape or a start speed the particle begins at rest, so its velocity after 0.5 s
    // comes from gravity alone: -9.81 x 0.5 = -4.905.
    pw.ps->shape.enabled = false;
    pw.ps->main.startSpeed = 0.0f;
    pw.ps->main.gravityModifier = 1.0f;
    pw.ps->Emit(1);
    pw.ps->Simulate(0.5f);
    EXPECT_NEAR(pw.ps->Simulation().Velocity(0).y, -9.81f * 0.5f, 1e-3f);
}

TEST(ParticleSystemTest, GradientAndSizeOverLifetimeShapeTheSubmittedParticles) {
    ParticleGradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        Color expected;
    } cases[] = {{-1.0f, {1, 0, 0, 1}}, {0.0f, {1, 0, 0, 1}}, {0.25f, {0.75f, 0, 0.25f, 0.75f}},
                 {1.0f, {0, 0, 1, 0}},   {2.0f, {0, 0, 1, 0}}};
    // Times outside 0 to 1 take the nearest end key. At 0.25 red and alpha have each fallen to
    // 0.75 and blue has risen to 0.25.
    for (const Case& c : cases) {
        Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.t;
    }
    EXPECT_EQ(ParticleGradient().Evaluate(0.5f), Color::White());

    ParticleWorld pw;
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    pw.ps->main.startColor = Color(1, 1, 1, 0.5f);
    pw.ps->main.startSize = 2.0f;
    pw.ps->colorOverLifetime.enabled = true;
    pw.ps->colorOverLifetime.color = g;
    pw.ps->sizeOverLifetime.enabled = true;
    pw.ps->sizeOverLifetime.size = Curve{{0.0f, 1.0f}, {1.0f, 0.0f}};
    pw.ps->Emit(1);
    // The lifetime is 1 s, so 0.25 s is a quarter of it. The gradient multiplies the start colour,
    // giving alpha 0.5 x 0.75 = 0.375, and the curve scales the start size, giving 2 x 0.75 = 1.5.
    pw.ps->Simulate(0.25f);
    ParticleInstance p;
    ASSERT_EQ(pw.ps->GetParticles(&p, 1), 1u);
    EXPECT_NEAR(p.color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f * 0.75f, 1e-4f);
    EXPECT_NEAR(p.size, 2.0f * 0.75f, 1e-3f);
}

TEST(ParticleSystemTest, FixedSeedRepeatsAndAutoSeedFollowsTheGlobalStream) {
    auto positions = [](ParticleSystem* ps) {
        std::vector<Vector3> v;
        for (size_t i = 0; i < ps->Simulation().Count(); ++i) v.push_back(ps->Simulation().Position(i));
        return v;
    };
    ParticleWorld pw;
    auto make = [&](const char* name) {
        auto* ps = pw.w.Create(name)->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 5.0f;
        // A speed range makes the positions depend on the random stream, so different seeds give
        // visibly different results.
        ps->main.startSpeed = MinMaxCurve(1.0f, 5.0f);
        return ps;
    };
    ParticleSystem* a = make("A");
    ParticleSystem* b = make("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        // The emitters were already playing when the seed was set, so they are restarted to run
        // from the seed.
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play();
    }
    // The global stream is reset before each of the two is made, so both draw the same automatic
    // seed. This holds only if nothing else draws from it in between.
    Random::InitState(7);
    ParticleSystem* c = make("C");
    Random::InitState(7);
    ParticleSystem* d = make("D");
    pw.Seconds(1.0f);
    ASSERT_GT(a->particleCount(), 5);
    // Exact equality is intended: the same seed and the same steps must repeat every float.
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_EQ(positions(c), positions(d));
    EXPECT_NE(positions(c), positions(a));
}

TEST(ParticleSystemTest, MaterialInstanceIsPrivateToOneEmitter) {
    // Pooled flames tint their own material; a shared one would make every
    // copy fade together.
    ParticleWorld pw;
    auto shared = std::make_shared<Material>("Particles/Additive");
    shared->SetColor("_TintColor", Color(1, 0.5f, 0, 1));
    pw.ps->renderer.material = shared;
    ParticleSystem* other = pw.w.Create("Other")->AddComponent<ParticleSystem>();
    other->renderer.material = shared;

    auto own = pw.ps->GetMaterialInstance();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(pw.ps->GetMaterialInstance(), own); // made once
    own->SetColor("_TintColor", Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(shared->GetColor("_TintColor").a, 1.0f);
    EXPECT_EQ(other->renderer.material->GetColor("_TintColor").a, 1.0f);
}

TEST(ParticleSystemTest, PlayStopAndIsAliveReachChildren) {
    ParticleWorld pw;
    SceneObject* child = pw.w.Create("Child", pw.object);
    ParticleSystem* cps = child->AddComponent<ParticleSystem>();
    cps->main.startLifetime = 1.0f;
    pw.Seconds(0.5f);
    pw.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(cps->isPlaying());
    EXPECT_FALSE(pw.ps->IsAlive(true));
    pw.ps->Play(true);
    EXPECT_TRUE(cps->isPlaying());
    pw.ps->Pause(true);
    EXPECT_TRUE(cps->isPaused());
    // At 10 per second a running parent would have about 2 particles by now, so a count of 0 shows
    // that pausing halts emission.
    pw.Seconds(0.2f);
    EXPECT_EQ(pw.ps->particleCount(), 0);
    pw.ps->Play(false); // resumes only the parent
    EXPECT_TRUE(pw.ps->isPlaying());
    EXPECT_TRUE(cps->isPaused());
}

TEST(ParticleSystemTest, NonLoopingCycleEndsWithEmissionOffAndBatchesReachAHeadlessRenderer) {
    ParticleWorld pw;
    pw.w.Engine().AddModule(std::make_unique<Renderer>(false));
    ASSERT_NE(Renderer::Instance(), nullptr);
    pw.ps->renderer.material = std::make_shared<Material>("Particles/Alpha");
    pw.ps->main.loop = false;
    pw.ps->main.duration = 0.5f;
    pw.ps->Emit(5);
    pw.Seconds(0.3f); // submitted every frame; the headless renderer drops them
    pw.ps->emission.enabled = false;
    // Now at 1.3 s: the last birth came no later than 0.3 s, so all have lived out their 1 s. The
    // cycle must still run to its end at 0.5 s with emission off, or the system would keep playing
    // for good.
    pw.Seconds(1.0f);
    EXPECT_FALSE(pw.ps->isEmitting());
    EXPECT_EQ(pw.ps->particleCount(), 0);
    EXPECT_FALSE(pw.ps->isPlaying());
}
