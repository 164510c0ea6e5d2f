#pragma once
// One outgoing edge of a state: the state it leads to and the conditions
// that must all hold, checked in the order they were added (the first
// false one ends the check). A transition holds its next state as a plain
// reference: the state machine keeps every state it was handed alive for
// its own lifetime, so a next state never dangles while the machine runs.
// The conditions are shared (std::shared_ptr); each transition has its own
// list of them.

#include <memory>
#include <string>
#include <vector>

#include "game/ai/fsm/IFSMTransitionCondition.h"

class FSMState;

using FSMTransitionConditionArray = std::vector<std::shared_ptr<IFSMTransitionCondition>>;

class FSMTransition final {
public:
    // Copies the array element by element through AddFSMTransitionCondition,
    // so a duplicate inside it is reported and kept once.
    FSMTransition(FSMState* nextFSMState, const FSMTransitionConditionArray& fsmTransitionConditionArray);

    FSMTransition(const FSMTransition&) = delete;
    FSMTransition& operator=(const FSMTransition&) = delete;

    // Appends the condition unless this transition already holds that very
    // object (or it is null); refusals are logged and change nothing.
    void AddFSMTransitionCondition(const std::shared_ptr<IFSMTransitionCondition>& fSMTransitionCondition);
    void RemoveFSMTransitionCondition(const std::shared_ptr<IFSMTransitionCondition>& fSMTransitionCondition);

    // True when every condition holds (also when there are none left).
    bool CheckTransitionList() const;

    FSMState* GetNextFSMState() const { return m_NextFSMState; }
    const FSMTransitionConditionArray& FSMTransitionConditionList() const { return m_FSMTransitionConditionList; }

    std::string ToString() const { return "FSMTransition"; }

private:
    FSMState* const m_NextFSMState;
    FSMTransitionConditionArray m_FSMTransitionConditionList;
};
