#pragma once
// Keeps a distant unit from shrinking to a pixel or two: past the distance
// at which its model would drop below `minPixels` on the main camera's
// screen, a copy of the model's meshes, scaled about the unit's centre,
// keeps that apparent size (up to `maxScale`). Only the picture grows: the
// colliders, and so what the weapons can hit, stay as they are.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

class MinimumScreenSize : public engine::Component {
    ENGINE_COMPONENT(MinimumScreenSize)

    float minPixels = 14.0f; // smallest on-screen size of the model, screen pixels
    float maxScale = 10.0f;  // largest enlargement of the copy
    float radius = 0.0f;     // metres; 0 = measured from the model's meshes at start

    // The copy's current scale (1 while the model is big enough on screen).
    float CurrentScale() const { return m_Scale; }
    engine::SceneObject* Silhouette() const { return m_Copy; }
    float Radius() const { return radius; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void BuildCopy();
    engine::SceneObject* m_Copy = nullptr;
    float m_Scale = 1.0f;
};
