#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/RegisterAudio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "game/aircraft/FlightTestScene.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// The flight of ScriptedFlight.json (the runner's FlightTest scene) in
// code: cruise, full throttle, pull up, roll, brake. Pins the shape of the
// flight so that a change to the motion law that spoils it shows up.
TEST(ScriptedFlightTest, CruiseThrottlePullRollBrake) {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterParticleTypes();
    RegisterAudioTypes();
    RegisterWeaponTypes();
    RegisterAircraftTypes();
    Input::Reset();
    testing_support::TestWorld w("FlightTest");
    InstallInputModule();
    w.Engine().AddModule(std::make_unique<PhysicsWorld>());
    ASSERT_TRUE(BuildFlightTestScene(w.Scene(), "F18"));
    SceneObject* jet = w.Scene().Find("F18");
    ASSERT_NE(jet, nullptr);
    auto* flight = jet->GetComponent<FighterFlightSystem>();

    struct Step {
        float at;
        Key key;
        bool down;
    } script[] = {{3, Key::W, true},   {7, Key::I, true},    {7.5f, Key::I, false}, {8.5f, Key::J, true},
                  {10.5f, Key::J, false}, {10.5f, Key::W, false}, {11, Key::S, true}, {21, Key::S, false}};
    struct Sample {
        float speed, altitude, pitch;
        Vector3 right;
    };
    std::vector<Sample> samples; // one per second
    size_t next = 0;
    for (int frame = 0; frame < 32 * 50; ++frame) {
        float t = frame / 50.0f;
        while (next < std::size(script) && script[next].at <= t + 1e-4f) {
            Input::SetKey(script[next].key, script[next].down);
            ++next;
        }
        w.Step();
        if ((frame + 1) % 50 == 0) {
            Transform* tr = jet->GetTransform();
            samples.push_back({flight->Get_Speed_KMPH(), tr->Position().y,
                               glm::degrees(std::asin(Clamp(tr->Forward().y, -1.0f, 1.0f))), tr->Right()});
        }
    }
    auto at = [&](int second) { return samples[static_cast<size_t>(second - 1)]; };
    EXPECT_NEAR(at(3).speed, 600, 1);          // cruising, level
    EXPECT_NEAR(at(3).altitude, 1500, 1);
    EXPECT_GT(at(7).speed, 900);               // afterburner pull
    EXPECT_LT(at(7).speed, 1100);
    EXPECT_NEAR(at(8).pitch, 40, 5);           // half a second of pull: a 40 degree climb
    EXPECT_NEAR(at(11).pitch, 40, 5);          // the roll keeps the climb
    EXPECT_GT(at(11).altitude, 2000);
    EXPECT_LT(at(16).speed, at(12).speed - 300); // the brake bites
    EXPECT_LT(at(22).speed, 200);              // slow in the climb...
    EXPECT_LT(at(32).pitch, -20);              // ...the nose falls through
    EXPECT_GT(at(32).speed, at(24).speed);     // and the dive wins speed back
    for (const Sample& s : samples) {
        EXPECT_GE(s.speed, 150 - 1e-3f);
        EXPECT_LE(s.speed, 2850 + 1e-3f);
    }
    Input::Reset();
}
