// What the player sees of a hit: the projectiles report each hit on a live
// unit to the firing aircraft's hit mark, a kill shows the kill mark for
// longer, and a practice drone explodes from its pool when destroyed.

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/displays/RegisterDisplays.h"
#include "game/weapons/TargetDrone.h"
#include "game/weapons/hud/HitConfirmation.h"
#include "tests/game/weapons/GunTestWorld.h"

using namespace weapons_test;

namespace {

class HitConfirmationTest : public GunTestWorld {
protected:
    HitConfirmationTest() {
        engine::RegisterUITypes();
        RegisterDisplayTypes();
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();
    }
    bool MarkShown() const { return confirm->marker->GetObject()->ActiveSelf(); }
    HitConfirmation* confirm = nullptr;
};

TEST_F(HitConfirmationTest, RoundsReportHitsAndTheKillToTheFiringAircraft) {
    Gun([](FighterMachineGunSystem& g) {
        g.bulletInfinite = true;
        g.openFirePosRandomOffset = 0.0f;
    });
    confirm = HitConfirmation::Build(w.Scene(), aircraft);
    ASSERT_NE(confirm, nullptr);
    SceneObject* target = Box("Target", Vector3(0, 0, 150), Vector3(20, 20, 1), TARGET_LAYER);
    auto* life = target->GetComponent<StandInLife>();
    life->life = 5; // three rounds of 2: hit, hit, kill
    w.Step(1);
    EXPECT_FALSE(MarkShown());
    trigger->held = true;
    bool sawHit = false, sawKill = false;
    for (int i = 0; i < 100 && confirm->KillCount() == 0; ++i) {
        w.Step(1);
        sawHit = sawHit || (MarkShown() && !confirm->ShowsKill());
    }
    trigger->held = false;
    EXPECT_TRUE(sawHit);
    EXPECT_EQ(confirm->KillCount(), 1);
    EXPECT_EQ(confirm->HitCount(), 3);
    sawKill = confirm->ShowsKill() && MarkShown() && confirm->killText->GetObject()->ActiveSelf();
    EXPECT_TRUE(sawKill);
    EXPECT_EQ(confirm->markerImage->GetColor(), confirm->killColor);
    // Rounds that strike the wreck afterwards report nothing more.
    trigger->held = true;
    w.Step(20);
    trigger->held = false;
    EXPECT_EQ(confirm->HitCount(), 3);
    // The kill mark stays up longer than a hit mark, then goes.
    w.Step(50); // 1 s
    EXPECT_FALSE(MarkShown());
}

TEST_F(HitConfirmationTest, DestroyedDroneExplodesFromItsPoolAndVanishes) {
    PoolItem* boom = PooledTemplate<StandInEffect>("Boom");
    SceneObject* drone = w.Create("Drone");
    drone->GetTransform()->SetPosition(Vector3(5, 6, 7));
    auto* d = drone->AddComponent<TargetDrone>();
    d->dieEffect = boom;
    w.Step(1);
    Pool* pool = manager->GetPool_AutoCreate(boom);
    const size_t idle = pool->GameObjectQueue().size();
    d->ReduceLife(40);
    EXPECT_EQ(pool->GameObjectQueue().size(), idle);
    d->ReduceLife(60);
    EXPECT_EQ(pool->GameObjectQueue().size() + 1, idle);
    EXPECT_FALSE(drone->ActiveSelf());
}

} // namespace
