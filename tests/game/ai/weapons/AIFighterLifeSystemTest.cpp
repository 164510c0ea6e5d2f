/*
 * Checks how a fighter loses and regains life, and what follows when it runs out. The fixture adds
 * the life component to the test fighter and counts its death event. Tests call the component
 * directly and run frames where its start-up or per-frame work is needed. Reaching zero does not
 * raise the death event; that takes a separate call. Switching the fighter off and on stands for a
 * return from the pool and starts a fresh life.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/physics/Collision.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/core/LayerMask.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectTemplates.h"
#include "tests/game/ai/weapons/AIWeaponsTestWorld.h"

using engine::SceneObject;

namespace {

class AIFighterLifeSystemTest : public AIWeaponsTestWorld {
protected:
    AIFighterLifeSystemTest() {
        life = fighter->AddComponent<AIFighterLifeSystem>();
        // The effect is set before the first frame, because a missing one is logged as an error at
        // start-up and would add to the error counts.
        boom = PlainTemplate("Boom");
        life->unitDieEffect = boom;
        life->deathEvent.AddListener([this](const engine::OperationArg&) { ++deaths; });
    }

    // Calls the collision handler directly with just the object and transform filled in, so no
    // physics step is needed and the loss can be read at once.
    void Contact(int layer) {
        SceneObject* other = w.Create("Other");
        other->SetLayer(layer);
        engine::Collision c;
        c.object = other;
        c.transform = other->GetTransform();
        engine::ComponentCaller::CollisionEnter(life, c);
    }

    AIFighterLifeSystem* life = nullptr;
    PoolItem* boom = nullptr;
    int deaths = 0;
};

TEST_F(AIFighterLifeSystemTest, DamageFloorsAtZeroAndHealingCapsAtTheMaximum) {
    life->lifeMax = 80;
    Step();
    EXPECT_EQ(life->LifeCurrent(), 80);
    life->ReduceLife(30);
    EXPECT_EQ(life->LifeCurrent(), 50);
    life->AddLife(100);
    EXPECT_EQ(life->LifeCurrent(), 80);
    life->ReduceLife(INT32_MAX);
    EXPECT_EQ(life->LifeCurrent(), 0);
    life->ReduceLife(5);
    EXPECT_EQ(life->LifeCurrent(), 0);
    life->AddLife(INT32_MAX); // no overflow past the maximum
    EXPECT_EQ(life->LifeCurrent(), 80);
}

TEST_F(AIFighterLifeSystemTest, NegativeAmountsAreRefusedWithAnError) {
    Step();
    life->ReduceLife(40);
    engine::LogCapture cap;
    life->ReduceLife(-500); // would heal past the maximum
    life->AddLife(-500);    // would damage
    EXPECT_EQ(life->LifeCurrent(), 60);
    EXPECT_EQ(cap.Errors().size(), 2u);
}

TEST_F(AIFighterLifeSystemTest, LifeNeverRaisesDeathItselfAndTheDieStateRaisesItOncePerLife) {
    Step();
    life->ReduceLife(1000);
    Step(3);
    EXPECT_EQ(deaths, 0); // the die state decides
    life->RaiseDeathEvent();
    life->RaiseDeathEvent();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(life->DeathEventRaised());

    // Re-spawn from the pool: a fresh life may die again.
    fighter->SetActive(false);
    // No frame runs between switching on and the checks, so the reset has to happen in the
    // activation itself.
    fighter->SetActive(true);
    EXPECT_EQ(life->LifeCurrent(), 100);
    EXPECT_FALSE(life->DeathEventRaised());
    life->RaiseDeathEvent();
    EXPECT_EQ(deaths, 2);
}

TEST_F(AIFighterLifeSystemTest, ContactOnAMaskedLayerCostsTheIntegerProduct) {
    struct Case {
        int32_t percent, lifeMax, mask, layer, expectedLife;
    };
    // The loss is percent times lifeMax with no division by 100: 70 x 100 is 7000, and even 1 x 30
    // takes all 30. A mask of -1 has all its bits set and so matches any layer. In the last row
    // the product is about 4.6e18; cut to 32 bits it would be 1 and leave the fighter almost
    // unharmed.
    const Case cases[] = {
        {70, 100, -1, 0, 0},                          // 7000: all of it
        {0, 100, -1, 0, 100},                         // no loss
        {1, 30, -1, 3, 0},                            // 30 of 30
        {1, 100, LayerToMask(31), 31, 0},             // the top layer
        {70, 100, LayerToMask(9), 8, 100},            // layer not in the mask
        {-5, 100, -1, 0, 100},                        // a negative share never heals
        {INT32_MAX, INT32_MAX, -1, 0, 0},             // no wrap-around into a heal
    };
    for (const Case& c : cases) {
        life->collideLossPercent = c.percent;
        life->lifeMax = c.lifeMax;
        life->collideLossLayerMask = c.mask;
        // Has to follow the new lifeMax, because it refills the life to that value. Without it a
        // row would start from what the row before left, which is 0 after the first.
        life->ResetSettings();
        Contact(c.layer);
        EXPECT_EQ(life->LifeCurrent(), c.expectedLife) << c.percent << " x " << c.lifeMax << " layer " << c.layer;
    }
}

TEST_F(AIFighterLifeSystemTest, DamageEffectsAppearAtTheirThresholdAndStayUntilTheNextSpawn) {
    SceneObject* smoke = w.Create("Smoke", fighter);
    SceneObject* fire = w.Create("Fire", fighter);
    // An entry pairs a life value with the object to show once life is at or below it. The null
    // entry has the lowest value, so it comes due in the same frame as the fire and must not stop
    // it.
    life->damageEffectInfos = {{50, smoke}, {20, fire}, {10, nullptr}};
    Step();
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_FALSE(fire->ActiveSelf());

    life->ReduceLife(49); // 51
    Step();
    EXPECT_FALSE(smoke->ActiveSelf());
    life->ReduceLife(1); // 50: shown in this frame
    Step();
    EXPECT_TRUE(smoke->ActiveSelf());
    EXPECT_TRUE(life->damageEffectInfos[0].triggerLock);
    EXPECT_FALSE(fire->ActiveSelf());

    life->AddLife(50); // healed: effects stay
    Step();
    EXPECT_TRUE(smoke->ActiveSelf());

    life->ReduceLife(95); // 5: fire too, the missing effect is skipped
    Step();
    EXPECT_TRUE(fire->ActiveSelf());

    fighter->SetActive(false);
    fighter->SetActive(true);
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_FALSE(fire->ActiveSelf());
    EXPECT_FALSE(life->damageEffectInfos[0].triggerLock);
}

TEST_F(AIFighterLifeSystemTest, DieEffectSpawnsAtTheFighter) {
    fighter->GetTransform()->SetPosition({10, 20, 30});
    Step();
    life->PlayUnitDieEffect();
    // The spawned copy is looked for among the root objects, not under the fighter. The template
    // is a pool item as well, so it has to be ruled out by its pointer.
    SceneObject* spawned = nullptr;
    for (SceneObject* o : w.Scene().RootObjects())
        if (o != boom->GetObject() && o->GetComponent<PoolItem>() && o->ActiveSelf()) spawned = o;
    ASSERT_NE(spawned, nullptr);
    EXPECT_NEAR(spawned->GetTransform()->Position().y, 20.0f, 1e-4f);
}

TEST_F(AIFighterLifeSystemTest, MissingDieEffectIsReportedAndPlayingItDoesNothing) {
    life->unitDieEffect = nullptr;
    engine::LogCapture cap;
    Step();
    EXPECT_EQ(cap.Errors().size(), 1u);
    // No expectation follows: the test passes if the call returns without using the missing
    // template.
    life->PlayUnitDieEffect();
}

TEST_F(AIFighterLifeSystemTest, ConfigureAddsOnceWithThePooledExplosion) {
    SceneObject* other = w.Create("Other");
    ConfigureAIFighterLife(Templates(), other);
    ConfigureAIFighterLife(Templates(), other);
    ASSERT_NE(other->GetComponent<AIFighterLifeSystem>(), nullptr);
    // Comparing pointers works because the effect templates are built once and then handed out
    // again, so both sides mean the same explosion.
    EXPECT_EQ(other->GetComponent<AIFighterLifeSystem>()->unitDieEffect,
              static_cast<PoolItem*>(GetOrBuildEffectTemplates(Templates()).explosion));
    engine::LogCapture cap;
    ConfigureAIFighterLife(Templates(), nullptr);
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace

namespace {
TEST(AIWeaponsRegistration, TypesAreRegisteredAndRegistrationIsIdempotent) {
    RegisterAIWeaponTypes();
    RegisterAIWeaponTypes();
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterLifeSystem"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterMissileSystem"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterMachineGunSystem"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterLifeSystem")->FindOperation("PlayUnitDieEffect"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterLifeSystem")->FindOperation("RaiseDeathEvent"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterMachineGunSystem")->FindOperation("FireGun"), nullptr);
}
} // namespace
