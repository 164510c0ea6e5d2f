#pragma once
// Keeps the gun's cross-hair where the rounds go: each frame, after the
// camera has moved, it puts its UI element over the point `distance` metres
// ahead of the muzzle as the main camera sees it, and hides the cross-hair
// while that point is behind the camera.

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

class GunSight : public engine::Component {
    ENGINE_COMPONENT(GunSight)

    engine::Transform* muzzle = nullptr;
    engine::RectTransform* sight = nullptr; // moved inside its parent, a full-screen element
    float distance = 600.0f;                // metres ahead of the muzzle

    void Fields(engine::FieldVisitor& v) override;

protected:
    void LateUpdate() override;
};
