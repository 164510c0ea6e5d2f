#pragma once
// The condition that always holds: the machine's entry state uses one to
// lead straight to the default state on the first update.

#include <string>

#include "game/ai/fsm/IFSMTransitionCondition.h"

class FSMDefaultTransitionCondition final : public IFSMTransitionCondition {
public:
    bool CheckCondition() override { return true; }
    std::string ToString() const override { return "FSMDefaultTransitionCondition"; }
};
