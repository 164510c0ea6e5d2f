// The player's missile system: selection and lock timing, switching,
// multi-target slots and salvo, mounts, reload and stock, attack target,
// mode changes and the animation-driven variants.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "tests/game/weapons/MissileSystemTestWorld.h"

using namespace weapons_test;

namespace {

// Tests place units, call Begin, which already runs the first frame of selection, and then step
// on. Settings of the system that are read at start therefore have to be changed before Begin.
class FighterMissileSystemTest : public MissileSystemTestWorld {
protected:
    // Frames from now until the single-target lock holds (-1 if never within `limit`).
    int FramesToSingleLock(int limit = 500) {
        // Steps before looking, so the result is at least 1 and counts the frame in which the lock
        // came. The default limit of 500 frames is 10 s.
        for (int i = 1; i <= limit; ++i) {
            w.Step(1);
            if (system->singleTargetStateInfo.isTargetLocked) return i;
        }
        return -1;
    }
};

// The lock is a chase: the cursor starts at the panel's centre and moves 200 units per second
// towards the target's point. A point 100 units away takes 100 / (200 * 0.02) = 25 frames.
TEST_F(FighterMissileSystemTest, LockTakesTheCursorsTravelFromRest) {
    SceneObject* target = Unit("Bandit", Vector3(400, 150, 2000));
    Begin();
    // The first frame selected the target and started the chase.
    const auto& s = system->singleTargetStateInfo;
    EXPECT_EQ(s.target, target);
    EXPECT_TRUE(s.isTargetInAttackRange);
    EXPECT_FALSE(s.isTargetLocked);
    EXPECT_FALSE(lockTone->Enabled());
    const float travel = engine::Magnitude(PanelPoint(target)); // the cursor rests at the centre
    const int expected = static_cast<int>(std::ceil(travel / (200.0f * DT)));
    // The added 1 is the frame Begin has already spent on the chase.
    const int frames = 1 + FramesToSingleLock();
    EXPECT_NEAR(frames, expected, 1) << "travel " << travel;
    EXPECT_TRUE(lockTone->Enabled());
    // Once locked, the moving cursor is hidden.
    EXPECT_FALSE(system->m_AimSystemHUDInfo.aimSingleTargetHUDInfo.aimCursor->GetObject()->ActiveSelf());

    // SwitchTarget with one target: unlocked, the same target selected again,
    // and the lock starts over from the rest position.
    system->SwitchTarget();
    // No frame has run since the switch, so these checks show that SwitchTarget itself drops the
    // lock, the target and the tone. The next frame selects again.
    EXPECT_FALSE(system->singleTargetStateInfo.isTargetLocked);
    EXPECT_EQ(system->singleTargetStateInfo.target, nullptr);
    EXPECT_FALSE(lockTone->Enabled());
    const int again = FramesToSingleLock();
    EXPECT_EQ(system->singleTargetStateInfo.target, target);
    // No extra frame is added here, because the whole chase lies inside the counted steps.
    EXPECT_NEAR(again, expected, 1);
}

// One unit is moved through the zones in turn: seen but too far to attack, attackable, seen only,
// outside the cone, and gone. Selection, range flag, lock and tone must follow, and a target that
// is merely seen is kept without a lock.
TEST_F(FighterMissileSystemTest, SelectionFollowsRangesAndCone) {
    SceneObject* target = Unit("Bandit", Vector3(0, 0, 4000)); // seen, beyond attack range
    std::vector<SceneObject*> reported;
    system->AttackTargetEvent.Add([&](SceneObject* o) { reported.push_back(o); });
    Begin();
    w.Step(50);
    EXPECT_EQ(system->singleTargetStateInfo.target, target);
    EXPECT_FALSE(system->singleTargetStateInfo.isTargetInAttackRange);
    EXPECT_FALSE(system->singleTargetStateInfo.isTargetLocked);
    ASSERT_FALSE(reported.empty());
    // The event names the selected target even while it is out of attack range and unlocked.
    EXPECT_EQ(reported.back(), target);

    target->GetTransform()->SetPosition(Vector3(0, 0, 1000)); // into attack range
    w.Step(1);
    EXPECT_TRUE(system->singleTargetStateInfo.isTargetInAttackRange);
    w.Step(5);
    EXPECT_TRUE(system->singleTargetStateInfo.isTargetLocked); // dead ahead: the cursor is already there

    target->GetTransform()->SetPosition(Vector3(0, 0, 4000)); // back out of attack range, still seen
    w.Step(1);
    EXPECT_EQ(system->singleTargetStateInfo.target, target);
    EXPECT_FALSE(system->singleTargetStateInfo.isTargetLocked);
    EXPECT_FALSE(lockTone->Enabled());

    // About 72 degrees off the nose but 3162 m away, nearer than the 4000 m at which it was still
    // seen. So the cone drops it and not the range.
    target->GetTransform()->SetPosition(Vector3(3000, 0, 1000)); // out of the cone
    w.Step(1);
    EXPECT_EQ(system->singleTargetStateInfo.target, nullptr);
    // Losing the target is reported too, as null, so listeners must accept a null object.
    EXPECT_EQ(reported.back(), nullptr);

    target->GetTransform()->SetPosition(Vector3(0, 0, 1000));
    w.Step(10);
    EXPECT_TRUE(system->singleTargetStateInfo.isTargetLocked);
    target->SetActive(false); // dies: the lock ends in the next frame
    w.Step(1);
    EXPECT_EQ(system->singleTargetStateInfo.target, nullptr);
    EXPECT_FALSE(lockTone->Enabled());
}

// Both units are equally far away and equally far off the nose, so neither measure favours one.
// SwitchTarget only clears the selection, so a frame has to run before the next unit appears;
// after the last one the choice wraps round to the first.
TEST_F(FighterMissileSystemTest, SwitchTargetCyclesThroughTheSightList) {
    SceneObject* a = Unit("A", Vector3(-200, 0, 2000));
    SceneObject* b = Unit("B", Vector3(200, 0, 2000));
    Begin();
    EXPECT_EQ(system->singleTargetStateInfo.target, a);
    system->SwitchTarget();
    w.Step(1);
    EXPECT_EQ(system->singleTargetStateInfo.target, b);
    system->SwitchTarget();
    w.Step(1);
    EXPECT_EQ(system->singleTargetStateInfo.target, a);
}

// The target is given to the missile at launch: the one fired before the lock stays unguided, even
// though the same unit is locked later.
TEST_F(FighterMissileSystemTest, GeneralMissileFliesAtTheLockedTargetOnly) {
    SceneObject* target = Unit("Bandit", Vector3(300, 0, 2500));
    Begin();
    system->LaunchMissile(); // not locked yet: unguided
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->AttackTarget(), nullptr);
    EXPECT_GT(FramesToSingleLock(), 0);
    system->LaunchMissile();
    std::vector<Missile*> flying = Flying();
    ASSERT_EQ(flying.size(), 2u);
    int guided = 0;
    // Counts matches without relying on the order in which Flying lists the missiles.
    for (Missile* m : flying) guided += m->AttackTarget() == target;
    EXPECT_EQ(guided, 1);
    // Two launches used mounts 0 and 1, so mount 2 is next.
    EXPECT_EQ(system->GeneralMissileIndex(), 2);
}

