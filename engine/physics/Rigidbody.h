#pragma once
// A simulated body. Dynamic bodies are moved by the physics (gravity,
// velocity, forces, contacts) and write their pose to the Transform each
// fixed step; kinematic bodies are moved by code (their Transform or
// MovePosition/MoveRotation) and push dynamic bodies without being pushed.
// The body's shape is every collider on its object and on descendants that
// have no body of their own.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes the simulation may not move or turn the body along (bit flags).
enum RigidbodyConstraints : int32_t {
    CONSTRAINTS_NONE = 0,
    FREEZE_POSITION_X = 1 << 1,
    FREEZE_POSITION_Y = 1 << 2,
    FREEZE_POSITION_Z = 1 << 3,
    FREEZE_ROTATION_X = 1 << 4,
    FREEZE_ROTATION_Y = 1 << 5,
    FREEZE_ROTATION_Z = 1 << 6,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)

    float Mass() const { return m_Mass; }
    void SetMass(float mass); // > 0; other values are refused with an error
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool on);
    // Off: the body takes part in no contacts (it still moves and is still
    // seen by ray casts).
    bool DetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool on);
    int32_t Constraints() const { return m_Constraints; }
    void SetConstraints(int32_t flags);

    // World velocity in m/s. A kinematic body reports the velocity of its
    // last step's motion; setting it has no effect on a kinematic body.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    // World angular velocity in radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Moves a kinematic body to the pose at the next fixed step (a dynamic
    // body is placed there at once).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsImpl;

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_DetectCollisions = true;
    int32_t m_Constraints = CONSTRAINTS_NONE;
    // Kept while the body is not in a world, applied when it joins one.
    Vector3 m_Velocity{0.0f};
    Vector3 m_AngularVelocity{0.0f};

    PhysicsWorld* m_World = nullptr;
    PhysicsBody* m_Body = nullptr;
};

} // namespace engine
