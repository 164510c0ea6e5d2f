// AI sensor: hostiles and missiles abeam or behind, feeler rays against walls
// and terrain with the layer filter, the ground ray, contact memory and its
// timing, escape points, and the reset on re-enable.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightfieldCollider.h"
#include "game/core/LayerMask.h"
#include "tests/game/ai/sensing/SensingTestWorld.h"

using namespace sensing_test;

namespace {

// The fighter hangs at 500 m facing +z, which keeps it clear of objects left near the origin and
// makes world offsets from D() read as right, up and ahead. D() takes the position at each call,
// so expected points follow a fighter that has been moved.
class AIFighterSensorSystemTest : public SensingTestWorld {
protected:
    AIFighterSensorSystemTest() { fighter->GetTransform()->SetPosition(Vector3(0, 500, 0)); }

    Vector3 D() const { return fighter->GetTransform()->Position(); }

    SceneObject* Wall(const Vector3& position, const Vector3& size, int layer = WALL_LAYER) {
        return Box("Wall", position, size, layer);
    }

    // A launched missile that stays where it is, aimed at `target`.
    Missile* StillMissileAt(const Vector3& position, SceneObject* target) {
        Missile* tmpl = MissileTemplate("StillMissile");
        // With no drop delay, thrust or turning, and a launch velocity of zero, the missile stays
        // put, so a test can place it by its transform alone.
        tmpl->dropDelay = 0.0f;
        tmpl->acceleration = 0.0f;
        tmpl->turnRate = 0.0f;
        tmpl->collisionDetectLayer = 0; // strikes nothing
        Missile* m = Spawn(tmpl, position);
        m->Launch(Vector3(0.0f), target);
        return m;
    }

    // Fills in the object, transform and point, and leaves the rest at its defaults. Tests hand
    // this straight to the sensor's collision callback, which gives an exact contact point without
    // running physics.
    engine::Collision ContactWith(SceneObject* other, const Vector3& point) {
        engine::Collision c;
        c.object = other;
        c.transform = other->GetTransform();
        c.point = point;
        return c;
    }
};

struct PlaceCase {
    const char* name;
    Vector3 offset; // from the fighter, which faces +z
    bool expected;
};

// Two conditions meet here: distance and side. (0, -100, -228) is about 248.97 m away and counts,
// while 300 m does not. A hostile exactly abeam has no forward part and counts; 5 m ahead of abeam
// is already enough to be left out.
TEST_F(AIFighterSensorSystemTest, HostileCountsOnlyWithinRangeAbeamOrBehind) {
    const PlaceCase cases[] = {
        {"200 m straight ahead", Vector3(0, 0, 200), false},
        {"200 m behind", Vector3(0, 0, -200), true},
        {"200 m abeam", Vector3(200, 0, 0), true},
        {"249 m behind and below", Vector3(0, -100, -228), true},
        {"300 m behind, out of range", Vector3(0, 0, -300), false},
        {"slightly ahead of abeam", Vector3(200, 0, 5), false},
    };
    SceneObject* hostile = Tagged("Player", "Player", Vector3(0.0f));
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        hostile->GetTransform()->SetPosition(D() + c.offset);
        w.Step(1);
        EXPECT_EQ(sensor->WillBeAttack(), c.expected);
    }
    hostile->SetActive(false);
    w.Step(1);
    EXPECT_FALSE(sensor->WillBeAttack());
}

// The fighter is excluded by identity and not by tag: a wingman with the same tag, 50 m behind,
// does count.
TEST_F(AIFighterSensorSystemTest, FighterIsNeverItsOwnAttacker) {
    sensor->hostileTags = {"Enemy"}; // its own tag
    w.Step(2);
    EXPECT_FALSE(sensor->WillBeAttack());
    Tagged("Wingman", "Enemy", D() + Vector3(0, 0, -50));
    w.Step(1);
    EXPECT_TRUE(sensor->WillBeAttack());
}

