/*
 * Runs a set of states, of which one is current, and moves between them along their transitions.
 * Callers add states first, then name the default and end states and create transitions, since
 * those calls refuse unregistered states; OnInitialize then links the entry state to the default
 * one, and OnUpdate drives the machine. Transitions and the current, default and end states are
 * plain pointers, kept valid by m_RetainedStates and the two pseudo-state members.
 */
#include "game/ai/fsm/FiniteStateMachine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ai/fsm/FSMDefaultTransitionCondition.h"

// Both pseudo-states exist from the start, so SetEndState can lead to m_Exit before OnInitialize
// registers it.
FiniteStateMachine::FiniteStateMachine()
    : m_Entry(std::make_shared<FSMEntry>()), m_Exit(std::make_shared<FSMExit>()) {}

FiniteStateMachine::~FiniteStateMachine() = default;

bool FiniteStateMachine::IsRegistered(const FSMState* fsmState) const {
    return fsmState && std::any_of(m_FSMStateList.begin(), m_FSMStateList.end(),
                                   [fsmState](const auto& s) { return s.get() == fsmState; });
}

// Holds on to a state even after DeleteState, because transitions and the current-state pointer
// may still lead to it. The search avoids a second entry when a deleted state is added again; the
// entry and exit states are owned by their own members.
void FiniteStateMachine::Retain(const std::shared_ptr<FSMState>& fsmState) {
    if (fsmState == m_Entry || fsmState == m_Exit) return;
    if (std::find(m_RetainedStates.begin(), m_RetainedStates.end(), fsmState) == m_RetainedStates.end())
        m_RetainedStates.push_back(fsmState);
}

void FiniteStateMachine::AddState(const std::shared_ptr<FSMState>& fsmState) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return;
    }
    if (IsRegistered(fsmState.get())) {
        engine::Log::Error("The finite state machine already have the state:{0}", fsmState->ToString());
        return;
    }
    m_FSMStateList.push_back(fsmState);
    Retain(fsmState);
}

void FiniteStateMachine::DeleteState(const std::shared_ptr<FSMState>& fsmState) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return;
    }
    auto found = std::find(m_FSMStateList.begin(), m_FSMStateList.end(), fsmState);
    if (found == m_FSMStateList.end()) {
        engine::Log::Error("The finite state machine do not have the state:{0}", fsmState->ToString());
        return;
    }
    // Only the registration ends here. Transitions into this state still fire, and if it is
    // current it goes on running until one of its own transitions leaves it.
    m_FSMStateList.erase(found);
}

void FiniteStateMachine::SetDefaultState(const std::shared_ptr<FSMState>& fsmState) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return;
    }
    if (!IsRegistered(fsmState.get())) {
        engine::Log::Error("The {0} is not exist", fsmState->ToString());
        return;
    }
    // Read only by OnInitialize, so a change made after that does not redirect the entry state.
    m_DefaultFSMState = fsmState.get();
}

void FiniteStateMachine::SetEndState(const std::shared_ptr<FSMState>& fsmState,
                                     const FSMTransitionConditionArray& endStateToExitStateFSMTransitionConditionArray) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return;
    }
    if (!IsRegistered(fsmState.get())) {
        engine::Log::Error("The {0} is not exist", fsmState->ToString());
        return;
    }
    // Set before FanOut is used, this also keeps the end state from receiving the transitions made
    // there.
    m_EndFSMState = fsmState.get();
    // With an empty array, or one holding a null, AddTransition logs and adds nothing, but the
    // state still counts as the end state.
    fsmState->AddTransition(m_Exit.get(), endStateToExitStateFSMTransitionConditionArray);
}

std::shared_ptr<FSMTransition> FiniteStateMachine::CreateFSMStateToAnotherFSMStateTransition(
    const std::shared_ptr<FSMState>& fsmState, const std::shared_ptr<FSMState>& nextFSMState,
    const FSMTransitionConditionArray& fsmTransitionConditionArray) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return nullptr;
    }
    if (!IsRegistered(fsmState.get())) {
        engine::Log::Error("The fsmState:{0} is not exist", fsmState->ToString());
        return nullptr;
    }
    if (!nextFSMState) {
        engine::Log::Error("nextFSMState can not be null");
        return nullptr;
    }
    if (!IsRegistered(nextFSMState.get())) {
        engine::Log::Error("The nextFSMState:{0} is not exist", nextFSMState->ToString());
        return nullptr;
    }
    // May still return null, as AddTransition checks the condition array itself.
    return fsmState->AddTransition(nextFSMState.get(), fsmTransitionConditionArray);
}

