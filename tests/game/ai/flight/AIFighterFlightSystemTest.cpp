#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/RegisterAI.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Counts the fixed steps the engine ran, so expectations do not depend on
// how frames map to steps.
class StepCounter : public Component {
    ENGINE_COMPONENT(StepCounter)
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Fighter {
    testing_support::TestWorld w;
    SceneObject* obj = nullptr;
    AIFighterFlightSystem* flight = nullptr;
    StepCounter* counter = nullptr;

    explicit Fighter(const Quaternion& rotation = IdentityRotation()) {
        RegisterAITypes();
        obj = w.Create("AI");
        obj->GetTransform()->SetPositionAndRotation(Vector3(0.0f, 1000.0f, 0.0f), rotation);
        flight = obj->AddComponent<AIFighterFlightSystem>();
        counter = obj->AddComponent<StepCounter>();
        w.Step(1); // Start: settings reset
    }
    Transform* T() const { return obj->GetTransform(); }
    // Steps frames until the engine has run exactly `n` more fixed steps.
    void Steps(int n) {
        int target = counter->steps + n;
        while (counter->steps < target) w.Step(1);
        ASSERT_EQ(counter->steps, target) << "a frame ran more than one fixed step";
    }
    // The roll of the aircraft about its nose relative to the level attitude along the same nose.
    float RollFrom(const Vector3& up0) const { return Angle(up0, T()->Up()); }
};

constexpr float DT = 0.02f;

TEST(AIFighterFlightSystemTest, SpeedFollowsTheSignOfTheThrottleAtItsRate) {
    struct Case {
        float throttle;
        float target;
        float rate; // per second
    } cases[] = {
        {1.0f, 2000.0f, 0.5f}, {0.01f, 2000.0f, 0.5f}, {-0.01f, 150.0f, 1.0f}, {-1.0f, 150.0f, 1.0f},
        {0.0f, 600.0f, 0.75f}, // from cruising it stays
    };
    for (const Case& c : cases) {
        Fighter f;
        EXPECT_FLOAT_EQ(f.flight->CurrentFlightSpeed(), 600.0f);
        const Vector3 ahead = f.T()->Position() + f.T()->Forward() * 1e6f;
        f.flight->FlightSystemInterface(c.throttle, 1.0f, 1.0f, 1.0f, ahead);
        f.Steps(1);
        const float one = 600.0f + (c.target - 600.0f) * DT * c.rate;
        EXPECT_NEAR(f.flight->CurrentFlightSpeed(), one, 1e-3f) << c.throttle;
        f.Steps(49); // one second in all: a geometric approach at rate x dt per step
        const float second = c.target + (600.0f - c.target) * std::pow(1.0f - DT * c.rate, 50.0f);
        EXPECT_NEAR(f.flight->CurrentFlightSpeed(), second, 0.05f) << c.throttle;
    }
    // Throttle 0 from above cruising slows at three quarters of the deceleration rate.
    Fighter f;
    f.flight->FlightSystemInterface(1.0f, 0.0f, 0.0f, 0.0f, Vector3(0.0f, 1000.0f, 1e6f));
    f.Steps(20);
    const float fast = f.flight->CurrentFlightSpeed();
    f.flight->FlightSystemInterface(0.0f, 0.0f, 0.0f, 0.0f, Vector3(0.0f, 1000.0f, 1e6f));
    f.Steps(1);
    EXPECT_NEAR(f.flight->CurrentFlightSpeed(), fast + (600.0f - fast) * DT * 0.75f, 1e-3f);
}

TEST(AIFighterFlightSystemTest, MovesAlongItsNoseAtItsSpeed) {
    Fighter f;
    const Vector3 p0 = f.T()->Position();
    f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, p0 + Vector3(0.0f, 0.0f, 1e5f));
    f.Steps(50);
    EXPECT_NEAR(f.T()->Position().z - p0.z, 600.0f / 3.6f, 0.05f); // 1 s at 600 km/h
    EXPECT_NEAR(f.T()->Position().x, p0.x, 1e-3f);
}

