#include "game/ai/flight/AIFighterFlightSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// The steering law, per fixed step (see also the comments below):
// - Speed follows its throttle target by lerp with a factor of rate x dt.
// - An off-axis point (more than ~2.9 degrees off the nose line): roll the
//   upper side (the belly, for a point well below the horizon) toward the
//   point; only once the roll is aligned (the remaining error rounds to 0
//   degrees) pitch toward it in the same step.
// - A point on the nose line, ahead or behind: a direct turn.
// - The aircraft then moves along its nose; its transform is written
//   directly, no physics body is driven.

namespace {

// Below this a direction counts as none (a command point at the aircraft itself).
constexpr float MIN_DISTANCE = 1e-4f;
// |e| above this: the point lies off the nose line.
constexpr float OFF_AXIS = 0.05f;
// world up . (d normalised) below this: the point lies well below the horizon.
constexpr float BELOW_HORIZON = -0.25f;
// A horizontal nose component shorter than this counts as a vertical nose.
constexpr float VERTICAL_NOSE = 1e-3f;

// Shortest rotation taking `from` onto `to`, both perpendicular to `axis`; a
// half turn goes about `axis`, so that the roll never swings the nose.
Quaternion RollBetween(const Vector3& from, const Vector3& to, const Vector3& axis) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (Dot(a, b) < -0.9999f) return AngleAxis(180.0f, axis);
    return FromToRotation(a, b);
}

} // namespace

void AIFighterFlightSystem::TailFlame::Fields(FieldVisitor& v) {
    Field(v, "tailFlameParticleSystem", tailFlameParticleSystem);
}

void AIFighterFlightSystem::EngineSoundInfo::Fields(FieldVisitor& v) {
    Field(v, "minPitch", minPitch);
    Field(v, "neutralPitch", neutralPitch);
    Field(v, "maxPitch", maxPitch);
    Field(v, "pitchFadeDamping", pitchFadeDamping);
    Field(v, "engineAudioSource", engineAudioSource);
}

void AIFighterFlightSystem::Fields(FieldVisitor& v) {
    Field(v, "flightMinSpeed", flightMinSpeed);
    Field(v, "flightCruisingSpeed", flightCruisingSpeed);
    Field(v, "flightMaxSpeed", flightMaxSpeed);
    Field(v, "pitchMaxSpeed", pitchMaxSpeed);
    Field(v, "yawMaxSpeed", yawMaxSpeed);
    Field(v, "rollMaxSpeed", rollMaxSpeed);
    Field(v, "accelerationRate", accelerationRate);
    Field(v, "decelerationRate", decelerationRate);
    Field(v, "tailFlames", tailFlames);
    Field(v, "tailFlameMaxSpeed", tailFlameMaxSpeed);
    Field(v, "tailFlameSpeedDamping", tailFlameSpeedDamping);
    Field(v, "engineSoundInfo", engineSoundInfo);
}

void AIFighterFlightSystem::TraceFields(FieldVisitor& v) {
    Field(v, "m_CurrentFlightSpeed", m_CurrentFlightSpeed);
    Field(v, "m_FreeFlight", m_FreeFlight);
    Field(v, "throttleControl", m_Fighter_Controls.throttleControl);
    Field(v, "flightTargetPos", m_Fighter_Controls.flightTargetPos);
    Field(v, "m_TailFlameCurrentSpeed", m_TailFlameCurrentSpeed);
    Field(v, "m_TailMaterialCurrentAlphaValue", m_TailMaterialCurrentAlphaValue);
    Field(v, "CurrentPitch", engineSoundInfo.m_CurrentPitch);
}

// ---------------------------------------------------------------- commands

void AIFighterFlightSystem::FlightSystemInterface(float speedControlInput, float rollRotationControlInput,
                                                  float pitchRotationControlInput, float finalRotationControlInput,
                                                  const Vector3& flightTargetPos) {
    m_Fighter_Controls.throttleControl = speedControlInput;
    m_Fighter_Controls.rollRotationControl = rollRotationControlInput;
    m_Fighter_Controls.pitchRotationControl = pitchRotationControlInput;
    m_Fighter_Controls.finalRotationControl = finalRotationControlInput;
    m_Fighter_Controls.flightTargetPos = flightTargetPos;
    m_FreeFlight = false;
}

void AIFighterFlightSystem::FlightSystemInterface(bool activeFreeFlight) { m_FreeFlight = activeFreeFlight; }

// ---------------------------------------------------------------- lifecycle

void AIFighterFlightSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterFlightSystem::OnEnable() {
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterFlightSystem::ResetSettings() {
    FlightInitialize();
    TailFlamesInitialize();
    EngineSoundInitialize();
}

void AIFighterFlightSystem::FlightInitialize() {
    m_Fighter_Controls = Fighter_Controls{};
    m_CurrentFlightSpeed = flightCruisingSpeed;
    m_TargetRotation = IdentityRotation();
    m_FreeFlight = false;
}

void AIFighterFlightSystem::FixedUpdate() { MotionStep(Time::DeltaTime()); }

void AIFighterFlightSystem::Update() {
    float dt = Time::DeltaTime();
    TailFlamesUpdate(dt);
    EngineSoundUpdate(dt);
}

// ---------------------------------------------------------------- motion

void AIFighterFlightSystem::MotionStep(float dt) {
    if (dt <= 0.0f) return;
    if (m_FreeFlight)
        FreeFlightStep(dt);
    else
        CommandedFlightStep(dt);
    Transform* t = GetTransform();
    t->SetPosition(t->Position() + t->Forward() * (m_CurrentFlightSpeed * dt * KMPH_To_MPS));
}

void AIFighterFlightSystem::FreeFlightStep(float dt) {
    m_CurrentFlightSpeed = Lerp(m_CurrentFlightSpeed, flightCruisingSpeed, dt * accelerationRate);

    Transform* t = GetTransform();
    const Quaternion r = t->Rotation();
    const Vector3 f = t->Forward();
    Vector3 heading(f.x, 0.0f, f.z);
    if (Magnitude(heading) < VERTICAL_NOSE) {
        // Nose straight up or down: no heading to level on. Pitch out the
        // short way, upright: push over from a climb (heading = belly side),
        // pull out of a dive (heading = canopy side).
        const Vector3 u = t->Up();
        Vector3 side = f.y > 0.0f ? -u : u;
        heading = Vector3(side.x, 0.0f, side.z);
        if (Magnitude(heading) < VERTICAL_NOSE) return;
    }
    m_TargetRotation = LookRotation(heading, axis::Up);
    t->SetRotation(RotateTowards(r, m_TargetRotation, dt * pitchMaxSpeed));
}

void AIFighterFlightSystem::CommandedFlightStep(float dt) {
    const Fighter_Controls& c = m_Fighter_Controls;

    // Speed: only the throttle's sign matters.
    float target = flightCruisingSpeed;
    float factor = dt * decelerationRate * 0.75f;
    if (c.throttleControl > 0.0f) {
        target = flightMaxSpeed;
        factor = dt * accelerationRate;
    } else if (c.throttleControl < 0.0f) {
        target = flightMinSpeed;
        factor = dt * decelerationRate;
    }
    m_CurrentFlightSpeed = Lerp(m_CurrentFlightSpeed, target, factor);

    Transform* t = GetTransform();
    const Quaternion r = t->Rotation();
    const Vector3 p = t->Position();
    const Vector3 f = t->Forward();
    const Vector3 u = t->Up();

    const Vector3 d = c.flightTargetPos - p;
    if (Magnitude(d) < MIN_DISTANCE) {
        m_TargetRotation = r; // a point at the aircraft itself: hold the attitude
        return;
    }
    const Vector3 dn = Normalized(d);
    const Vector3 dPerp = d - f * Dot(d, f);
    const Vector3 e = dn - f * Dot(dn, f);

    // Negative controls would turn away from the point; they count as none.
    const float rollStep = std::max(c.rollRotationControl, 0.0f) * rollMaxSpeed * dt;
    const float pitchStep = std::max(c.pitchRotationControl, 0.0f) * pitchMaxSpeed * dt;
    const float finalStep = std::max(c.finalRotationControl, 0.0f) * yawMaxSpeed * dt;

    if (Magnitude(e) > OFF_AXIS) {
        const Vector3 a = Dot(axis::Up, dn) < BELOW_HORIZON ? -u : u;
        m_TargetRotation = RollBetween(a, dPerp, f) * r;
        Quaternion rolled = RotateTowards(r, m_TargetRotation, rollStep);
        const float alpha = std::nearbyint(Angle(rolled, m_TargetRotation)); // halves to even
        if (alpha == 0.0f) {
            const Vector3 nose = rolled * axis::Forward;
            m_TargetRotation = FromToRotation(nose, dn) * rolled;
            rolled = RotateTowards(rolled, m_TargetRotation, pitchStep);
        }
        t->SetRotation(Normalize(rolled));
    } else {
        m_TargetRotation = LookRotation(dn, axis::Up);
        t->SetRotation(Normalize(RotateTowards(r, m_TargetRotation, finalStep)));
    }
}
