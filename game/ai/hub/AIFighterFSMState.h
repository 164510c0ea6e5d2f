#pragma once
// Base of the AI fighter's behaviour states: a state of the state machine
// that knows the fighter's hub, through which it reaches the fighter's
// systems. Each behaviour sets up all of its fields when entered, because a
// fighter recycled from inside the die state never runs the last OnExit.

#include "game/ai/fsm/FSMState.h"
#include "game/ai/hub/AICombatStats.h"

class AIFighterCenterControlSystem;

class AIFighterFSMState : public FSMState {
public:
    explicit AIFighterFSMState(AIFighterCenterControlSystem* aiFighterCenterControlSystem)
        : m_AIFighterCenterControlSystem(aiFighterCenterControlSystem) {}

    // Which behaviour this is, for the tally of time per state.
    virtual AIStateKind Kind() const = 0;

protected:
    AIFighterCenterControlSystem* m_AIFighterCenterControlSystem;
};