TEST_F(AIFighterSensorSystemTest, MissileCountsOnlyWhenBehindInRangeAndAimedAtThisFighter) {
    // Stands 1000 m ahead, serving just as something else for a missile to chase.
    SceneObject* other = Tagged("Other", "Enemy", Vector3(0, 500, 1000));
    Missile* m = StillMissileAt(D() + Vector3(0, 0, -100), fighter);
    w.Step(1);
    ASSERT_EQ(m->GetObject()->Tag(), "Missile");
    EXPECT_TRUE(sensor->WillBeAttackByMissile());

    // The same missile is moved from place to place, still aimed at the fighter, so position alone
    // decides. Abeam counts as behind, and the range limit lies between 240 and 260 m.
    const PlaceCase cases[] = {
        {"ahead", Vector3(0, 0, 100), false},
        {"abeam", Vector3(100, 0, 0), true},
        {"behind beyond range", Vector3(0, 0, -260), false},
        {"behind", Vector3(0, 0, -240), true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        m->GetTransform()->SetPosition(D() + c.offset);
        w.Step(1);
        EXPECT_EQ(sensor->WillBeAttackByMissile(), c.expected);
    }

    // Behind and close, but after another aircraft.
    Missile* elsewhere = StillMissileAt(D() + Vector3(0, 0, -50), other);
    // The missile aimed at this fighter has to go first, or it would raise the flag itself. The
    // one left is 50 m behind, well in range, so its target is what rules it out.
    m->GetObject()->SetActive(false);
    w.Step(1);
    EXPECT_EQ(elsewhere->AttackTarget(), other);
    EXPECT_FALSE(sensor->WillBeAttackByMissile());
}

// The tag alone is not enough. The decoy is close and behind, where a real missile aimed at the
// fighter would count, but it has no Missile component to ask for a target.
TEST_F(AIFighterSensorSystemTest, MissileTagWithoutMissileIsIgnored) {
    Tagged("Decoy", "Missile", D() + Vector3(0, 0, -20));
    w.Step(2);
    EXPECT_FALSE(sensor->WillBeAttackByMissile());
}

struct WallCase {
    const char* name;
    Vector3 offset;
    Vector3 size;
    int layer;
    bool expected;
};

// The straight feeler reaches a wall at 30 m but not one at 60 m. The small boxes lie on a
// diagonal: (0, 25, 25) is about 35.4 m out along the upper feeler, and the level feeler passes
// well below it.
TEST_F(AIFighterSensorSystemTest, FeelersFindObstaclesAheadOnTheirLayers) {
    sensor->avoidHitUnitLayer = LayerToMask(WALL_LAYER);
    const WallCase cases[] = {
        {"wall 30 m ahead", Vector3(0, 0, 30), Vector3(100, 100, 1), WALL_LAYER, true},
        {"wall 60 m ahead, beyond the feelers", Vector3(0, 0, 60), Vector3(100, 100, 1), WALL_LAYER, false},
        {"wall ahead on another layer", Vector3(0, 0, 30), Vector3(100, 100, 1), TARGET_LAYER, false},
        {"box up-ahead, struck only by the upper feeler", Vector3(0, 25, 25), Vector3(4), WALL_LAYER, true},
        {"box ahead-right, struck only by the right feeler", Vector3(25, 0, 25), Vector3(4), WALL_LAYER, true},
        {"box behind", Vector3(0, 0, -20), Vector3(10), WALL_LAYER, false},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* wall = Wall(D() + c.offset, c.size, c.layer);
        w.Step(1);
        EXPECT_EQ(sensor->WillHitUnit(), c.expected);
        // Removed at once so that the next case starts with clear air. The extra step shows that
        // the flag is worked out afresh and does not stay set after the obstacle has gone.
        w.Scene().DestroyImmediate(wall);
        w.Step(1);
        EXPECT_FALSE(sensor->WillHitUnit());
    }
}

// The probe is a child of the fighter, on the wall layer and nearer than the wall. A ray that took
// its first hit and then rejected it as its own would miss the wall at 30 m, so the search must
// carry on past own colliders.
TEST_F(AIFighterSensorSystemTest, OwnCollidersNeitherCountNorHideObstacles) {
    SceneObject* probe = Box("NoseProbe", D() + Vector3(0, 0, 10), Vector3(20, 20, 1), WALL_LAYER);
    probe->GetTransform()->SetParent(fighter->GetTransform(), true);
    w.Step(1);
    EXPECT_FALSE(sensor->WillHitUnit());
    Wall(D() + Vector3(0, 0, 30), Vector3(100, 100, 1));
    w.Step(1);
    EXPECT_TRUE(sensor->WillHitUnit());
}

TEST_F(AIFighterSensorSystemTest, FeelersAndGroundRaySeeTerrain) {
    sensor->avoidHitGroundLayer = LayerToMask(GROUND_LAYER);
    // Both masks take the ground layer, because the feelers have to find the ridge while the
    // ground ray finds the plain.
    sensor->avoidHitUnitLayer = LayerToMask(GROUND_LAYER);
    SceneObject* terrain = w.Create("Terrain");
    terrain->SetLayer(GROUND_LAYER);
    auto* hf = terrain->AddComponent<engine::HeightfieldCollider>();
    // A flat plain at 420 m with a ridge rising to 520 m at z = 40 m.
    const int n = 11;
    std::vector<float> heights(n * n, 420.0f);
    // Row index 6 lies at z = -100 + 6 * 20 = 20, so the slope climbs from 420 m at z = 0 to 520 m
    // at z = 20. The level feeler at 500 m meets it at about z = 16, and the plain is 80 m
    // straight down.
    for (int x = 0; x < n; ++x) heights[6 * n + x] = 520.0f;
    ASSERT_TRUE(hf->SetHeights(n, n, heights, Vector3(20.0f, 1.0f, 20.0f)));
    hf->SetOrigin(Vector3(-100.0f, 0.0f, -100.0f)); // z = 40 m is row 7; row 6 at z = 20 m
    w.Step(1);
    EXPECT_TRUE(sensor->WillHitGround()) << "ground 80 m below in level flight";
    EXPECT_TRUE(sensor->WillHitUnit()) << "ridge ahead";

    // High enough that the plain is beyond the ground ray and the feelers pass over the terrain.
    // Both flags were true a step ago, so this also shows them being cleared.
    fighter->GetTransform()->SetPosition(Vector3(0, 560, -90));
    w.Step(1);
    EXPECT_FALSE(sensor->WillHitGround()) << "ground 140 m below";
    EXPECT_FALSE(sensor->WillHitUnit());

    // At 450 m the plain is just 30 m below, well within reach, so the layer mask is the sole
    // reason for the result.
    sensor->avoidHitGroundLayer = LayerToMask(WALL_LAYER);
    fighter->GetTransform()->SetPosition(Vector3(0, 450, -90));
    w.Step(1);
    EXPECT_FALSE(sensor->WillHitGround()) << "terrain on a layer that is not ground";
}

TEST_F(AIFighterSensorSystemTest, ContactSetsHitMemoryForItsDurationAndEscapesAway) {
    SceneObject* other = Wall(D() + Vector3(0, 0, 5), Vector3(1));
    w.Step(1);
    // The escape point lies 100 m from the fighter, directly away from the contact: struck 3 m
    // ahead, it flees to 100 m behind. The box 5 m ahead also blocks the middle feeler, yet
    // GetAvoidHitPos returns the same point, so a remembered contact comes before the feelers.
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(other, D() + Vector3(0, 0, 3)));
    // Read with no step in between, so it is the very time of the contact.
    const double t0 = engine::Time::GameTime();
    ASSERT_TRUE(sensor->IsHitSomething());
    EXPECT_NEAR(engine::Distance(sensor->IsHit_AvoidPos(), D() + Vector3(0, 0, -100)), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Distance(sensor->GetAvoidHitPos(), D() + Vector3(0, 0, -100)), 0.0f, 1e-3f);

    // The memory lasts 0.5 s. The loop stops just short of that, with 1e-6 to absorb rounding in
    // the summed time, and the three steps after it go past the limit.
    while (engine::Time::GameTime() - t0 < 0.48 - 1e-6) {
        w.Step(1);
        ASSERT_TRUE(sensor->IsHitSomething()) << "at " << engine::Time::GameTime() - t0;
    }
    w.Step(3); // past 0.5 s
    EXPECT_FALSE(sensor->IsHitSomething());

    // A later contact starts the memory again from its own time.
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(other, D() + Vector3(3, 0, 0)));
    w.Step(20);
    EXPECT_TRUE(sensor->IsHitSomething());
    EXPECT_NEAR(engine::Distance(sensor->IsHit_AvoidPos(), D() + Vector3(-100, 0, 0)), 0.0f, 1e-3f);
}

