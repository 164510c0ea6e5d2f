#include "game/aircraft/flight/FighterFlightSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// The motion law: an arcade jet.
//
// Command. FlightSystemInterface splits the speed control s into throttle
// max(s, 0) and brake max(-s, 0); the turn demand (pitch up, yaw right,
// roll left) is kept as given, limited to +-2 so that touch sensitivities
// above 100 % still add authority.
//
// Engine. The throttle lever follows the throttle command at m_ThrottleSpeed
// per second. m_Thrust_Time counts how long the command has been at full
// throttle; once it reaches thrustMinWait the afterburner lights (at once
// when thrustMinWait is 0) and stays lit while the command stays at full.
// Get_Thrust is lever x (powerAfterBurnerR with afterburner, else 1).
//
// Speed (km/h, along the nose). Each command has a target speed: with no
// command the jet settles at speedCruising; throttle aims between cruising
// and the dry top speed Tdry = speedMax / powerAfterBurnerR (1900 km/h with
// the defaults) in proportion to the lever; the afterburner aims for
// speedMax; the brake aims between cruising and speedMin in proportion to
// the brake. Thrust and drag both grow with the square of speed, so below
// the target T speed rises at acceleR x ACCEL_UNIT x (T^2 - v^2) / Tdry^2
// km/h per second (with afterburner: x powerAfterBurnerR x (T^2 - v^2) /
// T^2, fading towards speedMax), and above it falls at deceleR x
// DECEL_UNIT x (v^2 - T^2) / Tdry^2 plus the air brake's brake x deceleR x
// BRAKE_UNIT; never slower than MIN_SPEED_CHANGE, so the target is reached.
// With the defaults: about 65 km/h/s (1.8 g) of push at cruising speed on
// dry full throttle and 100 with the afterburner, 600 to 1500 km/h in some
// 20 s dry, and a full brake slowing from cruising towards speedMin in
// about 6 s. Gravity trades speed
// for height: climbing costs GRAVITY x sin(climb angle) in km/h per second
// (x 3.6), diving gains it, so a steep climb needs throttle. Speed always
// stays within speedMin..speedMax.
//
// Turning. The curve time for the current speed comes from
// speedArgumentCurve; speedRotCurve at that time, scaled per axis by
// TURN_RATE_SCALE, plus addRotR gives the full-deflection turn rates in
// degrees per second about the aircraft's x (pitch), y (yaw) and z (roll)
// axes: at cruising speed about 78 deg/s of pitch (a loop in under five
// seconds), 31 of yaw and 185 of roll. Nose-down pitch gets pitchUpToDownR
// of the nose-up rate. The actual rates m_Rot_Speed follow the demand with
// a time constant of 1 / ROT_RESPONSE seconds: responsive, not twitchy.
//
// Nose drop. Below cruising speed gravity pulls the nose towards the
// ground, like a slow flight path curving down: the physical turn rate
// GRAVITY / v (v in m/s), scaled by rotGravRCurve at the current speed
// (x for pitch, y for yaw, in tenths), by the share of gravity across each
// axis (pitch when upright or inverted, yaw when banked on a wing) and by
// how far below cruising the speed is (0 at cruising, 1 at speedMin). A slow
// jet in a steep climb falls over as if level. At speedMin with the tables'
// (10, 3, 0) that is about 13 degrees per second of pitch, which full pull
// still overcomes.
//
// Motion. Each fixed step turns the aircraft by the sum of the two rates
// (one rotation about their common axis) and moves it along its new nose at
// the current speed; m_Velocity is that velocity in m/s. A Rigidbody on the
// aircraft is made kinematic and moved with MovePosition / MoveRotation, so
// the physics sees it move and reports its contacts; without one the
// transform is set directly.

namespace {

constexpr float FULL_THROTTLE = 0.999f;
constexpr float ACCEL_UNIT = 30.0f;        // km/h per second per unit of acceleR
constexpr float DECEL_UNIT = 7.0f;         // km/h per second per unit of deceleR (drag)
constexpr float BRAKE_UNIT = 8.0f;         // km/h per second per unit of deceleR (air brake)
constexpr float MIN_SPEED_CHANGE = 5.0f;   // km/h per second, so targets are reached
// speedRotCurve units to deg/s, per axis (pitch, yaw, roll).
const engine::Vector3 TURN_RATE_SCALE{0.2f, 0.2f, 0.7f};
constexpr float ROT_RESPONSE = 8.0f;       // 1/s, how fast turn rates follow the demand
constexpr float ROT_GRAV_SCALE = 0.1f;     // rotGravRCurve units (tenths of the physical drop)
constexpr float MAX_TURN_DEMAND = 2.0f;
constexpr float RAD_TO_DEG = engine::RAD2DEG;

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

} // namespace