TEST(AIFighterFlightSystemTest, RollsFirstThenPitchesOntoAnOffAxisPoint) {
    Fighter f;
    const Vector3 p0 = f.T()->Position();
    // Up and to the right, 45 degrees off the nose: the canopy must turn 63 degrees toward it.
    const float phi = 63.0f * DEG2RAD;
    const Vector3 q = p0 + 3000.0f * Vector3(std::sin(phi), std::cos(phi), 1.0f);
    const Vector3 f0 = f.T()->Forward(), u0 = f.T()->Up();

    // 300 deg/s x 0.02 s = 6 degrees of roll per step: ten steps leave 3 degrees.
    for (int i = 1; i <= 10; ++i) {
        f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, q);
        f.Steps(1);
        EXPECT_LT(Angle(f0, f.T()->Forward()), 0.01f) << "step " << i << " pitched before the roll was aligned";
        EXPECT_NEAR(f.RollFrom(u0), 6.0f * i, 0.1f) << "step " << i;
    }
    // The eleventh step finishes the roll and pitches in the same step.
    f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, q);
    f.Steps(1);
    EXPECT_NEAR(Angle(f0, f.T()->Forward()), 3.0f, 0.1f); // 150 deg/s x 0.02 s
    const Vector3 toQ = Normalized(q - f.T()->Position());
    EXPECT_NEAR(Dot(Normalized(ProjectOnPlane(toQ, f.T()->Forward())), f.T()->Up()), 1.0f, 1e-3f);

    // It keeps the point in its pitch plane and brings the nose onto it.
    for (int i = 0; i < 50; ++i) {
        f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, q);
        f.Steps(1);
    }
    EXPECT_LT(Angle(f.T()->Forward(), q - f.T()->Position()), 1.0f);
}

TEST(AIFighterFlightSystemTest, WithoutRollControlItNeverPitchesTowardAnOffAxisPoint) {
    Fighter f;
    const Vector3 f0 = f.T()->Forward();
    const Vector3 q = f.T()->Position() + Vector3(2000.0f, 0.0f, 2000.0f);
    for (int i = 0; i < 100; ++i) {
        f.flight->FlightSystemInterface(0.0f, 0.0f, 1.0f, 1.0f, q);
        f.Steps(1);
    }
    EXPECT_LT(Angle(f0, f.T()->Forward()), 1e-3f);
}

TEST(AIFighterFlightSystemTest, RollsItsBellyTowardAPointWellBelowTheHorizon) {
    Fighter f;
    const Vector3 q = f.T()->Position() + Vector3(1000.0f, -2000.0f, 1000.0f);
    for (int i = 0; i < 40; ++i) {
        f.flight->FlightSystemInterface(0.0f, 1.0f, 0.0f, 1.0f, q); // roll only
        f.Steps(1);
    }
    const Vector3 side = Normalized(ProjectOnPlane(q - f.T()->Position(), f.T()->Forward()));
    EXPECT_NEAR(Dot(-f.T()->Up(), side), 1.0f, 1e-3f);
}

TEST(AIFighterFlightSystemTest, APointOnTheNoseLineGetsTheDirectTurnWithoutRoll) {
    struct Case {
        Vector3 offset;
        float turnPerStep; // degrees
    } cases[] = {{{0.0f, 0.0f, 5000.0f}, 0.0f},   // ahead: nothing to turn
                 {{0.0f, 0.0f, -5000.0f}, 1.5f},  // behind: 150 deg/s x 0.5 x 0.02 s
                 {{50.0f, 0.0f, 5000.0f}, 0.57f}}; // 0.57 degrees off: inside the 2.9 degree cone
    for (const Case& c : cases) {
        Fighter f;
        const Vector3 f0 = f.T()->Forward();
        f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 0.5f, f.T()->Position() + c.offset);
        f.Steps(1);
        EXPECT_NEAR(Angle(f0, f.T()->Forward()), c.turnPerStep, 0.02f) << c.offset.z;
        EXPECT_NEAR(f.T()->Up().y, 1.0f, 1e-4f) << "rolled for " << c.offset.z;
    }
}

