// The life system and the battle-area watch on a real player aircraft, set
// up the way the player templates do it, with physics contacts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RegisterAudio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/aircraft/life/LifeSetup.h"
#include "game/content/aircraft/PartNames.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "tests/game/aircraft/life/LifeTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Adds physics and a battle area to the shared life world. The area reaches 10000 to each side,
// which keeps the wall and the destroyed jet well inside; the tests about leaving it shrink it
// before they spawn the jet.
class PlayerLifeTest : public LifeTestWorld {
protected:
    PlayerLifeTest() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        engine::RegisterUITypes();
        RegisterAircraftTypes();
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
        SceneObject* areaObject = w.Create("Environment");
        area = areaObject->AddComponent<EnvironmentAreaSettings>();
        area->validBattleAreaWidth = 20000.0f;
        area->validBattleAreaLength = 20000.0f;
    }

    // Configures the shared template first, because the jet is spawned from it. The check for an
    // existing FighterLifeSystem matters: a second ConfigureLifeSystem on the same root logs an
    // error, and LifeErrors would pick that up. Returns null when there is no F18 template, so
    // callers assert on the result.
    SceneObject* SpawnJet() {
        SceneObject* t = player_aircraft::Template("F18");
        if (!t) return nullptr;
        if (!t->GetComponent<FighterLifeSystem>()) ConfigureLifeSystem(Templates(), t);
        return player_aircraft::Spawn(w.Scene(), "F18", Vector3(0.0f, 1000.0f, 0.0f));
    }

    // Keeps only the messages that mention life, scene events or the battle area, so errors from
    // other systems of the full aircraft do not fail these tests.
    static std::vector<std::string> LifeErrors(const engine::LogCapture& cap) {
        std::vector<std::string> out;
        for (const std::string& e : cap.Errors())
            if (e.find("Life") != std::string::npos || e.find("Scene event") != std::string::npos ||
                e.find("BattleArea") != std::string::npos)
                out.push_back(e);
        return out;
    }

    EnvironmentAreaSettings* area = nullptr;
};

TEST_F(PlayerLifeTest, FlyingIntoAWallCostsTheTypesContactShareOnceAndTheJetStaysInFront) {
    engine::LogCapture cap;
    SceneObject* jet = SpawnJet();
    ASSERT_NE(jet, nullptr);
    auto* life = jet->GetComponent<FighterLifeSystem>();
    ASSERT_NE(life, nullptr);
    // The life is read after a first frame, and the check that it is above zero guards the
    // comparisons below from passing on an unfilled value. The wall tests step 0.02 s at a time
    // instead of the fixture's 0.25 s, so the jet moves a much shorter way between contact checks.
    w.Step(1, 0.02f);
    const int32_t full = life->LifeCurrent();
    ASSERT_GT(full, 0);

    SceneObject* wall = w.Create("Wall");
    wall->GetTransform()->SetPosition(Vector3(0.0f, 1000.0f, 150.0f));
    // The box is 4 deep and centred on z = 150, so its near face is at 148 and its far face at
    // 152.
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400.0f, 400.0f, 4.0f));
    // Stops at the first loss of life, or after 250 frames of 0.02 s, which is 5 s. If the jet
    // never hits the wall, the next check fails.
    for (int i = 0; i < 250 && life->LifeCurrent() == full; ++i) w.Step(1, 0.02f);
    EXPECT_EQ(life->LifeCurrent(), full - life->CollideLoss());
    w.Step(100, 0.02f); // pressing on into the wall
    // The same value as before the extra 2 s: staying in contact must not be charged again.
    EXPECT_EQ(life->LifeCurrent(), full - life->CollideLoss());
    // The template's pass-through guard keeps the jet on this side of the wall's face (z = 148).
    EXPECT_LT(jet->GetTransform()->Position().z, 148.0f);
    EXPECT_TRUE(LifeErrors(cap).empty()) << LifeErrors(cap).front();
}

TEST_F(PlayerLifeTest, DestroyedJetExplodesVanishesAndStopsFlyingOnce) {
    engine::LogCapture cap;
    SceneObject* jet = SpawnJet();
    ASSERT_NE(jet, nullptr);
    auto* life = jet->GetComponent<FighterLifeSystem>();
    auto* flight = jet->GetComponent<FighterFlightSystem>();
    ASSERT_NE(life, nullptr);
    ASSERT_NE(flight, nullptr);
    int deaths = 0;
    life->deathEvent.AddListener([&](const engine::OperationArg&) { ++deaths; });
    Step(2);
    // Takes 50 more than the full life, so this also covers a hit that overshoots zero.
    life->ReduceLife(life->lifeMax + 50);
    Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(flight->Enabled());
    EXPECT_FALSE(content::parts::FindPart(jet, content::parts::BODY)->ActiveInHierarchy());
    EXPECT_TRUE(jet->ActiveSelf());
    // Recorded after the death frame. The exact comparison 8 frames (2 s) later allows no drift at
    // all, and the death count must not grow in that time either.
    const Vector3 at = jet->GetTransform()->Position();
    Step(8);
    EXPECT_EQ(jet->GetTransform()->Position(), at);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(LifeErrors(cap).empty()) << LifeErrors(cap).front();
}

TEST_F(PlayerLifeTest, LeavingTheAreaTimesOutOnce) {
    // Set before the spawn so that the jet's monitor sees the small area from its first frame. It
    // now reaches only 50 to each side.
    area->validBattleAreaWidth = 100.0f;
    area->validBattleAreaLength = 100.0f;
    SceneObject* jet = SpawnJet();
    ASSERT_NE(jet, nullptr);
    auto* monitor = jet->GetComponent<FighterDetectValidBattleArea>();
    ASSERT_NE(monitor, nullptr);
    int timeouts = 0;
    monitor->stayTimeOutEvent.AddListener([&](const engine::OperationArg&) { ++timeouts; });
    Step(2); // flying at cruising speed: out of a 100 m area at once
    EXPECT_TRUE(monitor->IsOutOfValidBattleArea());
    EXPECT_TRUE(monitor->alertPanel->GetObject()->ActiveInHierarchy());
    // 30 frames are 7.5 s, longer than the 5 s count that LifeSetupTest reads from the same setup.
    // The rest of the time would expose an event that fires again.
    Step(30);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(monitor->countDownPanel->GetObject()->ActiveSelf());
}

TEST_F(PlayerLifeTest, AWreckOutsideTheAreaNeverTimesOut) {
    area->validBattleAreaWidth = 100.0f;
    area->validBattleAreaLength = 100.0f;
    SceneObject* jet = SpawnJet();
    ASSERT_NE(jet, nullptr);
    auto* monitor = jet->GetComponent<FighterDetectValidBattleArea>();
    auto* life = jet->GetComponent<FighterLifeSystem>();
    int timeouts = 0;
    monitor->stayTimeOutEvent.AddListener([&](const engine::OperationArg&) { ++timeouts; });
    Step(4); // outside, warning on
    // The jet dies one second into the countdown, before it can run out. Death must then switch
    // the monitor off and hide both panels.
    life->ReduceLife(life->lifeMax);
    Step();
    EXPECT_FALSE(monitor->Enabled());
    EXPECT_FALSE(monitor->alertPanel->GetObject()->ActiveSelf());
    EXPECT_FALSE(monitor->countDownPanel->GetObject()->ActiveSelf());
    // 40 frames are 10 s, twice the 5 s count, so a countdown still running after death would show
    // up here.
    Step(40);
    EXPECT_EQ(timeouts, 0);
}

} // namespace
