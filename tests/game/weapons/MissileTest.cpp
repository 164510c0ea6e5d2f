// Missile: drop and activation, motor, seeker limits, guidance, the ray-cast
// hit test with its layer mask, damage, effects, trails and teardown.

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "tests/game/weapons/WeaponsTestWorld.h"
#include "engine/core/Time.h"

using namespace weapons_test;
using engine::Quaternion;

namespace {

class MissileTest : public WeaponsTestWorld {
protected:
    // A missile with no drop and no motor that stays where it is launched
    // (speed 0) and does not turn, so that the seeker geometry stays fixed.
    Missile* StillMissile() {
        // The settings go on the template before Spawn, so the copy starts with them. With zero
        // drop delay the missile can activate on the first step after Launch, and with no motion
        // or turning a target's angle and distance stay as placed.
        Missile* tmpl = MissileTemplate();
        tmpl->dropDelay = 0.0f;
        tmpl->acceleration = 0.0f;
        tmpl->turnRate = 0.0f;
        return Spawn(tmpl);
    }
};

// The launch velocity is purely forward and the eject velocity purely downward, so the test can
// tell which part of the motion feeds the starting speed. A launch speed above 200 would mean that
// the fall had been counted in.
TEST_F(MissileTest, DropsOnEjectVelocityThenActivatesWithItsForwardSpeed) {
    Missile* tmpl = MissileTemplate();
    tmpl->EjectVelocity = Vector3(0, -5, 0);
    Missile* m = Spawn(tmpl, Vector3(0, 1000, 0));
    ASSERT_NE(m, nullptr);
    w.Step(1);
    m->Launch(Vector3(0, 0, 200), nullptr);
    const double launched = Now();
    EXPECT_EQ(m->GetObject()->Tag(), "Missile");
    EXPECT_TRUE(m->Body()->UseGravity());

    while (!m->IsActivated() && Now() - launched < 1.0) w.Step(1);
    ASSERT_TRUE(m->IsActivated());
    const double drop = m->ActivateTime() - launched;
    // Activation falls on the first frame past the delay, so it may come up to one 0.02 s step
    // late. With frames at 0.32 and 0.34 s after launch, a delay of 0.33 s ends at 0.34.
    EXPECT_GT(drop, 0.33);
    EXPECT_LE(drop, 0.33 + 0.02 + 1e-6);
    // It fell on its eject velocity and gravity before the motor started.
    EXPECT_LT(m->GetTransform()->Position().y, 1000.0f - 5.0f * 0.33f);
    // Starting speed: the forward component of its velocity then (the fall is not forward).
    EXPECT_NEAR(m->LaunchSpeed(), 200.0f, 0.01f);
    EXPECT_FALSE(m->Body()->UseGravity());
}

// Starting at 100, the motor gives 100 + 15 * 1.5 = 122.5 halfway through the burn and 100 + 15 *
// 3 = 145 at its end. The tolerance of 0.31 covers one step's gain, 15 * 0.02 = 0.3, so it does
// not matter on which side of a frame the burn starts or stops.
TEST_F(MissileTest, MotorAddsFifteenPerSecondForThreeSecondsThenHoldsSpeed) {
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 100), nullptr);
    w.Step(1);
    ASSERT_TRUE(m->IsActivated());
    EXPECT_FLOAT_EQ(m->LaunchSpeed(), 100.0f);
    w.Step(75); // 1.5 s
    EXPECT_NEAR(m->MissileSpeed(), 122.5f, 0.31f);
    w.Step(150); // well past the burn
    EXPECT_NEAR(m->MissileSpeed(), 145.0f, 0.31f);
    const float held = m->MissileSpeed();
    w.Step(50);
    EXPECT_FLOAT_EQ(m->MissileSpeed(), held);
    // MissileSpeed is the missile's own figure; this ties it to the velocity the physics body
    // really has.
    EXPECT_NEAR(engine::Magnitude(m->Body()->Velocity()), held, 0.01f);
}