// ---------------------------------------------------------------- records

FighterFlightSystem::RotGraph_Setting::RotGraph_Setting()
    : speedArgumentCurve({{0, 0}, {250, 0.1f}, {345, 0.2f}, {600, 0.3f}, {1000, 0.4f},
                          {1400, 0.5f}, {1800, 0.6f}, {2200, 0.7f}, {2850, 0.8f}, {3000, 0.9f}}),
      speedRotCurve({{0, 0, 0}, {190, 40, 95}, {250, 75, 190}, {350, 115, 255}, {355, 120, 260},
                     {360, 130, 265}, {360, 130, 265}, {355, 120, 260}, {330, 115, 255}, {300, 105, 250}}),
      rotGravRCurve({{0, 0, 0}, {10, 3, 0}, {10, 3, 0}, {10, 3, 0}, {10, 3, 0},
                     {10, 3, 0}, {10, 3, 0}, {10, 3, 0}, {10, 3, 0}, {7.5f, 0.75f, 0}}) {}

void FighterFlightSystem::Speed_Settings::Fields(FieldVisitor& v) {
    Field(v, "speedMax", speedMax);
    Field(v, "speedCruising", speedCruising);
    Field(v, "speedMin", speedMin);
}

void FighterFlightSystem::Accelerate_Settings::Fields(FieldVisitor& v) {
    Field(v, "acceleR", acceleR);
    Field(v, "deceleR", deceleR);
    Field(v, "thrustMinWait", thrustMinWait);
    Field(v, "powerAfterBurnerR", powerAfterBurnerR);
}

void FighterFlightSystem::RotateSettings::Fields(FieldVisitor& v) {
    Field(v, "addRotR", addRotR);
    Field(v, "pitchUpToDownR", pitchUpToDownR);
}

void FighterFlightSystem::RotGraph_Setting::Fields(FieldVisitor& v) {
    Field(v, "speedArgumentCurve", speedArgumentCurve);
    Field(v, "speedRotCurve", speedRotCurve);
    Field(v, "rotGravRCurve", rotGravRCurve);
}

void FighterFlightSystem::TailFlame::Fields(FieldVisitor& v) {
    Field(v, "tailFlameParticleSystem", tailFlameParticleSystem);
}

void FighterFlightSystem::CollisionSoundInfo::Fields(FieldVisitor& v) {
    Field(v, "collisionAudioSource", collisionAudioSource);
}

void FighterFlightSystem::HighSpeedEffectInfo::Fields(FieldVisitor& v) {
    Field(v, "highSpeedEffect", highSpeedEffect);
    Field(v, "minRate", minRate);
    Field(v, "maxRate", maxRate);
    Field(v, "minColorAlpha", minColorAlpha);
    Field(v, "maxColorAlpha", maxColorAlpha);
    Field(v, "fadeSpeedDamping", fadeSpeedDamping);
}

void FighterFlightSystem::EngineSoundInfo::Fields(FieldVisitor& v) {
    Field(v, "minPitch", minPitch);
    Field(v, "neutralPitch", neutralPitch);
    Field(v, "maxPitch", maxPitch);
    Field(v, "pitchFadeDamping", pitchFadeDamping);
    Field(v, "engineAudioSource", engineAudioSource);
}

void FighterFlightSystem::Fields(FieldVisitor& v) {
    Field(v, "speed_Settings", speed_Settings);
    Field(v, "accelerate_Settings", accelerate_Settings);
    Field(v, "rotate_Settings", rotate_Settings);
    Field(v, "rotate_Graph_Setting", rotate_Graph_Setting);
    Field(v, "tailFlameArray", tailFlameArray);
    Field(v, "tailFlameMaxSpeed", tailFlameMaxSpeed);
    Field(v, "tailFlameSpeedDamping", tailFlameSpeedDamping);
    Field(v, "highSpeedEffectInfo", highSpeedEffectInfo);
    Field(v, "engineSoundInfo", engineSoundInfo);
    Field(v, "collisionSoundInfo", collisionSoundInfo);
}

void FighterFlightSystem::TraceFields(FieldVisitor& v) {
    float speed = Get_Speed_KMPH();
    float throttle = m_Throttle;
    bool ab = m_AfterBurner;
    float altitude = m_Transform ? m_Transform->Position().y : 0.0f;
    float brake = m_Fighter_Controls.brake;
    Field(v, "speedKmh", speed);
    Field(v, "throttle", throttle);
    Field(v, "brake", brake);
    Field(v, "afterburner", ab);
    Field(v, "altitude", altitude);
}

// ---------------------------------------------------------------- operations

