/*
 * Holds a body's settings and passes changes on to its Bullet body. Setters check the value, store
 * it and, while the body is registered, have the world apply it; refused values are logged and the
 * old ones stay. Velocities live in the Bullet body once it exists and in the fields before that.
 * OnEnable registers with the current world, and OnDisable or OnDestroy takes the body out again.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Null while the body is unregistered, and also between AddBody and the first sync, when the
// entity exists without a Bullet object.
btRigidBody* Native(PhysicsBody* e) { return e && e->object ? static_cast<btRigidBody*>(e->object) : nullptr; }

// Frozen axes also hold velocities set directly (Bullet's factors apply to
// forces and contacts only).
Vector3 Unfrozen(const Vector3& v, int32_t c, int32_t fx, int32_t fy, int32_t fz) {
    return Vector3((c & fx) ? 0.0f : v.x, (c & fy) ? 0.0f : v.y, (c & fz) ? 0.0f : v.z);
}
} // namespace

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        Log::Error("Rigidbody mass on {0} must be positive", Name());
        return;
    }
    m_Mass = mass;
    if (m_World) m_World->BodySettingsChanged(this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody drag on {0} must not be negative", Name());
        return;
    }
    // Nothing to push: FixedStep reads the drag fields at each step.
    m_Drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody angular drag on {0} must not be negative", Name());
        return;
    }
    m_AngularDrag = drag;
}

void Rigidbody::SetUseGravity(bool on) {
    m_UseGravity = on;
    if (m_World) m_World->BodySettingsChanged(this);
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == m_IsKinematic) return;
    m_IsKinematic = on;
    if (m_World) m_World->BodySettingsChanged(this);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (on == m_DetectCollisions) return;
    m_DetectCollisions = on;
    if (m_World) m_World->BodySettingsChanged(this);
}

void Rigidbody::SetConstraints(int32_t flags) {
    m_Constraints = flags & FREEZE_ALL;
    if (m_World) m_World->BodySettingsChanged(this);
    // Setting the current velocities again clears the newly frozen axes at once: (3, 4, 0) with
    // FREEZE_POSITION_Y becomes (3, 0, 0). The setters ignore kinematic bodies, so those are
    // skipped.
    if (!m_IsKinematic) {
        SetVelocity(Velocity());
        SetAngularVelocity(AngularVelocity());
    }
}

// The field can lag behind the simulation while a Bullet body exists, so the live value is
// preferred. RemoveBody copies it back to the field.
Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* b = Native(m_Body)) return FromBt(b->getLinearVelocity());
    return m_Velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Log::Error("Rigidbody velocity on {0} must be finite", Name());
        return;
    }
    if (m_IsKinematic) return; // a kinematic body moves only as code moves it
    m_Velocity = Unfrozen(v, m_Constraints, FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z);
    if (btRigidBody* b = Native(m_Body)) {
        b->setLinearVelocity(ToBt(m_Velocity));
        b->setInterpolationLinearVelocity(ToBt(m_Velocity));
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = Native(m_Body)) return FromBt(b->getAngularVelocity());
    return m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) {
        Log::Error("Rigidbody angular velocity on {0} must be finite", Name());
        return;
    }
    if (m_IsKinematic) return;
    m_AngularVelocity = Unfrozen(w, m_Constraints, FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z);
    if (btRigidBody* b = Native(m_Body)) b->setAngularVelocity(ToBt(m_AngularVelocity));
}

// A registered kinematic body keeps the target until the next fixed step, which measures its
// velocity from the move; a second call before then replaces the first. In other cases the
// Transform is set at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) {
        Log::Error("Rigidbody MovePosition on {0} needs a finite position", Name());
        return;
    }
    if (!m_IsKinematic || !m_Body) {
        GetTransform()->SetPosition(position);
        return;
    }
    m_Body->movePosition = position;
    m_Body->hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // A rotation of almost zero length cannot be normalised, so it is refused like a non-finite
    // one.
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z) || glm::length(rotation) < 1e-6f) {
        Log::Error("Rigidbody MoveRotation on {0} needs a finite rotation", Name());
        return;
    }
    Quaternion q = glm::normalize(rotation);
    if (!m_IsKinematic || !m_Body) {
        GetTransform()->SetRotation(q);
        return;
    }
    m_Body->moveRotation = q;
    m_Body->hasMoveRotation = true;
}

// Force and Acceleration add up in Bullet until the next step and are lost if there is no Bullet
// body yet. Impulse and VelocityChange go through SetVelocity, so they also work before the first
// sync and respect frozen axes. An impulse of 10 on mass 4 adds 2.5 to the speed.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody AddForce on {0} needs a finite force", Name());
        return;
    }
    if (m_IsKinematic) return;
    btRigidBody* b = Native(m_Body);
    switch (mode) {
    case ForceMode::Force:
        if (b) b->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        if (b) b->applyCentralForce(ToBt(force * m_Mass));
        break;
    case ForceMode::Impulse:
        SetVelocity(Velocity() + force / m_Mass);
        break;
    case ForceMode::VelocityChange:
        SetVelocity(Velocity() + force);
        break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("Rigidbody AddTorque on {0} needs a finite torque", Name());
        return;
    }
    if (m_IsKinematic) return;
    btRigidBody* b = Native(m_Body);
    if (!b) return;
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first
        // leaves the requested angular acceleration.
        b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(torque));
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        SetAngularVelocity(AngularVelocity() + torque);
        break;
    }
}

// Visits the fields directly, not through the setters, so their checks do not run on values that
// come in this way.
void Rigidbody::Fields(FieldVisitor& v) {
    Field(v, "mass", m_Mass);
    Field(v, "drag", m_Drag);
    Field(v, "angularDrag", m_AngularDrag);
    Field(v, "useGravity", m_UseGravity);
    Field(v, "isKinematic", m_IsKinematic);
    Field(v, "detectCollisions", m_DetectCollisions);
    Field(v, "constraints", m_Constraints);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    // RemoveBody saves the current velocities in the fields, so the body resumes with them when
    // enabled again.
    if (m_World) m_World->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    // Does nothing if OnDisable already ran, since RemoveBody nulls m_World.
    if (m_World) m_World->RemoveBody(this);
}

} // namespace engine
