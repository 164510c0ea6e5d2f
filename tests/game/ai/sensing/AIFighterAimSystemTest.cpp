// AI aim: which object becomes the target, when it is kept or dropped, the
// missile and gun range flags, the pick index, and the reset on re-enable.

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "tests/game/ai/sensing/SensingTestWorld.h"

using namespace sensing_test;

namespace {

// The helpers read the aim system's current target state, which changes when the world steps, so a
// moved object shows up in them after the next w.Step.
class AIFighterAimSystemTest : public SensingTestWorld {
protected:
    SceneObject* Target() const { return aim->singleTargetStateInfo.target; }
    bool Missile() const { return aim->singleTargetStateInfo.isTargetInMissileAttackRange; }
    bool Gun() const { return aim->singleTargetStateInfo.isTargetInFireGunRange; }
};

// One placement of a target already held, as metres from the aim point and degrees off the nose,
// with the outcome expected one step later.
struct RangeCase {
    const char* name;
    float distance;
    float degrees;
    bool kept;
    bool missileRange;
    bool gunRange;
};

TEST_F(AIFighterAimSystemTest, LockedTargetIsKeptOrDroppedByDistanceAndAngle) {
    const RangeCase cases[] = {
        {"on the nose in missile range", 300.0f, 0.0f, true, true, true},
        {"2.4 degrees off: inside the 2.5 degree gun half-cone", 300.0f, 2.4f, true, true, true},
        {"2.6 degrees off: missile only", 300.0f, 2.6f, true, true, false},
        {"at the missile range", 499.0f, 0.0f, true, true, true},
        {"just beyond missile range: tracked, no flags", 501.0f, 0.0f, true, false, false},
        {"far in sight: tracked, no flags", 999.0f, 30.0f, true, false, false},
        {"beyond sight", 1001.0f, 0.0f, false, false, false},
        {"outside the sight cone", 300.0f, 61.0f, false, false, false},
        {"behind", 300.0f, 180.0f, false, false, false},
    };
    SceneObject* player = Tagged("Player", "Player", Vector3(0, 0, 300));
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first puts the player dead ahead and locks it again, because the case before
        // may have dropped it. The second step then judges a held target and not a new pick.
        player->GetTransform()->SetPosition(Vector3(0, 0, 300));
        w.Step(1);
        ASSERT_EQ(Target(), player);
        player->GetTransform()->SetPosition(OffNose(c.distance, c.degrees));
        w.Step(1);
        EXPECT_EQ(Target() == player, c.kept);
        EXPECT_EQ(Missile(), c.missileRange);
        EXPECT_EQ(Gun(), c.gunRange);
    }
}

// At 70 degrees the player is outside the cone, and the ally dead ahead has the wrong tag, so the
// seen list stays empty. At 50 degrees and 300 m the player is picked: near enough for the missile
// flag, far too wide for the 2.5 degree gun half-cone.
TEST_F(AIFighterAimSystemTest, NewTargetIsOnlyPickedInsideTheSightCone) {
    SceneObject* player = Tagged("Player", "Player", OffNose(300.0f, 70.0f));
    Tagged("Ally", "Ally", Vector3(0, 0, 200)); // not a target tag
    w.Step(2);
    EXPECT_EQ(Target(), nullptr);
    EXPECT_TRUE(aim->AttackTargetInSightViewList().empty());
    player->GetTransform()->SetPosition(OffNose(300.0f, 50.0f));
    w.Step(1);
    EXPECT_EQ(Target(), player);
    EXPECT_TRUE(Missile());
    EXPECT_FALSE(Gun());
}

TEST_F(AIFighterAimSystemTest, DeactivatedTargetIsDroppedAtTheNextStep) {
    SceneObject* player = Tagged("Player", "Player", Vector3(0, 0, 100));
    w.Step(1);
    ASSERT_EQ(Target(), player);
    player->SetActive(false); // back in its pool, still referenced
    w.Step(1);
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(Missile());
    EXPECT_FALSE(Gun());
}

// After the destroy the local pointer must not be followed, so the check compares the target with
// nullptr alone.
TEST_F(AIFighterAimSystemTest, DestroyedTargetIsDroppedWithoutTouchingIt) {
    SceneObject* player = Tagged("Player", "Player", Vector3(0, 0, 100));
    w.Step(1);
    ASSERT_EQ(Target(), player);
    engine::Scene::Destroy(player);
    w.Step(2);
    EXPECT_EQ(Target(), nullptr);
}

