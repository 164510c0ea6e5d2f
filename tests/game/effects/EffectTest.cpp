// One-shot effects go back to their pool once their particles are gone;
// the built-in effect templates do so too and fit the missile templates.
#include <gtest/gtest.h>

#include "game/effects/FallingDebris.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/RegisterRender.h"
#include "game/core/ITrailEffect.h"
#include "game/effects/EffectTemplates.h"
#include "game/weapons/MissileTemplates.h"
#include "tests/game/effects/EffectsTestWorld.h"

using engine::SceneObject;

// Checks the life of pooled effects from spawn to return. A test gets an inactive template, either
// a small burst from MakeBurst or one of the built-in ones, spawns a copy from it, advances the
// world by fixed steps and asks InPool whether the copy has gone back. The outcome depends on
// simulated time, so the step counts are chosen to land clearly before or after the last particle
// dies. Later tests apply the same pattern to the built-in explosion, its debris and the missile
// trails.
class EffectTest : public EffectsTestWorld {
protected:
    // A burst of `count` particles living `lifetime` s, no steady emission.
    Effect* MakeBurst(const std::string& name, float lifetime, bool loop = false) {
        // With loop left false the copy can finish; passing true would keep it out of its pool for
        // good.
        Effect* e = MakeTemplate<Effect>(name, lifetime, loop);
        engine::ParticleSystem* ps = Emitter(e->GetObject());
        // Emission ends within the first 0.25 s step the tests take, so from then on only the
        // particles' lifetime holds the copy back.
        ps->main.duration = 0.1f;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {engine::ParticleBurst{}};
        ps->emission.bursts[0].count = 5.0f;
        return e;
    }
};

TEST_F(EffectTest, ReturnsToItsPoolWhenItsLastParticleIsGone) {
    Effect* prefab = MakeBurst("Boom", 1.0f);
    SceneObject* copy = Spawn(prefab);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<Effect>(), nullptr);
    ASSERT_EQ(copy->GetComponent<Effect>()->ParticleSystems().size(), 1u);
    ASSERT_NE(Emitter(copy), nullptr);
    // Half a second in, the 1 s particles are still alive; the four steps further down bring the
    // total to 1.5 s, past their end.
    w.Step(2, 0.25f);
    EXPECT_FALSE(InPool(copy));
    EXPECT_GT(Emitter(copy)->particleCount(), 0);
    w.Step(4, 0.25f);
    EXPECT_TRUE(InPool(copy));

    // Spawned again it plays again and goes back again.
    ASSERT_EQ(Spawn(prefab), copy);
    // The pool handed back the same object, so this shows that a reused copy restarts its burst
    // instead of staying finished.
    w.Step(1, 0.25f);
    EXPECT_FALSE(InPool(copy));
    EXPECT_GT(Emitter(copy)->particleCount(), 0);
    w.Step(6, 0.25f);
    EXPECT_TRUE(InPool(copy));
}

TEST_F(EffectTest, StoppedEmitterStillWaitsForItsParticles) {
    Effect* prefab = MakeBurst("Boom", 1.0f);
    SceneObject* copy = Spawn(prefab);
    w.Step(1, 0.25f);
    // Stopping ends emission but leaves living particles alone. At 0.5 s the copy must still be
    // out, and at 1.5 s it must be back.
    Emitter(copy)->Stop();
    w.Step(1, 0.25f);
    EXPECT_FALSE(InPool(copy));
    w.Step(4, 0.25f);
    EXPECT_TRUE(InPool(copy));
}

TEST_F(EffectTest, LoopingEffectIsNeverRecycled) {
    Effect* prefab = MakeTemplate<Effect>("Fire", 0.5f, true);
    SceneObject* copy = Spawn(prefab);
    // Ten seconds is twenty lifetimes of 0.5 s, ample time for a wrong return to show.
    w.Step(40, 0.25f);
    EXPECT_FALSE(InPool(copy));
}

TEST_F(EffectTest, EffectAttachedSomewhereBecomesARootWhenItGoesBack) {
    Effect* prefab = MakeBurst("Boom", 0.25f);
    SceneObject* holder = w.Create("Holder");
    SceneObject* copy = Spawn(prefab);
    copy->GetTransform()->SetParent(holder->GetTransform(), true);
    w.Step(4, 0.25f);
    EXPECT_TRUE(InPool(copy));
    // A pooled copy still parented to the holder would move, hide or be destroyed along with it.
    EXPECT_NE(copy->GetTransform()->Parent(), holder->GetTransform());
}