// Four slots are dealt out in turn over the sight list, so two units give A, B, A, B and a salvo
// of two missiles at each.
TEST_F(FighterMissileSystemTest, MultiTargetSlotsTakeABABAndTheSalvoSplitsOverThem) {
    SceneObject* a = Unit("A", Vector3(-300, 0, 2000));
    SceneObject* b = Unit("B", Vector3(300, 0, 2000));
    Begin();
    system->SwitchMissileType();
    ASSERT_EQ(system->CurrentAimMode(), FighterMissileSystem::AimMode::MultiTarget);
    // The slots are filled by a frame and not by the switch itself.
    w.Step(1);
    const auto& slots = system->multiTargetStateInfo.targetStateInfoArray;
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0].newTarget, a);
    EXPECT_EQ(slots[1].newTarget, b);
    EXPECT_EQ(slots[2].newTarget, a);
    EXPECT_EQ(slots[3].newTarget, b);

    // The slots lock one after another, each after a chase from rest.
    std::vector<int> lockedAt;
    // Notes the frame in which the lock count rises. Two slots locking in one frame would add a
    // single entry, leave the list short and fail the size check below, so this also proves that
    // they lock one at a time.
    for (int frame = 1; frame < 1000 && lockedAt.size() < 4; ++frame) {
        const int before = system->multiTargetStateInfo.LockedTargetNum();
        w.Step(1);
        const int after = system->multiTargetStateInfo.LockedTargetNum();
        if (after > before) lockedAt.push_back(frame);
        // The tone must stay silent until the last slot has locked.
        if (after < 4) {
            EXPECT_FALSE(lockTone->Enabled());
        }
    }
    ASSERT_EQ(lockedAt.size(), 4u);
    const int chase = static_cast<int>(std::ceil(engine::Magnitude(PanelPoint(a)) / (250.0f * DT)));
    // A and B mirror each other, so their chases are equally long. Multi-target mode moves the
    // cursor at 250 units per second, and one more frame passes before the next slot's chase.
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(lockedAt[i] - lockedAt[i - 1], chase + 1, 1) << i;
    EXPECT_TRUE(lockTone->Enabled());

    system->LaunchMissile();
    std::vector<Missile*> flying = Flying();
    ASSERT_EQ(flying.size(), 4u);
    int atA = 0, atB = 0;
    for (Missile* m : flying) {
        atA += m->AttackTarget() == a;
        atB += m->AttackTarget() == b;
    }
    EXPECT_EQ(atA, 2);
    EXPECT_EQ(atB, 2);
    EXPECT_EQ(system->SpecialMissileCurrentNum(), 32);
}

