// Bullet: the ray-cast hit test along each detect point's path, the hit mask
// without the owner's and its own layer, damage, impact effects, lifetime
// and recycling; and the pass-through guard for fast objects.

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "game/core/LayerMask.h"
#include "game/weapons/BulletTemplates.h"
#include "game/weapons/DontGoThroughThings.h"
#include "tests/game/weapons/GunTestWorld.h"

using namespace weapons_test;

namespace {

// Bullets start at z = 0 unless a test says otherwise and advance speed / 50 metres per frame,
// which is how the distances and step counts below are chosen.
class BulletTest : public GunTestWorld {
protected:
    // A bullet fired along +z from the origin at `speed` by `owner`.
    Bullet* Fire(Bullet* tmpl, float speed, SceneObject* owner = nullptr, const Vector3& at = Vector3(0.0f)) {
        // The speed goes on the template before the spawn, so the copy carries it. It stays there
        // for later copies of the same template.
        tmpl->speed = speed;
        Bullet* b = SpawnBullet(tmpl, at);
        b->OpenFire(owner, Vector3(0.0f));
        return b;
    }
    // Looks on the object itself and not on its parents, so it returns null for a part whose life
    // system sits higher up.
    StandInLife* Life(SceneObject* o) { return o->GetComponent<StandInLife>(); }
};

// The frames end at z = 60 and z = 120, so the bullet is never near the plate at z = 100 when a
// frame ends. Only a cast along the path between the two can find it.
TEST_F(BulletTest, FastBulletHitsAThinBoxOnceAndGoesBackToItsPool) {
    // 3000 m/s at 50 frames/s: 60 m per frame against a 5 cm plate.
    SceneObject* plate = Box("Plate", Vector3(0, 0, 100), Vector3(4, 4, 0.05f), TARGET_LAYER);
    Bullet* tmpl = BulletTemplate();
    tmpl->hitDamage = 7;
    Bullet* b = Fire(tmpl, 3000.0f);
    w.Step(5);
    EXPECT_EQ(Life(plate)->hits, 1);
    // 100 life less the 7 damage of a single hit.
    EXPECT_EQ(Life(plate)->life, 93);
    EXPECT_TRUE(b->IsInPool());
    EXPECT_EQ(b->DestroyCount(), 1);
}

// At 20 m per frame the three points, 0.2 m apart, cross the 4 m wide plate in the same frame. The
// first hit has to end the bullet before the other points add theirs.
TEST_F(BulletTest, SeveralDetectPointsCrossingTheTargetDamageItOnce) {
    SceneObject* plate = Box("Plate", Vector3(0, 0, 50), Vector3(4, 4, 0.05f), TARGET_LAYER);
    Bullet* tmpl = BulletTemplate();
    for (float x : {-0.2f, 0.0f, 0.2f}) {
        // The points are children of the template and must exist before Fire, because the copy is
        // made there.
        SceneObject* p = Templates().CreateObject("Point", tmpl->GetObject());
        p->GetTransform()->SetLocalPosition(Vector3(x, 0, 0.4f));
        tmpl->collisionDetectPoints.push_back(p->GetTransform());
    }
    Bullet* b = Fire(tmpl, 1000.0f);
    // One remembered position per detect point; each is the start of that point's next cast.
    ASSERT_EQ(b->PreviousPositions().size(), 3u);
    w.Step(5);
    EXPECT_EQ(Life(plate)->hits, 1);
    EXPECT_TRUE(b->IsInPool());
}

// At 10 m per frame the bullet meets the owner in frame 2, the sibling in frame 4 and the target
// in frame 6, so ten steps reach all three and a miss is due to the mask alone.
TEST_F(BulletTest, NeverHitsItsOwnerOrItsOwnLayerAndGivesTheLayersBack) {
    SceneObject* owner = Box("Owner", Vector3(0, 0, 20), Vector3(4, 4, 1), OWNER_LAYER);
    SceneObject* sibling = Box("OtherBullet", Vector3(0, 0, 40), Vector3(4, 4, 1), BULLET_LAYER);
    SceneObject* target = Box("Target", Vector3(0, 0, 60), Vector3(4, 4, 1), TARGET_LAYER);
    manager->autoPreloadNum = 1; // one copy, reused below
    Bullet* tmpl = BulletTemplate();
    Bullet* b = Fire(tmpl, 500.0f, owner);
    // OpenFire takes the layers out at once, before any frame has run.
    EXPECT_FALSE(LayerInMask(OWNER_LAYER, b->collisionDetectLayer));
    EXPECT_FALSE(LayerInMask(BULLET_LAYER, b->collisionDetectLayer));
    w.Step(10);
    EXPECT_EQ(Life(owner)->hits, 0);
    EXPECT_EQ(Life(sibling)->hits, 0);
    EXPECT_EQ(Life(target)->hits, 1);
    // Recycling restores the mask to all layers and drops the owner. Without that the next shooter
    // would inherit the gaps left by this one.
    EXPECT_EQ(b->collisionDetectLayer, -1);
    EXPECT_EQ(b->Owner(), nullptr);

    // The same copy fired by another aircraft sees the first owner again.
    engine::Scene::Destroy(target);
    SceneObject* other = w.Create("OtherAircraft");
    // The second shooter sits on another layer, so this time OWNER_LAYER stays in the mask.
    other->SetLayer(TARGET_LAYER);
    Bullet* again = Fire(tmpl, 500.0f, other);
    // Only if the pool hands out the very same copy does the hit below prove that recycled state
    // was restored.
    ASSERT_EQ(again, b);
    w.Step(10);
    EXPECT_EQ(Life(owner)->hits, 1);
}

// The mask starts without the owner's layer, so firing removes just the bullet's own bit. Giving
// back the owner's bit regardless would leave the mask wider than it was set.
TEST_F(BulletTest, GivesBackOnlyTheLayerBitsItTookOut) {
    Bullet* tmpl = BulletTemplate();
    const int32_t mask = ~LayerToMask(OWNER_LAYER) & ~LayerToMask(5);
    tmpl->collisionDetectLayer = mask;
    SceneObject* owner = w.Create("Owner");
    owner->SetLayer(OWNER_LAYER);
    Bullet* b = Fire(tmpl, 100.0f, owner);
    EXPECT_EQ(b->collisionDetectLayer, mask & ~LayerToMask(BULLET_LAYER));
    b->BulletDestroy();
    b->BulletDestroy(); // locked: nothing more
    EXPECT_EQ(b->collisionDetectLayer, mask);
    EXPECT_EQ(b->DestroyCount(), 1);
}

// The wing has the collider but no life system, so the damage has to climb to the parent. Box is
// not used here because it would put a life system on the part itself.
TEST_F(BulletTest, DamageGoesToTheNearestAncestorsLifeSystem) {
    SceneObject* aircraft = w.Create("Aircraft");
    aircraft->SetLayer(TARGET_LAYER);
    aircraft->AddComponent<StandInLife>();
    SceneObject* wing = w.Create("Wing", aircraft);
    wing->SetLayer(TARGET_LAYER);
    wing->GetTransform()->SetPosition(Vector3(0, 0, 30));
    wing->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 0.1f));
    // The rock stands 10 m to the side, in the path of the second bullet alone, and has no life
    // system on itself or above it.
    SceneObject* rock = w.Create("Rock");
    rock->GetTransform()->SetPosition(Vector3(10, 0, 30));
    rock->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 0.1f));

    Bullet* tmpl = BulletTemplate();
    tmpl->hitDamage = 3;
    Fire(tmpl, 500.0f);
    Bullet* b2 = Fire(tmpl, 500.0f, nullptr, Vector3(10, 0, 0)); // no life system there
    w.Step(10);
    // 100 less one hit of 3, though the collider that was struck belongs to the wing.
    EXPECT_EQ(Life(aircraft)->life, 97);
    EXPECT_TRUE(b2->IsInPool()); // destroyed all the same
}

