/*
 * Checks the life count of an aircraft: damage, healing, recovery over time, collision losses,
 * damage effects, the blood overlay and the death event. Calls such as ReduceLife change the count
 * immediately, while the reactions to it, death included, come with the next frame step. Tests
 * therefore change life first, step the world and then look at the outcome. A step lasts 0.25 s.
 * The life system takes its starting life and its die effect in the first step, so settings for
 * these belong before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "game/core/LayerMask.h"
#include "game/effects/BloodScreenEffect.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "tests/game/aircraft/life/LifeTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class FighterLifeSystemTest : public LifeTestWorld {
protected:
    // Adds the life system with its initial values and counts how often death is raised. No die
    // effect is set, which the system reports as an error in its first step; tests that compare
    // the log must allow for that.
    FighterLifeSystemTest() {
        life = aircraft->AddComponent<FighterLifeSystem>();
        life->deathEvent.AddListener([this](const engine::OperationArg&) { ++deaths; });
    }

    // Raises a contact with an object of `layer`, as the physics does.
    void Contact(int layer) {
        // Hands the contact straight to the life system, without bodies or a physics step, so the
        // loss is there as soon as the call returns.
        SceneObject* other = w.Create("Other");
        other->SetLayer(layer);
        engine::Collision c;
        c.object = other;
        c.transform = other->GetTransform();
        engine::ComponentCaller::CollisionEnter(life, c);
    }

    // Makes an inactive effect in the template scene, for the pool to copy. Assign it before the
    // first step, when the life system looks for its pool.
    PoolItem* DieEffectTemplate() {
        SceneObject* t = Templates().CreateObject("Boom");
        auto* item = t->AddComponent<PoolItem>();
        t->SetActive(false);
        return item;
    }

    FighterLifeSystem* life = nullptr;
    int deaths = 0;
};

// The maximum is set before the first step and becomes the current life there. The smoke is
// created active and gets hidden, since 80 is above its trigger of 10.
TEST_F(FighterLifeSystemTest, StartsAtMaximumWithDamageEffectsHidden) {
    life->lifeMax = 80;
    SceneObject* smoke = w.Create("Smoke", aircraft);
    life->damageEffectInfos.push_back({10, smoke});
    life->unitDieEffect = DieEffectTemplate();
    Step();
    EXPECT_EQ(life->LifeCurrent(), 80);
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_EQ(deaths, 0);
}

// 150 points against 100 leave 0, not -50. Death is noticed by the frame step and remembered, so
// neither another hit nor more frames raise it again.
TEST_F(FighterLifeSystemTest, HitBeyondLifeLeavesZeroAndRaisesDeathOnceInTheNextFrame) {
    Step();
    life->ReduceLife(150);
    EXPECT_EQ(life->LifeCurrent(), 0);
    EXPECT_EQ(deaths, 0); // the frame step raises it
    Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(life->DeathEventRaised());
    life->ReduceLife(10);
    Step(20);
    EXPECT_EQ(life->LifeCurrent(), 0);
    EXPECT_EQ(deaths, 1);
}

// The second hit finds 40 left and ends at 0. Since death is checked per frame and not per hit,
// one event follows.
TEST_F(FighterLifeSystemTest, TwoHitsInOneFrameGiveOneDeath) {
    Step();
    life->ReduceLife(60);
    life->ReduceLife(60);
    Step(3);
    EXPECT_EQ(deaths, 1);
}

// Once raised, death stays marked even if life is written back to 50 and lost again. An aircraft
// object is not ready for a second life by restoring its points.
TEST_F(FighterLifeSystemTest, DeathIsNeverRaisedAgainAfterLifeComesBack) {
    Step();
    life->ReduceLife(100);
    Step();
    life->SetLifeCurrent(50);
    Step();
    life->ReduceLife(100);
    Step();
    EXPECT_EQ(deaths, 1);
}

// Unlike AddLife and ReduceLife, the setter does not limit the value to 0..maximum. Death is
// therefore tested as 0 or less, not as exactly 0.
TEST_F(FighterLifeSystemTest, WrittenLifeIsStoredAsGivenAndANegativeOneCountsAsDeath) {
    Step();
    life->SetLifeCurrent(250);
    EXPECT_EQ(life->LifeCurrent(), 250);
    life->SetLifeCurrent(-5);
    EXPECT_EQ(life->LifeCurrent(), -5);
    Step();
    EXPECT_EQ(deaths, 1);
}

// The INT32_MAX row guards the addition: 10 + INT32_MAX does not fit into 32 bits, yet the result
// must be the maximum of 100.
TEST_F(FighterLifeSystemTest, AddLifeIsCappedAtTheMaximum) {
    struct Case {
        int32_t start, add, expected;
    };
    Step();
    for (const Case& c : {Case{90, 30, 100}, Case{40, 30, 70}, Case{100, 1, 100}, Case{10, INT32_MAX, 100}}) {
        life->SetLifeCurrent(c.start);
        life->AddLife(c.add);
        EXPECT_EQ(life->LifeCurrent(), c.expected) << c.start << " + " << c.add;
    }
}

// While inactive, healing, damage and contacts are ignored, but the setter still writes. The death
// that this causes is held back until the system is active again.
TEST_F(FighterLifeSystemTest, InactiveLifeDoesNotChange) {
    Step();
    life->SetLifeCurrent(90);
    life->SetActive(false);
    life->AddLife(5);
    life->ReduceLife(50);
    Contact(0);
    EXPECT_EQ(life->LifeCurrent(), 90);
    life->SetLifeCurrent(0);
    Step(2);
    EXPECT_EQ(deaths, 0); // the frame step is frozen too
    life->SetActive(true);
    Step();
    EXPECT_EQ(deaths, 1);
}

// A negative amount would turn healing into damage and the reverse. It is refused with a message
// and the life stays as it was.
TEST_F(FighterLifeSystemTest, NegativeAmountsAreRefusedWithAnError) {
    Step();
    life->SetLifeCurrent(50);
    engine::LogCapture cap;
    life->AddLife(-20);
    life->ReduceLife(-20);
    EXPECT_EQ(life->LifeCurrent(), 50);
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{
                                "FighterLifeSystem on Aircraft: AddLife takes an amount of 0 or more, not -20",
                                "FighterLifeSystem on Aircraft: ReduceLife takes an amount of 0 or more, not -20"}));
}

// The timer holds the time of the last damage or recovery. The wait must exceed 10 s, so at t =
// 10.25 nothing happens yet and one frame later 50 points come back.
TEST_F(FighterLifeSystemTest, RecoveryWaitsStrictlyLongerThanTheIntervalAfterDamage) {
    life->lifeMode = FighterLifeSystem::LifeMode::Recover;
    Step(); // t = 0.25
    life->ReduceLife(60);
    EXPECT_EQ(life->LifeCurrent(), 40);
    EXPECT_FLOAT_EQ(life->RecoverTimer(), 0.25f);
    Step(40); // t = 10.25: exactly 10 s later
    EXPECT_EQ(life->LifeCurrent(), 40);
    Step(); // t = 10.5
    EXPECT_EQ(life->LifeCurrent(), 90);
    EXPECT_FLOAT_EQ(life->RecoverTimer(), 10.5f);
    // The recovery at 10.5 restarted the wait, so 20.5 is again exactly 10 s later and too early.
    Step(40); // t = 20.5
    EXPECT_EQ(life->LifeCurrent(), 90);
    Step(); // t = 20.75
    // 90 + 50 would be 140.
    EXPECT_EQ(life->LifeCurrent(), 100); // capped
    Step(60);
    EXPECT_EQ(life->LifeCurrent(), 100);
}

// Without the restart, the wait from the first hit would be over at t = 10.5. With it, the time
// runs from 5.25, and 30 becomes 80 at 15.5.
TEST_F(FighterLifeSystemTest, DamageRestartsTheRecoveryWait) {
    life->lifeMode = FighterLifeSystem::LifeMode::Recover;
    Step();
    life->ReduceLife(60); // t = 0.25
    Step(20);             // t = 5.25
    life->ReduceLife(10); // 30 left, wait restarts
    Step(21);             // t = 10.5: 5.25 s since the last hit
    EXPECT_EQ(life->LifeCurrent(), 30);
    Step(20); // t = 15.5: 10.25 s
    EXPECT_EQ(life->LifeCurrent(), 80);
}

TEST_F(FighterLifeSystemTest, NoRecoveryInNormalModeOrOnceDestroyed) {
    Step();
    life->ReduceLife(60);
    // 100 frames are 25 s, far longer than the 10 s wait, so the unchanged life is due to the
    // mode.
    Step(100);
    EXPECT_EQ(life->LifeCurrent(), 40);

    life->lifeMode = FighterLifeSystem::LifeMode::Recover;
    // Recover mode is on now, yet a destroyed aircraft must not regain life.
    life->ReduceLife(100);
    Step(100);
    EXPECT_EQ(life->LifeCurrent(), 0);
    EXPECT_EQ(deaths, 1);
}

// An effect is on while life is at or below its trigger, judged anew in each frame: 50 switches
// the light one on, and 60 switches both off again. The entry without an object must be skipped.
TEST_F(FighterLifeSystemTest, DamageEffectsFollowTheirTriggerLife) {
    SceneObject* light = w.Create("Light", aircraft);
    SceneObject* heavy = w.Create("Heavy", aircraft);
    life->damageEffectInfos = {{50, light}, {20, heavy}, {30, nullptr}};
    Step();
    struct Case {
        int32_t life;
        bool light, heavy;
    };
    for (const Case& c : {Case{51, false, false}, Case{50, true, false}, Case{21, true, false}, Case{20, true, true},
                          Case{0, true, true}, Case{60, false, false}}) {
        life->SetLifeCurrent(c.life);
        Step();
        EXPECT_EQ(light->ActiveSelf(), c.light) << "life " << c.life;
        EXPECT_EQ(heavy->ActiveSelf(), c.heavy) << "life " << c.life;
    }
}

// The loss is a share of the maximum, not of the current life, and counts only if the other
// object's layer is in the mask. It is computed in whole numbers: 33 * 10 / 100 gives 3.
TEST_F(FighterLifeSystemTest, ContactsCostTheirShareOnlyForLayersOfTheMask) {
    struct Case {
        int32_t mask;
        int layer;
        int32_t percent, lifeMax, expectedLoss;
    };
    const Case cases[] = {
        {-1, 0, 70, 100, 70},                   // the initial values
        {-1, 31, 50, 200, 100},                 // a larger aircraft
        {LayerToMask(8), 8, 50, 200, 100},      // only that layer
        {~LayerToMask(8), 8, 70, 100, 0},       // every layer but that one
        {LayerToMask(31), 31, 10, 100, 10},     // the sign bit of the mask
        {0, 3, 70, 100, 0},                     // no layer at all
        {-1, 3, 33, 10, 3},                     // 3.3 truncated
        {-1, 3, 10, 100, 10},                   // exact, where floats round down to 9
        {-1, 3, 5, 200, 10},                    // likewise (not 9)
        {-1, 3, 150, 100, 100},                 // more than the maximum leaves 0
        {-1, 3, -20, 100, 0},                   // a negative share never heals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " layer " << c.layer << " " << c.percent << "% of "
                                        << c.lifeMax);
        life->collideLossLayerMask = c.mask;
        life->collideLossPercent = c.percent;
        life->lifeMax = c.lifeMax;
        // Refills the life, so that a loss in one row does not carry into the next.
        life->SetLifeCurrent(c.lifeMax);
        Contact(c.layer);
        EXPECT_EQ(life->LifeCurrent(), c.lifeMax - c.expectedLoss);
    }
}

// The first contact costs 70 of 100 and leaves 30; the second would cost 70 again and stops at 0.
TEST_F(FighterLifeSystemTest, TwoContactsAtTheInitialValuesDestroyTheAircraftOnce) {
    Step();
    Contact(0);
    EXPECT_EQ(life->LifeCurrent(), 30);
    Contact(0);
    EXPECT_EQ(life->LifeCurrent(), 0);
    Step(2);
    EXPECT_EQ(deaths, 1);
}

// The amount is half of the lost share: 150 of 200 has lost a quarter and gives 0.125. It stays
// within 0..0.5 for life above the maximum or below 0, and a maximum of 0 gives 0.5 instead of a
// division by zero.
TEST_F(FighterLifeSystemTest, BloodOverlayGrowsWithDamage) {
    SceneObject* camObject = w.Create("MainCamera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<engine::Camera>();
    auto* blood = camObject->AddComponent<BloodScreenEffect>();
    Step();
    struct Case {
        int32_t lifeMax, life;
        float amount;
    };
    for (const Case& c : {Case{100, 100, 0.0f}, Case{100, 50, 0.25f}, Case{100, 0, 0.5f}, Case{200, 150, 0.125f},
                          Case{100, 150, 0.0f}, Case{100, -40, 0.5f}, Case{0, 0, 0.5f}}) {
        life->lifeMax = c.lifeMax;
        life->SetLifeCurrent(c.life);
        Step();
        EXPECT_FLOAT_EQ(blood->bloodAmount, c.amount) << c.life << " of " << c.lifeMax;
    }
}

TEST_F(FighterLifeSystemTest, NoBloodOverlayOnTheCameraIsNoFault) {
    SceneObject* camObject = w.Create("MainCamera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<engine::Camera>();
    // Set so that the message about a missing die effect does not end up in the log checked below.
    life->unitDieEffect = DieEffectTemplate();
    engine::LogCapture cap;
    Step();
    life->ReduceLife(50);
    Step();
    EXPECT_TRUE(cap.Errors().empty());
}

// Playing takes one item out of the pool and puts it at the aircraft's position. The step must
// come first, because the pool is looked up after it.
TEST_F(FighterLifeSystemTest, DieEffectComesFromItsPoolAtTheAircraftPose) {
    PoolItem* boom = DieEffectTemplate();
    life->unitDieEffect = boom;
    aircraft->GetTransform()->SetPosition(Vector3(10.0f, 20.0f, 30.0f));
    Step();
    Pool* pool = manager->GetPool(boom);
    ASSERT_NE(pool, nullptr);
    const size_t idle = pool->GameObjectQueue().size();
    life->PlayUnitDieEffect();
    EXPECT_EQ(pool->GameObjectQueue().size() + 1, idle);
    std::vector<PoolItem*> items;
    w.Scene().FindComponents(items);
    bool found = false;
    // Idle copies are skipped; what remains active outside the pool is the explosion just played.
    for (PoolItem* item : items)
        if (!item->IsInPool() && item->GetObject()->ActiveInHierarchy()) {
            found = true;
            EXPECT_EQ(item->GetTransform()->Position(), Vector3(10.0f, 20.0f, 30.0f));
        }
    EXPECT_TRUE(found);
}

// The first step reports the missing effect. Playing then returns without a second message.
TEST_F(FighterLifeSystemTest, MissingDieEffectIsReportedOnceAndPlayingDoesNothing) {
    {
        engine::LogCapture cap;
        Step();
        life->PlayUnitDieEffect();
        EXPECT_EQ(cap.Errors(), (std::vector<std::string>{"FighterLifeSystem on Aircraft: unitDieEffect is not set; "
                                                          "the aircraft is destroyed without an explosion"}));
    }
}

// The manager is destroyed before the first step, with the effect set, so the missing pool is the
// only fault. Playing adds no message here either.
TEST_F(FighterLifeSystemTest, MissingPoolManagerIsReported) {
    life->unitDieEffect = DieEffectTemplate();
    w.Scene().DestroyImmediate(manager->GetObject());
    engine::LogCapture cap;
    Step();
    life->PlayUnitDieEffect();
    EXPECT_EQ(cap.Errors(),
              (std::vector<std::string>{"FighterLifeSystem on Aircraft: no PoolManager in the scene for the unit die effect"}));
}

// Death reaches its targets by component and method name. The first one plays the explosion, and
// the second passes false to SetActive, which freezes the life system.
TEST_F(FighterLifeSystemTest, DeathEventCallsItsSceneTargets) {
    PoolItem* boom = DieEffectTemplate();
    life->unitDieEffect = boom;
    life->deathEvent.AddTarget(aircraft, "FighterLifeSystem", "PlayUnitDieEffect");
    life->deathEvent.AddTarget(aircraft, "FighterLifeSystem", "SetActive", engine::SceneEventTarget::ArgMode::Bool);
    life->deathEvent.targets.back().boolArgument = false;
    Step();
    // Read after the first step, when the pool exists, and before the death that takes an item
    // out.
    const size_t idle = manager->GetPool(boom)->GameObjectQueue().size();
    life->ReduceLife(100);
    Step();
    EXPECT_EQ(manager->GetPool(boom)->GameObjectQueue().size() + 1, idle);
    EXPECT_FALSE(life->IsActive());
}

// The values differ from the initial ones, so a setting lost in copying would show.
TEST_F(FighterLifeSystemTest, SettingsSurviveATemplateCopy) {
    SceneObject* t = Templates().CreateObject("Plane");
    SceneObject* smoke = Templates().CreateObject("Smoke", t);
    auto* src = t->AddComponent<FighterLifeSystem>();
    src->lifeMode = FighterLifeSystem::LifeMode::Recover;
    src->lifeMax = 300;
    src->recoverDelta = 7;
    src->recoverInterval = 2.5f;
    src->collideLossPercent = 12;
    src->collideLossLayerMask = 0x30;
    src->damageEffectInfos.push_back({120, smoke});
    src->deathEvent.AddTarget(t, "FighterLifeSystem", "PlayUnitDieEffect");
    SceneObject* copy = w.Scene().Instantiate(t);
    auto* c = copy->GetComponent<FighterLifeSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lifeMode, FighterLifeSystem::LifeMode::Recover);
    EXPECT_EQ(c->lifeMax, 300);
    EXPECT_EQ(c->recoverDelta, 7);
    EXPECT_FLOAT_EQ(c->recoverInterval, 2.5f);
    EXPECT_EQ(c->collideLossPercent, 12);
    EXPECT_EQ(c->collideLossLayerMask, 0x30);
    ASSERT_EQ(c->damageEffectInfos.size(), 1u);
    EXPECT_EQ(c->damageEffectInfos[0].triggerLife, 120);
    // References into the template's own hierarchy must point to the copy: the effect to the
    // copied smoke, the event target to the copied plane. Otherwise a copy would switch effects on
    // its template.
    EXPECT_EQ(c->damageEffectInfos[0].effect->GetTransform()->Parent(), copy->GetTransform());
    ASSERT_EQ(c->deathEvent.targets.size(), 1u);
    EXPECT_EQ(c->deathEvent.targets[0].target, copy);
}

} // namespace