// With no units in the scene the slots stay empty, and the salvo still leaves all four mounts,
// without a target.
TEST_F(FighterMissileSystemTest, SalvoWithoutTargetsFiresUnguided) {
    Begin();
    system->SwitchMissileType();
    w.Step(1);
    system->LaunchMissile();
    std::vector<Missile*> flying = Flying();
    ASSERT_EQ(flying.size(), 4u);
    for (Missile* m : flying) EXPECT_EQ(m->AttackTarget(), nullptr);
    system->LaunchMissile(); // empty mounts are skipped
    EXPECT_EQ(Flying().size(), 4u);
}

TEST_F(FighterMissileSystemTest, MultiTargetAttackTargetIsFarthestInTheHorizontalPlane) {
    // High stands about 67 degrees above the nose, so the cone is widened before Begin for it to
    // be seen at all.
    system->fieldOfView = 160.0f;
    // In a straight line High is 2062 m away and Far 1500 m, but horizontally High is 800 m, Far
    // 1500 m and Near about 412 m. Only the horizontal measure picks Far.
    SceneObject* high = Unit("High", Vector3(0, 1900, 800)); // farthest in a straight line
    SceneObject* far = Unit("Far", Vector3(0, 0, 1500));     // farthest horizontally
    Unit("Near", Vector3(100, 0, 400));
    std::vector<SceneObject*> reported;
    system->AttackTargetEvent.Add([&](SceneObject* o) { reported.push_back(o); });
    Begin();
    system->SwitchMissileType();
    w.Step(2);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), far);
    EXPECT_NE(reported.back(), high);
    EXPECT_EQ(system->CurrentAttackTarget(), far);
}

