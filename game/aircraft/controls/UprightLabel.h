#pragma once
// Keeps a label readable inside a mirrored layout: the left-handed touch
// layout flips its panel, and text flipped with it would read backwards.
#include "engine/core/Component.h"

class UprightLabel : public engine::Component {
    ENGINE_COMPONENT(UprightLabel)
protected:
    void LateUpdate() override;
};