TEST_F(AIFighterAimSystemTest, NextPickUsesTheKeptIndexModuloTheSeenList) {
    SceneObject* a = Tagged("A", "Player", Vector3(0, 0, 100));
    SceneObject* b = Tagged("B", "Player", Vector3(10, 0, 100));
    SceneObject* c = Tagged("C", "Player", Vector3(-10, 0, 100));
    w.Step(1);
    ASSERT_EQ(aim->AttackTargetInSightViewList().size(), 3u);
    EXPECT_EQ(Target(), a);

    // Each call clears the target and adds one to the index, but picks nothing; the pick waits for
    // the next step. Two calls give 2, and 2 % 3 = 2 selects the third object seen.
    aim->SwitchTarget();
    aim->SwitchTarget();
    EXPECT_EQ(Target(), nullptr);
    EXPECT_EQ(aim->singleTargetStateInfo.currentTargetIndex, 2);
    w.Step(1);
    EXPECT_EQ(Target(), c);

    // C goes away: index 2 over a list of two picks the first of them.
    c->SetActive(false);
    // Dropping and picking take separate steps: this one clears the target, the next computes 2 %
    // 2 = 0 and stores that 0 as the new index.
    w.Step(1);
    EXPECT_EQ(Target(), nullptr);
    w.Step(1);
    EXPECT_EQ(Target(), a);
    EXPECT_EQ(aim->singleTargetStateInfo.currentTargetIndex, 0);
    (void)b;

    // Nothing in sight: the index goes back to 0.
    aim->SwitchTarget();
    EXPECT_EQ(aim->singleTargetStateInfo.currentTargetIndex, 1);
    a->SetActive(false);
    b->SetActive(false);
    // With an empty list there is no size to take the modulo by, so the index of 1 is set to 0
    // instead.
    w.Step(1);
    EXPECT_EQ(Target(), nullptr);
    EXPECT_EQ(aim->singleTargetStateInfo.currentTargetIndex, 0);
}

TEST_F(AIFighterAimSystemTest, FighterNeverTargetsItselfAndEmptyTagsFindNothing) {
    fighter->SetTag("Player");
    // The child carries a target tag and sits 5 m ahead, so being part of the fighter's own
    // hierarchy is what rules it out.
    Tagged("Child", "Player", Vector3(0, 0, 5))->GetTransform()->SetParent(fighter->GetTransform(), true);
    w.Step(2);
    EXPECT_EQ(Target(), nullptr);

    // The new object would be a good target under the default tags; the emptied tag list is the
    // reason nothing is found.
    aim->attackTargetTagArray.clear();
    Tagged("Other", "Player", Vector3(0, 0, 100));
    w.Step(2);
    EXPECT_EQ(Target(), nullptr);
}

// At zero distance there is no direction to normalise. A NaN angle would fail the range
// comparisons, so both flags being true shows that the case is handled as dead ahead.
TEST_F(AIFighterAimSystemTest, TargetAtTheAimPointGivesFiniteFlagsAndNoNaN) {
    SceneObject* player = Tagged("Player", "Player", Vector3(0.0f));
    w.Step(1);
    EXPECT_EQ(Target(), player);
    EXPECT_TRUE(Missile());
    EXPECT_TRUE(Gun());
}

TEST_F(AIFighterAimSystemTest, ResetWhenTakenAgainFromThePool) {
    // These are full angles; the system keeps halves worked out when it is initialised, here 90 to
    // 45 and 10 to 5.
    aim->fieldOfView = 90.0f;
    aim->fireGunFieldOfView = 10.0f;
    SceneObject* player = Tagged("Player", "Player", Vector3(0, 0, 100));
    w.Step(1);
    ASSERT_TRUE(aim->HasBeenInit());
    EXPECT_FLOAT_EQ(aim->HalfFieldOfView(), 45.0f);
    EXPECT_FLOAT_EQ(aim->FireGunHalfFieldOfView(), 5.0f);
    ASSERT_EQ(Target(), player);
    // Set by hand to a value other than 0, so that the reset can be seen.
    aim->singleTargetStateInfo.currentTargetIndex = 3;

    fighter->SetActive(false);
    aim->fieldOfView = 30.0f;
    fighter->SetActive(true);
    // Checked with no step after re-enabling: the player is still in view and could be picked
    // again by a step. The half angle of 15 shows that the changed 30 degree field is read again
    // on enable.
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(Missile());
    EXPECT_FALSE(Gun());
    EXPECT_EQ(aim->singleTargetStateInfo.currentTargetIndex, 0);
    EXPECT_TRUE(aim->AttackTargetInSightViewList().empty());
    EXPECT_FLOAT_EQ(aim->HalfFieldOfView(), 15.0f);
}

TEST_F(AIFighterAimSystemTest, AimsAlongTheAimTransform) {
    SceneObject* point = w.Create("AimPoint", fighter);
    point->GetTransform()->SetLocalPosition(Vector3(0, 0, 0));
    point->GetTransform()->SetLocalRotation(engine::AngleAxis(90.0f, Vector3(0, 1, 0))); // looks along +x
    aim->aimSystemTransform = point->GetTransform();
    // This object is straight ahead of the fighter but 90 degrees off the aim point's nose, so
    // choosing the other one proves which transform is used.
    SceneObject* ahead = Tagged("Ahead", "Player", Vector3(0, 0, 100));
    SceneObject* right = Tagged("Right", "Player", Vector3(100, 0, 0));
    w.Step(1);
    EXPECT_EQ(Target(), right);
    (void)ahead;
}

} // namespace