// The contact comes from the physics engine here instead of a hand-made Collision. Gravity is off
// so that the fighter flies level into the wall, and the loop stops at the first contact so that
// its position is still close to where it was struck.
TEST_F(AIFighterSensorSystemTest, PhysicalContactWithAWallIsRemembered) {
    sensor->avoidHitUnitLayer = LayerToMask(WALL_LAYER);
    fighter->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2));
    auto* body = fighter->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0, 0, 20));
    Wall(D() + Vector3(0, 0, 6), Vector3(50, 50, 2));
    for (int i = 0; i < 25 && !sensor->IsHitSomething(); ++i) w.Step(1);
    ASSERT_TRUE(sensor->IsHitSomething());
    // 100 m from the fighter, back away from the wall (the contact may lie on an edge of the box).
    EXPECT_LT(sensor->IsHit_AvoidPos().z, D().z - 50.0f);
    EXPECT_NEAR(engine::Distance(sensor->IsHit_AvoidPos(), D()), 100.0f, 2.0f);
    EXPECT_TRUE(Finite(sensor->IsHit_AvoidPos()));
}

// Each of the three contacts fails for one reason: the wing is on the right layer but belongs to
// the fighter, the next is the fighter itself, and the last is foreign but on the wrong layer. Any
// one being accepted would set the flag, so a single check covers them.
TEST_F(AIFighterSensorSystemTest, ContactsWithOwnPartsOrOtherLayersAreIgnored) {
    sensor->avoidHitUnitLayer = LayerToMask(WALL_LAYER);
    SceneObject* wing = w.Create("Wing", fighter);
    wing->SetLayer(WALL_LAYER);
    SceneObject* wrongLayer = Wall(D() + Vector3(0, 0, 5), Vector3(1), TARGET_LAYER);
    w.Step(1);
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(wing, D() + Vector3(3, 0, 0)));
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(fighter, D()));
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(wrongLayer, D() + Vector3(0, 0, 3)));
    EXPECT_FALSE(sensor->IsHitSomething());

    // The layer of the collided part decides, not that of its root.
    SceneObject* root = Wall(D() + Vector3(0, 0, 50), Vector3(1), TARGET_LAYER);
    SceneObject* part = w.Create("Part", root);
    part->SetLayer(WALL_LAYER);
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(part, D() + Vector3(0, 0, 3)));
    EXPECT_TRUE(sensor->IsHitSomething());
}

