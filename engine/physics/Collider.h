#pragma once
// Base of the shapes that take part in contacts and ray casts. A collider on
// an object with a Rigidbody, or below one (with no nearer body), is part of
// that body's shape; otherwise it is static geometry, which may still be
// moved through its Transform. Triggers are seen by ray casts (as the query
// asks) but never push or report contacts. The shape follows the object's
// world scale. A collider's offset from its body is taken when it joins the
// body; move the collider's object relative to the body and call
// Refresh() to have it re-read.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsPart;

enum class ColliderShape { Box, Sphere, Capsule, Heightfield };

class Collider : public Component {
public:
    virtual ColliderShape Shape() const = 0;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& center);

    // The body this collider belongs to while it is in a world, else null.
    Rigidbody* AttachedRigidbody() const;

    // Re-reads the shape and its placement relative to the body.
    void Refresh();

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool m_IsTrigger = false;
    Vector3 m_Center{0.0f};

private:
    friend class PhysicsWorld;
    friend struct PhysicsImpl;
    PhysicsWorld* m_World = nullptr;
    PhysicsPart* m_Part = nullptr;
};

} // namespace engine
