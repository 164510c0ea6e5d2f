#pragma once
// The physics engine module: owns the simulation world, keeps it in step
// with the scene's bodies and colliders, runs it in the engine's fixed
// steps and reports contact starts to the components of both objects.
//
// Each fixed step: kinematic bodies and moved static colliders take their
// pose from their Transforms, the world advances by exactly dt, dynamic
// bodies write their pose back, then new contacts are reported.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsImpl;

class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The most recently created world that is still alive, or null.
    static PhysicsWorld* Instance();

    void FixedStep(float dt) override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int32_t layerMask, QueryTriggerInteraction q);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                    QueryTriggerInteraction q, std::vector<RaycastHit>& out);

    // Brings the simulation up to date with added, removed and moved
    // bodies and colliders. Steps and queries call it themselves.
    void SyncTransforms();

    // Number of registered bodies and colliders (for tests and tools).
    size_t BodyCount() const;
    size_t ColliderCount() const;

    // --- Called by the physics components ---
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodySettingsChanged(Rigidbody* b);
    PhysicsImpl& Impl() { return *m_Impl; }

private:
    std::unique_ptr<PhysicsImpl> m_Impl;
    PhysicsWorld* m_Previous = nullptr;
};

} // namespace engine
