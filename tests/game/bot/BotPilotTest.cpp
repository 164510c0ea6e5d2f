// The bot pilot: its stick work, and the player's aircraft flown by it out
// of a dive, back into the battle area and away from a missile.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/RegisterAudio.h"
#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUI.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/bot/BotPilotInput.h"
#include "game/bot/BotSteering.h"
#include "game/bot/RegisterBot.h"
#include "game/core/AutoPilot.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Feeds SteerTowards single directions and looks at the signs of the stick. Pitch is positive for
// nose up, yaw is positive for nose right, and roll is positive to the left. A large sideways
// angle is answered with bank, a small one with yaw alone.
TEST(BotSteering, BanksAndPullsTowardsTheWantedDirection) {
    // A level aircraft looking along +z; roll +1 rolls left.
    const Quaternion level(1, 0, 0, 0);
    struct Case {
        const char* what;
        Vector3 desired;
        int pitch, yaw, roll; // expected signs (0: about neutral)
    };
    // With x to the right and y up, (1, 0, 0.2) lies about 79 degrees to the right and calls for a
    // bank, while (0.03, 0, 1) lies under 2 degrees to the right and calls only for yaw.
    const Case cases[] = {
        {"far right: bank right", Vector3(1, 0, 0.2f), 0, 0, -1},
        {"far left: bank left", Vector3(-1, 0, 0.2f), 0, 0, 1},
        {"high above: pull", Vector3(0, 1, 0.3f), 1, 0, 0},
        {"a little up: nose up", Vector3(0, 0.03f, 1), 1, 0, 0},
        {"a little down: nose down", Vector3(0, -0.03f, 1), -1, 0, 0},
        {"a little right: nose right", Vector3(0.03f, 0, 1), 0, 1, 0},
        {"dead ahead: hands off", Vector3(0, 0, 1), 0, 0, 0},
    };
    // Anything smaller than 0.05 counts as neutral, so 0.04 gives 0 and -0.2 gives -1. The table
    // can then hold signs instead of exact stick values.
    auto sign = [](float v) { return std::fabs(v) < 0.05f ? 0 : (v > 0 ? 1 : -1); };
    for (const Case& c : cases) {
        bot::StickCommand s = bot::SteerTowards(level, c.desired, 0.0f);
        EXPECT_EQ(sign(s.pitch), c.pitch) << c.what << " pitch " << s.pitch;
        EXPECT_EQ(sign(s.yaw), c.yaw) << c.what << " yaw " << s.yaw;
        EXPECT_EQ(sign(s.roll), c.roll) << c.what << " roll " << s.roll;
        EXPECT_LE(std::fabs(s.pitch), 1.0f);
        EXPECT_LE(std::fabs(s.roll), 1.0f);
    }
    // Upside down with the sky wanted: roll round, not pull into the ground.
    const Quaternion inverted = engine::AngleAxis(180.0f, Vector3(0, 0, 1));
    bot::StickCommand up = bot::SteerTowards(inverted, Vector3(0, 0.2f, 1), 0.0f);
    EXPECT_GT(std::fabs(up.roll), 0.9f);
    // Nothing wanted, or nonsense: a neutral stick.
    for (Vector3 bad : {Vector3(0.0f), Vector3(NAN, 0, 1)}) {
        bot::StickCommand n = bot::SteerTowards(level, bad, 0.0f);
        EXPECT_EQ(n.pitch, 0.0f);
        EXPECT_EQ(n.roll, 0.0f);
    }
}

// Both paths must take the same time: 1000² + (100t)² = (500t)² gives t of about 2.04 s, so the
// lead point is near (204, 0, 1000).
TEST(BotSteering, LeadPointMeetsACrossingTarget) {
    const Vector3 from(0.0f), target(0, 0, 1000), velocity(100, 0, 0);
    const float speed = 500.0f;
    const Vector3 lead = bot::LeadPoint(from, target, velocity, speed);
    // Works back from the result: the time a shot needs to reach the lead point, which then tells
    // where the target will be. The two points must agree within half a metre.
    const float t = engine::Magnitude(lead - from) / speed;
    EXPECT_NEAR(engine::Distance(lead, target + velocity * t), 0.0f, 0.5f);
    // A target that cannot be caught: aim at where it is.
    EXPECT_EQ(bot::LeadPoint(from, target, Vector3(0, 0, 900), 500.0f), target);
}

