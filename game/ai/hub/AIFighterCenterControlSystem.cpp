/*
 * Drives one fighter by building a state machine for its difficulty and stepping it each frame.
 * Awake looks up the sibling systems, Start builds the machine, and later enables restart it, so a
 * pooled fighter begins a new life with the same states. ResetDifficultyMode either restarts or
 * rebuilds, depending on the mode the present machine was built for. After each step, Update
 * credits the frame's time to the fighter's side and behaviour in AICombatStats.
 */
#include "game/ai/hub/AIFighterCenterControlSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/fsm/FiniteStateMachine.h"
#include "game/ai/hub/AIFighterFSMState.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/flow/EnvironmentAreaSettings.h"

using engine::Field;
using engine::Log;

AIFighterCenterControlSystem::AIFighterCenterControlSystem() = default;
AIFighterCenterControlSystem::~AIFighterCenterControlSystem() = default;

void AIFighterCenterControlSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "patrolMode", patrolMode);
    Field(v, "environmentAreaSettings", environmentAreaSettings);
    Field(v, "AIFighterSpawner", AIFighterSpawner);
    Field(v, "patrolAroundSpawner_MaxDistance", patrolAroundSpawner_MaxDistance);
    Field(v, "difficultyMode", difficultyMode);
    Field(v, "showCurrentState", showCurrentState);
    Field(v, "currentState", currentState);
}

void AIFighterCenterControlSystem::TraceFields(engine::FieldVisitor& v) {
    // The name comes from the machine itself because the currentState field is refreshed just
    // while showCurrentState is on. Without a machine the trace gets an empty string.
    std::string state = m_FiniteStateMachine ? m_FiniteStateMachine->OutputCurrentStateName() : std::string();
    Field(v, "currentState", state);
    Field(v, "difficultyMode", difficultyMode);
}

// ---------------------------------------------------------------- systems

void AIFighterCenterControlSystem::FindSystems() {
    engine::SceneObject* o = GetObject();
    m_Flight = o->GetComponent<::AIFighterFlightSystem>();
    m_Aim = o->GetComponent<::AIFighterAimSystem>();
    m_Gun = o->GetComponent<::AIFighterMachineGunSystem>();
    m_Missiles = o->GetComponent<::AIFighterMissileSystem>();
    m_Sensor = o->GetComponent<::AIFighterSensorSystem>();
    m_Life = o->GetComponent<::AIFighterLifeSystem>();
    m_Tracker = o->GetComponent<::RouteProgressTracker>();
}

bool AIFighterCenterControlSystem::HasAllSystems() const {
    return m_Flight && m_Aim && m_Gun && m_Missiles && m_Sensor && m_Life && m_Tracker;
}

// The entry and exit must be ruled out before the cast, since they are not AIFighterFSMState
// objects and static_cast checks nothing at run time. For the same reason, every state a mode
// builder adds has to derive from AIFighterFSMState.
AIStateKind AIFighterCenterControlSystem::CurrentStateKind() const {
    if (!m_FiniteStateMachine) return AIStateKind::Patrol;
    FSMState* s = m_FiniteStateMachine->CurrentFSMState();
    if (!s || s == m_FiniteStateMachine->Entry()) return AIStateKind::Patrol;
    if (s == m_FiniteStateMachine->Exit()) return AIStateKind::Die;
    return static_cast<AIFighterFSMState*>(s)->Kind();
}

// A living spawner decides; the tag counts just when there is none or it has been destroyed. A tag
// other than "Ally" means Enemy.
AISide AIFighterCenterControlSystem::Side() const {
    if (AIFighterSpawner && engine::Alive(AIFighterSpawner))
        return AIFighterSpawner->faction == AIFighterSpawner::AIFaction::Ally ? AISide::Ally : AISide::Enemy;
    return GetObject()->Tag() == "Ally" ? AISide::Ally : AISide::Enemy;
}

// Later calls return false until ResetSettings or ResetDifficultyMode clears the lock for a new
// life.
bool AIFighterCenterControlSystem::TakeDeathLock() {
    if (m_DeathLock) return false;
    m_DeathLock = true;
    return true;
}

// ---------------------------------------------------------------- lifecycle

void AIFighterCenterControlSystem::Awake() { FindSystems(); }

// The first enable comes before Start, while m_HasBeenInit is still false, so the build waits and
// a spawner has time to set the fields.
void AIFighterCenterControlSystem::OnEnable() {
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterCenterControlSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

// Clears the death lock even for an incomplete fighter. A restart here keeps the existing machine
// without looking at difficultyMode, so a change of mode on an initialised fighter has to go
// through ResetDifficultyMode.
void AIFighterCenterControlSystem::ResetSettings() {
    m_DeathLock = false;
    if (!HasAllSystems()) {
        if (!m_ReportedMissingSystems) {
            m_ReportedMissingSystems = true;
            Log::Error("AIFighterCenterControlSystem on {0}: the fighter lacks one of its seven systems "
                       "(flight, route tracker, aim, sensor, missiles, gun, life); it only flies level",
                       Name());
        }
        if (m_Flight) m_Flight->FlightSystemInterface(true);
        // Returning here leaves the machine null, which makes Update do nothing for this fighter.
        return;
    }
    if (m_HasBeenInit && m_FiniteStateMachine)
        m_FiniteStateMachine->OnRestart();
    else
        FSMInitialize();
}

void AIFighterCenterControlSystem::ResetDifficultyMode(AIDifficultyMode mode) {
    difficultyMode = mode;
    m_DeathLock = false;
    if (!m_HasBeenInit || !HasAllSystems()) return;
    // The comparison uses the mode of the last build, because difficultyMode has just been
    // overwritten. A machine built for Easy restarts on Easy but is replaced on Hard.
    if (mode == m_Previous_DifficultyMode && m_FiniteStateMachine)
        m_FiniteStateMachine->OnRestart();
    else
        FSMInitialize();
}

// Assigning the new machine destroys the old one and releases its states, so this must not be
// reached from inside a running state's own update. A mode that is neither Medium nor Easy gets
// the Hard machine.
void AIFighterCenterControlSystem::FSMInitialize() {
    m_FiniteStateMachine = std::make_unique<::FiniteStateMachine>();
    if (difficultyMode == AIDifficultyMode::Medium)
        CreateMediumMode();
    else if (difficultyMode == AIDifficultyMode::Easy)
        CreateEasyMode();
    else
        CreateHardMode();
    // Must follow the builder, which sets the default state that the entry is linked to here.
    m_FiniteStateMachine->OnInitialize();
    m_Previous_DifficultyMode = difficultyMode;
}

// The debug name is taken before the step and the time is credited after it. If patrol turns into
// chase in a frame of 0.02 s, currentState still reads patrol, while the whole 0.02 s goes to
// Chase.
void AIFighterCenterControlSystem::Update() {
    if (!m_FiniteStateMachine) return;
    if (showCurrentState) currentState = m_FiniteStateMachine->OutputCurrentStateName();
    m_FiniteStateMachine->OnUpdate();
    AICombatStats::AddStateTime(Side(), CurrentStateKind(), engine::Time::DeltaTime());
}
