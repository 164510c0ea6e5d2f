/*
 * Keeps a state's outgoing transitions in priority order and picks the one to take. The editing
 * methods keep null entries out of the list, which lets OnCheckTransition call each transition
 * without testing it. A successful check stores the next state for the caller to fetch through
 * GetToNextFSMState.
 */
#include "game/ai/fsm/FSMState.h"

#include <algorithm>

#include "engine/core/Log.h"

void FSMState::SetFSMTransitionList(TransitionList fsmTransitionList) {
    // The remaining entries keep their order and so their priority: {A, null, B} becomes {A, B}.
    // However many nulls there are, one line is logged.
    auto firstNull = std::remove(fsmTransitionList.begin(), fsmTransitionList.end(), nullptr);
    if (firstNull != fsmTransitionList.end()) {
        engine::Log::Error("FSMTransition can not be null");
        fsmTransitionList.erase(firstNull, fsmTransitionList.end());
    }
    m_FSMTransitionList = std::move(fsmTransitionList);
}

std::shared_ptr<FSMTransition> FSMState::AddTransition(FSMState* nextFSMState,
                                                       const FSMTransitionConditionArray& fsmTransitionConditionArray) {
    if (!nextFSMState) {
        engine::Log::Error("nextFSMState can not be null");
        return nullptr;
    }
    if (fsmTransitionConditionArray.empty()) {
        engine::Log::Error("FSMTransitionConditionArray can not be null or Empty");
        return nullptr;
    }
    // A null element would leave a transition with fewer conditions than
    // asked for (with none at all it would fire on every update).
    if (std::find(fsmTransitionConditionArray.begin(), fsmTransitionConditionArray.end(), nullptr) !=
        fsmTransitionConditionArray.end()) {
        engine::Log::Error("FSMTransitionConditionArray can not contain a null fSMTransitionCondition");
        return nullptr;
    }
    auto transition = std::make_shared<FSMTransition>(nextFSMState, fsmTransitionConditionArray);
    // Goes to the end, so it is tried after the transitions added earlier.
    m_FSMTransitionList.push_back(transition);
    return transition;
}

void FSMState::DeleteTransition(const std::shared_ptr<FSMTransition>& fSMTransition) {
    if (!fSMTransition) {
        engine::Log::Error("FSMTransition can not be null");
        return;
    }
    // Matches the very object, not an equal one, so the caller needs the pointer AddTransition
    // returned or one from the list.
    auto found = std::find(m_FSMTransitionList.begin(), m_FSMTransitionList.end(), fSMTransition);
    if (found == m_FSMTransitionList.end()) {
        engine::Log::Error("{0} do not have the fSMTransition : {1}", ToString(), fSMTransition->ToString());
        return;
    }
    m_FSMTransitionList.erase(found);
}

bool FSMState::OnCheckTransition() {
    // Conditions run inside this loop and must not add or delete transitions of this same state,
    // as that would invalidate the iteration.
    for (const auto& transition : m_FSMTransitionList) {
        if (transition->CheckTransitionList()) {
            m_ToNextFSMState = transition->GetNextFSMState();
            return true;
        }
    }
    // m_ToNextFSMState still holds the choice of an earlier success, so it means something only
    // after a true result.
    return false;
}
