#pragma once
// The brain of an AI fighter: finds the fighter's seven systems on its own
// object, builds a state machine of behaviours (patrol, chase, attack,
// evade, avoid-hit, die) for its difficulty and advances it once per frame.
// The fighter's root is a pooled object: the die state hands it back to its
// pool, and a fighter taken out again starts over from the entry state.

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIModes.h"
#include "game/weapons/PoolItem.h"

class AIFighterAimSystem;
class AIFighterFlightSystem;
class AIFighterLifeSystem;
class AIFighterMachineGunSystem;
class AIFighterMissileSystem;
class AIFighterSensorSystem;
class AIFighterSpawner;
class EnvironmentAreaSettings;
class FiniteStateMachine;
class RouteProgressTracker;

class AIFighterCenterControlSystem : public PoolItem {
    ENGINE_COMPONENT(AIFighterCenterControlSystem)

public:
    AIFighterCenterControlSystem();
    ~AIFighterCenterControlSystem() override;

    // --- settings (a spawner overwrites the first four on every fighter it makes) ---
    AIPatrolMode patrolMode = AIPatrolMode::FollowTheRoute;
    EnvironmentAreaSettings* environmentAreaSettings = nullptr;
    ::AIFighterSpawner* AIFighterSpawner = nullptr; // none for a fighter placed by hand
    float patrolAroundSpawner_MaxDistance = 1000.0f;
    AIDifficultyMode difficultyMode = AIDifficultyMode::Easy;
    bool showCurrentState = false; // refresh currentState every frame (debugging)
    std::string currentState;

    // --- sibling systems, found at creation ---
    ::AIFighterFlightSystem* AIFighterFlightSystem() const { return m_Flight; }
    ::AIFighterAimSystem* AIFighterAimSystem() const { return m_Aim; }
    ::AIFighterMachineGunSystem* AIFighterMachineGunSystem() const { return m_Gun; }
    ::AIFighterMissileSystem* AIFighterMissileSystem() const { return m_Missiles; }
    ::AIFighterSensorSystem* AIFighterSensorSystem() const { return m_Sensor; }
    ::AIFighterLifeSystem* AIFighterLifeSystem() const { return m_Life; }
    ::RouteProgressTracker* RouteProgressTracker() const { return m_Tracker; }
    // True when all seven systems are there (else the fighter only flies level).
    bool HasAllSystems() const;

    // The machine; replaced each time it is built, null before the first frame.
    ::FiniteStateMachine* FiniteStateMachine() const { return m_FiniteStateMachine.get(); }

    // Called by the spawner right after spawning: the same mode restarts the
    // machine, another builds a new one (before the first frame it only
    // stores the mode, which the first frame's build then uses).
    void ResetDifficultyMode(AIDifficultyMode mode);

    AIDifficultyMode PreviousDifficultyMode() const { return m_Previous_DifficultyMode; }
    bool HasBeenInit() const { return m_HasBeenInit; }
    // The behaviour the fighter is in (Patrol before its first update).
    AIStateKind CurrentStateKind() const;
    // The side this fighter flies for: its spawner's faction, else its tag.
    AISide Side() const;

    // The die state's bookkeeping: true the first time in a life, so that a
    // death is counted and announced exactly once.
    bool TakeDeathLock();

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void FindSystems();
    void ResetSettings();
    void FSMInitialize();
    void CreateEasyMode();
    void CreateMediumMode();
    void CreateHardMode();

    ::AIFighterFlightSystem* m_Flight = nullptr;
    ::AIFighterAimSystem* m_Aim = nullptr;
    ::AIFighterMachineGunSystem* m_Gun = nullptr;
    ::AIFighterMissileSystem* m_Missiles = nullptr;
    ::AIFighterSensorSystem* m_Sensor = nullptr;
    ::AIFighterLifeSystem* m_Life = nullptr;
    ::RouteProgressTracker* m_Tracker = nullptr;
    std::unique_ptr<::FiniteStateMachine> m_FiniteStateMachine;
    AIDifficultyMode m_Previous_DifficultyMode = AIDifficultyMode::Easy;
    bool m_HasBeenInit = false;
    bool m_DeathLock = false;
    bool m_ReportedMissingSystems = false;
};
