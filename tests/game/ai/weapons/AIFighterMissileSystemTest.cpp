/*
 * Checks how an AI fighter's missile system fills its mounts, launches, reloads and recovers from
 * a re-spawn. System() adds the component with its stock and mount points, and the first Step()
 * then hangs the missiles, so a test that needs another reload time or no template sets it between
 * the two. Launches are made directly through LaunchMissile, after which further steps run the
 * reload timers. Missiles are pooled copies, so a mount may still refer to one that its pool has
 * taken back or given to another owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "tests/game/ai/weapons/AIWeaponsTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Moves its object at a constant velocity in each fixed step.
class AIMissileTestMover : public engine::Component {
    ENGINE_COMPONENT(AIMissileTestMover)

public:
    Vector3 velocity{0.0f};

protected:
    // Moves by velocity times the step length, so the speed the missile system measures is even
    // from one fixed step to the next.
    void FixedUpdate() override { GetTransform()->Translate(velocity * engine::Time::DeltaTime(), true); }
};

class AIFighterMissileSystemTest : public AIWeaponsTestWorld {
protected:
    AIFighterMissileSystemTest() {
        engine::RegisterPhysicsTypes();
        engine::TypeRegistry::Register<AIMissileTestMover>("AIMissileTestMover");
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
        fighter->SetLayer(9);
        SceneObject* t = Templates().CreateObject("AIMissile");
        t->SetLayer(12);
        t->AddComponent<engine::Rigidbody>();
        missileTemplate = t->AddComponent<Missile>();
        t->SetActive(false);
    }

    // A missile system with `mounts` mount points 2 m apart under the wing.
    AIFighterMissileSystem* System(int mounts, int32_t stock, bool infinite) {
        auto* s = fighter->AddComponent<AIFighterMissileSystem>();
        s->misslePrefab = missileTemplate;
        s->missileNum = stock;
        s->missileInfinite = infinite;
        for (int i = 0; i < mounts; ++i) {
            SceneObject* m = w.Create("Mount" + std::to_string(i), fighter);
            // Mount 0 hangs at x = -1 and mount 1 at -1 + 2 = 1, both 1 m below the fighter's
            // origin.
            m->GetTransform()->SetLocalPosition(Vector3(-1.0f + 2.0f * i, -1.0f, 0.0f));
            s->missileInfoArray.push_back({});
            s->missileInfoArray.back().mountPoint = m;
        }
        return s;
    }

    bool Loaded(AIFighterMissileSystem* s, int i) { return s->IfMissileHasBeenLoaded(i); }

    Missile* missileTemplate = nullptr;
};

// Hanging a missile costs no stock: with both mounts filled the count is still 100, and it drops
// at launch.
TEST_F(AIFighterMissileSystemTest, MissilesHangOnTheirMountsAtStart) {
    AIFighterMissileSystem* s = System(2, 100, false);
    Step();
    ASSERT_TRUE(Loaded(s, 0));
    ASSERT_TRUE(Loaded(s, 1));
    Missile* m = s->missileInfoArray[1].MissileGameObject();
    EXPECT_EQ(m->GetTransform()->Parent(), s->missileInfoArray[1].mountPoint->GetTransform());
    EXPECT_EQ(m->Owner(), fighter);
    EXPECT_FALSE(m->IsLaunched());
    EXPECT_EQ(s->MissileCurrentNum(), 100);
}

// The stock includes the missiles already hanging, so a launch starts a reload only if the stock
// before it exceeds the number of mounts. With 3 missiles the first launch passes (3 - 2 = 1), the
// second does not (2 - 2 = 0), and the refilled mount gives the third shot.
TEST_F(AIFighterMissileSystemTest, StockDecidesWhichMountsAreFilledAndReloaded) {
    struct Case {
        int32_t stock;
        bool infinite;
        bool mount1Filled;
        int firedInAll; // launching whatever hangs, for a minute
    };
    const Case cases[] = {
        {1, false, false, 1}, // 1 − 2 ≤ 0: never reloaded
        {3, false, true, 3},  // first launch reloads (3 − 2 > 0), the next ones do not
        {2, false, true, 2},
        {0, false, false, 0},
        {-4, false, false, 0}, // counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        AIFighterMissileSystem* s = System(2, c.stock, c.infinite);
        s->missileReloadTime = 1.0f;
        Step();
        EXPECT_EQ(Loaded(s, 0), c.stock >= 1);
        EXPECT_EQ(Loaded(s, 1), c.mount1Filled);
        int fired = 0;
        // 240 frames of 0.25 s make 60 s. With a 1 s reload that leaves ample time, so a mount
        // that stays empty does so for lack of stock.
        for (int frame = 0; frame < 240; ++frame) {
            for (int i = 0; i < 2; ++i)
                if (Loaded(s, i)) {
                    s->LaunchMissile(i, nullptr);
                    ++fired;
                }
            Step();
        }
        EXPECT_EQ(fired, c.firedInAll);
        EXPECT_GE(s->MissileCurrentNum(), 0);
        s->missileInfoArray.clear();
        engine::Scene::Destroy(s);
        Step();
    }
}

TEST_F(AIFighterMissileSystemTest, InfiniteStockFillsEveryMountAndReloadsEveryLaunch) {
    AIFighterMissileSystem* s = System(2, 0, true);
    s->missileReloadTime = 1.0f;
    Step();
    ASSERT_TRUE(Loaded(s, 0));
    ASSERT_TRUE(Loaded(s, 1));
    for (int round = 0; round < 5; ++round) {
        s->LaunchMissile(0, nullptr);
        s->LaunchMissile(1, nullptr);
        EXPECT_TRUE(s->missileInfoArray[0].CanReload());
        EXPECT_TRUE(s->missileInfoArray[1].CanReload());
        // Four frames of 0.25 s run the 1 s timer down to zero and the fifth hangs the new
        // missile.
        Step(5);
        EXPECT_TRUE(Loaded(s, 0)) << round;
        EXPECT_TRUE(Loaded(s, 1)) << round;
    }
    EXPECT_EQ(s->MissileCurrentNum(), 0); // never below 0
}

// The 6 s timer takes 6 / 0.25 = 24 frames, and since 0.25 is exact in binary it ends at exactly
// 0. Reloading waits for the frame after that.
TEST_F(AIFighterMissileSystemTest, EmptiedMountIsRefilledAfterTheReloadTime) {
    AIFighterMissileSystem* s = System(1, 100, false);
    Step();
    s->LaunchMissile(0, nullptr);
    EXPECT_FALSE(Loaded(s, 0));
    EXPECT_FLOAT_EQ(s->missileInfoArray[0].ReloadTimer(), 6.0f);
    EXPECT_EQ(s->MissileCurrentNum(), 99);
    Step(24); // 6 s: the timer has just run out
    EXPECT_FALSE(Loaded(s, 0));
    Step(); // the next frame reloads
    EXPECT_TRUE(Loaded(s, 0));
    EXPECT_FLOAT_EQ(s->missileInfoArray[0].ReloadTimer(), 0.0f);
}

TEST_F(AIFighterMissileSystemTest, LaunchFiresAtTheTargetWithTheFightersVelocity) {
    AIFighterMissileSystem* s = System(2, 100, false);
    auto* mover = fighter->AddComponent<AIMissileTestMover>();
    mover->velocity = Vector3(0.0f, 0.0f, 200.0f);
    SceneObject* target = w.Create("Target");
    target->GetTransform()->SetPosition({0, 0, 800});
    Step(2);
    EXPECT_NEAR(s->FighterCurrentVelocity().z, 200.0f, 0.01f);
    // Fetched before the launch, because the mount no longer counts as loaded afterwards.
    Missile* m = s->missileInfoArray[1].MissileGameObject();
    ASSERT_NE(m, nullptr);
    s->LaunchMissile(1, target);
    EXPECT_TRUE(m->IsLaunched());
    EXPECT_EQ(m->AttackTarget(), target);
    EXPECT_EQ(m->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(Loaded(s, 0)); // the other mount keeps its missile
    EXPECT_FALSE(Loaded(s, 1));

    // An empty mount launches nothing and costs no stock.
    s->LaunchMissile(1, target);
    EXPECT_EQ(s->MissileCurrentNum(), 99);
}

// With two mounts the valid indices are 0 and 1. The calls try one just past the end, one below
// zero and one far beyond, and each of the four logs one error.
TEST_F(AIFighterMissileSystemTest, BadMountIndexIsReportedAndChangesNothing) {
    AIFighterMissileSystem* s = System(2, 100, false);
    Step();
    engine::LogCapture cap;
    EXPECT_FALSE(s->IfMissileHasBeenLoaded(2));
    s->LaunchMissile(-1, nullptr);
    s->LoadMissile(5);
    s->UnLoadMissile(2);
    EXPECT_EQ(cap.Errors().size(), 4u);
    EXPECT_EQ(s->MissileCurrentNum(), 100);
}

TEST_F(AIFighterMissileSystemTest, RespawnRecyclesTheHangingMissilesAndRestoresTheStock) {
    AIFighterMissileSystem* s = System(2, 3, false);
    Step();
    Missile* hanging = s->missileInfoArray[1].MissileGameObject();
    s->LaunchMissile(0, nullptr);
    EXPECT_EQ(s->MissileCurrentNum(), 2);
    // Switching off and on is the re-spawn. No step follows, so stock, timers and missiles have to
    // be restored during the activation itself.
    fighter->SetActive(false);
    fighter->SetActive(true);
    EXPECT_EQ(s->MissileCurrentNum(), 3);
    EXPECT_TRUE(Loaded(s, 0));
    EXPECT_TRUE(Loaded(s, 1));
    EXPECT_FLOAT_EQ(s->missileInfoArray[0].ReloadTimer(), 0.0f);
    // The old hanging missile went back to its pool and no missile is lost.
    EXPECT_NE(s->missileInfoArray[0].MissileGameObject(), s->missileInfoArray[1].MissileGameObject());
    // The pool may hand the recycled missile straight out again, so finding it on either mount is
    // as valid as finding it in the pool.
    EXPECT_TRUE(hanging->IsInPool() || hanging == s->missileInfoArray[0].MissileGameObject() ||
                hanging == s->missileInfoArray[1].MissileGameObject());
}

TEST_F(AIFighterMissileSystemTest, MissingTemplateIsReportedAndTheFighterFliesUnarmed) {
    AIFighterMissileSystem* s = System(2, 100, false);
    s->misslePrefab = nullptr;
    engine::LogCapture cap;
    // Three frames but one error: the missing template is reported once, not on each frame. The
    // launch at the end must merely return, as its own messages are no longer counted.
    Step(3);
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_FALSE(Loaded(s, 0));
    s->LaunchMissile(0, nullptr);
}

} // namespace

namespace {
// A mount's reference is not enough to count as loaded: the missile must also be out of its pool
// and belong to this fighter.
TEST_F(AIFighterMissileSystemTest, MissileTakenBackByItsPoolIsNoLongerOnTheMount) {
    AIFighterMissileSystem* s = System(1, 100, false);
    Step();
    Missile* m = s->missileInfoArray[0].MissileGameObject();
    ASSERT_NE(m, nullptr);
    m->Recycle(); // e.g. pools emptied at scene end
    EXPECT_FALSE(Loaded(s, 0));
    s->LaunchMissile(0, nullptr); // never fires a pooled copy
    EXPECT_FALSE(m->IsLaunched());
    EXPECT_EQ(s->MissileCurrentNum(), 100);

    // Handed out again to another owner: still not this fighter's.
    SceneObject* other = w.Create("Other");
    Pool* pool = manager->GetPool_AutoCreate(missileTemplate);
    // The pool may hold other copies, so it spawns until this very missile comes out, at most
    // three times.
    for (int i = 0; i < 3 && m->IsInPool(); ++i) pool->SpawnGameObjectPoolItem(Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    ASSERT_FALSE(m->IsInPool());
    m->Load(other, other->GetTransform());
    EXPECT_FALSE(Loaded(s, 0));
    // Puts the reference back by hand, so that the refusal to launch has to come from the
    // missile's owner and not from an empty mount.
    s->missileInfoArray[0].SetMissileGameObject(m);
    s->LaunchMissile(0, nullptr);
    EXPECT_FALSE(m->IsLaunched());
}
} // namespace
