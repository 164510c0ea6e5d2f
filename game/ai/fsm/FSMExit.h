#pragma once
// The machine's exit pseudo-state: reached from the end state; it has no
// transitions and does nothing, so the machine rests there until restarted.

#include <string>

#include "game/ai/fsm/FSMState.h"

class FSMExit final : public FSMState {
public:
    std::string ToString() const override { return "FSMExit"; }
};