// The contact point equals the fighter's position, so the direction away from it has zero length
// and cannot be normalised. The sensor then falls back to straight behind, at the usual 100 m.
TEST_F(AIFighterSensorSystemTest, ContactAtTheFightersCentreGivesAFiniteEscapePoint) {
    SceneObject* other = Wall(D() + Vector3(0, 0, 5), Vector3(1));
    w.Step(1);
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(other, D()));
    ASSERT_TRUE(sensor->IsHitSomething());
    EXPECT_TRUE(Finite(sensor->IsHit_AvoidPos()));
    EXPECT_NEAR(engine::Distance(sensor->IsHit_AvoidPos(), D() + Vector3(0, 0, -100)), 0.0f, 1e-3f);
}

TEST_F(AIFighterSensorSystemTest, EscapePointFollowsGroundThenFreeFeeler) {
    // Ground below: 100 m behind.
    Wall(D() + Vector3(0, -50, 0), Vector3(1000, 1, 1000));
    w.Step(1);
    ASSERT_TRUE(sensor->WillHitGround());
    EXPECT_NEAR(engine::Distance(sensor->GetAvoidHitPos(), D() + Vector3(0, 0, -100)), 0.0f, 1e-3f);

    // A small box straight ahead blocks only the middle feeler: the first free one (up-ahead) is taken.
    sensor->SetWillHitGround(false);
    sensor->checkGroundDistance = 10.0f;
    SceneObject* box = Wall(D() + Vector3(0, 0, 20), Vector3(4));
    w.Step(1);
    ASSERT_TRUE(sensor->WillHitUnit());
    ASSERT_FALSE(sensor->WillHitGround());
    // A feeler escape is one unit along the free direction, so it gives a heading rather than a
    // far place to fly to. The ground and contact escapes lie 100 m out.
    const Vector3 upAhead = engine::Normalized(Vector3(0, 1, 1));
    EXPECT_NEAR(engine::Distance(sensor->GetAvoidHitPos(), D() + upAhead), 0.0f, 1e-4f);

    // A wide wall blocks all five: straight behind, 1 m from the detect point.
    w.Scene().DestroyImmediate(box);
    // The wall is wide enough for the diagonals too: they meet it 30 m off centre, after about
    // 42.4 m.
    Wall(D() + Vector3(0, 0, 30), Vector3(200, 200, 1));
    w.Step(1);
    ASSERT_TRUE(sensor->WillHitUnit());
    EXPECT_NEAR(engine::Distance(sensor->GetAvoidHitPos(), D() + Vector3(0, 0, -1)), 0.0f, 1e-4f);
}

// Clear air gives the same point as five blocked feelers, so the point alone does not tell a
// caller that there is danger; the flags do.
TEST_F(AIFighterSensorSystemTest, NoThreatEscapesStraightBehind) {
    w.Step(1);
    EXPECT_FALSE(sensor->WillHitUnit());
    EXPECT_NEAR(engine::Distance(sensor->GetAvoidHitPos(), D() + Vector3(0, 0, -1)), 0.0f, 1e-4f);
}

