// Tail flame and smoke trail: what they do when taken from their pool,
// while attached, and after the missile lets them go.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/game/effects/EffectsTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {
constexpr float QUARTER = 0.25f; // exact in binary, so game-time sums are exact
}

class TailFlameTest : public EffectsTestWorld {};
class TrailSmokeTest : public EffectsTestWorld {};

// Follows one flame from the pool to full strength. Length and brightness grow at different rates,
// so both are checked at an early, a middle and a late moment.
TEST_F(TailFlameTest, StartsDarkAndGrowsInWhileAttached) {
    TailFlame* prefab = MakeTemplate<TailFlame>("Flame", 0.5f);
    SceneObject* mount = w.Create("Mount");
    SceneObject* copy = Spawn(prefab);
    auto* flame = copy->GetComponent<TailFlame>();
    engine::ParticleSystem* ps = Emitter(copy);
    flame->Attach(mount->GetTransform());

    // Taken from the pool: no lifetime, no opacity, tint keeps its colour.
    EXPECT_FLOAT_EQ(flame->OriginalLifeTime(), 0.5f);
    EXPECT_EQ(ps->main.startLifetime.mode, engine::ParticleSystemCurveMode::Constant);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constant, 0.0f);
    engine::Color tint = ps->renderer.material->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(tint.a, 0.0f);
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    // The tint goes to the copy's own material, never the template's.
    EXPECT_FLOAT_EQ(Emitter(prefab->GetObject())->renderer.material->GetColor("_TintColor").a, 0.8f);

    w.Step(1);
    const float dt = 1.0f / 50.0f;
    // One step is 0.02 s. Length covers 10 * 0.02 = 0.2 of the way to 0.5, which gives 0.1, while
    // opacity covers only 0.02 of the way to 1.
    EXPECT_NEAR(flame->CurrentLifeTime(), 0.5f * (10.0f * dt), 1e-5f);
    EXPECT_NEAR(flame->CurrentAlpha(), dt, 1e-5f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constant, flame->CurrentLifeTime());
    EXPECT_FLOAT_EQ(ps->renderer.material->GetColor("_TintColor").a, flame->CurrentAlpha());

    w.Step(14); // 0.3 s: length nearly full, brightness far from it
    // If each step closes the same share of the remaining gap, 15 steps leave 0.8^15, about 0.035,
    // of the length missing, while opacity has reached 1 - 0.98^15, about 0.26.
    EXPECT_GT(flame->CurrentLifeTime(), 0.95f * 0.5f);
    EXPECT_LT(flame->CurrentAlpha(), 0.3f);
    w.Step(150); // 3.3 s
    // After 165 steps in all, 0.98^165 leaves about 0.036 of the opacity missing, so it nears 1
    // without having to reach it.
    EXPECT_GT(flame->CurrentAlpha(), 0.95f);
    EXPECT_FALSE(InPool(copy));
    EXPECT_EQ(copy->GetTransform()->Parent(), mount->GetTransform());
}

TEST_F(TailFlameTest, DetachedFlameIsRecycledNextFrameAndRestartsDark) {
    TailFlame* prefab = MakeTemplate<TailFlame>("Flame", 0.5f);
    SceneObject* mount = w.Create("Mount");
    // Away from the origin, so that a local position kept by mistake would show up as a shifted
    // world position.
    mount->GetTransform()->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    SceneObject* copy = Spawn(prefab);
    auto* flame = copy->GetComponent<TailFlame>();
    flame->Attach(mount->GetTransform());
    // Attaching keeps the world pose.
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(1.0f, 2.0f, 3.0f));
    w.Step(20);
    flame->Detach();
    EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(1.0f, 2.0f, 3.0f));
    // Detach only lets go of the parent. The return to the pool happens in the next frame.
    w.Step(1);
    EXPECT_TRUE(InPool(copy));

    // Reused: dark and short again.
    SceneObject* again = Spawn(prefab);
    // Must be the same object, because the checks below still read it through the old flame and
    // copy pointers.
    ASSERT_EQ(again, copy);
    // Checked before any step, so taking the copy from the pool has to reset it, not the first
    // update.
    EXPECT_FLOAT_EQ(flame->CurrentAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Emitter(copy)->main.startLifetime.constant, 0.0f);
}

// No frame runs between taking, attaching and detaching, so the return must not depend on the
// flame having been updated while attached.
TEST_F(TailFlameTest, FlameDetachedInTheFrameItWasTakenGoesBackNextFrame) {
    TailFlame* prefab = MakeTemplate<TailFlame>("Flame", 0.5f);
    SceneObject* mount = w.Create("Mount");
    SceneObject* copy = Spawn(prefab);
    auto* flame = copy->GetComponent<TailFlame>();
    flame->Attach(mount->GetTransform());
    flame->Detach();
    w.Step(1);
    EXPECT_TRUE(InPool(copy));
}

TEST_F(TailFlameTest, FlameWithoutPoolReportsOnce) {
    engine::LogCapture cap;
    SceneObject* o = w.Create("Loose");
    o->AddComponent<TailFlame>(); // no emitter, no pool: must not crash
    w.Step(5);
    // Five frames but one error: the missing pool must not be reported on every frame, and the
    // missing emitter must not add an error of its own.
    EXPECT_EQ(cap.Errors().size(), 1u);
}

