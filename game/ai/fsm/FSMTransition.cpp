/*
 * Holds the conditions that guard one edge between two states and combines them as a logical AND.
 * The constructor and later callers both add through AddFSMTransitionCondition, which keeps nulls
 * and repeats out, so CheckTransitionList can call every entry without testing it.
 */
#include "game/ai/fsm/FSMTransition.h"

#include <algorithm>

#include "engine/core/Log.h"

FSMTransition::FSMTransition(FSMState* nextFSMState, const FSMTransitionConditionArray& fsmTransitionConditionArray)
    : m_NextFSMState(nextFSMState) {
    m_FSMTransitionConditionList.reserve(fsmTransitionConditionArray.size());
    // Refused elements are logged and skipped, so the list can end up shorter than the array.
    for (const auto& condition : fsmTransitionConditionArray) AddFSMTransitionCondition(condition);
}

void FSMTransition::AddFSMTransitionCondition(const std::shared_ptr<IFSMTransitionCondition>& fSMTransitionCondition) {
    if (!fSMTransitionCondition) {
        // A null condition would be dereferenced by every check.
        engine::Log::Error("The fsmTransition : {0} can not have a null fSMTransitionCondition", ToString());
        return;
    }
    // Compares pointers: two separate objects of the same condition class are both accepted.
    auto found = std::find(m_FSMTransitionConditionList.begin(), m_FSMTransitionConditionList.end(),
                           fSMTransitionCondition);
    if (found != m_FSMTransitionConditionList.end()) {
        engine::Log::Error("The fsmTransition : {0} aleady have the fSMTransitionCondition : {1}", ToString(),
                           fSMTransitionCondition->ToString());
        return;
    }
    m_FSMTransitionConditionList.push_back(fSMTransitionCondition);
}

void FSMTransition::RemoveFSMTransitionCondition(
    const std::shared_ptr<IFSMTransitionCondition>& fSMTransitionCondition) {
    // A null argument is treated as not found, so it ends in the same log line with a placeholder
    // text.
    auto found = fSMTransitionCondition ? std::find(m_FSMTransitionConditionList.begin(),
                                                    m_FSMTransitionConditionList.end(), fSMTransitionCondition)
                                        : m_FSMTransitionConditionList.end();
    if (found == m_FSMTransitionConditionList.end()) {
        engine::Log::Error("The fsmTransition : {0} do not have the fSMTransitionCondition : {1}", ToString(),
                           fSMTransitionCondition ? fSMTransitionCondition->ToString() : std::string(FSM_NULL_TEXT));
        return;
    }
    // Even the last condition may be removed; the transition then holds whenever it is checked.
    m_FSMTransitionConditionList.erase(found);
}

bool FSMTransition::CheckTransitionList() const {
    for (const auto& condition : m_FSMTransitionConditionList) {
        // Conditions after the first false one are not called, so one that counts or times its own
        // calls cannot rely on running in every check.
        if (!condition->CheckCondition()) return false;
    }
    return true;
}
