// Contact-start reports: which collider pairs began touching in this step.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// A pair starts touching when its closest points are this near (Bullet also
// keeps points slightly apart); it stays touching while Bullet keeps any
// contact point for it, so resting contacts do not flicker.
constexpr float TOUCH_START_DISTANCE = 0.005f;

// Contacts of one collider pair, first gathered per manifold and later merged per key. The first
// point seen fixes which part is a and which is b; points added afterwards are flipped to agree.
struct PairContacts {
    uint64_t key;
    PhysicsPart* a;
    PhysicsPart* b;
    float minDistance;
    std::vector<ContactPoint> points; // normals from b towards a
};

// Order-independent key with the smaller id in the high half: ids 3 and 7 give (3 << 32) | 7
// whichever comes first. Sorting by key therefore sorts by the older collider first.
uint64_t PairKey(const PhysicsPart* a, const PhysicsPart* b) {
    uint64_t x = a->id, y = b->id;
    if (x > y) std::swap(x, y);
    return (x << 32) | (y & 0xFFFFFFFFu);
}

// Uses the velocity saved before the solver acted, since the solver has already changed the body's
// current one by the time contacts are collected. Colliders without a Rigidbody count as standing
// still.
Vector3 EntityVelocity(const PhysicsBody* e) {
    if (!e || !e->rigidbody || !e->object) return Vector3(0.0f);
    return e->impactVelocity;
}

SceneObject* ReportedObject(const PhysicsPart* p) {
    return p->body ? p->body->GetObject() : p->collider->GetObject();
}

// Describes the contact from self's side, so points must already have normals towards self.
// Sorting by ascending separation puts the deepest point first (overlap is negative), and that
// point supplies the summary point and normal.
void Fill(Collision& c, const PhysicsPart* self, const PhysicsPart* other, std::vector<ContactPoint> points,
          const Vector3& relativeVelocity) {
    c.collider = other->collider;
    c.rigidbody = other->body;
    c.object = ReportedObject(other);
    c.transform = c.object ? c.object->GetTransform() : nullptr;
    c.thisCollider = self->collider;
    c.relativeVelocity = relativeVelocity;
    std::sort(points.begin(), points.end(),
              [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
    if (!points.empty()) {
        c.point = points[0].point;
        c.normal = points[0].normal;
    }
    c.contacts = std::move(points);
}
} // namespace

// Works in three passes: gather points per pair from Bullet's manifolds, sort and merge pairs by
// key, then compare with the previous step's touching list. Reports are appended to out only for
// pairs that were not touching before.
void PhysicsImpl::CollectContacts(std::vector<PendingReport>& out) {
    // Scratch kept between steps so that a steady step allocates nothing.
    static thread_local std::vector<PairContacts> pairs;
    pairs.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        auto* e0 = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* e1 = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!e0 || !e1 || !e0->collides || !e1->collides) continue;
        // The search below covers only pairs added by this manifold, which keeps it short. The
        // same pair from another manifold gets its own entry until the merge.
        size_t first = pairs.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            PhysicsPart* a = e0->PartForIndex(pt.m_index0);
            PhysicsPart* b = e1->PartForIndex(pt.m_index1);
            if (!a || !b) continue;
            int la = a->collider->GetObject()->Layer() & 31, lb = b->collider->GetObject()->Layer() & 31;
            // Tested per collider, because colliders in one compound body can sit on different
            // layers while Bullet pairs whole bodies.
            if (!(layerCollides[la] & (1u << lb))) continue;
            uint64_t key = PairKey(a, b);
            PairContacts* pc = nullptr;
            for (size_t k = first; k < pairs.size(); ++k)
                if (pairs[k].key == key) pc = &pairs[k];
            if (!pc) {
                pairs.push_back({key, a, b, pt.getDistance(), {}});
                pc = &pairs.back();
            }
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            if (pc->a != a) cp.normal = -cp.normal; // keep "from b towards a" for the stored orientation
            cp.thisCollider = pc->a->collider;
            cp.otherCollider = pc->b->collider;
            pc->minDistance = std::min(pc->minDistance, cp.separation);
            pc->points.push_back(cp);
        }
    }
    // Deterministic order; merge the same pair found in several manifolds.
    std::stable_sort(pairs.begin(), pairs.end(), [](const PairContacts& x, const PairContacts& y) { return x.key < y.key; });

    static thread_local std::vector<uint64_t> now;
    now.clear();
    // Equal keys are adjacent after the sort, so each turn folds one run into its first entry and
    // then jumps past it with i = j.
    for (size_t i = 0; i < pairs.size();) {
        PairContacts& pc = pairs[i];
        size_t j = i + 1;
        for (; j < pairs.size() && pairs[j].key == pc.key; ++j) {
            for (ContactPoint cp : pairs[j].points) {
                if (pairs[j].a != pc.a) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                pc.points.push_back(cp);
            }
            pc.minDistance = std::min(pc.minDistance, pairs[j].minDistance);
        }
        i = j;
        // The binary search relies on touching being sorted. With the 0.005 threshold, a new pair
        // at 0.01 is ignored and one at 0.004 starts; once started, it stays touching at 0.01.
        bool was = std::binary_search(touching.begin(), touching.end(), pc.key);
        if (!was && pc.minDistance > TOUCH_START_DISTANCE) continue;
        // Recorded before the early exit below, so a continuing contact stays in the list without
        // being reported again.
        now.push_back(pc.key);
        if (was) continue;

        if (pc.a->id > pc.b->id) { // the older collider's object hears first, whatever Bullet's order
            std::swap(pc.a, pc.b);
            for (ContactPoint& cp : pc.points) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
        }
        // Each side receives the other's velocity minus its own. If A falls at (0,-3,0) onto
        // static B, A is told (0,3,0) and B (0,-3,0).
        Vector3 va = EntityVelocity(pc.a->entity), vb = EntityVelocity(pc.b->entity);
        PendingReport r;
        r.targetA = ReportedObject(pc.a);
        r.targetB = ReportedObject(pc.b);
        // The mirrored copy for B must be made before pc.points is moved into A's report.
        std::vector<ContactPoint> forB = pc.points;
        for (ContactPoint& cp : forB) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        Fill(r.forA, pc.a, pc.b, std::move(pc.points), vb - va);
        Fill(r.forB, pc.b, pc.a, std::move(forB), va - vb);
        out.push_back(std::move(r));
    }
    // Pairs not seen in this step drop out here, so their next touch is reported as a new start.
    // The swap also hands the old buffer to now for reuse.
    touching.swap(now); // keys were visited in ascending order
}

namespace {
// Iterates over a copy of the component pointers because a handler may change the object's
// component list. Each component is checked again just before its call, since an earlier handler
// may have destroyed or disabled it.
void DeliverTo(SceneObject* target, const Collision& c) {
    if (!Alive(target) || !target->ActiveInHierarchy()) return;
    std::vector<Component*> comps;
    comps.reserve(target->Components().size());
    for (const auto& comp : target->Components()) comps.push_back(comp.get());
    for (Component* comp : comps)
        if (Alive(comp) && comp->IsActiveAndEnabled()) ComponentCaller::CollisionEnter(comp, c);
}
} // namespace

// A's handlers run first and may affect B, which is why DeliverTo checks its target at call time
// instead of relying on the state at collection.
void PhysicsImpl::Deliver(const PendingReport& r) {
    DeliverTo(r.targetA, r.forA);
    DeliverTo(r.targetB, r.forB);
}

} // namespace engine
