/*
 * Eases the transform towards its target each frame and restores the pose captured in Awake on
 * disable. Each step starts from the transform's present pose, so the motion slows as it nears the
 * end.
 */
#include "game/aircraft/animation/PlaneAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void PlaneAnimation::Fields(engine::FieldVisitor& v) {
    Field(v, "finalPosition", finalPosition);
    Field(v, "initialPosition", initialPosition);
    Field(v, "initialRotation", initialRotation);
    Field(v, "currentRotation", currentRotation);
    Field(v, "lerpSpeed", lerpSpeed);
}

void PlaneAnimation::Awake() {
    engine::Transform* t = GetTransform();
    initialPosition = t->LocalPosition();
    initialRotation = t->LocalEulerAngles();
}

void PlaneAnimation::Update() {
    engine::Transform* t = GetTransform();
    // Fraction of the remaining way covered this frame: 0.02 s at speed 5 gives 0.1. The clamp
    // stops a long frame from overshooting and a negative speed from moving the model away.
    const float k = std::clamp(engine::Time::DeltaTime() * lerpSpeed, 0.0f, 1.0f);
    t->SetLocalPosition(glm::mix(t->LocalPosition(), finalPosition, k));
    currentRotation = t->LocalEulerAngles();
    currentRotation.z = currentRotation.z + (0.0f - currentRotation.z) * k;
    t->SetLocalEulerAngles(currentRotation);
}

void PlaneAnimation::OnDisable() {
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(initialPosition);
    t->SetLocalEulerAngles(initialRotation);
}
