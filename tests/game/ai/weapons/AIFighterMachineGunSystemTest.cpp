/*
 * Puts a machine gun on an AI fighter in a stepped scene and checks its rate of fire, heat, stock,
 * sound, re-spawn and velocity reading. Gun() adds the gun, its muzzles and a trigger component to
 * the fighter; on each stepped frame the trigger hands its held flag to FireGun, and the tests
 * read the outcome from the gun's getters and from Flying(). Settings such as the stock and the
 * sound clip are changed before the first step, because the gun's starting state is checked right
 * after it. The last test has a world of its own and covers the set-up function and template
 * copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/weapons/Bullet.h"
#include "tests/game/ai/weapons/AIWeaponsTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Pulls the trigger each frame, as the attack state does.
class AIGunTestTrigger : public engine::Component {
    ENGINE_COMPONENT(AIGunTestTrigger)

public:
    AIFighterMachineGunSystem* gun = nullptr;
    bool held = false;

protected:
    // Passes false as well as true, so a release reaches the gun too; the sound test needs that to
    // see playback stop.
    void Update() override {
        if (gun) gun->FireGun(held);
    }
};

class AIFighterMachineGunSystemTest : public AIWeaponsTestWorld {
protected:
    AIFighterMachineGunSystemTest() {
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        engine::TypeRegistry::Register<AIGunTestTrigger>("AIGunTestTrigger");
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
        w.Engine().AddModule(engine::AudioModule::Create(true));
        fighter->SetLayer(9);
        SceneObject* t = Templates().CreateObject("AIBullet");
        t->SetLayer(14);
        t->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bulletTemplate = t->AddComponent<Bullet>();
        t->SetActive(false);
        // Carries no Bullet component, so Flying() does not count a muzzle flash as a shot.
        flashTemplate = PlainTemplate("Flash");
    }

    // A gun with `muzzles` muzzles 4 m apart, 3 m ahead of the fighter.
    AIFighterMachineGunSystem* Gun(int muzzles = 2) {
        auto* g = fighter->AddComponent<AIFighterMachineGunSystem>();
        g->bulletPrefab = bulletTemplate;
        g->openFireEffect = flashTemplate;
        for (int i = 0; i < muzzles; ++i) {
            SceneObject* m = w.Create("Muzzle" + std::to_string(i), fighter);
            // Muzzle 0 sits at x = -2 and muzzle 1 at -2 + 4 = 2, so a single-muzzle gun fires off
            // centre.
            m->GetTransform()->SetLocalPosition(Vector3(-2.0f + 4.0f * i, 0.0f, 3.0f));
            g->openFirePoints.push_back(m);
        }
        trigger = fighter->AddComponent<AIGunTestTrigger>();
        trigger->gun = g;
        return g;
    }

    // The bullets out of their pool, in flight.
    std::vector<Bullet*> Flying() {
        std::vector<Bullet*> out;
        // Scans root objects only. The ActiveSelf and IsInPool checks leave out copies that wait
        // in the pool for reuse.
        for (SceneObject* o : w.Scene().RootObjects())
            if (Bullet* b = o->GetComponent<Bullet>(); b && o->ActiveSelf() && !b->IsInPool()) out.push_back(b);
        return out;
    }

    Bullet* bulletTemplate = nullptr;
    PoolItem* flashTemplate = nullptr;
    AIGunTestTrigger* trigger = nullptr;
};

// At 0.04 s a round, one second of fire gives 1 / 0.04 = 25 rounds; one more or less is allowed
// because the 0.01 s steps are not exact in binary.
TEST_F(AIFighterMachineGunSystemTest, FiresAtItsRateFromTheMuzzlesInTurn) {
    AIFighterMachineGunSystem* g = Gun(2);
    g->openFirePosRandomOffset = 0.0f;
    w.Step(10, 0.01f); // past the first interval of the game clock
    EXPECT_FLOAT_EQ(g->FireTimeInterval(), 0.04f);
    trigger->held = true;
    w.Step(1, 0.01f);
    EXPECT_EQ(g->BulletCurrentNum(), 999);
    std::vector<Bullet*> first = Flying();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Owner(), fighter);
    EXPECT_EQ(g->OpenFirePointIndex(), 1);
    EXPECT_EQ(g->openFirePoints[0]->GetTransform()->Children().size(), 1u); // the muzzle flash hangs on it

    w.Step(99, 0.01f); // one second of fire in all
    const int fired = 1000 - g->BulletCurrentNum();
    EXPECT_GE(fired, 24);
    EXPECT_LE(fired, 26);
    // The index starts at 0 and moves on once per round, wrapping at two muzzles: after 25 rounds
    // it is 25 % 2 = 1.
    EXPECT_EQ(g->OpenFirePointIndex(), fired % 2);
}

// The interval gates the round but not the heat. In a 0.25 s frame each call adds 3 * 0.25 = 0.75,
// so two calls leave 1.5 while the stock drops by one.
TEST_F(AIFighterMachineGunSystemTest, TwoCallsWithinTheIntervalFireOneRoundButBothHeat) {
    AIFighterMachineGunSystem* g = Gun(1);
    Step();
    const float dt = engine::Time::DeltaTime();
    g->FireGun(true);
    g->FireGun(true);
    EXPECT_EQ(g->BulletCurrentNum(), 999);
    EXPECT_FLOAT_EQ(g->CurrentHeat(), 2.0f * 3.0f * dt);
}

// Overheating latches: the gun stays blocked although its heat is already under the limit, until
// the heat has drained away completely.
TEST_F(AIFighterMachineGunSystemTest, OverheatedGunStaysSilentUntilItHasCooledBelowZero) {
    AIFighterMachineGunSystem* g = Gun(1);
    g->openFireAudio = engine::AudioClip::Create("Burst", std::vector<float>(22050, 0.1f), 1, 22050);
    Step();
    trigger->held = true;
    int frames = 0;
    while (!g->IfOverHeat() && frames < 200) {
        Step();
        ++frames;
    }
    // +3 while firing, −2 always: 1 unit a second, overheated after about 10 s.
    EXPECT_NEAR(frames * FRAME, 10.0f, 0.5f);
    const int32_t rounds = g->BulletCurrentNum();
    Step(); // still called with true: no round, no heat, no sound
    EXPECT_FALSE(g->GunAudioSource()->IsPlaying());
    EXPECT_LT(g->CurrentHeat(), 10.0f);
    // Starts at 1 because the frame that checked the silence has already cooled the gun. Draining
    // 10 units at 2 a second takes 5 s, or about 20 frames.
    int cooling = 1;
    while (g->IfOverHeat() && cooling < 200) {
        EXPECT_EQ(g->BulletCurrentNum(), rounds);
        Step();
        ++cooling;
    }
    EXPECT_NEAR(cooling * FRAME, 5.0f, 0.5f); // usable again about 5 s later
    Step();
    EXPECT_LT(g->BulletCurrentNum(), rounds);
}

TEST_F(AIFighterMachineGunSystemTest, RoundsCountDownUnlessInfinite) {
    struct Case {
        int32_t maxNum;
        bool infinite;
        int32_t expectedFired;
        int32_t expectedLeft;
    };
    // A negative stock counts as 0. An infinite gun reads 1 whatever bulletMaxNum says, so with 5
    // set it still fires in all 20 frames and ends at 1.
    const Case cases[] = {{3, false, 3, 0}, {0, false, 0, 0}, {-7, false, 0, 0}, {5, true, 20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNum);
        AIFighterMachineGunSystem* g = Gun(1);
        g->bulletMaxNum = c.maxNum;
        g->bulletInfinite = c.infinite;
        g->maxHeat = 1e9f;
        Step();
        EXPECT_EQ(g->BulletCurrentNum(), c.infinite ? 1 : std::max(0, c.maxNum));
        int fired = 0;
        for (int i = 0; i < 20; ++i) {
            // Counted right around the call, because bullets can also end their life during Step
            // and a total taken afterwards would miss them.
            const size_t before = Flying().size();
            g->FireGun(true);
            fired += static_cast<int>(Flying().size() - before);
            Step();
        }
        EXPECT_EQ(fired, c.expectedFired);
        EXPECT_EQ(g->BulletCurrentNum(), c.expectedLeft);
        EXPECT_GE(g->bulletMaxNum, 0);
        // This trigger stays on the fighter during the later cases, so its pointer is cleared
        // before the gun behind it is destroyed.
        trigger->gun = nullptr;
        engine::Scene::Destroy(g);
        Step(10); // the bullets of this case fly out of their life
    }
}

TEST_F(AIFighterMachineGunSystemTest, NoMuzzlesOrNoRateMeansNoFire) {
    AIFighterMachineGunSystem* none = Gun(0);
    Step();
    engine::LogCapture cap;
    none->FireGun(true);
    EXPECT_EQ(none->BulletCurrentNum(), 1000);
    EXPECT_FLOAT_EQ(none->CurrentHeat(), 0.0f); // disabled: no heat either
    engine::Scene::Destroy(none);
    // Goes together with the gun, since its Update would otherwise still call through the old
    // pointer.
    engine::Scene::Destroy(trigger);
    Step();

    AIFighterMachineGunSystem* g = Gun(1);
    g->openFireFPS = 0;
    trigger->held = true;
    Step(20);
    EXPECT_EQ(g->BulletCurrentNum(), 1000);
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(AIFighterMachineGunSystemTest, GunSoundIsBuiltUnderAudioSourcesPlaysWhileFiringAndStopsOnRelease) {
    SceneObject* sources = w.Create("AudioSources", fighter);
    AIFighterMachineGunSystem* g = Gun(1);
    g->openFireAudio = engine::AudioClip::Create("Burst", std::vector<float>(22050, 0.1f), 1, 22050);
    Step();
    engine::AudioSource* s = g->GunAudioSource();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetObject()->Name(), "OpenFire");
    EXPECT_EQ(s->GetTransform()->Parent(), sources->GetTransform());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_FLOAT_EQ(s->minDistance, 500.0f);
    EXPECT_FLOAT_EQ(s->maxDistance, 2000.0f);
    EXPECT_FALSE(s->IsPlaying());

    trigger->held = true;
    Step();
    EXPECT_TRUE(s->IsPlaying());
    trigger->held = false;
    Step();
    EXPECT_FALSE(s->IsPlaying());

    // Re-spawn: everything reset, the same sound player kept.
    trigger->held = true;
    Step(8);
    fighter->SetActive(false);
    fighter->SetActive(true);
    EXPECT_EQ(g->GunAudioSource(), s);
    EXPECT_EQ(sources->GetTransform()->Children().size(), 1u);
    // No step has run since the fighter was switched back on, so the reset has to come from the
    // activation itself.
    EXPECT_EQ(g->BulletCurrentNum(), 1000);
    EXPECT_FLOAT_EQ(g->CurrentHeat(), 0.0f);
    EXPECT_EQ(g->OpenFirePointIndex(), 0);
}

TEST_F(AIFighterMachineGunSystemTest, BulletsTakeTheFightersVelocity) {
    AIFighterMachineGunSystem* g = Gun(1);
    Step();
    fighter->GetTransform()->SetPosition({0, 0, 0});
    // Gives the gun a baseline at the origin; the next step then reads (4 - 0) / 0.02 = 200 m/s
    // along z.
    w.Step(1, 0.02f);
    fighter->GetTransform()->SetPosition({0, 0, 4});
    w.Step(1, 0.02f); // one fixed step of 0.02 s over 4 m
    EXPECT_NEAR(g->FighterCurrentVelocity().z, 200.0f, 1.0f);
}

} // namespace

namespace {
TEST(AIWeaponsSetUp, ConfigureGivesAFighterItsAIWeaponsOnce) {
    testing_support::TestWorld w;
    RegisterWeaponTypes();
    RegisterEffectTypes();
    RegisterAIWeaponTypes();
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterMachineGunSystem"), nullptr);
    engine::Scene& templates = w.Engine().Scenes().TemplateScene();
    SceneObject* root = w.Create("Fighter");
    SceneObject* mount = w.Create("Mount", root);
    // The null mount is skipped and the second call adds nothing, which is why a single missile
    // entry is expected below.
    ConfigureAIFighterWeapons(templates, root, {mount, nullptr}, {});
    ConfigureAIFighterWeapons(templates, root, {mount}, {});
    auto* missiles = root->GetComponent<AIFighterMissileSystem>();
    auto* gun = root->GetComponent<AIFighterMachineGunSystem>();
    ASSERT_NE(missiles, nullptr);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(root->GetComponent<AIFighterLifeSystem>(), nullptr);
    ASSERT_EQ(missiles->missileInfoArray.size(), 1u);
    EXPECT_NE(missiles->misslePrefab, nullptr);
    EXPECT_NE(gun->bulletPrefab, nullptr);
    EXPECT_NE(gun->openFireAudio, nullptr);
    // No muzzles were passed in, so the fighter itself serves as the one muzzle.
    ASSERT_EQ(gun->openFirePoints.size(), 1u);
    EXPECT_EQ(gun->openFirePoints[0], root);

    // A template copy keeps every setting, with references into the copy.
    gun->maxHeat = 7.0f;
    missiles->missileNum = 3;
    root->GetComponent<AIFighterLifeSystem>()->lifeMax = 60;
    SceneObject* copy = w.Scene().Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copiedMissiles = copy->GetComponent<AIFighterMissileSystem>();
    auto* copiedGun = copy->GetComponent<AIFighterMachineGunSystem>();
    ASSERT_NE(copiedMissiles, nullptr);
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_EQ(copiedMissiles->missileNum, 3);
    ASSERT_EQ(copiedMissiles->missileInfoArray.size(), 1u);
    // References inside the copied tree must point at the copy's own objects, while the missile
    // template and the audio clip lie outside the tree and stay shared.
    EXPECT_EQ(copiedMissiles->missileInfoArray[0].mountPoint->GetTransform()->Parent(), copy->GetTransform());
    EXPECT_EQ(copiedMissiles->misslePrefab, missiles->misslePrefab);
    EXPECT_FLOAT_EQ(copiedGun->maxHeat, 7.0f);
    EXPECT_EQ(copiedGun->openFirePoints[0], copy);
    EXPECT_EQ(copiedGun->openFireAudio, gun->openFireAudio);
    EXPECT_EQ(copy->GetComponent<AIFighterLifeSystem>()->lifeMax, 60);
    engine::LogCapture cap;
    ConfigureAIFighterWeapons(templates, nullptr, {}, {});
    EXPECT_EQ(cap.Errors().size(), 1u);
}
} // namespace
