#pragma once
// The machine's entry pseudo-state: current after initialising or
// restarting; its only transition (always true) leads to the default state.

#include <string>

#include "game/ai/fsm/FSMState.h"

class FSMEntry final : public FSMState {
public:
    std::string ToString() const override { return "FSMEntry"; }
};