// The target is dead ahead and well within range, so the delay is the one thing that can hold the
// seeker back.
TEST_F(MissileTest, SeekerWaitsTrackDelayAfterActivation) {
    SceneObject* target = Box("Target", Vector3(0, 0, 1000), Vector3(1), TARGET_LAYER);
    Missile* m = StillMissile();
    w.Step(1);
    m->Launch(Vector3(0.0f), target);
    w.Step(1);
    ASSERT_TRUE(m->IsActivated());
    const double activated = m->ActivateTime();
    // Frames come at 0.02 s, so the seeker is checked at 0.00, 0.02 and so on up to 0.24 s, and
    // the loop leaves at 0.26. The 1e-6 keeps rounding in the clock from adding a check right at
    // 0.25, where either answer could be right.
    while (Now() - activated <= 0.25 - 1e-6) {
        EXPECT_FALSE(m->AttackTargetTracking()) << "at " << Now() - activated;
        w.Step(1);
    }
    // One more step, so that a frame lying past the delay has surely been processed before
    // tracking is required.
    w.Step(1);
    EXPECT_TRUE(m->AttackTargetTracking());
}

// Both limits are exclusive: a target at exactly 120 degrees or exactly 20000 m is not tracked,
// while 119 degrees and 19990 m are. The angle is measured from the missile's nose to one side, so
// 120 degrees reaches well behind the wing line.
TEST_F(MissileTest, SeekerConeAndRangeLimits) {
    struct Case {
        const char* name;
        float angleDegrees;
        float distance;
        bool tracks;
    };
    const Case cases[] = {
        {"ahead", 0.0f, 1000.0f, true},
        {"just inside the cone", 119.0f, 1000.0f, true},
        {"on the cone's edge", 120.0f, 1000.0f, false},
        {"behind", 180.0f, 1000.0f, false},
        {"just inside the range", 0.0f, 19990.0f, true},
        {"at the range", 0.0f, 20000.0f, false},
    };
    for (const Case& c : cases) {
        // Turning +z about the vertical axis places the target at the wanted angle off the nose: 0
        // leaves it ahead, 180 puts it straight behind.
        const Vector3 dir = engine::AngleAxis(c.angleDegrees, Vector3(0, 1, 0)) * Vector3(0, 0, 1);
        SceneObject* target = Box(c.name, dir * c.distance, Vector3(1), TARGET_LAYER);
        Missile* m = StillMissile();
        w.Step(1);
        m->Launch(Vector3(0.0f), target);
        // 20 steps are 0.4 s, past the 0.25 s track delay, so a false result comes from the cone
        // or the range and not from a seeker still waiting.
        w.Step(20);
        EXPECT_EQ(m->AttackTargetTracking(), c.tracks) << c.name;
        engine::Scene::Destroy(target);
        w.Step(1);
    }
}

// A target at rest needs no lead, so the lead solution has to fall together with the plain line of
// sight. The target sits about 17 degrees off the nose, which keeps an aim that merely stays
// straight ahead from passing.
TEST_F(MissileTest, LeadAgainstStillTargetAimsAtTheTarget) {
    SceneObject* target = Box("Target", Vector3(300, 0, 1000), Vector3(1), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->guidanceType = Missile::GuidanceType::Lead;
    tmpl->dropDelay = 0.0f;
    // With turning off, the missile keeps flying along +z while GuidedRotation still gives the
    // attitude that guidance asks for. The test compares that wish, not the missile's actual
    // heading.
    tmpl->turnRate = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 100), target);
    w.Step(20);
    ASSERT_TRUE(m->AttackTargetTracking());
    const Vector3 los = engine::Normalized(target->GetTransform()->Position() - m->GetTransform()->Position());
    // The tolerance leaves room for one step of travel between computing the aim and reading the
    // positions: about 2 m, seen 17 degrees off at some 1000 m, shifts the line of sight by
    // roughly 0.036 degrees.
    EXPECT_LT(engine::Angle(m->GuidedRotation() * Vector3(0, 0, 1), los), 0.05f);
}

// Moves its object round a circle about the origin in the x-z plane.
class Orbiter : public engine::Component {
    ENGINE_COMPONENT(Orbiter)

public:
    float radius = 500.0f;
    // At a radius of 500 m this is about 2180 m/s across the line of sight, or 5 degrees per 0.02
    // s step.
    float degreesPerSecond = 250.0f;
    float angle = 0.0f;

protected:
    // The position is rebuilt from the summed angle instead of being moved along a tangent, so the
    // radius does not drift. Angle 0 is (0, 0, radius), which with the default radius is where the
    // test places its box.
    void FixedUpdate() override {
        angle += degreesPerSecond * engine::Time::DeltaTime();
        GetTransform()->SetPosition(engine::AngleAxis(angle, Vector3(0, 1, 0)) * Vector3(0, 0, radius));
    }
};