// The trigger stands in front of the target, so a bullet that counted it would be spent at z =
// 19.5 and never reach the box at z = 40.
TEST_F(BulletTest, TriggerCollidersAreIgnored) {
    SceneObject* trigger = Box("Trigger", Vector3(0, 0, 20), Vector3(4, 4, 1), TARGET_LAYER);
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    SceneObject* target = Box("Target", Vector3(0, 0, 40), Vector3(4, 4, 1), TARGET_LAYER);
    Fire(BulletTemplate(), 500.0f);
    w.Step(10);
    EXPECT_EQ(Life(trigger)->hits, 0);
    EXPECT_EQ(Life(target)->hits, 1);
}

TEST_F(BulletTest, ImpactEffectIsTheFirstMatchingEntryOffTheSurface) {
    Box("Target", Vector3(0, 0, 40), Vector3(4, 4, 1), TARGET_LAYER);
    Bullet* tmpl = BulletTemplate();
    auto* other = PooledTemplate<StandInEffect>("OtherEffect");
    auto* first = PooledTemplate<StandInEffect>("FirstMatch");
    auto* second = PooledTemplate<StandInEffect>("SecondMatch");
    auto entry = [](PoolItem* effect, int32_t layers) {
        Bullet::ImpactEffectInfo info;
        info.effect = effect;
        info.hitMatchLayer = layers;
        return info;
    };
    // The order matters: the first entry does not match the target's layer, the second does, and
    // the third matches every layer but comes too late.
    tmpl->impactEffectInfoArray = {entry(other, LayerToMask(OWNER_LAYER)), entry(first, LayerToMask(TARGET_LAYER)),
                                   entry(second, -1)};
    Fire(tmpl, 500.0f);
    w.Step(10);
    std::vector<StandInEffect*> shown;
    w.Scene().FindComponents(shown);
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // copy's name may therefore carry a suffix after the template's.
    EXPECT_EQ(shown[0]->GetObject()->Name().rfind("FirstMatch", 0), 0u);
    // Surface at z = 39.5 facing -z: the effect stands 1.5 m in front of it.
    EXPECT_NEAR(shown[0]->spawnedAt.z, 38.0f, 1e-3f);
}