// Every threat flag is raised first, by the contact, the hostile or a setter. Nothing steps
// between re-enabling and the checks, since the player and the box are still near and a step could
// raise flags again; the reset must happen on enable.
TEST_F(AIFighterSensorSystemTest, ResetWhenTakenAgainFromThePool) {
    SceneObject* other = Wall(D() + Vector3(0, 0, 5), Vector3(1));
    Tagged("Player", "Player", D() + Vector3(0, 0, -50));
    w.Step(1);
    ASSERT_TRUE(sensor->HasBeenInit());
    ASSERT_TRUE(sensor->WillBeAttack());
    engine::ComponentCaller::CollisionEnter(sensor, ContactWith(other, D() + Vector3(0, 0, 3)));
    sensor->SetWillHitGround(true);
    sensor->SetWillHitUnit(true);
    sensor->SetWillBeAttackByMissile(true);

    fighter->SetActive(false);
    fighter->SetActive(true);
    EXPECT_FALSE(sensor->IsHitSomething());
    EXPECT_FALSE(sensor->WillHitGround());
    EXPECT_FALSE(sensor->WillHitUnit());
    EXPECT_FALSE(sensor->WillBeAttack());
    EXPECT_FALSE(sensor->WillBeAttackByMissile());
    EXPECT_EQ(sensor->IsHit_AvoidPos(), Vector3(0.0f));
    EXPECT_EQ(sensor->AvoidContinueHitTimer(), 0.0f);
}

TEST_F(AIFighterSensorSystemTest, CheckDirectionsFollowTheDetectPointsAxes) {
    SceneObject* point = w.Create("DetectPoint", fighter);
    point->GetTransform()->SetLocalRotation(engine::AngleAxis(90.0f, Vector3(0, 1, 0))); // nose along +x
    sensor->detectStartPoint = point->GetTransform();
    w.Step(1);
    const auto& d = sensor->CheckDirections();
    const float h = std::sqrt(0.5f);
    // The order is up, down, straight, right, left, each diagonal tilted 45 degrees from the nose,
    // hence the h of about 0.707. Turning the nose from +z to +x carries the fighter's right from
    // +x to -z, which gives the fourth entry its negative z.
    // EscapePointFollowsGroundThenFreeFeeler relies on up being first.
    const Vector3 expected[] = {{h, h, 0}, {h, -h, 0}, {1, 0, 0}, {h, 0, -h}, {h, 0, h}};
    for (int i = 0; i < AIFighterSensorSystem::CHECK_DIRECTION_COUNT; ++i)
        EXPECT_NEAR(engine::Distance(d[i], expected[i]), 0.0f, 1e-5f) << i;
}

} // namespace

namespace {

// Without their reference points both systems work from the fighter itself
// and say so once.
TEST_F(AIFighterSensorSystemTest, MissingReferencePointsFallBackToTheFighterWithOneWarning) {
    engine::LogCapture cap;
    sensor->detectStartPoint = nullptr;
    aim->aimSystemTransform = nullptr;
    SceneObject* player = Tagged("Player", "Player", D() + Vector3(0, 0, -50));
    w.Step(3);
    EXPECT_TRUE(sensor->WillBeAttack());
    player->GetTransform()->SetPosition(D() + Vector3(0, 0, 50));
    w.Step(1);
    EXPECT_EQ(aim->singleTargetStateInfo.target, player);
    EXPECT_EQ(cap.Warnings().size(), 2u);
    EXPECT_TRUE(cap.Contains("AIFighterSensorSystem on Fighter: no detectStartPoint set, sensing from the fighter itself"));
    EXPECT_TRUE(cap.Contains("AIFighterAimSystem on Fighter: no aimSystemTransform set, aiming from the fighter itself"));
    EXPECT_TRUE(cap.Errors().empty());
}

// Needs no world, so it uses no fixture. A null fighter must end in one logged error and not a
// crash.
TEST(AIFighterSensingSetUp, ConfigureWithoutFighterIsReportedAndRegistrationCreatesBothTypes) {
    engine::LogCapture cap;
    ConfigureAISensing(nullptr, nullptr, {"Player"}, {"Player"});
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{"ConfigureAISensing: no fighter object given"});
    RegisterAISensingTypes();
    // Called twice on purpose: registering again must not break the lookup, and each operation
    // name still counts once.
    RegisterAISensingTypes();
    const engine::ComponentType* aimType = engine::TypeRegistry::Find("AIFighterAimSystem");
    ASSERT_NE(aimType, nullptr);
    EXPECT_EQ(aimType->operations.count("SwitchTarget"), 1u);
    EXPECT_EQ(aimType->operations.count("UnlockSingleTarget"), 1u);
    EXPECT_NE(engine::TypeRegistry::Find("AIFighterSensorSystem"), nullptr);
}

} // namespace
