#pragma once
// Lets a model settle smoothly into a fixed local position with its bank
// levelled (menu and showcase models), and puts it back where it was when
// the component is disabled. The bank is eased as a plain number of
// degrees in 0..360, so a bank of 350 swings back through 180 to 0.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

class PlaneAnimation : public engine::Component {
    ENGINE_COMPONENT(PlaneAnimation)

public:
    engine::Vector3 finalPosition{0, 0, 0}; // local
    engine::Vector3 initialPosition{0, 0, 0};
    engine::Vector3 initialRotation{0, 0, 0};
    engine::Vector3 currentRotation{0, 0, 0};
    float lerpSpeed = 0.0f; // 1/s

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};