void FiniteStateMachine::DeleteFSMStateToAnotherFSMStateTransition(const std::shared_ptr<FSMState>& fsmState,
                                                                   const std::shared_ptr<FSMTransition>& fsmTransition) {
    if (!fsmState) {
        engine::Log::Error("the fsmState can not be null");
        return;
    }
    if (!IsRegistered(fsmState.get())) {
        engine::Log::Error("The fsmState:{0} is not exist", fsmState->ToString());
        return;
    }
    fsmState->DeleteTransition(fsmTransition);
}

void FiniteStateMachine::CreateAnyFSMStateToFSMStateTransition(
    const std::shared_ptr<FSMState>& nextFSMState, const FSMTransitionConditionArray& fsmTransitionConditionArray) {
    // A null exclusion list means that no further states are left out.
    FanOut(nextFSMState, nullptr, fsmTransitionConditionArray);
}

void FiniteStateMachine::CreateAnyFSMStateToFSMStateTransition(
    const std::shared_ptr<FSMState>& nextFSMState, const StateList& excludeFSMStates,
    const FSMTransitionConditionArray& fsmTransitionConditionArray) {
    FanOut(nextFSMState, &excludeFSMStates, fsmTransitionConditionArray);
}

void FiniteStateMachine::FanOut(const std::shared_ptr<FSMState>& nextFSMState, const StateList* excludeFSMStates,
                                const FSMTransitionConditionArray& fsmTransitionConditionArray) {
    if (!nextFSMState) {
        engine::Log::Error("nextFSMState can not be null");
        return;
    }
    if (!IsRegistered(nextFSMState.get())) {
        engine::Log::Error("The nextFSMState:{0} is not exist", nextFSMState->ToString());
        return;
    }
    // Covers only the states registered at this moment; one added later gets no such transition.
    for (const auto& s : m_FSMStateList) {
        // Leaving out the target itself stops it from exiting and re-entering for as long as the
        // conditions hold. With A, B, C and the end state registered and C as target, only A and B
        // get a transition.
        if (s == m_Entry || s == m_Exit || s == nextFSMState || s.get() == m_EndFSMState) continue;
        if (excludeFSMStates &&
            std::find(excludeFSMStates->begin(), excludeFSMStates->end(), s) != excludeFSMStates->end())
            continue;
        // Each source state gets its own transition, but all of them share the same condition
        // objects, so state kept inside a condition is shared too.
        s->AddTransition(nextFSMState.get(), fsmTransitionConditionArray);
    }
}

void FiniteStateMachine::OnInitialize() {
    // Needs the default state set beforehand: AddTransition refuses a null one, and the machine
    // would then rest in the entry state. Call this once, since a repeat appends another
    // transition; OnRestart is the way back to the entry state.
    m_Entry->AddTransition(m_DefaultFSMState, {std::make_shared<FSMDefaultTransitionCondition>()});
    AddState(m_Entry);
    AddState(m_Exit);
    m_CurrentFSMState = m_Entry.get();
}

// The state being left gets no OnExit. The next OnUpdate passes through the entry state and calls
// OnEnter on the default one.
void FiniteStateMachine::OnRestart() { m_CurrentFSMState = m_Entry.get(); }

void FiniteStateMachine::OnUpdate() {
    // Checking first lets a newly entered state update in the same call: the first OnUpdate after
    // initialising runs OnEnter and then OnUpdate of the default state. At most one transition is
    // taken per call.
    ExecuteCurrentFSMStateOnCheckTransition();
    ExecuteCurrentFSMStateOnUpdate();
}

void FiniteStateMachine::ExecuteCurrentFSMStateOnCheckTransition() {
    FSMState* previous = m_CurrentFSMState;
    if (!previous) {
        // Without a current state there is nothing to leave or enter.
        engine::Log::Error("The finite state machine has not been initialized");
        return;
    }
    if (!previous->OnCheckTransition()) return;
    FSMState* next = previous->GetToNextFSMState();
    if (!next) {
        // Only a state whose own OnCheckTransition reports success without
        // choosing a state gets here; stay rather than lose the current state.
        engine::Log::Error("nextFSMState can not be null");
        return;
    }
    // During OnExit the old state is still current. The pointer moves before OnEnter, so the name
    // read-out is already right there and a restart requested from OnEnter is not overwritten. A
    // transition from a state to itself runs both calls as well.
    previous->OnExit();
    m_CurrentFSMState = next;
    next->OnEnter();
}

void FiniteStateMachine::ExecuteCurrentFSMStateOnUpdate() {
    // The missing-initialisation error is reported once per update, by the
    // transition step.
    if (m_CurrentFSMState) m_CurrentFSMState->OnUpdate();
}

std::string FiniteStateMachine::OutputCurrentStateName() const {
    // Gives an empty string while there is no current state.
    return m_CurrentFSMState ? m_CurrentFSMState->ToString() : std::string();
}
