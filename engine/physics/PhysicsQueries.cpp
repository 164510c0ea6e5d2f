// Ray casts. Bullet's broadphase finds the candidate objects; each collider
// is then tested on its own (exact box, sphere and capsule tests; Bullet's
// grid walk for heightfields), so layer masks and triggers apply per
// collider, also within a body's compound shape.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Longest ray the broadphase is asked about (an "infinite" ray).
constexpr float MAX_RAY_LENGTH = 1.0e6f;

// Entry of a ray (unit dir) into the slab box |x| <= h; false when the
// origin is inside or the ray misses within maxT.
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& h, float maxT, float& t, Vector3& n) {
    // Intersects the ray's intervals inside the three slabs: the latest entry and earliest exit
    // bound the part within the box. From (-5,0,0) along +x with half extents 0.5, x gives 4.5 to
    // 5.5, so t is 4.5 and the normal is (-1,0,0).
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its planes: it is either outside for good or
        // unconstrained by this axis. Skipping it also avoids dividing by nearly zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = i;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxT) return false; // inside, behind or too far
    t = tNear;
    n = Vector3(0.0f);
    // The entry face looks against the ray on the axis that was entered last.
    n[nearAxis] = d[nearAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Entry into a sphere at c; false when the origin is inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // Solves the quadratic with a leading coefficient of 1, so d must be unit length. From
    // (0,0,-5) along +z to a unit sphere at the origin: b = -5, cc = 24, disc = 1, t = 4. There is
    // no distance limit here; callers apply their own.
    Vector3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    // cc <= 0 means the origin is inside or on the surface; b > 0 below means the ray is heading
    // away from the centre.
    if (cc <= 0.0f) return false;
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Capsule = the union of a cylinder and two end spheres: the entry into the
// union is the earliest entry into any of them.
bool RayCapsule(const Vector3& o, const Vector3& d, int axis, float halfSeg, float r, float maxT, float& t,
                Vector3& n) {
    Vector3 a(0.0f), b(0.0f);
    a[axis] = -halfSeg;
    b[axis] = halfSeg;
    // Inside test: distance from the origin to the core segment.
    float along = std::clamp(o[axis], -halfSeg, halfSeg);
    Vector3 closest(0.0f);
    closest[axis] = along;
    // Must come before the surface tests: an origin inside the cylinder part can still be outside
    // both end spheres, and would otherwise report an entry into one of them from within the
    // capsule.
    if (glm::dot(o - closest, o - closest) <= r * r) return false;

    float best = INFINITY;
    Vector3 bestN(0.0f);
    // Cylinder side: drop the axis component.
    Vector3 o2 = o, d2 = d;
    o2[axis] = 0.0f;
    d2[axis] = 0.0f;
    float qa = glm::dot(d2, d2);
    // A ray almost parallel to the axis cannot enter through the side, so only the end spheres are
    // tested.
    if (qa > 1e-12f) {
        // d2 is a projection and usually shorter than 1, so qa stays in the formula. The root tc
        // is still a distance along the full ray d.
        float qb = glm::dot(o2, d2), qc = glm::dot(o2, o2) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float y = o[axis] + d[axis] * tc;
            // Side hits count only along the core segment; beyond its ends the surface belongs to
            // the spheres.
            if (tc >= 0.0f && y >= -halfSeg && y <= halfSeg) {
                best = tc;
                Vector3 p = o + d * tc;
                p[axis] = 0.0f;
                bestN = p / r;
            }
        }
    }
    float ts;
    if (RaySphere(o, d, a, r, ts) && ts < best) {
        best = ts;
        bestN = (o + d * ts - a) / r;
    }
    if (RaySphere(o, d, b, r, ts) && ts < best) {
        best = ts;
        bestN = (o + d * ts - b) / r;
    }
    // best is still infinite when nothing was hit, so with a finite maxT this one test covers both
    // a miss and a hit that is too far.
    if (!(best <= maxT)) return false;
    t = best;
    n = glm::normalize(bestN);
    return true;
}

// Keeps the nearest triangle of the grid walk. The returned fraction becomes the base class's new
// limit, so later triangles count only if they are closer, and normal always matches
// m_hitFraction.
struct HeightfieldRay : btTriangleRaycastCallback {
    btVector3 normal{0, 1, 0};
    bool hit = false;
    HeightfieldRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        normal = n;
        hit = true;
        m_hitFraction = fraction;
        return fraction;
    }
};

