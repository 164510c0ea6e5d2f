/*
 * Flies an AI fighter's attack on its target and works its weapons. Entry caches the hub's systems
 * and seeds the position history; each update derives both forward speeds from position changes,
 * turns distance and speed difference into a throttle, steers behind the target and then runs the
 * weapon step. Exit drops the cached systems, so updates are valid only between entry and exit.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/hub/AIFighterTransitionConditions.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/states/AIFighterStates.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"

using engine::Vector3;

namespace {
// Missile launch intervals: near the target, and while it is beyond missile range.
constexpr float LAUNCH_INTERVAL_NEAR = 3.0f;
constexpr float LAUNCH_INTERVAL_FAR = 5.0f;
// Forward speeds below this (m/s) count as standing still for the speed ratio.
constexpr float STILL_SPEED = 1e-3f;
// The point the fighter steers at, in the target's own axes: just behind it.
const Vector3 BEHIND_TARGET(0.0f, 0.0f, -10.0f);

float Clamp1(float x) { return std::clamp(x, -1.0f, 1.0f); }

// x / y limited to [-1, 1]; for y at (or next to) 0 the sign of x decides, so
// that a stalled fighter or a zero best distance never yields a NaN.
float Ratio(float x, float y) {
    if (std::fabs(y) < STILL_SPEED) return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
    return Clamp1(x / y);
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
} // namespace

// Takes the distance d, the forward speeds a (fighter) and b (target), and the view, best and
// collision-avoidance distances V, B and A. Non-finite d, a or b count as 0. The result blends the
// relative distance error g and speed gap s: with B 1000, d 1500, a 200 and b 250, g is 0.5, s is
// 0.25 and the throttle 0.375.
float AIFighterAttackState::Throttle(float d, float a, float b, float V, float B, float A) {
    d = Finite(d);
    a = Finite(a);
    b = Finite(b);
    if (d > V) return 1.0f;
    const float g = Ratio(d - B, B);
    const float s = Ratio(b - a, a);
    float throttle = 0.0f;
    // Too close: a fighter faster than its target gets -1, otherwise g decides, which is negative
    // while A is below B (d 100 and B 1000 give -0.9).
    if (d < A) {
        throttle = b < a ? -1.0f : g;
    } else if (d < B) {
        // Here g is negative and s positive when the target is faster, so they nearly cancel: d
        // 800, B 1000, a 200 and b 250 give 0.025.
        throttle = b > a ? 0.5f * g + 0.5f * s : (b < a ? 0.0f : g);
    } else if (d == B) {
        throttle = b == a ? 0.0f : s;
    } else {
        throttle = b > a ? 0.5f * g + 0.5f * s : (b < a ? s : g);
    }
    return Finite(Clamp1(throttle));
}

void AIFighterAttackState::OnEnter() {
    AIFighterCenterControlSystem* hub = m_AIFighterCenterControlSystem;
    m_AIFighterFlightSystem = hub->AIFighterFlightSystem();
    m_AIFighterAimSystem = hub->AIFighterAimSystem();
    m_AIFighterMachineGunSystem = hub->AIFighterMachineGunSystem();
    m_AIFighterMissileSystem = hub->AIFighterMissileSystem();
    m_OpenFire = false;
    m_LaunchMissileInterval = 0.0f;
    // Counting from entry makes the first missile wait a full interval as well.
    m_LaunchMissileIntervalTimer = engine::Time::GameTime();
    m_MissileCurrentIndex = 0;
    m_TotalMissileCount = static_cast<int32_t>(m_AIFighterMissileSystem->missileInfoArray.size());
    m_Velocity = Vector3(0.0f);
    // Seeding both last positions with current ones keeps the first velocity estimate from
    // measuring a jump from an old or zero position.
    m_LastFramePos = m_AIFighterFlightSystem->GetTransform()->Position();
    m_AttackTargetVelocity = Vector3(0.0f);
    engine::SceneObject* target = AIFighterTransitionCondition::LiveTarget(hub);
    m_AttackTargetLastFramePos = target ? target->GetTransform()->Position() : m_LastFramePos;
}

void AIFighterAttackState::OnUpdate() {
    engine::SceneObject* target = AIFighterTransitionCondition::LiveTarget(m_AIFighterCenterControlSystem);
    if (!target) {
        // Lost this frame; the transition to patrol follows on the next update.
        m_OpenFire = false;
        m_AIFighterMachineGunSystem->FireGun(false);
        return;
    }
    const double now = engine::Time::GameTime();
    const float dt = engine::Time::DeltaTime();
    const engine::Transform* self = m_AIFighterFlightSystem->GetTransform();
    const engine::Transform* other = target->GetTransform();
    const Vector3 position = self->Position();
    const Vector3 targetPosition = other->Position();

    // Velocity estimates; a paused frame (dt 0) keeps the last ones.
    if (dt > 0.0f) {
        m_Velocity = (position - m_LastFramePos) / dt;
        m_AttackTargetVelocity = (targetPosition - m_AttackTargetLastFramePos) / dt;
    }
    m_LastFramePos = position;
    m_AttackTargetLastFramePos = targetPosition;
    // Each speed is taken along the aircraft's own nose, not along the line between them, so a
    // target flying head-on at 200 still gives b = +200.
    const float a = self->InverseTransformDirection(m_Velocity).z;
    const float b = other->InverseTransformDirection(m_AttackTargetVelocity).z;

    const AIFighterAimSystem& aim = *m_AIFighterAimSystem;
    const float d = engine::Distance(targetPosition, position);
    m_LaunchMissileInterval = d > aim.attackViewDistance ? LAUNCH_INTERVAL_FAR : LAUNCH_INTERVAL_NEAR;
    const float throttle =
        Throttle(d, a, b, aim.attackViewDistance, aim.attackBestDistance, aim.avoidCollideWithTargetDistance);
    m_AIFighterFlightSystem->FlightSystemInterface(throttle, 1.0f, 1.0f, 0.3f, other->TransformPoint(BEHIND_TARGET));

    Weapons(target, now);
}

void AIFighterAttackState::Weapons(engine::SceneObject* target, double now) {
    const AIFighterAimSystem::SingleTargetStateInfo& info = m_AIFighterAimSystem->singleTargetStateInfo;
    AIFighterMachineGunSystem& gun = *m_AIFighterMachineGunSystem;
    const AISide side = m_AIFighterCenterControlSystem->Side();

    int32_t loaded = -1;
    // The lowest loaded mount goes first; -1 means that none is loaded and the gun may take over.
    for (int32_t i = 0; i < m_TotalMissileCount; ++i)
        if (m_AIFighterMissileSystem->IfMissileHasBeenLoaded(i)) {
            loaded = i;
            break;
        }
    if (loaded >= 0) {
        m_MissileCurrentIndex = loaded;
        // The interval is refreshed every update from the current distance, so 4 seconds after a
        // launch the near interval has passed but the far one has not.
        if (now - m_LaunchMissileIntervalTimer > m_LaunchMissileInterval && info.isTargetInMissileAttackRange) {
            m_AIFighterMissileSystem->LaunchMissile(loaded, target);
            m_LaunchMissileIntervalTimer = now;
            AICombatStats::AddMissile(side);
        }
        // The gun stays silent while a missile hangs on a mount.
        m_OpenFire = false;
        gun.FireGun(false);
        return;
    }
    m_OpenFire = info.isTargetInFireGunRange;
    // Only the rounds the counter gains during this call are credited to the side: 120 before and
    // 123 after adds 3.
    const int64_t before = gun.RoundsFired();
    gun.FireGun(m_OpenFire);
    AICombatStats::AddRounds(side, gun.RoundsFired() - before);
}

void AIFighterAttackState::OnExit() {
    // The gun may already be destroyed when the state ends, so it is checked before the call.
    if (m_AIFighterMachineGunSystem && engine::Alive(m_AIFighterMachineGunSystem))
        m_AIFighterMachineGunSystem->FireGun(false);
    m_AIFighterFlightSystem = nullptr;
    m_AIFighterAimSystem = nullptr;
    m_AIFighterMachineGunSystem = nullptr;
    m_AIFighterMissileSystem = nullptr;
    m_OpenFire = false;
    m_LaunchMissileInterval = 0.0f;
    m_LaunchMissileIntervalTimer = 0.0;
    m_MissileCurrentIndex = 0;
    m_TotalMissileCount = 0;
    m_Velocity = Vector3(0.0f);
    m_LastFramePos = Vector3(0.0f);
    m_AttackTargetVelocity = Vector3(0.0f);
    m_AttackTargetLastFramePos = Vector3(0.0f);
}