// The stock includes the missiles hanging on the mounts: 6 means four loaded and two spare. A
// launched mount may reload only while a spare is left that no other mount is waiting for.
TEST_F(FighterMissileSystemTest, ReloadAndStockWithFourMountsAndSixMissiles) {
    system->generalMissileNum = 6;
    system->generalMissileReloadTime = 1.0f;
    Begin();
    // A mount is loaded while its missile object is alive; launching empties the entry.
    auto loaded = [&] {
        int n = 0;
        for (const auto& info : system->generalMissileInfoArray) n += engine::Alive(info.MissileGameObject);
        return n;
    };
    EXPECT_EQ(loaded(), 4);
    EXPECT_FLOAT_EQ(system->generalMissileInfoArray[0].stateImage->FillAmount(), 1.0f);
    struct Row {
        int32_t stockAfter;
        bool canReload;
    };
    // After the first launch 5 remain, 3 on mounts and 2 spare, so mount 0 reloads. After the
    // second the other spare goes to mount 1. After the third, 3 remain: one mounted and two
    // already promised, so mounts 2 and 3 stay empty for good.
    const Row table[] = {{5, true}, {4, true}, {3, false}, {2, false}};
    for (int i = 0; i < 4; ++i) {
        system->LaunchMissile();
        const auto& info = system->generalMissileInfoArray[static_cast<size_t>(i)];
        EXPECT_EQ(system->GeneralMissileCurrentNum(), table[i].stockAfter) << i;
        EXPECT_EQ(info.CanReload, table[i].canReload) << i;
        EXPECT_FLOAT_EQ(info.stateImage->FillAmount(), 0.0f);
    }
    // 25 frames are 0.5 s of the 1 s reload, so the image is half full; the margin allows for one
    // frame more or less.
    w.Step(25);
    EXPECT_NEAR(system->generalMissileInfoArray[0].stateImage->FillAmount(), 0.5f, 0.03f);
    // 55 frames in all, 1.1 s, take both reloads past their end.
    w.Step(30);
    EXPECT_EQ(loaded(), 2); // mounts 0 and 1
    // Four launches have brought the index round to mount 0, so these two empty the reloaded
    // mounts and use up the stock.
    system->LaunchMissile();
    system->LaunchMissile();
    EXPECT_EQ(system->GeneralMissileCurrentNum(), 0);
    system->LaunchMissile(); // mount 2 is spent for good: nothing, and mount 3 is not tried
    EXPECT_EQ(Flying().size(), 6u);
    // Four seconds, well past the reload time, prove that an empty stock starts no further reload.
    w.Step(200);
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(system->generalMissileNumText->GetText(), "0");
}

// The stock of 2 is less than the four mounts, yet each round fires four. With the infinite flag
// the number limits neither loading nor reloading.
TEST_F(FighterMissileSystemTest, InfiniteStockAlwaysReloadsAndShowsInfinity) {
    system->generalMissileNum = 2;
    system->generalMissileInfinite = true;
    system->generalMissileReloadTime = 0.5f;
    Begin();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) system->LaunchMissile();
        // 30 frames are 0.6 s, just past the 0.5 s reload, so every mount is ready for the next
        // round.
        w.Step(30);
    }
    EXPECT_EQ(Flying().size(), 12u);
    for (const auto& info : system->generalMissileInfoArray) EXPECT_TRUE(engine::Alive(info.MissileGameObject));
    // The counter still runs below zero: 2 - 12 = -10. Code that reads it must check the infinite
    // flag first, as the text does.
    EXPECT_EQ(system->GeneralMissileCurrentNum(), -10);
    EXPECT_EQ(system->generalMissileNumText->GetText(), "∞");
}

// Mount 0 is ready again at t + 1.0 and mount 1 at t + 1.5; the check falls at t + 1.1, between
// the two. The launch must wait for the current mount and not jump to a loaded one.
TEST_F(FighterMissileSystemTest, LaunchIgnoredWhileTheCurrentMountReloads) {
    system->generalMissileReloadTime = 1.0f;
    Begin();
    system->LaunchMissile();                        // mount 0 at t; next is mount 1
    w.Step(25);
    // The animation event launches the mount given by its argument and leaves the index alone;
    // LaunchMissile is what moves the index on.
    system->LaunchGeneralMissileAnimationEvent(1); // mount 1 at t + 0.5, the index stays on it
    w.Step(30);                                     // mount 0 is loaded again, mount 1 is not
    ASSERT_TRUE(engine::Alive(system->generalMissileInfoArray[0].MissileGameObject));
    ASSERT_FALSE(engine::Alive(system->generalMissileInfoArray[1].MissileGameObject));
    system->LaunchMissile();
    EXPECT_EQ(Flying().size(), 2u);
    EXPECT_EQ(system->GeneralMissileIndex(), 1);
}

