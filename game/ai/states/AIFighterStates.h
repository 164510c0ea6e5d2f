#pragma once
// The six behaviours of an AI fighter. Each steers through the flight
// system's one command, FlightSystemInterface(throttle, roll, pitch, final,
// point), every frame; the attack state also fires. Every state takes what
// it needs from the hub when entered and lets go when it leaves.

#include <cstdint>

#include "engine/math/Types.h"
#include "game/ai/hub/AIFighterFSMState.h"

class AIFighterAimSystem;
class AIFighterFlightSystem;
class AIFighterMachineGunSystem;
class AIFighterMissileSystem;
class AIFighterSensorSystem;
class AIFighterSpawner;
class EnvironmentAreaSettings;
class RouteProgressTracker;
namespace engine {
class SceneObject;
}

// No target: fly the route, the battle area or the circle round the spawner.
class AIFighterPatrolState final : public AIFighterFSMState {
public:
    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::Patrol; }
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    // A point in the middle of one edge of the area (or its centre), at the
    // spawner's height (2000 m without a spawner).
    engine::Vector3 RandomEdgePoint() const;
    // A point on the circle of m_MaxDistanceFromSpawner round the spawner.
    engine::Vector3 RandomPointAroundSpawner() const;
    bool IsInValidBattleArea() const;
    bool IsWithinSpawnerRange() const;

    const engine::Vector3& TargetPosition() const { return m_TargetPosition; }
    bool RandomPositionLock() const { return m_RandomPosition_Lock; }

private:
    AIFighterFlightSystem* m_AIFighterFlightSystem = nullptr;
    RouteProgressTracker* m_RouteProgressTracker = nullptr;
    EnvironmentAreaSettings* m_EnvironmentAreaSettings = nullptr;
    AIFighterSpawner* m_AIFighterSpawner = nullptr;
    float m_MaxDistanceFromSpawner = 0.0f;
    bool m_RandomPosition_Lock = false;
    engine::Vector3 m_TargetPosition{0.0f};
};

// Target seen, not yet in missile range: full throttle to a point just behind it.
class AIFighterChaseState final : public AIFighterFSMState {
public:
    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::Chase; }
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

private:
    AIFighterFlightSystem* m_AIFighterFlightSystem = nullptr;
    AIFighterAimSystem* m_AIFighterAimSystem = nullptr;
};

// Target in missile range: hold the best distance behind it, launch missiles
// at intervals, and use the gun once no missile is left on a mount.
class AIFighterAttackState final : public AIFighterFSMState {
public:
    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::Attack; }
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    // The throttle for distance d to the target, given the forward speeds a
    // (own) and b (target's) and the aim system's distances: view V, best B,
    // too close A. Always finite, in [-1, 1], whatever the inputs.
    static float Throttle(float d, float a, float b, float V, float B, float A);

    bool OpenFire() const { return m_OpenFire; }
    float LaunchMissileInterval() const { return m_LaunchMissileInterval; }
    int32_t MissileCurrentIndex() const { return m_MissileCurrentIndex; }
    int32_t TotalMissileCount() const { return m_TotalMissileCount; }
    const engine::Vector3& Velocity() const { return m_Velocity; }
    const engine::Vector3& AttackTargetVelocity() const { return m_AttackTargetVelocity; }

private:
    void Weapons(engine::SceneObject* target, double now);

    AIFighterFlightSystem* m_AIFighterFlightSystem = nullptr;
    AIFighterAimSystem* m_AIFighterAimSystem = nullptr;
    AIFighterMachineGunSystem* m_AIFighterMachineGunSystem = nullptr;
    AIFighterMissileSystem* m_AIFighterMissileSystem = nullptr;
    bool m_OpenFire = false;
    float m_LaunchMissileInterval = 0.0f;
    double m_LaunchMissileIntervalTimer = 0.0;
    int32_t m_MissileCurrentIndex = 0;
    int32_t m_TotalMissileCount = 0;
    engine::Vector3 m_Velocity{0.0f};
    engine::Vector3 m_LastFramePos{0.0f};
    engine::Vector3 m_AttackTargetVelocity{0.0f};
    engine::Vector3 m_AttackTargetLastFramePos{0.0f};
};

// Threatened from behind: weave, turning legs alternating with straight ones,
// each turning leg to the other side.
class AIFighterEvadeState final : public AIFighterFSMState {
public:
    static constexpr float DirectionDistance = 10.0f;

    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::Evade; }
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    bool ChangeDirection() const { return m_ChangeDirection; }
    bool IsDirectionRight() const { return m_IsDirectionRight; }
    float ChangeDirectionCurrentInterval() const { return m_ChangeDirectionCurrentInterval; }

private:
    AIFighterFlightSystem* m_AIFighterFlightSystem = nullptr;
    float m_ChangeDirectionInterval = 2.0f;
    float m_NotChangeDirectionInterval = 1.0f;
    float m_ChangeDirectionCurrentInterval = 0.0f;
    double m_ChangeDirectionTimer = 0.0;
    bool m_ChangeDirection = true;
    bool m_IsDirectionRight = false;
};

// Something ahead, the ground, or a collision: slow down and turn toward the
// sensor's escape point (twice as hard for the ground or a collision).
class AIFighterAvoidHitState final : public AIFighterFSMState {
public:
    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::AvoidHit; }
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    const engine::Vector3& AvoidHitUnitPos() const { return m_AvoidHitUnitPos; }

private:
    AIFighterFlightSystem* m_AIFighterFlightSystem = nullptr;
    AIFighterSensorSystem* m_AIFighterSensorSystem = nullptr;
    engine::Vector3 m_AvoidHitUnitPos{0.0f};
};

// No life left: explosion, the spawner's count, the death event, and back
// to the pool (or destroyed, for a fighter placed by hand). Never leaves.
class AIFighterDieState final : public AIFighterFSMState {
public:
    using AIFighterFSMState::AIFighterFSMState;
    AIStateKind Kind() const override { return AIStateKind::Die; }
    void OnEnter() override;
};