TEST_F(MissileTest, LeadAimStaysWithinNineTenthsOfTheSeekerAngle) {
    // A target crossing fast round the missile, and one rushing head-on:
    // both put the raw lead point far outside the seeker cone.
    struct Case {
        float sightViewAngle;
        bool headOn;
    };
    // The two cases clamp at 0.9 * 30 = 27 degrees and 0.9 * 120 = 108 degrees from the line of
    // sight. The second shows that the limit also holds when the aim has to point backwards.
    for (const Case c : {Case{30.0f, false}, Case{120.0f, true}}) {
        SceneObject* target = Box("Target", Vector3(0, 0, 500), Vector3(1), TARGET_LAYER);
        if (c.headOn) {
            // At 400 m per step the target needs more than 12 steps to reach the missile, while
            // this case runs 9, so it is still in front at the last check. The 50 m to the side
            // keep it off the missile's own axis.
            target->GetTransform()->SetPosition(Vector3(50, 0, 5000));
            target->AddComponent<Mover>()->velocity = Vector3(0, 0, -20000);
        } else {
            target->AddComponent<Orbiter>();
        }
        Missile* tmpl = MissileTemplate();
        tmpl->guidanceType = Missile::GuidanceType::Lead;
        tmpl->sightViewAngle = c.sightViewAngle;
        tmpl->trackDelay = 0.0f;
        tmpl->dropDelay = 0.0f;
        tmpl->turnRate = 0.0f;
        tmpl->acceleration = 0.0f;
        Missile* m = Spawn(tmpl);
        w.Step(1);
        // At 10 m/s the missile is far slower than either target, which is what throws the raw
        // lead point so far out.
        m->Launch(Vector3(0, 0, 10), target);
        int tracked = 0;
        for (int i = 0; i < 8; ++i) {
            w.Step(1);
            // The orbiting target gains 5 degrees a step and so leaves the 30 degree cone at about
            // the sixth step. Frames without tracking are skipped, and the count after the loop
            // makes sure that enough were checked.
            if (!m->AttackTargetTracking()) continue;
            ++tracked;
            const Vector3 los = engine::Normalized(target->GetTransform()->Position() - m->GetTransform()->Position());
            const float aim = engine::Angle(m->GuidedRotation() * Vector3(0, 0, 1), los);
            EXPECT_LE(aim, 0.9f * c.sightViewAngle + 0.1f) << c.sightViewAngle;
            // From the second tracked frame on, the aim must also lie close to the limit. Without
            // this lower bound, guidance that ignored the lead and aimed straight at the target
            // would pass. The first tracked frame is held to the upper bound alone.
            if (tracked > 1) {
                EXPECT_GT(aim, 0.9f * c.sightViewAngle - 0.5f) << c.sightViewAngle;
            }
        }
        EXPECT_GT(tracked, 2) << c.sightViewAngle;
        engine::Scene::Destroy(target);
        w.Step(1);
    }
}

// The target is 90 degrees to the right, inside the seeker cone but further than one second of
// turning can cover. The turn therefore runs at full rate through the whole measurement: 50 steps
// are 1 s and give 45 degrees.
TEST_F(MissileTest, PursuitTurnsOntoTheTargetAtTheTurnRate) {
    SceneObject* target = Box("Target", Vector3(1000, 0, 0), Vector3(1), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    tmpl->acceleration = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0.0f), target); // speed 0: it turns in place
    w.Step(1 + 13);                   // activation, then 0.26 s to pass the track delay
    // Taken after the track delay, so that waiting time does not count as turning time.
    const Quaternion before = m->GetTransform()->Rotation();
    w.Step(50);
    EXPECT_NEAR(engine::Angle(before, m->GetTransform()->Rotation()), 45.0f, 1.0f);
}

// Zero speed and zero distance leave neither a flight direction nor a line of sight to normalise.
// The seeker must report no tracking, and no NaN may reach the transform, where it would spread to
// later frames. 40 steps reach well past the track delay, so the seeker's own calculation is
// exercised too.
TEST_F(MissileTest, StandingStillOrOnTopOfTheTargetGivesNoNaN) {
    Missile* m = StillMissile();
    SceneObject* target = w.Create("OnTop");
    w.Step(1);
    m->Launch(Vector3(0.0f), target); // the target sits at the missile's own position
    w.Step(40);
    EXPECT_FALSE(m->AttackTargetTracking());
    EXPECT_TRUE(Finite(m->GetTransform()->Position()));
    EXPECT_TRUE(Finite(m->GetTransform()->Rotation()));
    EXPECT_TRUE(Finite(m->GuidedRotation()));
    EXPECT_FALSE(m->IsInPool());
}

