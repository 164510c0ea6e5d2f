/*
 * Runs the Bullet world and keeps it matched to the scene. Added and changed colliders wait in a
 * queue until Sync assigns them to bodies, rebuilds the dirty bodies, frees retired shapes and
 * copies changed Transform poses into Bullet. FixedStep syncs, applies drag, steps, writes dynamic
 * poses back and delivers contacts, in that order. An entity is either a Rigidbody with its
 * colliders in one compound, or a single collider. Version numbers tell a move made by the scene
 * from a pose written by the step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
PhysicsWorld* g_Instance = nullptr;

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
} // namespace

// Scene data may carry a mass the setter would refuse; a body never gets
// Bullet's "mass 0 = static" meaning by accident.
static float SafeMass(const Rigidbody* rb) {
    // NaN, infinity, zero and negative masses all become 1.
    return std::isfinite(rb->Mass()) && rb->Mass() > 0.0f ? rb->Mass() : 1.0f;
}

// Pairs are made only between colliding entities, never between two pieces
// of static geometry, and only when the layer matrix lets any of their
// colliders' layers meet. This replaces Bullet's group/mask test, which
// would drop kinematic-static and kinematic-kinematic pairs.
struct PhysicsImpl::Filter : btOverlapFilterCallback {
    PhysicsImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* e0 = static_cast<PhysicsBody*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* e1 = static_cast<PhysicsBody*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!e0 || !e1 || e0 == e1 || !e0->collides || !e1->collides) return false;
        if (!e0->rigidbody && !e1->rigidbody) return false;
        return impl->LayersCollide(e0, e1);
    }
};

PhysicsImpl::PhysicsImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Static geometry is re-bounded by hand when it moves; only bodies
    // need their bounds refreshed every step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<Filter>();
    filter->impl = this;
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Stands in as the shape of a body without colliders. Such a body has collides false, so the
    // sphere makes no contacts.
    emptyShape = std::make_unique<btSphereShape>(0.01f);
    moveWatcher.moved = &moved;
    for (uint32_t& row : layerCollides) row = 0xFFFFFFFFu;
}

// Components can outlive the world, so their pointers into it are nulled; a later
// Rigidbody::OnDisable then does nothing. Objects are deleted before the shapes they point at. A
// compound does not own its children, so the parts loop deletes those.
PhysicsImpl::~PhysicsImpl() {
    for (PhysicsBody* e : entities) {
        Unwatch(e);
        if (e->inWorld) RemoveFromWorld(e);
        if (e->rigidbody) {
            e->rigidbody->m_Body = nullptr;
            e->rigidbody->m_World = nullptr;
        }
        delete e->object;
        delete e->compound;
        delete e;
    }
    entities.clear();
    for (PhysicsPart* p : parts) {
        p->collider->m_Part = nullptr;
        p->collider->m_World = nullptr;
        delete p->shape;
        delete p;
    }
    parts.clear();
    for (btCollisionShape* s : deadShapes) delete s;
    deadShapes.clear();
}

// Gathers b's layers into a bit set and tests the matrix row of each of a's layers against it.
// With b on layers 0 and 5, setB is 33, so a on layer 2 needs bit 0 or 5 in row 2. An entity
// without parts matches nothing.
bool PhysicsImpl::LayersCollide(const PhysicsBody* a, const PhysicsBody* b) const {
    uint32_t setB = 0;
    for (const PhysicsPart* p : b->parts) setB |= 1u << (p->collider->GetObject()->Layer() & 31);
    for (const PhysicsPart* p : a->parts)
        if (layerCollides[p->collider->GetObject()->Layer() & 31] & setB) return true;
    return false;
}

// Gives a trigger, or a collider without a body, its own collision object that follows the
// collider's Transform. An existing shape is used again unless the world scale has changed, as
// scale is built into it.
void PhysicsImpl::MakeSingle(PhysicsPart* p) {
    if (!p->shape || p->scale != glm::abs(p->collider->GetTransform()->LossyScale())) BuildShape(p);
    auto* e = new PhysicsBody();
    e->parts.push_back(p);
    e->tracked = p->collider->GetTransform();
    e->collides = !p->collider->IsTrigger();
    p->entity = e;
    p->localPosition = Vector3(0.0f);
    p->localRotation = Quaternion(1, 0, 0, 0);
    p->childIndex = 0;
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(p->shape);
    obj->setUserPointer(e);
    if (!e->collides) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Vector3 pos;
    Quaternion rot;
    SinglePose(p, pos, rot);
    obj->setWorldTransform(ToBt(pos, rot));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    e->object = obj;
    e->dirty = false;
    AddEntity(e);
    Version(e) = e->tracked->Version();
    AddToWorld(e);
}

void PhysicsImpl::AddToWorld(PhysicsBody* e) {
    if (e->inWorld || !e->object) return;
    if (e->rigidbody)
        world->addRigidBody(static_cast<btRigidBody*>(e->object));
    else
        world->addCollisionObject(e->object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    e->inWorld = true;
}

void PhysicsImpl::RemoveFromWorld(PhysicsBody* e) {
    if (!e->inWorld) return;
    if (e->rigidbody)
        world->removeRigidBody(static_cast<btRigidBody*>(e->object));
    else
        world->removeCollisionObject(e->object);
    e->inWorld = false;
}

// Moves the last entry into the freed slot, in both arrays, so entities and watch stay matched by
// index. With 5 entities, destroying slot 1 moves entry 4 there. This reorders entities, so don't
// call it while looping over them. A single collider's shape stays, since its part owns it.
void PhysicsImpl::DestroyEntity(PhysicsBody* e) {
    RemoveFromWorld(e);
    Unwatch(e);
    delete e->object;
    if (e->compound) deadShapes.push_back(e->compound);
    size_t i = e->slot;
    entities[i] = entities.back();
    entities[i]->slot = i;
    entities.pop_back();
    watch[i] = watch.back();
    watch.pop_back();
    delete e;
    topologyDirty = true; // flushes dead shapes at the next sync
}

// The first entity on a Transform becomes its watcher. Another on the same Transform, such as a
// trigger beside a body, goes to sharedWatch and is polled instead. UINT64_MAX marks a pose that
// has not been synced yet.
void PhysicsImpl::AddEntity(PhysicsBody* e) {
    e->slot = entities.size();
    entities.push_back(e);
    watch.push_back({e->tracked, UINT64_MAX});
    if (!e->tracked->Watcher()) {
        e->tracked->SetWatcher(&moveWatcher, e);
        e->watching = true;
    } else {
        sharedWatch.push_back(e);
    }
}

void PhysicsImpl::Unwatch(PhysicsBody* e) {
    if (!e->watching) {
        sharedWatch.erase(std::remove(sharedWatch.begin(), sharedWatch.end(), e), sharedWatch.end());
        return;
    }
    e->watching = false;
    Transform* t = e->tracked;
    // The Transform must leave moved before its watcher is cleared: Sync reads the cookie of each
    // listed Transform as a PhysicsBody pointer, and this entity may be about to be deleted.
    if (t->MovedPending()) moved.erase(std::remove(moved.begin(), moved.end(), t), moved.end());
    t->SetWatcher(nullptr, nullptr);
}

void PhysicsImpl::TakeAllMoved() {
    for (Transform* t : moved) t->TakeMoved();
    moved.clear();
}

// Puts the body's parts into a new compound, where child i is parts[i]. The Bullet body is created
// on the first call and kept after that, so its velocities survive collider changes.
void PhysicsImpl::RebuildBody(PhysicsBody* e) {
    Rigidbody* rb = e->rigidbody;
    Transform* t = rb->GetTransform();
    Vector3 bodyPos = t->Position();
    Quaternion bodyRot = t->Rotation();
    Quaternion inv = glm::inverse(bodyRot);

    auto* compound = new btCompoundShape(true, static_cast<int>(e->parts.size()));
    for (size_t i = 0; i < e->parts.size(); ++i) {
        PhysicsPart* p = e->parts[i];
        if (!p->shape || p->scale != glm::abs(p->collider->GetTransform()->LossyScale())) BuildShape(p);
        Vector3 pos;
        Quaternion rot;
        SinglePose(p, pos, rot);
        // Brings the part's world pose into the body's space. With the body at (10, 0, 0) turned
        // 90 degrees about y, a part at (10, 0, -2) gets (2, 0, 0). Transform scale is already
        // inside the shape.
        p->localPosition = inv * (pos - bodyPos);
        p->localRotation = glm::normalize(inv * rot);
        p->childIndex = static_cast<int>(i);
        compound->addChildShape(ToBt(p->localPosition, p->localRotation), p->shape);
    }
    if (e->compound) deadShapes.push_back(e->compound);
    e->compound = compound;
    btCollisionShape* shape = e->parts.empty() ? emptyShape.get() : compound;

    bool wasInWorld = e->inWorld;
    if (wasInWorld) RemoveFromWorld(e); // re-adding finds the new shape's pairs
    if (!e->object) {
        btRigidBody::btRigidBodyConstructionInfo info(SafeMass(rb), nullptr, shape);
        auto* b = new btRigidBody(info);
        b->setUserPointer(e);
        b->setWorldTransform(ToBt(bodyPos, bodyRot));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->setLinearVelocity(ToBt(rb->m_Velocity));
        b->setAngularVelocity(ToBt(rb->m_AngularVelocity));
        b->setInterpolationLinearVelocity(ToBt(rb->m_Velocity));
        e->object = b;
        Version(e) = t->Version();
    } else {
        e->object->setCollisionShape(shape);
    }
    e->dirty = false;
    // Must come before AddToWorld: Bullet reads the static and kinematic flags when a body is
    // added, and the filter reads collides as pairs are made.
    ApplyBodySettings(e);
    AddToWorld(e);
}

void PhysicsImpl::ApplyBodySettings(PhysicsBody* e) {
    if (!e->object) return;
    Rigidbody* rb = e->rigidbody;
    auto* b = static_cast<btRigidBody*>(e->object);
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->m_IsKinematic) {
        // Mass 0 makes Bullet set its static flag, so the collision flags are written afterwards,
        // from the copy taken above.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body's velocity is measured from its motion from here on.
        b->setInterpolationWorldTransform(b->getWorldTransform());
    } else {
        btVector3 inertia(0, 0, 0);
        if (e->compound && e->compound->getNumChildShapes() > 0)
            e->compound->calculateLocalInertia(SafeMass(rb), inertia);
        else
            emptyShape->calculateLocalInertia(SafeMass(rb), inertia);
        b->setMassProps(SafeMass(rb), inertia);
        b->setCollisionFlags(flags);
    }
    b->updateInertiaTensor();
    b->forceActivationState(DISABLE_DEACTIVATION);
    // Without this flag Bullet would replace the body's gravity with the world's on adding it,
    // even with gravity switched off for the body. setGravity takes an acceleration and uses the
    // mass, so it follows setMassProps.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bool gravityOn = rb->m_UseGravity && !rb->m_IsKinematic;
    b->setGravity(gravityOn ? ToBt(gravity) : btVector3(0, 0, 0));
    b->setDamping(0.0f, 0.0f); // drag is applied by the world each step
    int32_t c = rb->m_Constraints;
    b->setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0.0f : 1.0f, (c & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                 (c & FREEZE_POSITION_Z) ? 0.0f : 1.0f));
    b->setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0.0f : 1.0f, (c & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                  (c & FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
    bool collides = rb->m_DetectCollisions && !e->parts.empty();
    if (collides != e->collides) {
        e->collides = collides;
        if (e->inWorld) { // pairs are filtered when made: re-add to re-filter
            RemoveFromWorld(e);
            AddToWorld(e);
        }
    }
}

// --- keeping the world in step with the scene ------------------------------

void PhysicsImpl::SyncPose(PhysicsBody* e, bool applyMoves) {
    if (!e->object) return;
    if (e->rigidbody) {
        Transform* t = e->tracked;
        // Kinematic targets are used once, and only by a fixed step. They go to the Transform
        // first, and the version test below passes them on to Bullet. A query before the step
        // still sees the old pose.
        if (applyMoves && (e->hasMovePosition || e->hasMoveRotation)) {
            if (e->hasMovePosition && e->hasMoveRotation)
                t->SetPositionAndRotation(e->movePosition, e->moveRotation);
            else if (e->hasMovePosition)
                t->SetPosition(e->movePosition);
            else
                t->SetRotation(e->moveRotation);
            e->hasMovePosition = e->hasMoveRotation = false;
        }
        // The step records the version after writing a pose back, so its own writes stop here and
        // are not taken for teleports.
        if (t->Version() == Version(e)) return;
        Version(e) = t->Version();
        auto* b = static_cast<btRigidBody*>(e->object);
        b->setWorldTransform(ToBt(t->Position(), t->Rotation()));
        // A dynamic body moved by code is placed there (teleported); a
        // kinematic body keeps its previous pose so the step measures its
        // velocity from the move.
        if (!e->rigidbody->m_IsKinematic) b->setInterpolationWorldTransform(b->getWorldTransform());
        // Before a step Bullet re-bounds every (always active) body itself.
        if (e->inWorld && !applyMoves) world->updateSingleAabb(b);
        return;
    }
    PhysicsPart* p = e->parts.empty() ? nullptr : e->parts[0];
    if (!p) return;
    Transform* t = e->tracked;
    if (t->Version() == Version(e)) return;
    Version(e) = t->Version();
    // BuildShape only queues the old shape, so the object can still leave the world with it.
    // Heightfields are left out because they take their size from CellSize.
    if (p->kind != ColliderShape::Heightfield && p->scale != glm::abs(t->LossyScale())) {
        BuildShape(p);
        RemoveFromWorld(e);
        e->object->setCollisionShape(p->shape);
        AddToWorld(e);
    }
    Vector3 pos;
    Quaternion rot;
    SinglePose(p, pos, rot);
    e->object->setWorldTransform(ToBt(pos, rot));
    e->object->setInterpolationWorldTransform(e->object->getWorldTransform());
    if (e->inWorld) world->updateSingleAabb(e->object);
}

void PhysicsImpl::Sync(bool applyMoves) {
    if (topologyDirty) {
        topologyDirty = false;
        // The order matters: this hands parts to bodies and marks those bodies dirty, the rebuilds
        // let go of the old shapes, and only then can dead shapes be deleted.
        AssignPending();
        for (size_t i = 0; i < entities.size(); ++i)
            if (entities[i]->rigidbody && entities[i]->dirty) RebuildBody(entities[i]);
        for (btCollisionShape* s : deadShapes) delete s;
        deadShapes.clear();
        // Cleared again because Detach and DestroyEntity may have set it during AssignPending, and
        // that work is now done.
        topologyDirty = false;
    }
    if (applyMoves) {
        for (PhysicsBody* e : entities) SyncPose(e, true);
        TakeAllMoved(); // every entity is in step now
        return;
    }
    // Only what moved since the last sync is looked at: queries come many
    // times a frame and most bodies have not moved between two of them.
    for (size_t i = 0; i < moved.size(); ++i) {
        Transform* t = moved[i];
        t->TakeMoved();
        auto* e = static_cast<PhysicsBody*>(t->WatchCookie());
        if (e && t->Version() != Version(e)) SyncPose(e, false);
    }
    moved.clear();
    // These share a Transform with another entity and are not its watcher, so their versions are
    // compared at every such sync.
    for (PhysicsBody* e : sharedWatch)
        if (e->tracked->Version() != Version(e)) SyncPose(e, false);
}

// --- the module -------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<PhysicsImpl>()) {
    m_Impl->owner = this;
    m_Previous = g_Instance;
    g_Instance = this;
}

PhysicsWorld::~PhysicsWorld() {
    m_Impl.reset();
    if (g_Instance == this) g_Instance = m_Previous;
}

PhysicsWorld* PhysicsWorld::Instance() { return g_Instance; }

void PhysicsWorld::FixedStep(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    PhysicsImpl& m = *m_Impl;
    m.Sync(true);

    for (PhysicsBody* e : m.entities) {
        if (!e->rigidbody || !e->object || e->rigidbody->m_IsKinematic) continue;
        auto* b = static_cast<btRigidBody*>(e->object);
        // The factor stops at 0 so that strong drag halts a body and never reverses it: at dt
        // 0.02, drag 2 gives 0.96, while drag 60 would give -0.2 and becomes 0.
        float lin = std::max(0.0f, 1.0f - e->rigidbody->m_Drag * dt);
        float ang = std::max(0.0f, 1.0f - e->rigidbody->m_AngularDrag * dt);
        if (lin != 1.0f) b->setLinearVelocity(b->getLinearVelocity() * lin);
        if (ang != 1.0f) b->setAngularVelocity(b->getAngularVelocity() * ang);
        // Taken before the step, because the solver changes the velocity on contact.
        e->impactVelocity = FromBt(b->getLinearVelocity());
    }

    // One step of exactly dt: no sub-stepping and no interpolation.
    m.world->stepSimulation(dt, 0, dt);

    for (PhysicsBody* e : m.entities) {
        if (!e->rigidbody || !e->object) continue;
        if (e->rigidbody->m_IsKinematic) { // measured by the step from its motion
            e->impactVelocity = FromBt(static_cast<btRigidBody*>(e->object)->getLinearVelocity());
            continue;
        }
        const btTransform& tr = e->object->getWorldTransform();
        e->tracked->SetPositionAndRotation(FromBt(tr.getOrigin()), glm::normalize(FromBt(tr.getRotation())));
        m.Version(e) = e->tracked->Version();
    }

    // Handlers run with the reports moved out, so that anything they do to
    // the world cannot disturb the list being delivered.
    std::vector<PendingReport> reports;
    reports.swap(m.reports);
    reports.clear();
    m.CollectContacts(reports);
    for (const PendingReport& r : reports) PhysicsImpl::Deliver(r);
    reports.clear();
    if (m.reports.empty()) m.reports.swap(reports); // keep the capacity
}

void PhysicsWorld::SyncTransforms() { m_Impl->Sync(false); }

Vector3 PhysicsWorld::Gravity() const { return m_Impl->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("Physics gravity must be finite");
        return;
    }
    m_Impl->gravity = g;
    m_Impl->world->setGravity(ToBt(g));
    // Bodies opt out of world gravity, so each must be given the new value itself.
    for (PhysicsBody* e : m_Impl->entities)
        if (e->rigidbody) m_Impl->ApplyBodySettings(e);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got {0} and {1}", a, b);
        return;
    }
    // Both rows change to keep the matrix symmetric, since LayersCollide reads only the rows of
    // its first entity. Ignoring 3 and 8 clears bit 8 in row 3 and bit 3 in row 8.
    uint32_t* rows = m_Impl->layerCollides;
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
    // Existing pairs were filtered with the old matrix: re-add everything.
    for (PhysicsBody* e : m_Impl->entities) {
        if (!e->inWorld) continue;
        m_Impl->RemoveFromWorld(e);
        m_Impl->AddToWorld(e);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (m_Impl->layerCollides[a] & (1u << b)) == 0;
}

// Entities without a Rigidbody are single colliders and are not counted. A body counts from
// AddBody on, even before its first sync.
size_t PhysicsWorld::BodyCount() const {
    size_t n = 0;
    for (PhysicsBody* e : m_Impl->entities) n += e->rigidbody ? 1 : 0;
    return n;
}

size_t PhysicsWorld::ColliderCount() const { return m_Impl->parts.size(); }

} // namespace engine
