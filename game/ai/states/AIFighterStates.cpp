// The chase, evade, avoid-hit and die behaviours (patrol and attack have
// their own files).
#include "game/ai/states/AIFighterStates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/hub/AIFighterTransitionConditions.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/flow/EnvironmentAreaSettings.h"

using engine::Vector3;

namespace {
const Vector3 BEHIND_TARGET(0.0f, 0.0f, -10.0f);

// Beyond the outer edge of the battle area (the valid area and its border
// belt) a fighter has left the fight; the way home is level, toward the
// area's centre. False without area settings or inside the edge.
bool HomewardIfFarOut(AIFighterCenterControlSystem* hub, const Vector3& p, Vector3& home) {
    const EnvironmentAreaSettings* area = hub->environmentAreaSettings;
    if (!area || !engine::Alive(area)) return false;
    const Vector3 c = area->GetTransform()->Position();
    const float border = std::max(area->invalidBattleAreaThickness, 0.0f);
    const bool out = std::fabs(p.x - c.x) > area->validBattleAreaWidth * 0.5f + border ||
                     std::fabs(p.z - c.z) > area->validBattleAreaLength * 0.5f + border;
    if (!out) return false;
    const Vector3 d(c.x - p.x, 0.0f, c.z - p.z);
    const float m = engine::Magnitude(d);
    if (!(m > 0.0f)) return false;
    home = d * (1.0f / m);
    return true;
}
} // namespace

// ---------------------------------------------------------------- chase

void AIFighterChaseState::OnEnter() {
    m_AIFighterFlightSystem = m_AIFighterCenterControlSystem->AIFighterFlightSystem();
    m_AIFighterAimSystem = m_AIFighterCenterControlSystem->AIFighterAimSystem();
}

void AIFighterChaseState::OnUpdate() {
    engine::SceneObject* target = AIFighterTransitionCondition::LiveTarget(m_AIFighterCenterControlSystem);
    if (!target) return; // lost this frame; back to patrol on the next update
    m_AIFighterFlightSystem->FlightSystemInterface(1.0f, 1.0f, 1.0f, 0.3f,
                                                   target->GetTransform()->TransformPoint(BEHIND_TARGET));
}

void AIFighterChaseState::OnExit() {
    m_AIFighterFlightSystem = nullptr;
    m_AIFighterAimSystem = nullptr;
}

// ---------------------------------------------------------------- evade

void AIFighterEvadeState::OnEnter() {
    m_AIFighterFlightSystem = m_AIFighterCenterControlSystem->AIFighterFlightSystem();
    m_ChangeDirection = true;
    m_ChangeDirectionCurrentInterval = m_ChangeDirectionInterval;
    m_ChangeDirectionTimer = engine::Time::GameTime();
}

void AIFighterEvadeState::OnUpdate() {
    const double now = engine::Time::GameTime();
    if (now - m_ChangeDirectionTimer >= m_ChangeDirectionCurrentInterval) {
        const bool turnEnded = m_ChangeDirection;
        m_ChangeDirection = !m_ChangeDirection;
        if (turnEnded) {
            m_ChangeDirectionCurrentInterval = m_NotChangeDirectionInterval;
        } else {
            m_ChangeDirectionCurrentInterval = m_ChangeDirectionInterval;
            m_IsDirectionRight = !m_IsDirectionRight;
        }
        m_ChangeDirectionTimer = now;
    }
    const engine::Transform* t = m_AIFighterFlightSystem->GetTransform();
    const Vector3 f = t->Forward();
    const Vector3 p = t->Position();
    if (m_ChangeDirection) {
        const Vector3 u = engine::Cross(f, engine::axis::Up); // the fighter's left
        const float k = m_IsDirectionRight ? DirectionDistance : -DirectionDistance;
        m_AIFighterFlightSystem->FlightSystemInterface(1.0f, 1.0f, 1.0f, 1.0f,
                                                       p + k * engine::Normalized(DirectionDistance * f + u));
    } else {
        // Straight legs run for home once the chase has carried the fighter far
        // out, so that no pursuer can drag it off the map for good.
        Vector3 home;
        const Vector3 ahead = HomewardIfFarOut(m_AIFighterCenterControlSystem, p, home) ? home : f;
        m_AIFighterFlightSystem->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, p + DirectionDistance * ahead);
    }
}

void AIFighterEvadeState::OnExit() {
    m_AIFighterFlightSystem = nullptr;
    m_ChangeDirectionCurrentInterval = 0.0f;
    m_ChangeDirectionTimer = 0.0;
    m_ChangeDirection = true;
    m_IsDirectionRight = !m_IsDirectionRight;
}

// ---------------------------------------------------------------- avoid-hit

void AIFighterAvoidHitState::OnEnter() {
    m_AIFighterFlightSystem = m_AIFighterCenterControlSystem->AIFighterFlightSystem();
    m_AIFighterSensorSystem = m_AIFighterCenterControlSystem->AIFighterSensorSystem();
    m_AvoidHitUnitPos = m_AIFighterSensorSystem->GetAvoidHitPos();
}

void AIFighterAvoidHitState::OnUpdate() {
    const AIFighterSensorSystem& s = *m_AIFighterSensorSystem;
    const float turn = (s.WillHitGround() || s.IsHitSomething()) ? 2.0f : 1.0f;
    m_AIFighterFlightSystem->FlightSystemInterface(-1.0f, turn, turn, 1.0f, m_AvoidHitUnitPos);
}

void AIFighterAvoidHitState::OnExit() {
    if (m_AIFighterSensorSystem && engine::Alive(m_AIFighterSensorSystem)) {
        m_AIFighterSensorSystem->SetWillHitUnit(false);
        m_AIFighterSensorSystem->SetWillHitGround(false);
        m_AIFighterSensorSystem->SetIsHitSomething(false);
    }
    m_AIFighterFlightSystem = nullptr;
    m_AIFighterSensorSystem = nullptr;
    m_AvoidHitUnitPos = Vector3(0.0f);
}

// ---------------------------------------------------------------- die

void AIFighterDieState::OnEnter() {
    AIFighterCenterControlSystem* hub = m_AIFighterCenterControlSystem;
    // Once per life, however the machine got here.
    if (!hub->TakeDeathLock()) return;
    AIFighterLifeSystem* life = hub->AIFighterLifeSystem();
    life->PlayUnitDieEffect();
    AICombatStats::AddLoss(hub->Side());

    AIFighterSpawner* spawner = hub->AIFighterSpawner;
    if (spawner && engine::Alive(spawner)) {
        spawner->OnFighterDestroyed();
        life->RaiseDeathEvent();
        // Back to the pool; a copy that never came from one is destroyed instead.
        if (hub->GetPool()) {
            hub->Recycle();
            return;
        }
    } else {
        life->RaiseDeathEvent();
    }
    engine::Scene::Destroy(hub->GetObject());
}
