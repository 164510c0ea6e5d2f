/*
 * Implements the setters, field lists and world membership of the box, sphere, capsule and
 * heightfield colliders. A geometry setter checks its input first: a bad value is logged and the
 * old one stays, a good one is stored and passed on through Refresh(). Refresh() reaches the
 * simulation only while m_World is set, so a collider outside a world just keeps its values. The
 * heightfield also answers height queries directly from its stored grid, without the simulation.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// --- Collider ---------------------------------------------------------------

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged flag returns early, which spares the world a needless ColliderChanged call.
    if (trigger == m_IsTrigger) return;
    m_IsTrigger = trigger;
    Refresh();
}

void Collider::SetCenter(const Vector3& center) {
    if (!Finite(center)) {
        Log::Error("Collider center on {0} must be finite", Name());
        return;
    }
    m_Center = center;
    Refresh();
}

Rigidbody* Collider::AttachedRigidbody() const { return m_Part ? m_Part->body : nullptr; }

void Collider::Refresh() {
    if (m_World) m_World->ColliderChanged(this);
}

// Derived colliders call this first, so the shared fields are visited before their own.
void Collider::Fields(FieldVisitor& v) {
    Field(v, "isTrigger", m_IsTrigger);
    Field(v, "center", m_Center);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->AddCollider(this);
}

// Leaves through the stored m_World, not PhysicsWorld::Instance(), so removal goes to the world
// this collider is recorded in.
void Collider::OnDisable() {
    if (m_World) m_World->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (m_World) m_World->RemoveCollider(this);
}

// --- BoxCollider ------------------------------------------------------------

void BoxCollider::SetSize(const Vector3& size) {
    if (!Finite(size)) {
        Log::Error("BoxCollider size on {0} must be finite", Name());
        return;
    }
    m_Size = size;
    Refresh();
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "size", m_Size);
}

// --- SphereCollider ---------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    // The isfinite test is needed beside the range test because NaN < 0 is false.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("SphereCollider radius on {0} must be finite and not negative", Name());
        return;
    }
    m_Radius = radius;
    Refresh();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "radius", m_Radius);
}

// --- CapsuleCollider --------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("CapsuleCollider radius on {0} must be finite and not negative", Name());
        return;
    }
    m_Radius = radius;
    Refresh();
}

// Height is not compared with the radius here, so the two can be set in either order.
void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Error("CapsuleCollider height on {0} must be finite and not negative", Name());
        return;
    }
    m_Height = height;
    Refresh();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider direction on {0} must be 0, 1 or 2, got {1}", Name(), axis);
        return;
    }
    m_Direction = axis;
    Refresh();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "radius", m_Radius);
    Field(v, "height", m_Height);
    Field(v, "direction", m_Direction);
}

// --- HeightfieldCollider ----------------------------------------------------

bool HeightfieldCollider::SetHeights(int width, int depth, std::vector<float> heights, const Vector3& cellSize) {
    if (width < 2 || depth < 2) {
        Log::Error("HeightfieldCollider on {0}: the grid must be at least 2 x 2, got {1} x {2}", Name(), width, depth);
        return false;
    }
    // Widening before multiplying keeps a large grid from overflowing int. The size check above
    // must come first, as a negative width would turn into a huge size_t.
    if (heights.size() != static_cast<size_t>(width) * static_cast<size_t>(depth)) {
        Log::Error("HeightfieldCollider on {0}: {1} heights do not fill a {2} x {3} grid", Name(), heights.size(),
                   width, depth);
        return false;
    }
    if (!Finite(cellSize) || !(cellSize.x > 0.0f) || !(cellSize.y > 0.0f) || !(cellSize.z > 0.0f)) {
        Log::Error("HeightfieldCollider on {0}: cell size must be positive", Name());
        return false;
    }
    // At least four heights exist by now, so heights[0] is valid. The loop finishes before any
    // member is written, so a rejected grid leaves the previous one whole.
    float lo = heights[0], hi = heights[0];
    for (float h : heights) {
        if (!std::isfinite(h)) {
            Log::Error("HeightfieldCollider on {0}: heights must be finite", Name());
            return false;
        }
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    m_Width = width;
    m_Depth = depth;
    m_CellSize = cellSize;
    m_Heights = std::move(heights);
    // The range is in raw grid units, not yet multiplied by m_CellSize.y.
    m_MinHeight = lo;
    m_MaxHeight = hi;
    Refresh(); // the old simulation shape points at the replaced heights
    return true;
}

void HeightfieldCollider::SetOrigin(const Vector3& origin) {
    if (!Finite(origin)) {
        Log::Error("HeightfieldCollider origin on {0} must be finite", Name());
        return;
    }
    m_Origin = origin;
    Refresh();
}

// Uses position alone: the object's rotation and scale do not enter the height queries.
Vector3 HeightfieldCollider::GridOrigin() const {
    const Transform* t = GetTransform();
    return (t ? t->Position() : Vector3(0.0f)) + m_Origin;
}

// Edges count as inside: 3 samples spaced 2 apart cover offsets 0 to 4 inclusive.
bool HeightfieldCollider::Contains(float x, float z) const {
    if (m_Width < 2 || m_Depth < 2) return false;
    Vector3 o = GridOrigin();
    float gx = (x - o.x) / m_CellSize.x, gz = (z - o.z) / m_CellSize.z;
    return gx >= 0.0f && gz >= 0.0f && gx <= static_cast<float>(m_Width - 1) && gz <= static_cast<float>(m_Depth - 1);
}

float HeightfieldCollider::SampleHeight(float x, float z) const {
    if (m_Width < 2 || m_Depth < 2) return 0.0f;
    Vector3 o = GridOrigin();
    // Points outside the grid are pulled to its border and get the height there.
    float gx = std::clamp((x - o.x) / m_CellSize.x, 0.0f, static_cast<float>(m_Width - 1));
    float gz = std::clamp((z - o.z) / m_CellSize.z, 0.0f, static_cast<float>(m_Depth - 1));
    // Capping the cell keeps the ix + 1 look-up in range on the far edge: with width 3 and gx = 2,
    // ix is 1 and fx is 1.
    int ix = std::min(static_cast<int>(gx), m_Width - 2);
    int iz = std::min(static_cast<int>(gz), m_Depth - 2);
    float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
    // Heights are stored row by row, with x running fastest.
    auto at = [&](int cx, int cz) { return m_Heights[static_cast<size_t>(cz) * m_Width + cx]; };
    // With h00 = 0, h10 = 4, h01 = 2 and h11 = 8, the point fx = 0.75, fz = 0.25 gives 3 + 1 = 4.
    // On the diagonal both formulas agree: at 0.5, 0.5 each gives 4, so the surface has no step.
    float h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1), h11 = at(ix + 1, iz + 1);
    // Two triangles split along (x, z) - (x + 1, z + 1), as the contacts,
    // the ray casts and the drawn terrain use.
    float h = fx > fz ? h00 + (h10 - h00) * fx + (h11 - h10) * fz : h00 + (h01 - h00) * fz + (h11 - h01) * fx;
    return o.y + h * m_CellSize.y;
}

// The grid and cell size are not visited; they arrive through SetHeights().
void HeightfieldCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "origin", m_Origin);
}

} // namespace engine