void FighterFlightSystem::FlightSystemInterface(float speedControlInput, float yawInput, float pitchInput,
                                                float rollInput) {
    float s = Clamp(Finite(speedControlInput), -1.0f, 1.0f);
    m_Fighter_Controls.throttle = std::max(s, 0.0f);
    m_Fighter_Controls.brake = std::max(-s, 0.0f);
    m_Fighter_Controls.rot = Vector3(Clamp(Finite(pitchInput), -MAX_TURN_DEMAND, MAX_TURN_DEMAND),
                                     Clamp(Finite(yawInput), -MAX_TURN_DEMAND, MAX_TURN_DEMAND),
                                     Clamp(Finite(rollInput), -MAX_TURN_DEMAND, MAX_TURN_DEMAND));
}

float FighterFlightSystem::Get_Speed_KMPH() const { return glm::length(m_Velocity) * Constant::MPS_To_KMPH; }

void FighterFlightSystem::SetSpeedKMPH(float kmph) {
    m_Speed = Clamp(Finite(kmph), 0.0f, std::max(speed_Settings.speedMax, 0.0f));
    Transform* t = m_Transform ? m_Transform : GetTransform();
    m_Velocity = t->Forward() * (m_Speed * Constant::KMPH_To_MPS);
}

// ---------------------------------------------------------------- lifecycle

void FighterFlightSystem::Awake() { m_Transform = GetTransform(); }

void FighterFlightSystem::Start() {
    FlightMotionInitialize();
    TailFlamesInitialize();
    HighSpeedEffectInitialize();
    EngineSoundInitialize();
}

void FighterFlightSystem::FixedUpdate() { FlightMotionUpdate(); }

void FighterFlightSystem::Update() {
    TailFlamesUpdate();
    HighSpeedEffectUpdate();
    EngineSoundUpdate();
    ReportThrottleBrake();
}

void FighterFlightSystem::OnCollisionEnter(const Collision&) {
    SafeEvent::Invoke(Collision_Event);
    PlayCollisionSound();
}

// ---------------------------------------------------------------- motion

float FighterFlightSystem::Tend(float value, float target, float speed) {
    return value + (target - value) * Clamp01(speed);
}

Quaternion FighterFlightSystem::Quat(const Vector3& axis, float angle_rad) {
    return AngleAxis(angle_rad * RAD_TO_DEG, axis);
}

void FighterFlightSystem::FlightMotionInitialize() {
    if (!m_Transform) m_Transform = GetTransform();
    Speed_Settings& s = speed_Settings;
    if (!(s.speedMin <= s.speedMax) || s.speedMin < 0.0f) {
        Log::Error("FighterFlightSystem on {0}: speed limits {1}..{2} km/h are not a valid range; using 0..{2}",
                   Name(), s.speedMin, s.speedMax);
        s.speedMax = std::max(std::max(s.speedMax, s.speedMin), 0.0f);
        s.speedMin = 0.0f;
    }
    s.speedCruising = Clamp(s.speedCruising, s.speedMin, s.speedMax);
    m_Body = GetComponent<Rigidbody>();
    if (m_Body) {
        // The law moves the aircraft itself; a dynamic body would fall and fight it.
        m_Body->SetIsKinematic(true);
        m_Body->SetUseGravity(false);
    }
    m_Throttle = 0.0f;
    m_Thrust_Time = 0.0f;
    m_Rot_Speed = Vector3(0.0f);
    SetSpeedKMPH(s.speedCruising);
}

float FighterFlightSystem::TargetSpeed() const {
    const Speed_Settings& s = speed_Settings;
    if (m_Fighter_Controls.brake > 0.0f) return Lerp(s.speedCruising, s.speedMin, m_Fighter_Controls.brake);
    if (m_AfterBurner) return s.speedMax;
    float ratio = std::max(accelerate_Settings.powerAfterBurnerR, 1.0f);
    float dryMax = std::max(s.speedCruising, s.speedMax / ratio);
    return Lerp(s.speedCruising, dryMax, m_Throttle);
}

Vector3 FighterFlightSystem::CommandedRates() const {
    const RotGraph_Setting& g = rotate_Graph_Setting;
    float t = g.speedArgumentCurve.Evaluate(m_Speed);
    Vector3 rate = g.speedRotCurve.GetVector3(t) * TURN_RATE_SCALE + rotate_Settings.addRotR;
    const Vector3& d = m_Fighter_Controls.rot; // pitch up, yaw right, roll left
    float pitchRate = rate.x * (d.x >= 0.0f ? 1.0f : Clamp01(rotate_Settings.pitchUpToDownR));
    // +x turns the nose down, +y to the right, +z lifts the right wing.
    return {-d.x * pitchRate, d.y * rate.y, d.z * rate.z};
}

