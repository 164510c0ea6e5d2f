#pragma once
// A test that a transition of the state machine needs to hold before it
// fires. Conditions keep no machine state of their own, so one condition
// object may be shared by many transitions (and is, by fan-outs); they are
// held through std::shared_ptr by every transition that uses them.

#include <string>
#include <typeinfo>

#include "game/ai/fsm/FSMTextForm.h"

class IFSMTransitionCondition {
public:
    virtual ~IFSMTransitionCondition() = default;

    virtual bool CheckCondition() = 0;

    // Name in log messages: the class name.
    virtual std::string ToString() const { return FSMClassName(typeid(*this)); }
};
