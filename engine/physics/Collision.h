#pragma once
// What a component's OnCollisionEnter receives when one of its object's
// colliders starts touching another collider. Normals point from the other
// collider towards this object; relativeVelocity is the other body's
// velocity minus this body's (a ball falling onto the ground sees +y).

#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;        // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    // The other body's object when the other collider belongs to a body,
    // otherwise the other collider's own object (its collider->GetObject()).
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;   // the other body, or null for static geometry
    Transform* transform = nullptr;   // object's transform
    Collider* thisCollider = nullptr; // which of this object's colliders touched
    Vector3 point{0.0f};              // first contact point
    Vector3 normal{0.0f, 1.0f, 0.0f}; // first contact normal
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

} // namespace engine