// At 20 m per step the missile could be in front of the 0.1 m plate in one frame and behind it in
// the next, so a test for overlap at the frame's position would miss it. The ray over the path
// between frames finds it.
TEST_F(MissileTest, FastMissileHitsThinTargetThroughTheRayCast) {
    SceneObject* target = Box("Thin", Vector3(0, 0, 300), Vector3(20, 20, 0.1f), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 1000), nullptr); // 20 m per step, far more than the target's thickness
    w.Step(30);
    EXPECT_EQ(target->GetComponent<StandInLife>()->hits, 1);
    // Hits and remaining life are both checked, so a second helping of damage would show up in
    // either.
    EXPECT_EQ(target->GetComponent<StandInLife>()->life, 90);
    EXPECT_TRUE(m->IsInPool());
    EXPECT_EQ(m->DestroyCount(), 1);
    // Launch sets the tag to "Missile"; going back to the pool has to undo it, or a stored copy
    // would still pass for one in flight.
    EXPECT_EQ(m->GetObject()->Tag(), "Untagged");
}

// The collider sits on the wing, which has no life component, so the hit must climb to the parent.
// The trigger lies halfway along the path: were it struck, the missile would end there and the
// aircraft would take no hit.
TEST_F(MissileTest, DamageGoesToTheNearestAncestorWithALifeSystem) {
    SceneObject* aircraft = w.Create("Aircraft");
    aircraft->AddComponent<StandInLife>();
    SceneObject* part = w.Create("Wing", aircraft);
    part->SetLayer(TARGET_LAYER);
    part->GetTransform()->SetPosition(Vector3(0, 0, 100));
    part->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10));
    SceneObject* trigger = Box("Trigger", Vector3(0, 0, 50), Vector3(10), TARGET_LAYER);
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 500), nullptr);
    w.Step(20);
    EXPECT_EQ(aircraft->GetComponent<StandInLife>()->hits, 1);
    EXPECT_EQ(trigger->GetComponent<StandInLife>()->hits, 0); // triggers are not struck
    EXPECT_TRUE(m->IsInPool());
}

