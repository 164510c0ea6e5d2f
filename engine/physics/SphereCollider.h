#pragma once
// A sphere of `radius` around `center` (scaled by the largest scale axis).

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)

    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    void Fields(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
};

} // namespace engine