// The built-in templates: every one-shot effect finishes on its own, soon
// enough for a pool to keep up, and its sound is not cut off.
TEST_F(EffectTest, BuiltInOneShotsFinishAndOutlastTheirSounds) {
    engine::LogCapture cap; // no audio module here: sources warn and stay silent
    EffectTemplateSet set = BuildEffectTemplates(Templates());
    struct Case {
        Effect* prefab;
        float maxSeconds;
    };
    for (const Case& c : {Case{set.missileHit, 1.0f}, Case{set.explosion, 7.0f}, Case{set.muzzleFlash, 0.3f}}) {
        ASSERT_NE(c.prefab, nullptr);
        SCOPED_TRACE(c.prefab->Name());
        EXPECT_FALSE(c.prefab->GetObject()->ActiveSelf());
        SceneObject* copy = Spawn(c.prefab);
        // Takes the upper bound of each emitter's random lifetime, as the longest-lived particle
        // decides when the copy goes back.
        float longest = 0.0f;
        for (engine::ParticleSystem* ps : copy->GetComponent<Effect>()->ParticleSystems()) {
            EXPECT_FALSE(ps->main.loop);
            longest = std::max(longest, ps->main.startLifetime.Max());
        }
        if (auto* a = copy->GetComponent<engine::AudioSource>()) {
            ASSERT_TRUE(a->clip);
            // The sound may outlast the longest particle by 0.05 s at most: with 0.96 s particles
            // a 1.00 s clip passes and a 1.02 s clip fails.
            EXPECT_GE(longest + 0.05f, a->clip->Length());
        }
        w.Step(2);
        EXPECT_FALSE(InPool(copy));
        w.Run(c.maxSeconds);
        EXPECT_TRUE(InPool(copy));
    }
}

TEST_F(EffectTest, ExplosionThrowsBurningDebrisThatFallsOnSmokeTrails) {
    engine::LogCapture cap;
    EffectTemplateSet set = BuildEffectTemplates(Templates());
    const engine::Vector3 blast(0.0f, 1500.0f, 0.0f);
    for (int round = 0; round < 2; ++round) { // a reused copy throws afresh from its new place
        SceneObject* copy = Spawn(set.explosion, blast + engine::Vector3(round * 500.0f, 0.0f, 0.0f));
        std::vector<FallingDebris*> pieces;
        copy->GetComponentsInChildren(pieces);
        // Stops here if no pieces were found, since the loops below would then pass without
        // checking anything.
        ASSERT_EQ(pieces.size(), size_t(effect_templates::EXPLOSION_DEBRIS_PIECES));
        w.Run(1.0f);
        for (FallingDebris* p : pieces)
            EXPECT_GT(engine::Distance(p->GetTransform()->Position(), copy->GetTransform()->Position()), 20.0f);
        // Starts far below any real height, so the first sampled frame sets each peak, even for a
        // piece that is already falling.
        std::vector<float> peak(pieces.size(), -1e9f);
        for (int frame = 0; frame < 250; ++frame) { // 5 s
            w.Step(1);
            for (size_t i = 0; i < pieces.size(); ++i)
                peak[i] = std::max(peak[i], pieces[i]->GetTransform()->Position().y);
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LT(pieces[i]->Velocity().y, 0.0f);
            EXPECT_LT(pieces[i]->GetTransform()->Position().y, peak[i] - 20.0f); // well down from its arc's top
        }
        // Brings the round to 9 s after the blast, by which time debris and smoke must all have
        // ended.
        w.Run(3.0f);
        EXPECT_TRUE(InPool(copy));
    }
}

TEST_F(EffectTest, MissileTemplateEffectsCarryATrailAndBothEffects) {
    MissileTemplateEffects fx = BuildMissileTemplateEffects(Templates());
    ASSERT_NE(fx.trail, nullptr);
    ASSERT_NE(fx.hitEffect, nullptr);
    ASSERT_NE(fx.selfDestructEffect, nullptr);
    EXPECT_NE(dynamic_cast<ITrailEffect*>(fx.trail), nullptr);
    // Asking again finds the same templates rather than building more.
    MissileTemplateEffects again = BuildMissileTemplateEffects(Templates());
    EXPECT_EQ(again.trail, fx.trail);
    EXPECT_EQ(again.hitEffect, fx.hitEffect);
    EffectTemplateSet set = GetOrBuildEffectTemplates(Templates());
    ASSERT_NE(set.missileTailFlame, nullptr);
    // The cast starts from PoolItem because the loops below also reach the trail interface through
    // that component type.
    EXPECT_NE(dynamic_cast<ITrailEffect*>(static_cast<PoolItem*>(set.missileTailFlame)), nullptr);

    // Both trail templates on a moving mount: attach, fly, detach, go back.
    SceneObject* mount = w.Create("Mount");
    SceneObject* smoke = Spawn(fx.trail);
    SceneObject* flame = Spawn(set.missileTailFlame);
    for (SceneObject* t : {smoke, flame}) dynamic_cast<ITrailEffect*>(t->GetComponent<PoolItem>())->Attach(mount->GetTransform());
    for (int i = 0; i < 50; ++i) {
        // Moves the mount 5 m per 0.02 s frame, about 250 m/s, for one second.
        mount->GetTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, 5.0f * i));
        w.Step(1);
    }
    EXPECT_GT(Emitter(smoke)->particleCount(), 10);
    EXPECT_GT(Emitter(flame)->particleCount(), 3);
    for (SceneObject* t : {smoke, flame}) dynamic_cast<ITrailEffect*>(t->GetComponent<PoolItem>())->Detach();
    w.Step(1);
    // The two trails end differently: the flame goes back within a frame of detaching, while the
    // smoke stays out until its remaining particles fade, within about 2.1 s.
    EXPECT_TRUE(InPool(flame));
    EXPECT_FALSE(InPool(smoke));
    w.Run(2.1f);
    EXPECT_TRUE(InPool(smoke));
}