// Nothing stands in the way, so only the lifetime can end the flight. The 10 s bound makes a
// bullet that never returns fail the test rather than hang it.
TEST_F(BulletTest, ReturnsToItsPoolAfterItsLifetime) {
    Bullet* b = Fire(BulletTemplate(), 300.0f);
    const double fired = Now();
    while (!b->IsInPool() && Now() - fired < 10.0) w.Step(1);
    EXPECT_TRUE(b->IsInPool());
    EXPECT_GT(Now() - fired, 3.0);
    // The lifetime is checked once per frame, so the end may come up to one frame (0.02 s) after 3
    // s; 1e-6 absorbs rounding in the summed time.
    EXPECT_LE(Now() - fired, 3.0 + 0.02 + 1e-6);
    EXPECT_EQ(b->DestroyCount(), 1);
}

TEST_F(BulletTest, LifetimeAndHitInTheSameFrameRecycleOnceAndSpareTheOwner) {
    // The last frame of its life crosses both the owner and a target.
    SceneObject* owner = Box("Owner", Vector3(0, 0, 302), Vector3(4, 4, 0.1f), OWNER_LAYER);
    SceneObject* target = Box("Target", Vector3(0, 0, 304), Vector3(4, 4, 0.1f), TARGET_LAYER);
    Bullet* tmpl = BulletTemplate();
    // Frame 50 ends at 1.00 s and frame 51 at 1.02 s, so 1.01 s runs out between them. The last
    // stretch of path must still be cast, and the hit and the timeout together may count as one
    // destruction.
    tmpl->autoDestroyTime = 1.01f; // ends in frame 51, which flies from z = 300 to 306
    Bullet* b = Fire(tmpl, 300.0f, owner);
    w.Step(51);
    EXPECT_TRUE(b->IsInPool());
    EXPECT_EQ(b->DestroyCount(), 1);
    EXPECT_EQ(Life(owner)->hits, 0);
    EXPECT_EQ(Life(target)->hits, 1);
}

TEST_F(BulletTest, StandingStillCastsNothingAndStaysFinite) {
    // Sitting exactly on a surface with no speed: no path, no hit, no NaN.
    SceneObject* plate = Box("Plate", Vector3(0, 0, 0.5f), Vector3(4, 4, 1), TARGET_LAYER);
    Bullet* tmpl = BulletTemplate();
    // Far longer than the 20 frames, so a return to the pool could come only from a false hit.
    tmpl->autoDestroyTime = 100.0f;
    Bullet* b = Fire(tmpl, 0.0f);
    w.Step(20);
    EXPECT_FALSE(b->IsInPool());
    EXPECT_EQ(Life(plate)->hits, 0);
    for (const Vector3& p : b->PreviousPositions()) EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(b->GetTransform()->Position()));
}

