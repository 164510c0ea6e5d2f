#pragma once
// Keeps a fast-moving object from passing through solid colliders between
// frames: each frame a ray cast along the path moved since the last frame
// finds the first solid collider crossed and puts the object back in front
// of it, half its smallest size short of the surface. Which objects carry
// it is up to the scene and template data.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class FieldVisitor;
}

class DontGoThroughThings : public engine::Component {
    ENGINE_COMPONENT(DontGoThroughThings)

public:
    // The object's extent, in its own units.
    struct Bounds {
        engine::Vector3 center{0.0f, 0.0f, 0.0f};
        engine::Vector3 size{1.0f, 1.0f, 1.0f};

        void Fields(engine::FieldVisitor& v);
    };

    Bounds bounds;
    int32_t DontGoThroughLayerMask = -1;

    float BoundsMinSize() const { return m_BoundsMinSize; }
    const engine::Vector3& PreviousPosition() const { return m_PreviousPosition; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float m_BoundsMinSize = 0.0f;
    engine::Vector3 m_PreviousPosition{0.0f};
};