// A world with physics, ground, pools and a battle area in which a spawned player aircraft is
// flown by the bot. InstallBotPilot is not tied to this world, so the destructor has to undo it or
// later tests would still get the bot. The destructor body runs before the members are destroyed,
// so the world still exists at that point.
class BotFlightTest : public ::testing::Test {
protected:
    BotFlightTest() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        engine::RegisterUITypes();
        RegisterWeaponTypes();
        RegisterAircraftTypes();
        bot::RegisterBotTypes();
        bot::InstallBotPilot();
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
        // The component is added between the deferred creation and FinishConstruction, so the
        // object is completed with its PoolManager already in place.
        SceneObject* pools = w.Scene().CreateObjectDeferred("PoolManager");
        manager = pools->AddComponent<PoolManager>();
        w.Scene().FinishConstruction(pools);
        SceneObject* ground = w.Create("Ground");
        auto* box = ground->AddComponent<engine::BoxCollider>();
        // The box is 10 high and centred at y = -5, so its top lies at y = 0 and a jet's y is its
        // height above ground. It extends 40000 to each side, far beyond the battle area's 10000.
        box->SetSize(Vector3(80000.0f, 10.0f, 80000.0f));
        box->SetCenter(Vector3(0.0f, -5.0f, 0.0f));
        area = w.Create("Environment")->AddComponent<EnvironmentAreaSettings>();
        area->validBattleAreaWidth = 20000.0f;
        area->validBattleAreaLength = 20000.0f;
    }
    ~BotFlightTest() override { bot::UninstallBotPilot(); }

    // Runs one frame after the spawn, so tests get a jet whose components have been through a
    // first step. Returns null if the spawn failed; callers assert on it.
    SceneObject* Jet(const Vector3& position, const Quaternion& rotation) {
        SceneObject* jet = player_aircraft::Spawn(w.Scene(), "F18", position, rotation);
        if (jet) w.Step(1, DT);
        return jet;
    }

    static constexpr float DT = 1.0f / 60.0f;
    testing_support::TestWorld w;
    PoolManager* manager = nullptr;
    EnvironmentAreaSettings* area = nullptr;
};