// Tests one collider; `o`, `d` in world space, d unit length.
bool TestPart(const PhysicsPart* p, const btTransform& world, const btVector3& o, const btVector3& d, float maxT,
              float& t, btVector3& normal) {
    const btMatrix3x3& basis = world.getBasis();
    // Moves the ray into the collider's frame, where the shapes are centred and axis-aligned. The
    // basis is a pure rotation, so its transpose is its inverse and lengths are kept: t means the
    // same distance in both frames.
    btVector3 lo = world.invXform(o);
    btVector3 ld = basis.transpose() * d;
    Vector3 n(0.0f);
    bool hit = false;
    switch (p->kind) {
    case ColliderShape::Box:
        hit = RayBox(FromBt(lo), FromBt(ld), p->halfExtents, maxT, t, n);
        break;
    case ColliderShape::Sphere:
        // RaySphere knows no limit, so maxT is applied here.
        hit = RaySphere(FromBt(lo), FromBt(ld), Vector3(0.0f), p->radius, t) && t <= maxT;
        if (hit) n = glm::normalize(FromBt(lo + ld * t));
        break;
    case ColliderShape::Capsule:
        hit = RayCapsule(FromBt(lo), FromBt(ld), p->axis, p->halfSegment, p->radius, maxT, t, n);
        break;
    case ColliderShape::Heightfield: {
        // The cast below is valid only for a terrain shape; a heightfield part without one is
        // simply missed.
        if (!p->shape || p->shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return false;
        auto* hf = static_cast<const btHeightfieldTerrainShape*>(p->shape);
        // Bullet walks a finite segment and reports a fraction of it, which is scaled back to a
        // distance: with maxT 100, a fraction of 0.25 is t = 25.
        btVector3 to = lo + ld * maxT;
        HeightfieldRay cb(lo, to);
        hf->performRaycast(&cb, lo, to);
        if (!cb.hit) return false;
        t = cb.m_hitFraction * maxT;
        n = glm::normalize(FromBt(cb.normal));
        hit = true;
        break;
    }
    }
    if (!hit) return false;
    normal = basis * ToBt(n);
    return true;
}

// Receives each broadphase candidate and tests its colliders one by one. With nearest set it keeps
// a single hit and best shrinks as closer ones turn up; otherwise every hit goes into all, so one
// of the two pointers must be set.
struct RayTester : btBroadphaseRayCallback {
    btVector3 from, dir;
    float maxDistance;
    int32_t mask;
    bool triggers;
    RaycastHit* nearest;
    std::vector<RaycastHit>* all;
    float best;
    bool any = false;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* e = static_cast<const PhysicsBody*>(obj->getUserPointer());
        // Returning true continues the walk. Candidates arrive in no useful distance order, so it
        // is never stopped early, even after a hit.
        if (!e) return true;
        const btTransform& ew = obj->getWorldTransform();
        for (const PhysicsPart* p : e->parts) {
            const Collider* c = p->collider;
            if (!LayerInMask(c->GetObject()->Layer(), mask)) continue;
            if (c->IsTrigger() && !triggers) continue;
            // A body's colliders sit at their own offsets inside its compound, while a collider
            // without a body has its pose directly in the object's transform.
            btTransform pw = e->rigidbody ? ew * ToBt(p->localPosition, p->localRotation) : ew;
            // In nearest mode the best distance so far is the limit, so farther colliders are
            // rejected inside TestPart.
            float limit = nearest ? best : maxDistance;
            float t;
            btVector3 n;
            if (!TestPart(p, pw, from, dir, limit, t, n)) continue;
            RaycastHit h;
            h.point = FromBt(from + dir * t);
            h.normal = FromBt(n);
            h.distance = t;
            h.collider = const_cast<Collider*>(c);
            h.rigidbody = p->body;
            h.object = p->body ? p->body->GetObject() : h.collider->GetObject();
            h.transform = h.object->GetTransform();
            any = true;
            if (nearest) {
                if (t <= best) {
                    best = t;
                    *nearest = h;
                }
            } else {
                all->push_back(h);
            }
        }
        return true;
    }
};
} // namespace

// Expects a validated ray and already synced transforms; both public entry points below see to
// that first.
bool PhysicsImpl::Query(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t mask, bool hitTriggers,
                        RaycastHit* nearest, std::vector<RaycastHit>* all) {
    // Caps an infinite distance so that the end point computed from it stays finite.
    float len = std::min(maxDistance, MAX_RAY_LENGTH);
    RayTester rt;
    rt.from = ToBt(origin);
    rt.dir = ToBt(dir);
    rt.maxDistance = len;
    rt.mask = mask;
    rt.triggers = hitTriggers;
    rt.nearest = nearest;
    rt.all = all;
    rt.best = len;
    // Bullet's tree walk reads these fields from the callback, so they must be filled before
    // rayTest. A zero component gets a huge inverse instead of a division by zero, and the signs
    // select the near and far side of each bounding box.
    for (int i = 0; i < 3; ++i) {
        rt.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        rt.m_signs[i] = rt.m_rayDirectionInverse[i] < 0.0f;
    }
    rt.m_lambda_max = len;
    btVector3 to = rt.from + rt.dir * len;
    broadphase->rayTest(rt.from, to, rt);
    return rt.any;
}

namespace {
// Accepts an infinite or zero maxDistance but no NaN or negative one. On success unit holds the
// normalized direction: (3,0,4) becomes (0.6,0,0.8).
bool ValidRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return false;
    if (std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    float len = glm::length(direction);
    // The length is checked again because finite components can still overflow when squared, as
    // with (0,0,1e30). Writing the test as !(len > ...) also rejects NaN.
    if (!(len > 1e-20f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

// UseGlobal reads queriesHitTriggers at the time of each query, so a change applies from the next
// cast on.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int32_t layerMask, QueryTriggerInteraction q) {
    Vector3 d;
    if (!ValidRay(origin, direction, maxDistance, d)) return false;
    // Syncing first lets the query see transforms moved since the last step; an invalid ray
    // returns before paying for it.
    m_Impl->Sync(false);
    RaycastHit h;
    if (!m_Impl->Query(origin, d, maxDistance, layerMask, HitsTriggers(q), &h, nullptr)) return false;
    // Written only on success, so a miss leaves the caller's hit untouched.
    hit = h;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    Vector3 d;
    if (!ValidRay(origin, direction, maxDistance, d)) return;
    m_Impl->Sync(false);
    // Hits are appended, and only the new tail is sorted, so entries already in out keep their
    // place. Hits at equal distance come in no particular order.
    size_t first = out.size();
    m_Impl->Query(origin, d, maxDistance, layerMask, HitsTriggers(q), nullptr, &out);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

} // namespace engine