// Owner, other missile and target stand in line at 40, 80 and 160 m. If either of the first two
// stopped the missile, the target would be left with no hit, so the last check also proves that it
// passed through both.
TEST_F(MissileTest, NeverHitsItsOwnerNorMissilesOnItsLayer) {
    SceneObject* owner = Box("Owner", Vector3(0, 0, 40), Vector3(10), OWNER_LAYER);
    SceneObject* other = Box("OtherMissile", Vector3(0, 0, 80), Vector3(10), MISSILE_LAYER);
    SceneObject* target = Box("Target", Vector3(0, 0, 160), Vector3(10), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    Missile* m = Spawn(tmpl);
    // Load makes the owner known and takes its layer out of the hit mask; with a null mount the
    // missile is not hung on anything. It has to come before Launch for the flight to use that
    // mask.
    m->Load(owner, nullptr);
    w.Step(1);
    m->Launch(Vector3(0, 0, 500), nullptr);
    w.Step(20);
    EXPECT_EQ(owner->GetComponent<StandInLife>()->hits, 0);
    EXPECT_EQ(other->GetComponent<StandInLife>()->hits, 0);
    EXPECT_EQ(target->GetComponent<StandInLife>()->hits, 1);
}

// Load clears the owner's layer and the missile layer from the mask, and the reset gives back just
// the bits that were really cleared. Restoring both layers blindly would turn 4096 into 4096 + 512
// + 1024 = 5632, and a pooled copy would then strike layers that its template does not list.
TEST_F(MissileTest, ReuseByOwnersOnDifferentLayersRestoresExactlyTheRemovedBits) {
    Missile* tmpl = MissileTemplate();
    tmpl->collisionDetectLayer = 4096; // layer 12 only
    tmpl->dropDelay = 0.0f;
    tmpl->autoDestroyTime = 0.1f;
    SceneObject* ownerA = w.Create("OwnerA");
    ownerA->SetLayer(9);
    SceneObject* ownerB = w.Create("OwnerB");
    ownerB->SetLayer(12);

    Missile* m = Spawn(tmpl);
    m->Load(ownerA, nullptr); // neither layer 9 nor 10 is in the mask
    EXPECT_EQ(m->collisionDetectLayer, 4096);
    w.Step(1);
    m->Launch(Vector3(0, 0, 10), nullptr);
    w.Step(10); // self-destructs
    ASSERT_TRUE(m->IsInPool());
    EXPECT_EQ(m->collisionDetectLayer, 4096); // not 5632

    // The same copy, taken again by an owner whose layer is in the mask.
    Pool* pool = manager->GetPool_AutoCreate(tmpl);
    // The pool may hand out other copies first, so a few are drawn until the one used before comes
    // round. The rest of the test means nothing on a different copy, hence the ASSERT after the
    // loop.
    Missile* again = nullptr;
    for (int i = 0; i < 3 && again != m; ++i) {
        SceneObject* copy = pool->SpawnGameObjectPoolItem(Vector3(0.0f), Quaternion(1, 0, 0, 0));
        again = copy->GetComponent<Missile>();
    }
    ASSERT_EQ(again, m);
    m->Load(ownerB, nullptr);
    // Layer 12 is the mask's single bit, so removing the owner's layer leaves nothing to hit until
    // the reset.
    EXPECT_EQ(m->collisionDetectLayer, 0);
    m->ResetCollisionDetectLayer();
    EXPECT_EQ(m->collisionDetectLayer, 4096);
    m->ResetCollisionDetectLayer(); // twice: nothing more to give back
    EXPECT_EQ(m->collisionDetectLayer, 4096);

    // With every bit set, both layers are present and both get cleared: -1 becomes ~(512 | 1024) =
    // -1537, and the reset brings back -1.
    Missile* all = Spawn(MissileTemplate("AllLayers"));
    all->Load(ownerA, nullptr);
    EXPECT_EQ(all->collisionDetectLayer, ~((1 << 9) | (1 << 10)));
    all->ResetCollisionDetectLayer();
    EXPECT_EQ(all->collisionDetectLayer, -1);
}

// With no Load before it, no bits were removed, so the reset has nothing to add. Recycle must also
// cope with a copy that had neither owner nor launch.
TEST_F(MissileTest, ResetOnAMissileThatWasNeverLoaded) {
    Missile* m = Spawn(MissileTemplate());
    m->collisionDetectLayer = 4096;
    m->ResetCollisionDetectLayer();
    EXPECT_EQ(m->collisionDetectLayer, 4096);
    m->Recycle();
    EXPECT_TRUE(m->IsInPool());
}

// The missile runs once with the self-destruct effect switched off and once with it on, the effect
// being assigned both times, so that the switch alone decides whether it plays. Each pass uses its
// own template names, which keeps the two pools' counts apart.
TEST_F(MissileTest, UnguidedMissileFliesStraightAndSelfDestructsAfterTenSeconds) {
    for (bool playEffect : {false, true}) {
        Missile* tmpl = MissileTemplate(playEffect ? "WithEffect" : "NoEffect");
        StandInEffect* fx = PooledTemplate<StandInEffect>(playEffect ? "FxA" : "FxB");
        tmpl->selfDestructEffectInfo.effect = fx;
        tmpl->playSelfDestructEffect = playEffect;
        tmpl->dropDelay = 0.0f;
        Missile* m = Spawn(tmpl, Vector3(0, 500, 0));
        w.Step(1);
        m->Launch(Vector3(0, 0, 100), nullptr);
        const double launched = Now();
        // The 12 s cap lies above the expected 10 s, so a missile that does not self-destruct
        // fails the ASSERT instead of hanging the test.
        while (!m->IsInPool() && Now() - launched < 12.0) {
            EXPECT_FALSE(m->AttackTargetTracking());
            w.Step(1);
        }
        ASSERT_TRUE(m->IsInPool());
        EXPECT_NEAR(Now() - launched, 10.0, 0.03);
        const Vector3 p = m->GetTransform()->Position();
        EXPECT_NEAR(p.x, 0.0f, 1e-3f);
        // The height is unchanged after 10 s, so gravity no longer acts once the missile has
        // activated.
        EXPECT_NEAR(p.y, 500.0f, 1e-3f);
        Pool* fxPool = manager->GetPool_AutoCreate(fx);
        // Copies the pool has counted less those waiting in its queue gives the copies in use. It
        // is read right after the self-destruction, while the effect is still out.
        const int32_t outstanding = fxPool->HitstoryCounter() - static_cast<int32_t>(fxPool->GameObjectQueue().size());
        EXPECT_EQ(outstanding, playEffect ? 1 : 0);
    }
}

// The struck object's layer picks the effect. The target's layer is listed in the second entry
// alone, so the first must stay unused although the two masks share layer 3.
TEST_F(MissileTest, HitEffectByLayerAndDamageWithoutMatchingEffect) {
    StandInEffect* groundFx = PooledTemplate<StandInEffect>("GroundFx");
    StandInEffect* aircraftFx = PooledTemplate<StandInEffect>("AircraftFx");
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    tmpl->hitEffectInfoArray.resize(2);
    tmpl->hitEffectInfoArray[0].effect = groundFx;
    tmpl->hitEffectInfoArray[0].hitMatchLayer = 1 << 3;
    tmpl->hitEffectInfoArray[1].effect = aircraftFx;
    tmpl->hitEffectInfoArray[1].hitMatchLayer = (1 << TARGET_LAYER) | (1 << 3);

    auto outstanding = [&](PoolItem* fx) {
        Pool* pool = manager->GetPool_AutoCreate(fx);
        return pool->HitstoryCounter() - static_cast<int32_t>(pool->GameObjectQueue().size());
    };
    SceneObject* target = Box("Target", Vector3(0, 0, 100), Vector3(10), TARGET_LAYER);
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 500), nullptr);
    w.Step(20);
    EXPECT_EQ(outstanding(groundFx), 0);
    ASSERT_EQ(outstanding(aircraftFx), 1);
    // 1.5 m off the struck face along its normal.
    Pool* pool = manager->GetPool_AutoCreate(aircraftFx);
    (void)pool;
    std::vector<StandInEffect*> effects;
    w.Scene().FindComponents(effects);
    ASSERT_EQ(effects.size(), 1u);
    // The box is 10 m deep around z = 100, so its near face is at 95, and the effect belongs at
    // 93.5.
    EXPECT_NEAR(effects[0]->spawnedAt.z, 95.0f - 1.5f, 0.01f);

    // A layer no entry lists: damage, no effect.
    engine::Scene::Destroy(target);
    SceneObject* plain = Box("Plain", Vector3(0, 0, 100), Vector3(10), 20);
    Missile* m2 = Spawn(tmpl);
    w.Step(1);
    m2->Launch(Vector3(0, 0, 500), nullptr);
    w.Step(20);
    EXPECT_EQ(plain->GetComponent<StandInLife>()->hits, 1);
    EXPECT_TRUE(m2->IsInPool());
    // Still the one effect from the first hit; the second hit added none.
    EXPECT_EQ(outstanding(aircraftFx), 1);
    EXPECT_EQ(outstanding(groundFx), 0);
}