TEST(AIFighterFlightSystemTest, ACommandPointAtTheAircraftItselfHoldsTheAttitude) {
    Fighter f(Euler(20.0f, 30.0f, 40.0f));
    const Quaternion r0 = f.T()->Rotation();
    for (int i = 0; i < 5; ++i) {
        // Commanded each step at the aircraft's current position.
        f.flight->FlightSystemInterface(1.0f, 1.0f, 1.0f, 1.0f, f.T()->Position());
        f.Steps(1);
    }
    EXPECT_LT(Angle(r0, f.T()->Rotation()), 1e-3f);
    EXPECT_TRUE(Finite(f.T()->Position()));
}

TEST(AIFighterFlightSystemTest, FreeFlightLevelsOutAtCruisingSpeedFromAnyAttitude) {
    const Quaternion attitudes[] = {
        Euler(-45.0f, 10.0f, 30.0f),                                  // climbing, banked
        Euler(0.0f, 0.0f, 180.0f),                                    // inverted
        LookRotation(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f)), // nose straight up
        LookRotation(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)), // nose straight down
    };
    for (const Quaternion& a : attitudes) {
        Fighter f(a);
        f.flight->FlightSystemInterface(1.0f, 1.0f, 1.0f, 1.0f, Vector3(0.0f)); // fast first
        f.Steps(50);
        f.flight->FlightSystemInterface(true);
        EXPECT_TRUE(f.flight->FreeFlight());
        const float fast = f.flight->CurrentFlightSpeed();
        f.Steps(1);
        EXPECT_NEAR(f.flight->CurrentFlightSpeed(), fast + (600.0f - fast) * DT * 0.5f, 1e-3f);
        f.Steps(149); // 1.2 s of levelling (at most 180 degrees at 150 deg/s) and more
        EXPECT_NEAR(f.T()->Forward().y, 0.0f, 1e-3f);
        EXPECT_NEAR(f.T()->Up().y, 1.0f, 1e-3f);
        EXPECT_TRUE(Finite(f.T()->Position()));
    }
    // A flight command ends free flight.
    Fighter f;
    f.flight->FlightSystemInterface(true);
    f.flight->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, Vector3(0.0f, 1000.0f, 1e5f));
    EXPECT_FALSE(f.flight->FreeFlight());
}

