// Simulation shapes built from the collider components.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletGlue.inl"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// A heightfield whose cells split along (x, z)-(x + 1, z + 1), as the drawn
// terrain does, so that what is seen is what is hit. (Bullet 3.24 has no
// setter for the flag.)
class SameDiagonalHeightfield : public btHeightfieldTerrainShape {
public:
    // The grid is built with unit spacing and y up; BuildShape sets the real cell size later.
    // Bullet does not copy the heights, so the array must outlive the shape.
    SameDiagonalHeightfield(int width, int depth, const float* heights, float minHeight, float maxHeight)
        : btHeightfieldTerrainShape(width, depth, heights, minHeight, maxHeight, 1, false) {
        m_flipQuadEdges = true;
    }
};
} // namespace

namespace {
// Smallest half extent or radius, so that a zero size or scale still gives a valid shape.
constexpr float MIN_EXTENT = 1e-4f;
constexpr float DEFAULT_MARGIN = 0.04f;

float MaxOf(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }
} // namespace

// Builds the part's shape at the Transform's current world scale and records that scale, so
// callers can tell when a rebuild is due. The old shape is queued, not deleted, because a Bullet
// object or compound may still use it.
void PhysicsImpl::BuildShape(PhysicsPart* p) {
    if (p->shape) deadShapes.push_back(p->shape);
    p->shape = nullptr;
    Collider* c = p->collider;
    Vector3 s = glm::abs(c->GetTransform()->LossyScale());
    p->scale = s;
    p->kind = c->Shape();
    switch (p->kind) {
    case ColliderShape::Box: {
        auto* box = static_cast<BoxCollider*>(c);
        // Size (2, 0, 4) at scale (1, 1, 0.5) gives half extents (1, 0.0001, 1).
        Vector3 he = glm::max(glm::abs(box->Size()) * 0.5f * s, Vector3(MIN_EXTENT));
        p->halfExtents = he;
        auto* shape = new btBoxShape(ToBt(he));
        // Bullet keeps the margin inside the box: it must fit in thin boxes.
        shape->setMargin(std::min(DEFAULT_MARGIN, 0.5f * std::min(he.x, std::min(he.y, he.z))));
        p->shape = shape;
        break;
    }
    case ColliderShape::Sphere: {
        auto* sphere = static_cast<SphereCollider*>(c);
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
        // 1.5.
        p->radius = std::max(std::abs(sphere->Radius()) * MaxOf(s), MIN_EXTENT);
        p->shape = new btSphereShape(p->radius);
        break;
    }
    case ColliderShape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int axis = std::clamp(cap->Direction(), 0, 2);
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        p->axis = axis;
        p->radius = std::max(std::abs(cap->Radius()) * across, MIN_EXTENT);
        float half = std::abs(cap->Height()) * s[axis] * 0.5f;
        // Bullet wants the straight part without the caps. Radius 0.5, height 2, axis y and scale
        // (1, 2, 3) give radius 1.5, half height 2 and half segment 0.5. If the caps use up the
        // height, a sphere is built.
        p->halfSegment = std::max(0.0f, half - p->radius);
        if (p->halfSegment <= 0.0f)
            p->shape = new btSphereShape(p->radius);
        else if (axis == 0)
            p->shape = new btCapsuleShapeX(p->radius, 2.0f * p->halfSegment);
        else if (axis == 1)
            p->shape = new btCapsuleShape(p->radius, 2.0f * p->halfSegment);
        else
            p->shape = new btCapsuleShapeZ(p->radius, 2.0f * p->halfSegment);
        break;
    }
    case ColliderShape::Heightfield: {
        auto* hf = static_cast<HeightfieldCollider*>(c);
        // Fewer than two samples on a side make no cell, so there is nothing to hit.
        if (hf->Width() < 2 || hf->Depth() < 2) {
            p->shape = new btEmptyShape();
            break;
        }
        auto* shape = new SameDiagonalHeightfield(hf->Width(), hf->Depth(), hf->Heights().data(), hf->MinHeight(),
                                                  hf->MaxHeight());
        shape->setLocalScaling(ToBt(hf->CellSize()));
        shape->buildAccelerator();
        p->shape = shape;
        break;
    }
    }
}

void PhysicsImpl::SinglePose(const PhysicsPart* p, Vector3& pos, Quaternion& rot) {
    const Collider* c = p->collider;
    const Transform* t = c->GetTransform();
    if (c->Shape() == ColliderShape::Heightfield) {
        // Bullet centres the grid on its bounds; heightfields do not turn.
        auto* hf = static_cast<const HeightfieldCollider*>(c);
        Vector3 cs = hf->CellSize();
        pos = hf->GridOrigin();
        // With 5 by 3 samples, cells of (2, 1, 2) and heights from 0 to 10, the centre lies (4, 5,
        // 2) from the grid origin.
        if (hf->Width() >= 2 && hf->Depth() >= 2) {
            pos += Vector3(0.5f * static_cast<float>(hf->Width() - 1) * cs.x,
                           0.5f * (hf->MinHeight() + hf->MaxHeight()) * cs.y,
                           0.5f * static_cast<float>(hf->Depth() - 1) * cs.z);
        }
        rot = Quaternion(1, 0, 0, 0);
        return;
    }
    pos = t->TransformPoint(c->Center());
    rot = t->Rotation();
}

} // namespace engine
