#pragma once
// Scene queries and global physics settings, answered by the running
// PhysicsWorld. With no PhysicsWorld every query misses.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Units.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Whether a query sees trigger colliders; UseGlobal follows
// Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
    SceneObject* object = nullptr;   // the body's object, or the collider's when it has no body
    Transform* transform = nullptr;  // object's transform
};

class Physics {
public:
    // Objects on this layer are skipped by DEFAULT_RAYCAST_LAYERS.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~LayerBit(IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Default for queries asked with QueryTriggerInteraction::UseGlobal.
    static inline bool queriesHitTriggers = true;

    // Nearest hit along the ray. The direction need not be unit length; a
    // zero or non-finite direction, origin or distance misses. Colliders
    // that contain the origin are not hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, int32_t layerMask = ALL_LAYERS,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Same, without the hit details.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
                        int32_t layerMask = ALL_LAYERS,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = INFINITE_DISTANCE,
                                              int32_t layerMask = ALL_LAYERS,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same hits into `out` (emptied first): a caller that keeps the
    // vector casts without allocating.
    static void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                           QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    // Ray from `from` to `to`; true when something lies between them.
    static bool Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit, int32_t layerMask = ALL_LAYERS,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The 32x32 layer collision matrix (all pairs collide by default).
    // Ignored pairs neither touch nor report contacts.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);

    // Makes queries and the next step see all transform changes now (they
    // do so anyway; this is for callers that want to pay the cost early).
    static void SyncTransforms();
};

} // namespace engine