// Two endings fall in one frame: the hit and the timer. Whichever comes first must shut out the
// other, so there is one destruction and one hit. The fifth frame's path runs from 16 to 20 m and
// holds both the owner's plate at 17 and the target's face at 18.
TEST_F(MissileTest, HitInTheFrameOfSelfDestructionCountsOnceAndSparesTheOwner) {
    // A plate of the owner lies just before the target on the last frame's path.
    SceneObject* owner = Box("Owner", Vector3(0, 0, 17), Vector3(4, 4, 0.2f), OWNER_LAYER);
    SceneObject* target = Box("Target", Vector3(0, 0, 20), Vector3(4), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    tmpl->acceleration = 0.0f;
    Missile* m = Spawn(tmpl);
    m->Load(owner, nullptr);
    w.Step(1);
    m->Launch(Vector3(0, 0, 200), nullptr); // 4 m per frame: the target face at 18 m is reached in frame 5
    // Four frames make 0.08 s and five make 0.10, so 0.09 runs out in the fifth. It is set after
    // Launch and on the copy itself, so the test relies on the missile reading the value in
    // flight.
    m->autoDestroyTime = 0.09f;             // self-destruct in that same frame
    engine::LogCapture cap;
    w.Step(10);
    EXPECT_EQ(m->DestroyCount(), 1);
    EXPECT_TRUE(m->IsInPool());
    EXPECT_EQ(target->GetComponent<StandInLife>()->hits, 1);
    EXPECT_EQ(owner->GetComponent<StandInLife>()->hits, 0);
    EXPECT_TRUE(cap.Errors().empty());
}

// The counters are static and shared by all trails, so they have to be zero when the test starts.
// The drop takes 0.1 s, or 5 steps: after 3 no trail may be attached, after 6 there must be one.
TEST_F(MissileTest, TrailsAttachAtActivationAndDetachAtDestroy) {
    StandInTrail* trail = PooledTemplate<StandInTrail>("Trail");
    Missile* tmpl = MissileTemplate();
    SceneObject* nozzle = Templates().CreateObject("Nozzle", tmpl->GetObject());
    nozzle->GetTransform()->SetLocalPosition(Vector3(0, 0, -1.5f));
    tmpl->trailEffectInfoArray.resize(1);
    tmpl->trailEffectInfoArray[0].trail = trail;
    tmpl->trailEffectInfoArray[0].trailMountPoint = nozzle->GetTransform();
    tmpl->dropDelay = 0.1f;
    tmpl->autoDestroyTime = 0.5f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 100), nullptr);
    w.Step(3);
    EXPECT_EQ(StandInTrail::attaches, 0); // still dropping
    w.Step(3);
    EXPECT_EQ(StandInTrail::attaches, 1);
    std::vector<StandInTrail*> trails;
    w.Scene().FindComponents(trails);
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0]->GetTransform()->Parent()->GetObject()->Name(), "Nozzle");
    // The template's mount point refers to the template's own nozzle. The copy must use the nozzle
    // below itself, or its trail would hang on the template.
    EXPECT_EQ(trails[0]->GetTransform()->Parent()->GetObject()->Parent(), m->GetObject());
    w.Step(30);
    EXPECT_TRUE(m->IsInPool());
    EXPECT_EQ(StandInTrail::detaches, 1);
}

