// Registration of bodies and colliders, and which body each collider
// belongs to. Changes are recorded here and applied to Bullet at the next
// sync (before a step or a query); removals take effect at once.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
template <class T>
void SwapRemove(std::vector<T*>& v, T* item) {
    size_t i = item->slot;
    if (i >= v.size() || v[i] != item) return;
    v[i] = v.back();
    v[i]->slot = i;
    v.pop_back();
}
} // namespace

void PhysicsImpl::Detach(PhysicsPart* p) {
    PhysicsBody* e = p->entity;
    if (!e) return;
    p->entity = nullptr;
    p->childIndex = -1;
    if (!e->rigidbody) {
        e->parts.clear();
        DestroyEntity(e);
        return;
    }
    e->parts.erase(std::remove(e->parts.begin(), e->parts.end(), p), e->parts.end());
    e->dirty = true;
    topologyDirty = true;
}

// The nearest body on the collider's object or its ancestors.
Rigidbody* PhysicsImpl::FindOwner(const Collider* c) const {
    const PhysicsWorld* w = owner;
    for (SceneObject* o = c->GetObject(); o; o = o->Parent()) {
        for (const auto& comp : o->Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->m_Body && rb->m_World == w) return rb;
        }
    }
    return nullptr;
}

void PhysicsImpl::AssignPending() {
    std::vector<PhysicsPart*> pending;
    pending.swap(pendingParts);
    for (PhysicsPart* p : pending) {
        p->pending = false;
        Detach(p);
        Rigidbody* rb = FindOwner(p->collider);
        p->body = rb;
        if (p->collider->IsTrigger() || !rb) {
            MakeSingle(p);
        } else {
            PhysicsBody* e = rb->m_Body;
            p->entity = e;
            e->parts.push_back(p);
            e->dirty = true;
        }
    }
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (!c || c->m_Part) return;
    auto* p = new PhysicsPart();
    p->collider = c;
    p->id = m_Impl->nextPartId++;
    p->kind = c->Shape();
    p->slot = m_Impl->parts.size();
    m_Impl->parts.push_back(p);
    c->m_Part = p;
    c->m_World = this;
    p->pending = true;
    m_Impl->pendingParts.push_back(p);
    m_Impl->topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c || !c->m_Part) return;
    PhysicsImpl& m = *m_Impl;
    PhysicsPart* p = c->m_Part;
    if (p->pending) m.pendingParts.erase(std::remove(m.pendingParts.begin(), m.pendingParts.end(), p), m.pendingParts.end());
    m.Detach(p);
    if (p->shape) m.deadShapes.push_back(p->shape);
    SwapRemove(m.parts, p);
    delete p;
    c->m_Part = nullptr;
    c->m_World = nullptr;
    m.topologyDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c || !c->m_Part) return;
    PhysicsImpl& m = *m_Impl;
    PhysicsPart* p = c->m_Part;
    // The old shape may point at data the collider just replaced: drop the
    // entity now and rebuild the part at the next sync.
    m.Detach(p);
    if (p->shape) m.deadShapes.push_back(p->shape);
    p->shape = nullptr;
    if (!p->pending) {
        p->pending = true;
        m.pendingParts.push_back(p);
    }
    m.topologyDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (!rb || rb->m_Body) return;
    PhysicsImpl& m = *m_Impl;
    auto* e = new PhysicsBody();
    e->rigidbody = rb;
    e->tracked = rb->GetTransform();
    m.AddEntity(e);
    rb->m_Body = e;
    rb->m_World = this;
    m.topologyDirty = true;
    // Colliders below the body now belong to it (unless a nearer body claims them).
    std::vector<Collider*> cs;
    rb->GetObject()->GetComponentsInChildren<Collider>(cs, true);
    for (Collider* c : cs) {
        PhysicsPart* p = c->m_Part;
        if (!p || c->m_World != this || p->pending) continue;
        m.Detach(p);
        p->pending = true;
        m.pendingParts.push_back(p);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb || !rb->m_Body) return;
    PhysicsImpl& m = *m_Impl;
    PhysicsBody* e = rb->m_Body;
    if (e->object) {
        auto* b = static_cast<btRigidBody*>(e->object);
        rb->m_Velocity = FromBt(b->getLinearVelocity());
        rb->m_AngularVelocity = FromBt(b->getAngularVelocity());
    }
    // Its colliders, and triggers that reported it as their body, look for
    // a new owner at the next sync.
    for (PhysicsPart* p : m.parts) {
        if (p->body != rb && p->entity != e) continue;
        if (p->entity == e) {
            p->entity = nullptr;
            p->childIndex = -1;
        } else {
            m.Detach(p);
        }
        p->body = nullptr;
        if (!p->pending) {
            p->pending = true;
            m.pendingParts.push_back(p);
        }
    }
    e->parts.clear();
    m.DestroyEntity(e);
    rb->m_Body = nullptr;
    rb->m_World = nullptr;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
    if (!rb || !rb->m_Body) return;
    m_Impl->ApplyBodySettings(rb->m_Body);
}

} // namespace engine