TEST(AIFighterFlightSystemTest, FlamesAndEngineSoundFollowTheThrottle) {
    testing_support::TestWorld w;
    RegisterAITypes();
    SceneObject* obj = w.Create("AI");
    obj->SetActive(false);
    auto* flight = obj->AddComponent<AIFighterFlightSystem>();
    SceneObject* flameObj = w.Create("Flame", obj);
    auto* ps = flameObj->AddComponent<ParticleSystem>();
    ps->main.startColor = MinMaxGradient(Color(1.0f, 0.5f, 0.2f, 0.7f));
    auto mat = std::make_shared<Material>("Particles/Additive");
    mat->SetColor("_TintColor", Color(0.9f, 0.8f, 0.6f, 0.3f));
    ps->renderer.material = mat;
    auto* audio = w.Create("Sound", obj)->AddComponent<AudioSource>();
    AIFighterFlightSystem::TailFlame flame;
    flame.tailFlameParticleSystem = ps;
    flight->tailFlames.push_back(flame);
    flight->engineSoundInfo.engineAudioSource = audio;
    obj->SetActive(true);
    w.Step(1); // Start: flame and sound initialisation, then the first frame's update (throttle 0)

    const AIFighterFlightSystem::TailFlame& f = flight->tailFlames[0];
    EXPECT_EQ(f.tailFlame_PS_MainModle, &ps->main);
    EXPECT_FLOAT_EQ(f.TailFlameStartColor().a, 0.7f);
    EXPECT_FLOAT_EQ(f.TailFlameMaterialColor().a, 0.3f);
    ASSERT_TRUE(f.TailFlameRenderMaterial());
    EXPECT_FLOAT_EQ(audio->pitch, 1.2f);

    flight->FlightSystemInterface(1.0f, 0.0f, 0.0f, 0.0f, Vector3(0.0f, 0.0f, 1e5f));
    w.Step(1);
    EXPECT_NEAR(flight->TailFlameCurrentSpeed(), 35.0f * DT * 10.0f, 1e-4f);
    EXPECT_NEAR(flight->TailMaterialCurrentAlpha(), DT, 1e-5f);
    EXPECT_NEAR(audio->pitch, 1.2f + 0.3f * DT, 1e-5f);
    w.Step(100);
    EXPECT_NEAR(ps->main.startSpeed.constant, 35.0f, 0.01f);
    Color tint = f.TailFlameRenderMaterial()->GetColor("_TintColor");
    EXPECT_NEAR(tint.a, flight->TailMaterialCurrentAlpha(), 1e-6f);
    EXPECT_GT(tint.a, 0.8f);
    EXPECT_FLOAT_EQ(tint.r, 0.9f); // the colour stays, only the opacity follows
    EXPECT_FLOAT_EQ(ps->main.startColor.color.g, 0.5f);
    EXPECT_GT(audio->pitch, 1.45f);

    // Braking: the pitch falls toward the minimum twice as fast; the flames go out.
    flight->FlightSystemInterface(-1.0f, 0.0f, 0.0f, 0.0f, Vector3(0.0f, 0.0f, 1e5f));
    const float before = audio->pitch;
    w.Step(1);
    EXPECT_NEAR(audio->pitch, before + (1.0f - before) * DT * 2.0f, 1e-5f);
    w.Step(250);
    EXPECT_LT(flight->TailMaterialCurrentAlpha(), 0.01f);
    EXPECT_NEAR(audio->pitch, 1.0f, 0.01f);

    // Free flight: back to the neutral pitch.
    flight->FlightSystemInterface(true);
    w.Step(300);
    EXPECT_NEAR(audio->pitch, 1.2f, 0.01f);

    // Re-enabled from a pool: cruising speed, no command, flames out, neutral pitch.
    flight->FlightSystemInterface(1.0f, 0.0f, 0.0f, 0.0f, Vector3(0.0f, 0.0f, 1e5f));
    w.Step(50);
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_FLOAT_EQ(flight->CurrentFlightSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(flight->TailFlameCurrentSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(flight->Controls().throttleControl, 0.0f);
    EXPECT_FALSE(flight->FreeFlight());
    EXPECT_FLOAT_EQ(audio->pitch, 1.2f);
    EXPECT_FLOAT_EQ(flight->engineSoundInfo.CurrentPitch(), 1.2f);
}

TEST(AIFighterFlightSystemTest, MissingFlameAndSoundObjectsAreSkipped) {
    testing_support::TestWorld w;
    SceneObject* obj = w.Create("AI");
    obj->SetActive(false);
    auto* flight = obj->AddComponent<AIFighterFlightSystem>();
    flight->tailFlames.resize(2); // no emitters set
    obj->SetActive(true);
    w.Step(1); // before the first frame the settings reset, command included
    flight->FlightSystemInterface(1.0f, 1.0f, 1.0f, 1.0f, Vector3(100.0f, 50.0f, 100.0f));
    w.Step(20);
    EXPECT_GT(flight->TailFlameCurrentSpeed(), 0.0f);
    EXPECT_GT(flight->engineSoundInfo.CurrentPitch(), 1.2f);
}

TEST(AIFighterFlightSystemTest, RegisteredFieldsCopyWithATemplate) {
    testing_support::TestWorld w;
    RegisterAITypes();
    SceneObject* obj = w.Create("AI");
    auto* flight = obj->AddComponent<AIFighterFlightSystem>();
    flight->flightMaxSpeed = 1700.0f;
    flight->engineSoundInfo.maxPitch = 1.8f;
    SceneObject* copy = w.Scene().Instantiate(obj);
    auto* c = copy->GetComponent<AIFighterFlightSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->flightMaxSpeed, 1700.0f);
    EXPECT_FLOAT_EQ(c->engineSoundInfo.maxPitch, 1.8f);
    EXPECT_FLOAT_EQ(c->rollMaxSpeed, 300.0f);
}

} // namespace
