#pragma once
// Two buttons' worth of access to the rating prompt: count a significant
// event, or show the rate-us dialog now.

#include "engine/core/Component.h"

class Sample : public engine::Component {
    ENGINE_COMPONENT(Sample)
public:
    void IncreaseEvent();
    void ShowRatePopup();
};
