/*
 * Flies an AI fighter while it patrols, in one of three ways: along a route, inside the battle
 * area or around its spawner. Entry picks the first target point or restarts the route tracker;
 * each update steers for that point and draws a new one when the fighter strays outside its
 * bounds. If the route, area or spawner it depends on is gone, the update falls back to plain
 * level flight.
 */
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/states/AIFighterStates.h"
#include "game/flow/EnvironmentAreaSettings.h"

using engine::Vector3;

namespace {
// Height of the edge points of a fighter without a spawner.
constexpr float DEFAULT_PATROL_HEIGHT = 2000.0f;
constexpr float TWO_PI = 6.2831855f;

// Maps a destroyed object to null, so that one null test covers both unset and dead references.
template <class T>
T* Live(T* p) {
    return (p && engine::Alive(p)) ? p : nullptr;
}
} // namespace

void AIFighterPatrolState::OnEnter() {
    AIFighterCenterControlSystem* hub = m_AIFighterCenterControlSystem;
    m_AIFighterFlightSystem = hub->AIFighterFlightSystem();
    m_RouteProgressTracker = hub->RouteProgressTracker();
    // The spawner, the distance and the area must be set before a target is drawn below, since the
    // random point helpers read them.
    m_AIFighterSpawner = Live(hub->AIFighterSpawner);
    // Copied here, so a later change to the hub's value takes effect only at the next entry.
    m_MaxDistanceFromSpawner = hub->patrolAroundSpawner_MaxDistance;
    m_EnvironmentAreaSettings = Live(hub->environmentAreaSettings);

    if (hub->patrolMode == AIPatrolMode::FollowTheRoute) {
        // Starts the route over, creating the follow target when the route is
        // new to this fighter; it leaves the tracker active only with a route
        // it can follow.
        m_RouteProgressTracker->ResetVariables();
        return;
    }
    m_RouteProgressTracker->SetIsActive(false);
    m_RandomPosition_Lock = false;
    if (hub->patrolMode == AIPatrolMode::InValidBattleArea)
        m_TargetPosition = m_EnvironmentAreaSettings ? RandomEdgePoint() : Vector3(0.0f);
    else
        m_TargetPosition = m_AIFighterSpawner ? RandomPointAroundSpawner() : Vector3(0.0f);
}

void AIFighterPatrolState::OnUpdate() {
    AIFighterCenterControlSystem* hub = m_AIFighterCenterControlSystem;
    switch (hub->patrolMode) {
        case AIPatrolMode::FollowTheRoute: {
            engine::SceneObject* target = m_RouteProgressTracker->FollowTarget();
            if (!m_RouteProgressTracker->IsActive() || !target || !engine::Alive(target)) {
                // No route to fly: level flight at cruising speed.
                m_AIFighterFlightSystem->FlightSystemInterface(true);
                return;
            }
            m_AIFighterFlightSystem->FlightSystemInterface(0.0f, 1.0f, 1.0f, 0.3f, target->GetTransform()->Position());
            return;
        }
        case AIPatrolMode::InValidBattleArea:
            // Checked again each update because the area can be destroyed while the state runs.
            m_EnvironmentAreaSettings = Live(m_EnvironmentAreaSettings);
            if (!m_EnvironmentAreaSettings) {
                m_AIFighterFlightSystem->FlightSystemInterface(true);
                return;
            }
            // The lock allows one new point per excursion. Without it every update outside the
            // area would draw another point and the fighter would keep changing course; coming
            // back inside releases it.
            if (IsInValidBattleArea()) {
                m_RandomPosition_Lock = false;
            } else if (!m_RandomPosition_Lock) {
                m_TargetPosition = RandomEdgePoint();
                m_RandomPosition_Lock = true;
            }
            break;
        // Takes every mode other than the two above, matching the else branch of the entry code.
        default:
            m_AIFighterSpawner = Live(m_AIFighterSpawner);
            if (!m_AIFighterSpawner) {
                m_AIFighterFlightSystem->FlightSystemInterface(true);
                return;
            }
            if (IsWithinSpawnerRange()) {
                m_RandomPosition_Lock = false;
            } else if (!m_RandomPosition_Lock) {
                m_TargetPosition = RandomPointAroundSpawner();
                m_RandomPosition_Lock = true;
            }
            break;
    }
    m_AIFighterFlightSystem->FlightSystemInterface(0.0f, 1.0f, 1.0f, 0.3f, m_TargetPosition);
}

