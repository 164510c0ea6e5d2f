// The chase, evade, avoid-hit and die behaviours (patrol and attack have
// their own files).
#include "game/ai/states/AIFighterStates.h"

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

using engine::Vector3;

namespace {
const Vector3 BEHIND_TARGET(0.0f, 0.0f, -10.0f);
}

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
        m_AIFighterFlightSystem->FlightSystemInterface(0.0f, 1.0f, 1.0f, 1.0f, p + DirectionDistance * f);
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