// The setting itself is corrected at start, not just the running counter, so both read 0
// afterwards.
TEST_F(FighterMissileSystemTest, NegativeStockIsRaisedToZeroAndNothingIsLoaded) {
    system->generalMissileNum = -3;
    Begin();
    EXPECT_EQ(system->generalMissileNum, 0);
    EXPECT_EQ(system->GeneralMissileCurrentNum(), 0);
    for (const auto& info : system->generalMissileInfoArray) EXPECT_FALSE(engine::Alive(info.MissileGameObject));
}

// Owner and mask are set when the missile is loaded, not when it is launched, so a hanging missile
// already leaves out the aircraft's layer and its own.
TEST_F(FighterMissileSystemTest, LoadedMissilesHangOnTheirMountsAndSpareTheAircraft) {
    Begin();
    const auto& info = system->generalMissileInfoArray[2];
    ASSERT_TRUE(engine::Alive(info.MissileGameObject));
    EXPECT_EQ(info.MissileGameObject->GetTransform()->Parent(), info.mountPoint);
    Missile* m = info.MissileGameObject->GetComponent<Missile>();
    EXPECT_EQ(m->Owner(), aircraft);
    EXPECT_FALSE(engine::LayerInMask(OWNER_LAYER, m->collisionDetectLayer));
    EXPECT_FALSE(engine::LayerInMask(MISSILE_LAYER, m->collisionDetectLayer));
}

// Counts the physical contacts its object reports.
class ContactCounter : public engine::Component {
    ENGINE_COMPONENT(ContactCounter)

public:
    // Counts the start of a contact, so a touch that lasts several frames adds 1.
    int contacts = 0;

protected:
    void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
};

TEST_F(FighterMissileSystemTest, MountedAndLaunchedMissilesNeverTouchTheAircraftPhysically) {
    // The aircraft's own body and box enclose its mounts, as a real model's do.
    auto* body = aircraft->AddComponent<engine::Rigidbody>();
    // Kinematic, so Mover alone decides the path and a contact could not push the aircraft aside.
    body->SetIsKinematic(true);
    aircraft->AddComponent<engine::BoxCollider>()->SetSize(Vector3(12, 4, 16));
    // The collider goes on the template before Begin, because the mounted copies are made there.
    generalTemplate->GetObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 3));
    auto* counter = aircraft->AddComponent<ContactCounter>();
    aircraft->AddComponent<Mover>()->velocity = Vector3(0, 0, 200);
    Begin();
    // The first 20 frames cover missiles carried along at 200 m/s inside the aircraft's box, the
    // next 50 one that has to leave that box. The counter must stay at 0 through both.
    w.Step(20);
    system->LaunchMissile();
    w.Step(50);
    EXPECT_EQ(counter->contacts, 0);
}

// The system has no velocity given to it and derives one from the aircraft's movement, so a few
// frames must pass before the launch for the missile to inherit the true 250 m/s.
TEST_F(FighterMissileSystemTest, VelocityEstimateFeedsTheLaunch) {
    aircraft->AddComponent<Mover>()->velocity = Vector3(0, 0, 250);
    Begin();
    w.Step(5);
    EXPECT_NEAR(system->FighterCurrentVelocity().z, 250.0f, 0.01f);
    system->LaunchMissile();
    w.Step(20); // past the drop
    // at(0) throws if nothing is flying, where plain indexing would read past the end.
    Missile* m = Flying().at(0);
    EXPECT_NEAR(m->LaunchSpeed(), 250.0f, 0.5f);
}

