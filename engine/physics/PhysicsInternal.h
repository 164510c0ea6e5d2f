#pragma once
// Private to engine/physics: the world's bookkeeping of bodies and colliders.
// Only the physics .cpp files include this (and they include Bullet); it
// names Bullet types by forward declaration only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class PhysicsWorld;
class SceneObject;
struct PhysicsBody;

// One registered collider: its simulation shape and the data ray casts use.
struct PhysicsPart {
    Collider* collider = nullptr;
    uint64_t id = 0;                  // unique for the world's lifetime (contact pair keys)
    PhysicsBody* entity = nullptr;    // where the part lives in the world; null while unassigned
    Rigidbody* body = nullptr;        // the body it belongs to (also for triggers on a body)
    btCollisionShape* shape = nullptr;
    // Placement in the entity's frame (identity for single-collider entities).
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1, 0, 0, 0};
    // Scaled dimensions for analytic ray tests.
    ColliderShape kind = ColliderShape::Box;
    Vector3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f;         // capsule: half length of the core segment
    int axis = 1;
    Vector3 scale{1.0f};              // world scale the shape was built with
    bool pending = false;             // waiting for an owner
    int childIndex = -1;              // in the body's compound
    size_t slot = 0;                  // in PhysicsImpl::parts
};

// One collision object in the world: a Rigidbody with all its solid
// colliders, or a single collider with no body (static geometry, or a
// trigger, which never makes contacts).
struct PhysicsBody {
    Rigidbody* rigidbody = nullptr;   // null for single-collider entities
    btCollisionObject* object = nullptr;
    btCompoundShape* compound = nullptr;
    std::vector<PhysicsPart*> parts;  // compound order for bodies
    Transform* tracked = nullptr;     // the transform whose pose the entity follows
    bool dirty = true;                // compound needs a rebuild
    bool inWorld = false;
    bool collides = true;             // takes part in contact pairs
    bool watching = false;            // the tracked transform tells the world when it moves
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1, 0, 0, 0};
    size_t slot = 0;                  // in PhysicsImpl::entities
    Vector3 impactVelocity{0.0f};     // velocity contacts report: before the solver acted

    PhysicsPart* PartForIndex(int index) const {
        if (parts.empty()) return nullptr;
        if (parts.size() == 1 || index < 0 || index >= static_cast<int>(parts.size())) return parts[0];
        return parts[static_cast<size_t>(index)];
    }
};

// A contact start, resolved to components before any is delivered (a
// handler may deactivate objects and so remove parts).
struct PendingReport {
    SceneObject* targetA = nullptr;
    SceneObject* targetB = nullptr;
    Collision forA; // what A's components receive (about B)
    Collision forB;
};

struct PhysicsImpl {
    PhysicsImpl();
    ~PhysicsImpl();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    struct Filter;
    std::unique_ptr<Filter> filter;

    PhysicsWorld* owner = nullptr;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t layerCollides[32];       // bit b of row a: layers a and b collide

    std::vector<PhysicsPart*> parts;
    std::vector<PhysicsBody*> entities;
    // Beside `entities` (same slots), packed so that the per-query check
    // for moved transforms touches little memory.
    struct Watch {
        const Transform* transform;
        uint64_t version;
    };
    std::vector<Watch> watch;
    // Tracked transforms that moved since the last sync (their cookie is the
    // entity), and the few entities whose transform another one watches.
    struct MoveWatcher : TransformWatcher {
        std::vector<Transform*>* moved = nullptr;
        void TransformMoved(Transform* t) override { moved->push_back(t); }
    };
    MoveWatcher moveWatcher;
    std::vector<Transform*> moved;
    std::vector<PhysicsBody*> sharedWatch;
    std::vector<PhysicsPart*> pendingParts;
    std::vector<btCollisionShape*> deadShapes;
    std::unique_ptr<btCollisionShape> emptyShape; // for bodies without solid colliders
    bool topologyDirty = false;
    uint64_t nextPartId = 1;

    std::vector<uint64_t> touching;   // sorted pair keys touching after the last step
    std::vector<PendingReport> reports; // reused between steps

    // --- bookkeeping (PhysicsWorld.cpp) ---
    void Sync(bool applyMoves);
    void AssignPending();
    Rigidbody* FindOwner(const Collider* c) const;
    void Detach(PhysicsPart* p);
    void RebuildBody(PhysicsBody* e);
    void MakeSingle(PhysicsPart* p);
    void AddToWorld(PhysicsBody* e);
    void RemoveFromWorld(PhysicsBody* e);
    void DestroyEntity(PhysicsBody* e);
    void AddEntity(PhysicsBody* e);
    void Unwatch(PhysicsBody* e);
    void TakeAllMoved();
    uint64_t& Version(const PhysicsBody* e) { return watch[e->slot].version; }
    void SyncPose(PhysicsBody* e, bool applyMoves);
    void ApplyBodySettings(PhysicsBody* e);
    bool LayersCollide(const PhysicsBody* a, const PhysicsBody* b) const;

    // --- shapes (PhysicsShapes.cpp) ---
    void BuildShape(PhysicsPart* p);   // (re)creates p->shape from the collider and its world scale
    static void SinglePose(const PhysicsPart* p, Vector3& pos, Quaternion& rot);

    // --- contacts (PhysicsContacts.cpp) ---
    void CollectContacts(std::vector<PendingReport>& out);
    static void Deliver(const PendingReport& r);

    // --- queries (PhysicsQueries.cpp) ---
    // Nearest hit into *nearest, or every hit appended to *all (unsorted).
    // `dir` is unit length.
    bool Query(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t mask, bool hitTriggers,
               RaycastHit* nearest, std::vector<RaycastHit>* all);
};

} // namespace engine
