#pragma once
// Base of every state of the state machine. A state owns its outgoing
// transitions (std::shared_ptr, so a caller may keep the one it built and
// still change its conditions); their order is their priority. Derived
// states override OnEnter, OnUpdate and OnExit; OnCheckTransition picks the
// first transition that holds and remembers where it leads.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/ai/fsm/FSMTextForm.h"
#include "game/ai/fsm/FSMTransition.h"
#include "game/ai/fsm/IFSMTransitionCondition.h"

class FSMState {
public:
    using TransitionList = std::vector<std::shared_ptr<FSMTransition>>;

    FSMState() = default;
    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // Property FSMTransitionList: outgoing transitions in priority order.
    // A replacement list drops (and reports) null entries.
    const TransitionList& FSMTransitionList() const { return m_FSMTransitionList; }
    void SetFSMTransitionList(TransitionList fsmTransitionList);

    // Appends a transition to `nextFSMState` holding the array's conditions
    // (copied; the array may be dropped after). Refused, with a log line and
    // a null result, for a missing next state or an empty array or one with
    // a null element. `nextFSMState` must outlive the transition (the
    // machine guarantees that for the states it holds).
    std::shared_ptr<FSMTransition> AddTransition(FSMState* nextFSMState,
                                                 const FSMTransitionConditionArray& fsmTransitionConditionArray);
    void DeleteTransition(const std::shared_ptr<FSMTransition>& fSMTransition);

    // The state chosen by the latest successful OnCheckTransition.
    FSMState* GetToNextFSMState() const { return m_ToNextFSMState; }

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    // First transition (in list order) whose conditions hold: remembers its
    // next state and returns true; later transitions are not evaluated.
    virtual bool OnCheckTransition();
    virtual void OnExit() {}

    // Name in log messages and the current-state read-out: the class name.
    virtual std::string ToString() const { return FSMClassName(typeid(*this)); }

private:
    TransitionList m_FSMTransitionList;
    FSMState* m_ToNextFSMState = nullptr;
};