// In the animated variants a call only starts a clip, and the clip's events do the work. The test
// plays the clip by hand, raising its events in order, and checks that nothing happens between
// request and event.
TEST_F(FighterMissileSystemTest, MissileKindSwitchesDirectlyAndThroughTheBayDoor) {
    // The hub's wiring of the animation system's two events.
    animation->SwitchMissileTypeEvent.Add(system, &FighterMissileSystem::SwitchMissileType_AnimationEvent);
    animation->LaunchGeneralMissileEvent.Add(system, &FighterMissileSystem::LaunchGeneralMissileAnimationEvent);
    SceneObject* target = Unit("Bandit", Vector3(0, 0, 1000));
    Begin();
    EXPECT_EQ(system->AnimationSystem(), animation);
    EXPECT_TRUE(system->generalMissileUIPanel->ActiveSelf());
    EXPECT_FALSE(system->specialMissileUIPanel->ActiveSelf());

    system->SwitchMissileType_Animation(); // opens the door; the mode waits for the clip
    EXPECT_EQ(system->CurrentAimMode(), FighterMissileSystem::AimMode::SingleTarget);
    system->SwitchMissileType_Animation(); // still single: another open trigger
    w.Step(1);
    system->LaunchMissile_Animation(); // single mode: starts the release of mount 0
    EXPECT_TRUE(Flying().empty());
    // The index moves on when the release starts, before the missile has left mount 0.
    EXPECT_EQ(system->GeneralMissileIndex(), 1);
    animation->SetLaunchGeneralMissile_State_True_AnimEvent(1);
    system->LaunchMissile_Animation(); // mount 1's release still marked running: ignored
    EXPECT_EQ(system->GeneralMissileIndex(), 1);
    // The event carries the mount number 0, so the right missile leaves although the index already
    // stands at 1. Its target is read now, at the release, and not when the launch was requested.
    animation->LaunchGeneralMissile_AnimEvent(0); // the clip releases mount 0
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->AttackTarget(), target); // locked by now (dead ahead)

    // 1 reports the door as open; the next event then changes the mode and with it both the
    // missile panel and the aim panel.
    animation->SetSpecialMissileDoor_State_AnimEvent(1);
    animation->SwitchMissileType_AnimEvent(1);
    EXPECT_EQ(system->CurrentAimMode(), FighterMissileSystem::AimMode::MultiTarget);
    EXPECT_TRUE(system->specialMissileUIPanel->ActiveSelf());
    EXPECT_FALSE(system->generalMissileUIPanel->ActiveSelf());
    EXPECT_TRUE(system->m_AimSystemHUDInfo.aimMultiTargetHUDInfo.aimMultiTargetPanel->GetObject()->ActiveSelf());
    w.Step(20);
    system->LaunchMissile_Animation(); // door open: the salvo
    // One general missile from before plus the salvo of four.
    EXPECT_EQ(Flying().size(), 5u);

    animation->SetSpecialMissileDoor_State_AnimEvent(2); // 2 reports closed
    // Waiting for the reload leaves the closed door as the only reason for the launch below to do
    // nothing.
    w.Step(400);                                           // reloaded
    system->LaunchMissile_Animation();
    EXPECT_EQ(Flying().size(), 5u);

    // The direct variant needs neither a clip nor an open door, so the mode changes within the
    // call.
    system->SwitchMissileType(); // direct switch back
    EXPECT_EQ(system->CurrentAimMode(), FighterMissileSystem::AimMode::SingleTarget);
    EXPECT_FALSE(system->m_AimSystemHUDInfo.aimMultiTargetHUDInfo.aimMultiTargetPanel->GetObject()->ActiveSelf());
}

// The handler is called with a unit and its radar marker and sets the marker's flag to whether
// that unit is the selected target. Selection is enough; no lock is needed.
TEST_F(FighterMissileSystemTest, RadarMarkerFlashesForTheSelectedTarget) {
    SceneObject* target = Unit("Bandit", Vector3(0, 0, 4000)); // beyond attack range: selected, never locked
    SceneObject* other = Unit("Other", Vector3(100, 0, 4500));
    SceneObject* radarItem = w.Create("RadarItem");
    auto* radarAnimator = radarItem->AddComponent<engine::Animator>();
    // The controller declares the flag the handler writes, so that GetBool can read it back.
    radarAnimator->controller = engine::AnimatorController::Builder().Bool("flash").State("A").Build();
    Begin();
    system->RadarSystemUIItemAnimationEvent(target, radarItem);
    EXPECT_TRUE(radarAnimator->GetBool("flash"));
    // The same marker now stands for another unit, so the flag has to be cleared actively and not
    // merely left unset.
    system->RadarSystemUIItemAnimationEvent(other, radarItem);
    EXPECT_FALSE(radarAnimator->GetBool("flash"));
    system->RadarSystemUIItemAnimationEvent(nullptr, nullptr); // no marker: nothing happens
}

} // namespace