// The target pointer is cleared within one step, while the tracking flag is given a second step to
// follow.
TEST_F(MissileTest, TargetThatGoesInactiveIsDropped) {
    SceneObject* target = Box("Target", Vector3(0, 0, 2000), Vector3(1), TARGET_LAYER);
    Missile* tmpl = MissileTemplate();
    tmpl->dropDelay = 0.0f;
    Missile* m = Spawn(tmpl);
    w.Step(1);
    m->Launch(Vector3(0, 0, 100), target);
    w.Step(20);
    EXPECT_TRUE(m->AttackTargetTracking());
    target->SetActive(false);
    w.Step(1);
    EXPECT_EQ(m->AttackTarget(), nullptr);
    w.Step(1);
    EXPECT_FALSE(m->AttackTargetTracking());
}

// The attach point, not the missile's origin, has to meet the mount. The mount is at (11, 19, 30)
// in the world and the attach point is (0, 0.2, 0.5) from the origin, so the missile itself ends
// up at (11, 18.8, 29.5). While it hangs there the body is kinematic, so that physics does not
// pull it off, and the tag waits for Launch.
TEST_F(MissileTest, LoadHangsTheAttachPointOnTheMount) {
    Missile* tmpl = MissileTemplate();
    SceneObject* attach = Templates().CreateObject("Attach", tmpl->GetObject());
    attach->GetTransform()->SetLocalPosition(Vector3(0, 0.2f, 0.5f));
    tmpl->attachPoint = attach->GetTransform();
    SceneObject* aircraft = w.Create("Aircraft");
    aircraft->GetTransform()->SetPosition(Vector3(10, 20, 30));
    SceneObject* mount = w.Create("Mount", aircraft);
    mount->GetTransform()->SetLocalPosition(Vector3(1, -1, 0));
    Missile* m = Spawn(tmpl, mount->GetTransform()->Position());
    m->Load(aircraft, mount->GetTransform());
    EXPECT_EQ(m->GetTransform()->Parent(), mount->GetTransform());
    EXPECT_EQ(m->Owner(), aircraft);
    EXPECT_EQ(m->GetObject()->Tag(), "Untagged");
    EXPECT_TRUE(m->Body()->IsKinematic());
    const Vector3 attachWorld = m->attachPoint->Position();
    EXPECT_NEAR(engine::Distance(attachWorld, mount->GetTransform()->Position()), 0.0f, 1e-4f);
}

} // namespace