TEST_F(BotFlightTest, TakesThePlayersSeatThroughTheHub) {
    SceneObject* jet = Jet(Vector3(0, 1500, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(jet);
    auto* bot = jet->GetComponent<BotPilotInput>();
    ASSERT_TRUE(bot);
    // The hub must name the bot itself as the active input, not merely have it attached to the
    // jet.
    EXPECT_EQ(jet->GetComponent<FighterCenterControlSystem>()->ActiveInputSystem(), bot);
    // Stopping every system stops the bot with them.
    jet->GetComponent<FighterCenterControlSystem>()->DisableAllSystem();
    EXPECT_FALSE(bot->Enabled());
}

// Flies each case for its full time and records whether the expected mode ever appeared, the
// lowest height and the farthest distance from the centre. The final position alone would miss a
// jet that dipped too low or left the area and came back.
TEST_F(BotFlightTest, PullsOutOfADiveAndTurnsBackIntoTheBattleArea) {
    struct Case {
        const char* what;
        Vector3 start;
        Quaternion rotation;
        BotPilotInput::Mode expected;
        float seconds;
    };
    // A positive first Euler angle points the nose down. In the last case the jet faces +x from
    // 8500 with the edge at 10000, which leaves it 1500 m to turn round.
    const Case cases[] = {
        {"steep dive at 900 m", Vector3(0, 900, 0), engine::Euler(50.0f, 0.0f, 0.0f), BotPilotInput::Mode::AvoidGround,
         20.0f},
        {"inverted dive at 700 m", Vector3(0, 700, 0), engine::Euler(40.0f, 0.0f, 180.0f),
         BotPilotInput::Mode::AvoidGround, 20.0f},
        {"heading out near the edge", Vector3(8500, 1500, 0), engine::Euler(0.0f, 90.0f, 0.0f),
         BotPilotInput::Mode::ReturnToArea, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* jet = Jet(c.start, c.rotation);
        ASSERT_TRUE(jet);
        auto* bot = jet->GetComponent<BotPilotInput>();
        ASSERT_TRUE(bot);
        bool sawMode = false;
        // The starting values are extremes that the first frame replaces: any height is below 1e9
        // and any distance is at least 0.
        float lowest = 1e9f, widest = 0.0f;
        // 20 s at 60 frames a second is about 1200 steps, 60 s about 3600.
        for (int i = 0; i < static_cast<int>(c.seconds / DT); ++i) {
            w.Step(1, DT);
            const Vector3 p = jet->GetTransform()->Position();
            lowest = std::min(lowest, p.y);
            // The area is bounded along x and z separately, so the larger of the two counts, not
            // the distance from the centre.
            widest = std::max({widest, std::fabs(p.x), std::fabs(p.z)});
            sawMode = sawMode || bot->CurrentMode() == c.expected;
        }
        EXPECT_TRUE(sawMode) << BotPilotInput::ModeName(c.expected);
        EXPECT_GT(lowest, 150.0f) << "never near the ground";
        EXPECT_LT(widest, 0.5f * area->validBattleAreaWidth) << "never outside the battle area";
        // The limit is 8000, less than the 8500 where the last case starts, so holding position
        // near the edge is not enough: the jet must really have come back.
        EXPECT_LT(std::fabs(jet->GetTransform()->Position().x), 0.4f * area->validBattleAreaWidth) << "back inside";
        // The frame after Destroy lets the jet go before the next case spawns its own, so that the
        // two bots do not meet.
        engine::Scene::Destroy(jet);
        w.Step(1, DT);
    }
}

TEST_F(BotFlightTest, BreaksAwayFromAMissileLaunchedAtIt) {
    SceneObject* jet = Jet(Vector3(0, 3000, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(jet);
    auto* bot = jet->GetComponent<BotPilotInput>();
    SceneObject* shooter = w.Create("Shooter");
    // The missile is built in the template scene and only serves as the pattern for the pool. The
    // one that flies is the pooled copy, 2500 m behind the jet at the same height.
    SceneObject* tmplRoot = w.Engine().Scenes().TemplateScene().CreateObject("ThreatMissile");
    tmplRoot->AddComponent<engine::Rigidbody>();
    Missile* tmpl = tmplRoot->AddComponent<Missile>();
    Pool* pool = manager->GetPool_AutoCreate(tmpl);
    SceneObject* copy = pool->SpawnGameObjectPoolItem(Vector3(0, 3000, -2500), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    Missile* m = copy->GetComponent<Missile>();
    // The missile is loaded with its shooter first and then launched, with a starting velocity
    // along +z, the way the jet is heading, and the jet as its target.
    m->Load(shooter, shooter->GetTransform());
    m->Launch(Vector3(0, 0, 300), jet);
    // Taken before the chase starts, as the reference for the turn measured at the end.
    const Vector3 heading = jet->GetTransform()->Forward();
    bool evaded = false;
    for (int i = 0; i < 4 * 60; ++i) {
        w.Step(1, DT);
        // Latched over the 4 s, because the bot may have left Evade again by the last frame.
        evaded = evaded || bot->CurrentMode() == BotPilotInput::Mode::Evade;
    }
    EXPECT_TRUE(evaded);
    // It turned across the missile's path instead of flying on.
    EXPECT_GT(engine::Angle(jet->GetTransform()->Forward(), heading), 45.0f);
}

// The intruder starts 2500 m ahead and covers 250 m/s, so in 10 s it alone would reach the jet's
// starting point. With the jet flying towards it, the two pass well within the loop.
TEST_F(BotFlightTest, SteersClearOfAnAircraftComingStraightAtIt) {
    SceneObject* jet = Jet(Vector3(0, 3000, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(jet);
    auto* bot = jet->GetComponent<BotPilotInput>();
    ASSERT_TRUE(bot);
    bot->holdFire = true; // only the flying is tried here
    // An enemy flying head-on at it, nose to nose, never turning.
    SceneObject* intruder = w.Create("Intruder");
    // The intruder has no flight system; the tag and the position are all that this test gives it.
    intruder->SetTag("Enemy");
    intruder->GetTransform()->SetPosition(Vector3(0, 3000, 2500));
    const Vector3 velocity(0, 0, -250);
    bool avoided = false;
    float closest = 1e9f;
    for (int i = 0; i < 10 * 60; ++i) {
        // Moved by hand before the step, so the bot reacts to this frame's position. The intruder
        // advances about 4 m a frame, fine enough for the closest distance to be sampled once per
        // frame.
        intruder->GetTransform()->SetPosition(intruder->GetTransform()->Position() + velocity * DT);
        w.Step(1, DT);
        closest = std::min(closest, engine::Distance(jet->GetTransform()->Position(),
                                                     intruder->GetTransform()->Position()));
        avoided = avoided || bot->CurrentMode() == BotPilotInput::Mode::AvoidCollision;
    }
    EXPECT_TRUE(avoided);
    EXPECT_GT(closest, 40.0f) << "passed clear of it";
    // holdFire must hold even with an enemy straight ahead: no missile launched and the gun
    // silent.
    EXPECT_EQ(bot->MissilesLaunched(), 0);
    EXPECT_FALSE(bot->GunFiring());
}

} // namespace
