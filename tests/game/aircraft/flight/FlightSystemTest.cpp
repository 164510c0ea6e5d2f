/*
 * Flies a FighterFlightSystem in a small test world and checks its speed, turning, thrust, effects
 * and contact handling, after pinning the curve tables that its turn rates come from. Make builds
 * a jet with its settings in place before it starts, and Fly repeats one command for a number of
 * 20 ms frames. Results are read back through the flight system's getters, its events and the
 * transform it moves. Speeds are in km/h and positions in metres, hence the factor 3.6 between
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/content/sounds/SoundBank.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

using Flight = FighterFlightSystem;

TEST(FlightCurvesTest, TablesAreMetAtTheirKeysAndHeldOutside) {
    Flight::RotGraph_Setting g;
    struct Arg {
        float speed, time;
    } args[] = {{-100, 0}, {0, 0},      {250, 0.1f},  {345, 0.2f},  {600, 0.3f},  {1000, 0.4f},
                {1400, 0.5f}, {1800, 0.6f}, {2200, 0.7f}, {2850, 0.8f}, {3000, 0.9f}, {5000, 0.9f}};
    for (const Arg& a : args) EXPECT_FLOAT_EQ(g.speedArgumentCurve.Evaluate(a.speed), a.time) << a.speed;

    const Vector3 rot[] = {{0, 0, 0},       {190, 40, 95},   {250, 75, 190},  {350, 115, 255}, {355, 120, 260},
                           {360, 130, 265}, {360, 130, 265}, {355, 120, 260}, {330, 115, 255}, {300, 105, 250}};
    // args has one entry more at both ends than rot, for the speeds outside the table. Row k of
    // rot therefore belongs to args[k + 1]: speed 600 is args[4], maps to time 0.3 and must give
    // rot[3], which is (350, 115, 255).
    for (int k = 0; k < 10; ++k) {
        float t = g.speedArgumentCurve.Evaluate(args[k + 1].speed); // the time each speed key maps to
        Vector3 r = g.speedRotCurve.GetVector3(t);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r[i], rot[k][i]) << "key " << k << " axis " << i;
        Vector3 grav = g.rotGravRCurve.GetVector3(t);
        Vector3 expected = k == 0 ? Vector3(0) : k == 9 ? Vector3(7.5f, 0.75f, 0) : Vector3(10, 3, 0);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(grav[i], expected[i]) << "key " << k << " axis " << i;
    }
    // The last key lies at time 0.9 and the first at 0, so these two look past both ends and must
    // get the end values, not an extrapolation.
    EXPECT_EQ(g.rotGravRCurve.GetVector3(1.5f), Vector3(7.5f, 0.75f, 0));
    EXPECT_EQ(g.speedRotCurve.GetVector3(-1.0f), Vector3(0));
    // Between keys the curves stay within their neighbours (no overshoot).
    float mid = g.speedRotCurve.GetVector3(0.55f).x;
    EXPECT_GE(mid, 360.0f - 1e-3f);
    EXPECT_LE(mid, 360.0f + 1e-3f);
}

TEST(FlightCurvesTest, RecordsBuildTheirKeysFromTimesAndValuesOnly) {
    // Each row is time, value and two tangents. A cubic that used the slopes 99 and -99 would pass
    // through 29.75 at the midpoint instead of 5.
    Flight::AnimCurve c({{0, 0, 99, 99}, {1, 10, -99, -99}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f); // the given tangents are not taken
    Flight::AnimCurveForVector3 v({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(v.x_Curve.KeyCount(), 3);
    // The vectors carry no times of their own; keys are spaced 0.1 apart, so the third one lands
    // at 0.2.
    EXPECT_FLOAT_EQ(v.z_Curve.Keys()[2].time, 0.2f);
    EXPECT_EQ(v.GetVector3(0.1f), Vector3(4, 5, 6));
}

class FlightTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAircraftTypes(); }

    Flight* Make(const Vector3& pos = {0, 1000, 0}, const Quaternion& rot = Quaternion(1, 0, 0, 0)) {
        // Creation is deferred so that thrustMinWait is set before FinishConstruction lets the
        // component start.
        SceneObject* o = w.Scene().CreateObjectDeferred("Jet");
        o->GetTransform()->SetPositionAndRotation(pos, rot);
        Flight* f = o->AddComponent<Flight>();
        f->accelerate_Settings.thrustMinWait = 3.0f;
        w.Scene().FinishConstruction(o);
        return f;
    }
    // Flies `seconds` with the command held (hub style: once per frame).
    void Fly(Flight* f, float seconds, float speed, float yaw = 0, float pitch = 0, float roll = 0) {
        // One second is 50 frames. Rounding keeps a product that falls just below a whole number
        // from losing a frame, so 2.9 s is 145 frames.
        int frames = static_cast<int>(std::lround(seconds * 50));
        for (int i = 0; i < frames; ++i) {
            f->FlightSystemInterface(speed, yaw, pitch, roll);
            w.Step();
        }
    }
    // Forward is a unit vector, so its y is the sine of the climb angle: 0.5 means 30 degrees nose
    // up.
    static float Pitch(Flight* f) { return glm::degrees(std::asin(f->GetTransform()->Forward().y)); }

    testing_support::TestWorld w;
};

} // namespace

TEST_F(FlightTest, SpeedQueries) {
    SceneObject* o = w.Create("Parked");
    auto* f = o->AddComponent<Flight>(); // not started yet: at rest
    EXPECT_EQ(f->Get_Speed_KMPH(), 0.0f);
    EXPECT_EQ(f->Get_Velocity_KMPH(), Vector3(0));
    f->SetSpeedKMPH(360.0f); // 100 m/s along the nose (+z)
    EXPECT_FLOAT_EQ(f->Get_Speed_KMPH(), 360.0f);
    EXPECT_NEAR(f->Get_Velocity_KMPH().z, 360.0f, 1e-3f);
    EXPECT_FLOAT_EQ(glm::length(f->Get_Velocity_KMPH()), 360.0f);
}

TEST_F(FlightTest, StartsAtCruisingSpeedAndHoldsItLevel) {
    Flight* f = Make();
    w.Step();
    EXPECT_NEAR(f->Get_Speed_KMPH(), 600.0f, 1e-2f);
    Fly(f, 5.0f, 0.0f);
    EXPECT_NEAR(f->Get_Speed_KMPH(), 600.0f, 0.5f);
    EXPECT_NEAR(Pitch(f), 0.0f, 0.01f); // no nose drop at cruising speed
    EXPECT_NEAR(f->GetTransform()->Position().y, 1000.0f, 0.5f);
}

TEST_F(FlightTest, ThrottleAfterburnerAndBrake) {
    Flight* f = Make();
    w.Step();
    Fly(f, 2.9f, 1.0f);
    EXPECT_FALSE(f->Get_AB()); // thrustMinWait (3 s) not yet reached
    EXPECT_NEAR(f->Get_Thrust(), 1.0f, 1e-5f);
    float dry = f->Get_Speed_KMPH();
    EXPECT_GT(dry, 750.0f); // about 65 km/h/s of push at cruising speed
    // Ten more frames bring full throttle to 3.1 s in total, just past the 3 s wait, and thrust
    // rises from 1.0 to 1.5.
    Fly(f, 0.2f, 1.0f);
    EXPECT_TRUE(f->Get_AB());
    EXPECT_NEAR(f->Get_Thrust(), 1.5f, 1e-5f);
    Fly(f, 60.0f, 1.0f);
    EXPECT_GT(f->Get_Speed_KMPH(), 2750.0f);
    EXPECT_LE(f->Get_Speed_KMPH(), 2850.0f + 1e-2f);

    Fly(f, 0.1f, 0.5f); // less than full: afterburner out at once
    EXPECT_FALSE(f->Get_AB());
    Fly(f, 20.0f, -1.0f); // the nose drops as it slows, and the dive wins some speed back
    EXPECT_LT(f->Get_Speed_KMPH(), 600.0f);
    EXPECT_GE(f->Get_Speed_KMPH(), 150.0f - 1e-3f);
}

TEST_F(FlightTest, MovesInFixedStepsAtItsVelocity) {
    Flight* f = Make();
    w.Step();
    Vector3 before = f->GetTransform()->Position();
    w.Step(1);
    Vector3 moved = f->GetTransform()->Position() - before;
    Vector3 v = f->Get_Velocity_KMPH() / 3.6f;
    // Velocity in m/s times one 0.02 s step must equal the distance moved, which is about 3.33 m
    // at 600 km/h.
    EXPECT_NEAR(glm::length(moved - v * 0.02f), 0.0f, 1e-3f);
}

TEST_F(FlightTest, ControlsTurnTheAircraftTheWayTheKeysSay) {
    struct Case {
        const char* name;
        float yaw, pitch, roll;
        // The jet starts without rotation, so its nose is +z, its right wing +x and up is +y.
        Vector3 expectAxis; // where the named direction must have moved
    } cases[] = {
        {"pitch +1 raises the nose", 0, 1, 0, {0, 1, 0}},
        {"pitch -1 lowers the nose", 0, -1, 0, {0, -1, 0}},
        {"yaw +1 turns right", 1, 0, 0, {1, 0, 0}},
        {"roll +1 lifts the right wing", 0, 0, 1, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight* f = Make();
        w.Step();
        Fly(f, 0.5f, 0.0f, c.yaw, c.pitch, c.roll);
        Transform* t = f->GetTransform();
        // Rolling turns the aircraft about its own nose and leaves Forward where it was, so the
        // roll case has to watch the right wing instead.
        Vector3 probe = c.roll != 0 ? t->Right() : t->Forward();
        // A sine of 0.2 is about 11.5 degrees, so the turn must go the right way and also be
        // clearly visible after half a second.
        EXPECT_GT(Dot(probe, c.expectAxis), 0.2f);
        Scene::Destroy(f->GetObject());
        w.Step();
    }
}

TEST_F(FlightTest, NoseUpRateBeatsNoseDownAndRatesFollowSpeed) {
    Flight* up = Make({0, 1000, 0});
    Flight* down = Make({500, 1000, 0});
    w.Step();
    Fly(up, 0.5f, 0.0f, 0, 0, 0);
    // Fly steps the whole world for one aircraft. Calling it for both in turn would leave one
    // without its command during the other's frames, so both are commanded here before a shared
    // step.
    for (int i = 0; i < 50; ++i) {
        up->FlightSystemInterface(0, 0, 1, 0);
        down->FlightSystemInterface(0, 0, -1, 0);
        w.Step();
    }
    // Raising the nose is a negative rotation about x, hence the minus sign. With about 78.5 deg/s
    // up, the rate down should be near 62.8.
    EXPECT_NEAR(-up->RotSpeed().x * 0.8f, down->RotSpeed().x, 3.0f); // pitchUpToDownR
    // About cruise: 350 x 0.2 + 8.5 deg/s at full pull once the rate has built up.
    EXPECT_NEAR(-up->RotSpeed().x, 350 * 0.2f + 8.5f, 3.0f);
}

TEST_F(FlightTest, NoseDropsAtLowSpeed) {
    Flight* f = Make();
    w.Step();
    Fly(f, 6.0f, -1.0f); // full brake: down to speedMin
    ASSERT_LT(f->Get_Speed_KMPH(), 200.0f);
    EXPECT_LT(Pitch(f), -10.0f);
    // Full pull still holds it up.
    Flight* g = Make({0, 3000, 0});
    w.Step();
    for (int i = 0; i < 300; ++i) {
        // The pull is given just while the nose is below the horizon; held all the time it would
        // loop the aircraft instead of keeping it level.
        g->FlightSystemInterface(-1.0f, 0, g->GetTransform()->Forward().y < 0 ? 1.0f : 0.0f, 0);
        w.Step();
    }
    EXPECT_GT(Pitch(g), -3.0f);
}

TEST_F(FlightTest, BadCommandsAndSettingsStayFinite) {
    LogCapture cap;
    SceneObject* o = w.Scene().CreateObjectDeferred("Odd");
    Flight* f = o->AddComponent<Flight>();
    f->speed_Settings.speedMin = 900;
    f->speed_Settings.speedMax = 100; // inverted range
    f->accelerate_Settings.powerAfterBurnerR = 0;
    f->rotate_Graph_Setting.speedRotCurve = Flight::AnimCurveForVector3();
    w.Scene().FinishConstruction(o);
    w.Step();
    // The odd settings together produce a single log entry, and the component still starts.
    EXPECT_EQ(cap.Errors().size(), 1u);
    Fly(f, 4.0f, NAN, INFINITY, -INFINITY, NAN);
    // Valid commands follow the NaN and infinite ones, so a bad value that had entered the stored
    // rates, speed or rotation would still show up in the position.
    Fly(f, 4.0f, 1.0f, 0, 1, 1);
    Vector3 p = f->GetTransform()->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(f->Get_Speed_KMPH()));
}

TEST_F(FlightTest, ThrottleBrakeReportedWhenItChanges) {
    Flight* f = Make();
    std::vector<std::pair<float, float>> seen;
    f->Throttle_Brake_Event.Add([&](float t, float b) { seen.emplace_back(t, b); });
    w.Step();
    Fly(f, 0.1f, 0.0f);
    Fly(f, 0.1f, 1.0f);
    Fly(f, 0.1f, -0.5f);
    // Each command lasts five frames but is reported once. The neutral state counts as a first
    // change, and a speed command of -0.5 arrives as throttle 0 and brake 0.5.
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {0, 0.5f}}));
}

TEST_F(FlightTest, EffectsFollowTheEngine) {
    SceneObject* o = w.Scene().CreateObjectDeferred("Jet");
    o->GetTransform()->SetPosition({0, 1000, 0});
    SceneObject* flameObj = w.Scene().CreateObjectDeferred("Flame", o);
    auto* flame = flameObj->AddComponent<ParticleSystem>();
    flame->emission.rateOverTime = 100.0f;
    SceneObject* fxObj = w.Scene().CreateObjectDeferred("Fx", o);
    auto* fx = fxObj->AddComponent<ParticleSystem>();
    SceneObject* soundObj = w.Scene().CreateObjectDeferred("Sound", o);
    auto* sound = soundObj->AddComponent<AudioSource>();
    Flight* f = o->AddComponent<Flight>();
    // The second member of the entry stays null, so the flame has to work from its particle system
    // alone.
    f->tailFlameArray.push_back({flame, nullptr});
    f->highSpeedEffectInfo.highSpeedEffect = fx;
    f->engineSoundInfo.engineAudioSource = sound;
    f->accelerate_Settings.thrustMinWait = 0;
    w.Scene().FinishConstruction(o);
    w.Step();
    EXPECT_TRUE(f->TailFlamesOpen());
    EXPECT_FLOAT_EQ(sound->pitch, 1.2f); // neutral
    Fly(f, 1.0f, 0.0f);
    float idleFlame = f->TailFlameCurrentSpeed();
    EXPECT_NEAR(fx->emission.rateOverTime.constant, 0.0f, 1e-3f); // at cruising speed
    Fly(f, 8.0f, 1.0f);
    EXPECT_GT(f->TailFlameCurrentSpeed(), idleFlame * 3);
    EXPECT_LE(f->TailFlameCurrentSpeed(), 35.0f);
    // The flame speed is also written into the particle system, so the getter and the visible
    // effect must agree.
    EXPECT_FLOAT_EQ(flame->main.startSpeed.constant, f->TailFlameCurrentSpeed());
    EXPECT_GT(flame->emission.rateOverTime.constant, 90.0f);
    EXPECT_GT(fx->emission.rateOverTime.constant, 3.0f);
    EXPECT_LE(fx->main.startColor.color.a, 0.2f + 1e-5f);
    EXPECT_GT(sound->pitch, 1.45f);
    // Full brake pulls the engine sound below its neutral pitch of 1.2 towards the floor of 1.0
    // and thins the flame out.
    Fly(f, 10.0f, -1.0f);
    EXPECT_LT(sound->pitch, 1.05f);
    EXPECT_GE(sound->pitch, 1.0f);
    EXPECT_LT(flame->emission.rateOverTime.constant, 60.0f);
}

TEST_F(FlightTest, ContactRaisesCollisionEventBeforeTheSound) {
    RegisterPhysicsTypes();
    w.Engine().AddModule(std::make_unique<PhysicsWorld>());
    w.Engine().AddModule(AudioModule::Create(true));
    SceneObject* wall = w.Create("Wall");
    wall->GetTransform()->SetPosition({0, 1000, 60});
    wall->AddComponent<BoxCollider>()->SetSize({50, 50, 2});

    SceneObject* o = w.Scene().CreateObjectDeferred("Jet");
    o->GetTransform()->SetPosition({0, 1000, 0});
    o->AddComponent<Rigidbody>(); // dynamic in the data: the flight system makes it kinematic
    o->AddComponent<BoxCollider>()->SetSize({10, 3, 15});
    SceneObject* soundObj = w.Scene().CreateObjectDeferred("Crash", o);
    auto* crash = soundObj->AddComponent<AudioSource>();
    // The source must be silent until the contact; if it played on waking, IsPlaying would already
    // be true when the event is raised.
    crash->playOnAwake = false;
    crash->clip = content::SoundBank::Get("Hit");
    Flight* f = o->AddComponent<Flight>();
    f->collisionSoundInfo.collisionAudioSource = crash;
    w.Scene().FinishConstruction(o);

    int contacts = 0;
    bool soundBeforeEvent = false;
    f->Collision_Event.Add([&] {
        ++contacts;
        // The sound is sampled inside the handler, the one moment that shows which of the two
        // comes first.
        soundBeforeEvent = crash->IsPlaying();
    });
    w.Step();
    EXPECT_TRUE(o->GetComponent<Rigidbody>()->IsKinematic());
    // The jet covers about 3.3 m per frame, so even its centre is at the wall after 18 of the 50
    // frames. The loop ends at the first contact, and the assertion fails if none came.
    for (int i = 0; i < 50 && contacts == 0; ++i) Fly(f, 0.02f, 0.0f); // 166 m/s: reaches the wall at once
    ASSERT_EQ(contacts, 1);
    EXPECT_FALSE(soundBeforeEvent);
    EXPECT_TRUE(crash->IsPlaying());
    // Another 50 frames carry the jet some 167 m further, well clear of the wall, so a contact
    // reported once per frame would show in the count.
    Fly(f, 1.0f, 0.0f); // through and out: one contact start only
    EXPECT_EQ(contacts, 1);
}
