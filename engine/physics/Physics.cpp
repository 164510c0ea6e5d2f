/*
 * Forwards scene queries and global physics settings to the world returned by
 * PhysicsWorld::Instance(). No world pointer is kept here: each call looks it up again, so calls
 * are valid with or without a world. Without one, queries miss silently, while the two setters log
 * an error and drop the value.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A non-null name turns a missing world into a logged error; null keeps it quiet, for calls that
// have a sensible answer without a world.
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Instance();
    if (!w && what) Log::Error("{0}: there is no physics world", what);
    return w;
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = World(nullptr);
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* w = World(nullptr)) w->RaycastAll(origin, direction, maxDistance, layerMask, q, out);
    return out;
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                         QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    // Emptied here because the world's own RaycastAll appends; with no world the caller gets an
    // empty vector, not the previous hits.
    out.clear();
    if (PhysicsWorld* w = World(nullptr)) w->RaycastAll(origin, direction, maxDistance, layerMask, q, out);
}

bool Physics::Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit, int32_t layerMask,
                       QueryTriggerInteraction q) {
    // The world normalizes d, so its length is passed separately as the limit: (0,0,0) to (0,0,5)
    // casts 5 units along +z. Equal points give a zero direction, which misses.
    Vector3 d = to - from;
    return Raycast(from, d, hit, glm::length(d), layerMask, q);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World(nullptr);
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* w = World(nullptr);
    // Matches the initializer of PhysicsImpl::gravity; keep the two in step.
    return w ? w->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World(nullptr)) w->SyncTransforms();
}

} // namespace engine