Vector3 FighterFlightSystem::GravityRates() const {
    const Speed_Settings& s = speed_Settings;
    float span = s.speedCruising - s.speedMin;
    float low = span > 0.0f ? Clamp01((s.speedCruising - m_Speed) / span) : 0.0f;
    if (low <= 0.0f) return Vector3(0.0f);
    float v = std::max(m_Speed * Constant::KMPH_To_MPS, 1.0f);
    float physical = Constant::GRAVITY / v * RAD_TO_DEG; // deg/s a slow flight path curves down
    Vector3 r = rotate_Graph_Setting.rotGravRCurve.GetVector3(rotate_Graph_Setting.speedArgumentCurve.Evaluate(m_Speed));
    Vector3 down = m_Transform->InverseTransformDirection(Vector3(0.0f, -1.0f, 0.0f));
    float k = physical * low * ROT_GRAV_SCALE;
    // Upright (down = -y) the nose pitches down (+x); on the right wing (down = +x) it yaws right.
    Vector2 across(-down.y, down.x);
    // In a steep climb gravity lies along the path and hardly bends it; a
    // slow jet still falls over (when at speedMin, as if level).
    float len = glm::length(across);
    if (len < low) across = len > 1e-4f ? across * (low / len) : Vector2(low, 0.0f);
    return {r.x * k * across.x, r.y * k * across.y, 0.0f};
}

void FighterFlightSystem::FlightMotionUpdate() {
    if (!m_Transform) return;
    float dt = Time::DeltaTime();
    if (!(dt > 0.0f)) return;
    const Accelerate_Settings& a = accelerate_Settings;
    const Speed_Settings& s = speed_Settings;

    // Engine.
    m_Throttle = MoveTowards(m_Throttle, m_Fighter_Controls.throttle, m_ThrottleSpeed * dt);
    bool full = m_Fighter_Controls.throttle >= FULL_THROTTLE;
    m_Thrust_Time = full ? m_Thrust_Time + dt : 0.0f;
    m_AfterBurner = full && m_Thrust_Time >= a.thrustMinWait;
    m_Thrust = m_Throttle * (m_AfterBurner ? std::max(a.powerAfterBurnerR, 1.0f) : 1.0f);

    // Speed.
    float target = std::max(TargetSpeed(), 1.0f);
    float abRatio = std::max(a.powerAfterBurnerR, 1.0f);
    float dryMax = std::max(std::max(s.speedCruising, s.speedMax / abRatio), 1.0f);
    // The afterburner's push is powerAfterBurnerR times dry thrust, fading towards speedMax.
    float reference = m_AfterBurner ? std::max(target, dryMax) : dryMax;
    float squares = (target * target - m_Speed * m_Speed) / (reference * reference);
    if (m_AfterBurner && squares > 0.0f) squares *= abRatio;
    float accel = squares > 0.0f
                      ? std::max(a.acceleR, 0.0f) * ACCEL_UNIT * squares
                      : std::max(a.deceleR, 0.0f) * (DECEL_UNIT * squares - BRAKE_UNIT * m_Fighter_Controls.brake);
    float gap = target - m_Speed;
    float change = std::max(std::fabs(accel), MIN_SPEED_CHANGE) * dt;
    m_Speed += std::min(change, std::fabs(gap)) * (gap >= 0.0f ? 1.0f : -1.0f);
    float climb = Clamp(m_Transform->Forward().y, -1.0f, 1.0f);
    m_Speed -= Constant::GRAVITY * Constant::MPS_To_KMPH * climb * dt;
    m_Speed = Clamp(Finite(m_Speed), s.speedMin, s.speedMax);

    // Turning.
    Vector3 demand = CommandedRates();
    for (int i = 0; i < 3; ++i) m_Rot_Speed[i] = Tend(m_Rot_Speed[i], demand[i], ROT_RESPONSE * dt);
    Vector3 omega = m_Rot_Speed + GravityRates();
    Quaternion rotation = m_Transform->Rotation();
    float degrees = glm::length(omega) * dt;
    if (degrees > 0.0f && std::isfinite(degrees))
        rotation = glm::normalize(rotation * Quat(omega, degrees * Constant::DEG_To_RAD));

    // Moving along the new nose.
    Vector3 forward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    m_Velocity = forward * (m_Speed * Constant::KMPH_To_MPS);
    Vector3 position = m_Transform->Position() + m_Velocity * dt;
    if (m_Body && Alive(m_Body) && m_Body->IsActiveAndEnabled()) {
        m_Body->MovePosition(position);
        m_Body->MoveRotation(rotation);
    } else {
        m_Transform->SetPositionAndRotation(position, rotation);
    }
}