// Asking twice must give the same template, so callers share one pool source per bullet kind and
// do not build duplicates.
TEST_F(BulletTest, TemplatesFlyOnTheirOwnLayersAndLeaveMissilesAndBulletsOut) {
    BulletTemplateSet set = GetOrBuildBulletTemplates(Templates());
    ASSERT_NE(set.playerBullet, nullptr);
    ASSERT_NE(set.aiBullet, nullptr);
    EXPECT_EQ(GetOrBuildBulletTemplates(Templates()).playerBullet, set.playerBullet);
    EXPECT_EQ(set.playerBullet->GetObject()->Layer(), weapon_layers::PLAYER_BULLET);
    EXPECT_EQ(set.aiBullet->GetObject()->Layer(), weapon_layers::AI_BULLET);
    for (Bullet* b : {set.playerBullet, set.aiBullet}) {
        EXPECT_EQ(b->collisionDetectPoints.size(), 1u);
        for (int layer : {weapon_layers::PLAYER_MISSILE, weapon_layers::AI_MISSILE, weapon_layers::PLAYER_BULLET,
                          weapon_layers::AI_BULLET, 2, 5})
            EXPECT_FALSE(LayerInMask(layer, b->collisionDetectLayer)) << layer;
        EXPECT_TRUE(LayerInMask(weapon_layers::ENEMY, b->collisionDetectLayer));
        ASSERT_NE(b->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_FALSE(b->GetComponent<engine::Rigidbody>()->UseGravity());
    }
    // A copy flies and hits with the template's settings.
    SceneObject* target = Box("Target", Vector3(0, 0, 100), Vector3(4, 4, 0.1f), weapon_layers::ENEMY);
    Bullet* b = SpawnBullet(set.playerBullet);
    b->OpenFire(nullptr, Vector3(0.0f));
    // Ten frames are 0.2 s, so the hit at 100 m also requires a template speed of about 500 m/s or
    // more.
    w.Step(10);
    EXPECT_EQ(Life(target)->hits, 1);
}

class DontGoThroughThingsTest : public GunTestWorld {
protected:
    // The bounds are set while construction is deferred, because the guard works out its smallest
    // size from them when it starts.
    DontGoThroughThings* Guard(const Vector3& at, const Vector3& size) {
        SceneObject* o = w.Scene().CreateObjectDeferred("Fast");
        o->GetTransform()->SetPosition(at);
        auto* g = o->AddComponent<DontGoThroughThings>();
        g->bounds.size = size;
        w.Scene().FinishConstruction(o);
        return g;
    }
};

// The trigger at z = 10 lies earlier on the path. If triggers counted, the guard would stop in
// front of it at 9.5 - 0.5 = 9 and not at the wall.
TEST_F(DontGoThroughThingsTest, FiftyMetresThroughAWallEndsInFrontOfIt) {
    Box("Wall", Vector3(0, 0, 25), Vector3(10, 10, 0.2f), TARGET_LAYER);
    SceneObject* trigger = Box("Trigger", Vector3(0, 0, 10), Vector3(10, 10, 1), TARGET_LAYER);
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    DontGoThroughThings* g = Guard(Vector3(0, 0, 0), Vector3(2, 1, 3));
    // One frame at the start lets the guard remember z = 0 before the jump.
    w.Step(1);
    EXPECT_FLOAT_EQ(g->BoundsMinSize(), 1.0f);
    g->GetTransform()->SetPosition(Vector3(0, 0, 50));
    w.Step(1);
    // Wall surface at z = 24.9; half the smallest size (0.5) short of it.
    EXPECT_NEAR(g->GetTransform()->Position().z, 24.4f, 1e-3f);
    // The remembered position has to be the corrected one; keeping z = 50 would make the next
    // frame measure a path that was never flown.
    EXPECT_NEAR(g->PreviousPosition().z, 24.4f, 1e-3f);
    // Standing still afterwards changes nothing.
    w.Step(3);
    EXPECT_NEAR(g->GetTransform()->Position().z, 24.4f, 1e-3f);
    EXPECT_TRUE(Finite(g->GetTransform()->Position()));
}

TEST_F(DontGoThroughThingsTest, OwnLayerIsLeftOutAndAReEnabledCopyStartsWhereItIs) {
    Box("Wall", Vector3(0, 0, 25), Vector3(10, 10, 0.2f), TARGET_LAYER);
    SceneObject* o = w.Scene().CreateObjectDeferred("Fast");
    // The layer is set before FinishConstruction because the guard takes its own layer out of the
    // mask while starting.
    o->SetLayer(TARGET_LAYER);
    auto* g = o->AddComponent<DontGoThroughThings>();
    w.Scene().FinishConstruction(o);
    EXPECT_FALSE(LayerInMask(TARGET_LAYER, g->DontGoThroughLayerMask));
    w.Step(1);
    o->GetTransform()->SetPosition(Vector3(0, 0, 50));
    w.Step(1);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().z, 50.0f); // the wall is on its own layer

    // With every layer back in the mask the wall counts again. A guard that still remembered z =
    // 50 would cast from there to 0, meet the wall at 25 and stop behind it, so enabling has to
    // restart the memory at the present position.
    g->DontGoThroughLayerMask = -1;
    o->SetActive(false);
    o->GetTransform()->SetPosition(Vector3(0, 0, 0));
    o->SetActive(true);
    w.Step(1);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().z, 0.0f);
}

} // namespace