TEST_F(TrailSmokeTest, DetachedSmokeLingersForItsLifetimeThenGoesBack) {
    TrailSmoke* prefab = MakeTemplate<TrailSmoke>("Smoke", 2.0f);
    SceneObject* mount = w.Create("Mount");
    SceneObject* copy = Spawn(prefab);
    auto* smoke = copy->GetComponent<TrailSmoke>();
    smoke->Attach(mount->GetTransform());
    // The time to linger is taken from the emitter's start lifetime, here the 2 s given to the
    // template.
    EXPECT_FLOAT_EQ(smoke->RecycleTime(), 2.0f);
    // 12 * 0.25 = 3 s is longer than the 2 s recycle time, so a countdown that ran while attached
    // would be caught.
    w.Step(12, QUARTER); // attached for 3 s: never recycled while attached
    EXPECT_FALSE(InPool(copy));
    EXPECT_GT(Emitter(copy)->particleCount(), 0);

    smoke->Detach();
    EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);
    const engine::MinMaxCurve& size = Emitter(copy)->main.startSize;
    EXPECT_EQ(size.mode, engine::ParticleSystemCurveMode::Constant);
    // Detaching replaces the range of 0.5 to 1.5 with a constant 0, which has to be undone when
    // the copy is reused.
    EXPECT_FLOAT_EQ(size.constant, 0.0f);
    // The countdown starts at Detach, not at Spawn. 7 * 0.25 = 1.75 s is still short of 2 s, and
    // the next step lands exactly on it.
    w.Step(7, QUARTER); // t + 1.75
    EXPECT_FALSE(InPool(copy));
    w.Step(1, QUARTER); // t + 2
    EXPECT_TRUE(InPool(copy));
}

// Without Attach the countdown runs from the moment of taking: the copy is still out at 0.75 s and
// back at 1 s. Smoke that no missile claims therefore does not stay out of the pool.
TEST_F(TrailSmokeTest, SmokeNeverAttachedIsRecycledAfterItsLifetime) {
    TrailSmoke* prefab = MakeTemplate<TrailSmoke>("Smoke", 1.0f);
    SceneObject* copy = Spawn(prefab);
    w.Step(3, QUARTER);
    EXPECT_FALSE(InPool(copy));
    w.Step(1, QUARTER);
    EXPECT_TRUE(InPool(copy));
}

TEST_F(TrailSmokeTest, ReusedSmokeEmitsAtItsFullStartSizeAgain) {
    TrailSmoke* prefab = MakeTemplate<TrailSmoke>("Smoke", 1.0f);
    SceneObject* mount = w.Create("Mount");
    SceneObject* copy = Spawn(prefab);
    auto* smoke = copy->GetComponent<TrailSmoke>();
    smoke->Attach(mount->GetTransform());
    w.Step(2, QUARTER);
    smoke->Detach();
    // Four quarters make up the full 1 s lifetime, so the copy is back and the next Spawn can
    // return it.
    w.Step(4, QUARTER);
    ASSERT_TRUE(InPool(copy));

    ASSERT_EQ(Spawn(prefab), copy);
    smoke->Attach(mount->GetTransform());
    const engine::MinMaxCurve& size = Emitter(copy)->main.startSize;
    // The earlier Detach left a constant 0 on this same emitter. Both the mode and the two limits
    // must come back, or reused smoke would have no size.
    EXPECT_EQ(size.mode, engine::ParticleSystemCurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(size.constantMin, 0.5f);
    EXPECT_FLOAT_EQ(size.constantMax, 1.5f);
    // One full lifetime while attached: a countdown left over from the first use would recycle the
    // copy here.
    w.Step(4, QUARTER); // attached again: stays out however long
    EXPECT_FALSE(InPool(copy));
}

TEST_F(TrailSmokeTest, JitterStaysWithinItsLimitsAndMovesAtItsSpeed) {
    TrailSmoke* prefab = MakeTemplate<TrailSmoke>("Smoke", 1.0f);
    // Set on the template before the first Spawn, so the pool copies these values and not the
    // defaults.
    prefab->openJitterEffect = true;
    prefab->jitterAngleMax = 4.0f;
    prefab->jitterSpeed = 30.0f;
    SceneObject* mount = w.Create("Mount");
    SceneObject* copy = Spawn(prefab);
    auto* smoke = copy->GetComponent<TrailSmoke>();
    smoke->Attach(mount->GetTransform());
    engine::Transform* emitter = Emitter(copy)->GetTransform();

    const float dt = 1.0f / 50.0f;
    Vector3 previous = smoke->JitterRot();
    bool moved = false;
    for (int i = 0; i < 100; ++i) {
        w.Step(1, dt);
        const Vector3 target = smoke->NewJitterRot();
        // The limit holds for each axis separately, so the length of the whole vector may exceed
        // 4.
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(target[a]), 4.0f);
        const Vector3 now = smoke->JitterRot();
        // The speed limit applies to the vector as a whole: 30 degrees per second over 0.02 s
        // allows 0.6 degrees per step, plus a little for rounding.
        EXPECT_LE(glm::length(now - previous), 30.0f * dt + 1e-4f);
        // Guards against a jitter that stays at zero, which would pass both limit checks.
        moved = moved || glm::length(now) > 0.1f;
        previous = now;
        // The emitter's angles are its original ones (0, 180, 0) plus the jitter.
        engine::Quaternion expected = engine::Euler(Vector3(0.0f, 180.0f, 0.0f) + now);
        // q and -q describe the same rotation, so the absolute value of the dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(emitter->LocalRotation(), expected)), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(moved);

    // Detached: the jitter stops where it is.
    smoke->Detach();
    const Vector3 held = smoke->JitterRot();
    w.Step(5, dt);
    // Exact equality is intended: the value must be left untouched, not moved slowly or reset to
    // zero.
    EXPECT_EQ(smoke->JitterRot(), held);
}