void AIFighterPatrolState::OnExit() {
    if (m_RouteProgressTracker && engine::Alive(m_RouteProgressTracker)) m_RouteProgressTracker->SetIsActive(false);
    m_AIFighterFlightSystem = nullptr;
    m_RouteProgressTracker = nullptr;
    m_EnvironmentAreaSettings = nullptr;
    m_AIFighterSpawner = nullptr;
    m_MaxDistanceFromSpawner = 0.0f;
    m_RandomPosition_Lock = false;
    m_TargetPosition = Vector3(0.0f);
}

bool AIFighterPatrolState::IsInValidBattleArea() const {
    if (!m_EnvironmentAreaSettings) return false;
    const Vector3 c = m_EnvironmentAreaSettings->GetTransform()->Position();
    const Vector3 p = m_AIFighterFlightSystem->GetTransform()->Position();
    // Width and length are full extents, hence the halves: a width of 8000 around x = 1000 covers
    // -3000 to 5000, edges included. Height plays no part.
    return std::fabs(p.x - c.x) <= m_EnvironmentAreaSettings->validBattleAreaWidth * 0.5f &&
           std::fabs(p.z - c.z) <= m_EnvironmentAreaSettings->validBattleAreaLength * 0.5f;
}

bool AIFighterPatrolState::IsWithinSpawnerRange() const {
    if (!m_AIFighterSpawner) return false;
    Vector3 d = m_AIFighterFlightSystem->GetTransform()->Position() - m_AIFighterSpawner->GetTransform()->Position();
    // Dropping the height makes this a horizontal distance: an offset of (3000, 500, 4000) counts
    // as 5000, and exactly the maximum is still within range.
    d.y = 0.0f;
    return engine::Magnitude(d) <= m_MaxDistanceFromSpawner;
}

Vector3 AIFighterPatrolState::RandomEdgePoint() const {
    const int i = engine::Random::Range(-1, 2);
    // A non-zero i forces j to 0, so the point lies on one axis and never at a corner: i = 1 with
    // width 8000 gives x = 4000, z = 0. Both zero gives x = z = 0.
    const int j = i != 0 ? 0 : engine::Random::Range(-1, 2);
    const float h = m_AIFighterSpawner ? m_AIFighterSpawner->GetTransform()->Position().y : DEFAULT_PATROL_HEIGHT;
    const float w = m_EnvironmentAreaSettings ? m_EnvironmentAreaSettings->validBattleAreaWidth : 0.0f;
    const float l = m_EnvironmentAreaSettings ? m_EnvironmentAreaSettings->validBattleAreaLength : 0.0f;
    return Vector3(w * 0.5f * static_cast<float>(i), h, l * 0.5f * static_cast<float>(j));
}

Vector3 AIFighterPatrolState::RandomPointAroundSpawner() const {
    if (!m_AIFighterSpawner) return Vector3(0.0f);
    const float a = engine::Random::Range(0.0f, TWO_PI);
    const float r = m_MaxDistanceFromSpawner;
    // The point lies on the circle of the maximum distance, not inside it, at the spawner's
    // height. Flying past it therefore takes the fighter out of range, which makes the update draw
    // the next one.
    return m_AIFighterSpawner->GetTransform()->Position() + Vector3(std::cos(a) * r, 0.0f, std::sin(a) * r);
}
