#pragma once
// An oriented box of `size` (full edge lengths) around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)

    ColliderShape Shape() const override { return ColliderShape::Box; }
    const Vector3& Size() const { return m_Size; }
    void SetSize(const Vector3& size);
    void Fields(FieldVisitor& v) override;

private:
    Vector3 m_Size{1.0f};
};

} // namespace engine
