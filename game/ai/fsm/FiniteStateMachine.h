#pragma once
// A small general-purpose finite state machine (the AI fighter's brain).
// It keeps the registered states, an entry and an exit pseudo-state, the
// default state the entry leads to, the end state that leads to the exit,
// and the current state. Each update first lets the current state take at
// most one transition, then updates whatever state is current.
//
// Ownership: states are handed in as std::shared_ptr and the machine keeps
// every state it was ever given alive until it is destroyed, even after
// DeleteState, because transitions of other states may still lead to a
// deleted state. States own their transitions; transitions share their
// condition objects. Nothing is shared between two machines.
//
// Misuse of the building operations is logged at error level and changes
// nothing. Single-threaded.

#include <memory>
#include <string>
#include <vector>

#include "game/ai/fsm/FSMEntry.h"
#include "game/ai/fsm/FSMExit.h"
#include "game/ai/fsm/FSMState.h"
#include "game/ai/fsm/FSMTransition.h"

class FiniteStateMachine {
public:
    using StateList = std::vector<std::shared_ptr<FSMState>>;

    FiniteStateMachine();
    ~FiniteStateMachine();
    FiniteStateMachine(const FiniteStateMachine&) = delete;
    FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

    // --- Building (before OnInitialize) ---
    void AddState(const std::shared_ptr<FSMState>& fsmState);
    // Unregisters the state; transitions of other states that lead to it
    // stay (and stay safe: the machine keeps the state alive).
    void DeleteState(const std::shared_ptr<FSMState>& fsmState);
    void SetDefaultState(const std::shared_ptr<FSMState>& fsmState);
    // Makes the state the end state and gives it a transition to the exit
    // on the array's conditions.
    void SetEndState(const std::shared_ptr<FSMState>& fsmState,
                     const FSMTransitionConditionArray& endStateToExitStateFSMTransitionConditionArray);
    std::shared_ptr<FSMTransition> CreateFSMStateToAnotherFSMStateTransition(
        const std::shared_ptr<FSMState>& fsmState, const std::shared_ptr<FSMState>& nextFSMState,
        const FSMTransitionConditionArray& fsmTransitionConditionArray);
    void DeleteFSMStateToAnotherFSMStateTransition(const std::shared_ptr<FSMState>& fsmState,
                                                   const std::shared_ptr<FSMTransition>& fsmTransition);
    // Fan-out: every state registered now (except the entry, the exit, the
    // target itself, the end state if already set, and the excluded ones)
    // gets a transition to `nextFSMState` at the end of its list. All those
    // transitions share the array's condition objects.
    void CreateAnyFSMStateToFSMStateTransition(const std::shared_ptr<FSMState>& nextFSMState,
                                               const FSMTransitionConditionArray& fsmTransitionConditionArray);
    void CreateAnyFSMStateToFSMStateTransition(const std::shared_ptr<FSMState>& nextFSMState,
                                               const StateList& excludeFSMStates,
                                               const FSMTransitionConditionArray& fsmTransitionConditionArray);

    // --- Running ---
    // Once per machine: links the entry to the default state, registers the
    // entry and the exit, and makes the entry current.
    void OnInitialize();
    // Back to the entry; the state left behind gets no OnExit.
    void OnRestart();
    // One transition step, then the update of the state current after it.
    void OnUpdate();
    void ExecuteCurrentFSMStateOnCheckTransition();
    void ExecuteCurrentFSMStateOnUpdate();
    // Class name of the current state; empty before OnInitialize.
    std::string OutputCurrentStateName() const;

    // --- Read-outs ---
    const StateList& FSMStateList() const { return m_FSMStateList; }
    FSMState* Entry() const { return m_Entry.get(); }
    FSMState* Exit() const { return m_Exit.get(); }
    FSMState* DefaultFSMState() const { return m_DefaultFSMState; }
    FSMState* EndFSMState() const { return m_EndFSMState; }
    FSMState* CurrentFSMState() const { return m_CurrentFSMState; }
    bool IsRegistered(const FSMState* fsmState) const;

private:
    // Keeps a state alive for the machine's lifetime.
    void Retain(const std::shared_ptr<FSMState>& fsmState);
    void FanOut(const std::shared_ptr<FSMState>& nextFSMState, const StateList* excludeFSMStates,
                const FSMTransitionConditionArray& fsmTransitionConditionArray);

    StateList m_FSMStateList;
    StateList m_RetainedStates;
    std::shared_ptr<FSMState> m_Entry;
    std::shared_ptr<FSMState> m_Exit;
    FSMState* m_DefaultFSMState = nullptr;
    FSMState* m_EndFSMState = nullptr;
    FSMState* m_CurrentFSMState = nullptr;
};
