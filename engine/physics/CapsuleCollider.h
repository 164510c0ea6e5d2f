#pragma once
// A capsule around `center` along a local axis (0 = x, 1 = y, 2 = z);
// `height` is the full length including both caps (at least 2 x radius).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)

    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis); // 0, 1 or 2; other values are refused with an error
    void Fields(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

} // namespace engine
