/*
 * Stores each transform's local pose and works out the world pose only when it is read. The pose
 * setters change local values and end in MarkDirty, which raises the version and alerts watchers;
 * readers go through UpdateWorld, which climbs to the root and recomputes the levels whose own
 * pose or parent stamp has changed. WorldToLocalMatrix and LossyScale bypass that cache and walk
 * the ancestors each time. SetParent keeps child lists, watcher counts, versions and pose in
 * agreement, then lets the scene object update its root status and activation.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace engine {

void Transform::MarkDirty() {
    ++m_Version; // descendants' versions follow through the sum
    m_Dirty = true;
    // Descendants are not visited: each finds out when it is next read
    // (UpdateWorld), so moving an aircraft costs the same whatever its parts.
    Notify();
}

void Transform::Notify() {
    // A watcher with a move pending is not told again, but the walk below still goes on, as a
    // descendant's watcher may already have taken its last move.
    if (m_Watcher && !m_WatchPending) {
        m_WatchPending = true;
        m_Watcher->TransformMoved(this);
    }
    // The count includes this transform's own watcher, so a watched leaf has 1 and stops here,
    // while a watched child as well makes 2 and the walk continues.
    if (m_WatchedBelow > (m_Watcher ? 1u : 0u))
        for (Transform* c : m_Children)
            if (c->m_WatchedBelow) c->Notify();
}

void Transform::SetWatcher(TransformWatcher* watcher, void* cookie) {
    if ((watcher != nullptr) != (m_Watcher != nullptr)) AddWatchedBelow(watcher ? 1 : -1);
    m_Watcher = watcher;
    m_WatchCookie = watcher ? cookie : nullptr;
    m_WatchPending = false;
}

// Signed, so that a leaving subtree can be subtracted: a count of 5 with n = -2 becomes 3, and
// each ancestor drops by 2 as well.
void Transform::AddWatchedBelow(int64_t n) {
    for (Transform* t = this; t; t = t->m_Parent) t->m_WatchedBelow = static_cast<uint32_t>(t->m_WatchedBelow + n);
}

// The cached pose is good while the local pose is unchanged and the parent
// is still at the pose this one was worked out from (its stamp).
void Transform::UpdateWorld() const {
    if (m_Parent) {
        m_Parent->UpdateWorld();
        if (!m_Dirty && m_ParentStamp == m_Parent->m_WorldStamp) return;
    } else if (!m_Dirty && m_ParentStamp == 0) {
        return;
    }
    // Applied right to left: scale, rotation, translation. With scale 2 and position (5, 0, 0),
    // the unrotated local point (1, 0, 0) lands at (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                    glm::scale(Matrix4(1.0f), m_LocalScale);
    if (m_Parent) {
        m_LocalToWorld = m_Parent->m_LocalToWorld * local;
        m_WorldRotation = glm::normalize(m_Parent->m_WorldRotation * m_LocalRotation);
        m_ParentStamp = m_Parent->m_WorldStamp;
    } else {
        m_LocalToWorld = local;
        m_WorldRotation = m_LocalRotation;
        // World stamps start at 1 and grow, so 0 can only mean a pose worked out without a parent.
        m_ParentStamp = 0;
    }
    m_Dirty = false;
    ++m_WorldStamp;
}

void Transform::SetLocalPosition(const Vector3& p) { m_LocalPosition = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quaternion& q) { m_LocalRotation = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(const Vector3& s) { m_LocalScale = s; MarkDirty(); }
Vector3 Transform::LocalEulerAngles() const { return ToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Euler(d)); }

const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return m_LocalToWorld;
}

namespace {
// 1/s, or 0 for a zero scale: a flattened axis maps back to 0 instead of
// making the whole matrix singular (UI layouts flatten z to 0).
float SafeReciprocal(float s) { return s != 0.0f ? 1.0f / s : 0.0f; }
} // namespace

Matrix4 Transform::WorldToLocalMatrix() const {
    // Inverse of T*R*S per level: S^-1 * R^T * T^-1, composed up the chain.
    Matrix4 invScale = glm::scale(Matrix4(1.0f), Vector3(SafeReciprocal(m_LocalScale.x), SafeReciprocal(m_LocalScale.y),
                                                         SafeReciprocal(m_LocalScale.z)));
    Matrix4 invLocal = invScale * glm::mat4_cast(glm::conjugate(m_LocalRotation)) *
                       glm::translate(Matrix4(1.0f), -m_LocalPosition);
    return m_Parent ? invLocal * m_Parent->WorldToLocalMatrix() : invLocal;
}

Vector3 Transform::Position() const {
    const Matrix4& m = LocalToWorldMatrix();
    return Vector3(m[3]);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

// Multiplies per axis and ignores the rotations between levels, so it is approximate when a
// rotated child has an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    Vector3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (m_Parent) m_LocalPosition = m_Parent->InverseTransformPoint(p);
    else m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    if (m_Parent) m_LocalRotation = glm::normalize(glm::inverse(m_Parent->Rotation()) * q);
    else m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Euler(d)); }

Vector3 Transform::Forward() const { return Rotation() * axis::Forward; }
Vector3 Transform::Up() const { return Rotation() * axis::Up; }
Vector3 Transform::Right() const { return Rotation() * axis::Right; }

void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f, axis::Up)); }

void Transform::LookAt(const Vector3& p, const Vector3& up) {
    Vector3 d = p - Position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(Position() + delta);
    else SetPosition(Position() + TransformDirection(delta));
}

// Multiplying on the left turns about the world axes, on the right about the object's own.
void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Euler(e);
    if (worldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(m_LocalRotation * q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::DetachFromParent() {
    if (!m_Parent) return;
    // The whole subtree's watchers leave with it, so this must run while m_Parent is still set.
    if (m_WatchedBelow) m_Parent->AddWatchedBelow(-static_cast<int64_t>(m_WatchedBelow));
    auto& sib = m_Parent->m_Children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    m_Parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting too.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make {0} a child of its own descendant {1}", m_Object->Name(), parent->m_Object->Name());
        return;
    }
    if (parent && parent->m_Object->GetScene() != m_Object->GetScene()) {
        m_Object->MoveToScene(parent->m_Object->GetScene());
    }
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        // Read before detaching, because these values depend on the old ancestors.
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    // The version never goes back (a watcher would take an old value for
    // "unchanged"): it continues from here whatever the new ancestors hold.
    const uint64_t version = Version();
    DetachFromParent();
    m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(this);
        if (m_WatchedBelow) parent->AddWatchedBelow(m_WatchedBelow);
        // With a version of 10 and a parent sum of 4, 6 is stored and the total stays 10. A parent
        // sum of 15 makes the subtraction wrap, and the unsigned addition in Version() wraps back
        // to 10.
        m_Version = version - parent->Version();
    } else {
        m_Version = version;
    }
    if (worldPositionStays) {
        if (parent) {
            m_LocalPosition = parent->InverseTransformPoint(worldPos);
            m_LocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3; a flattened parent axis has no
            // quotient, so the world value is kept.
            m_LocalScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    // Needed even when the local pose is kept: the new parent's stamp may equal the saved one, and
    // UpdateWorld would then take the old world pose as current.
    MarkDirty();
    // Comes last, since it may run component callbacks, which must see the finished link and pose.
    m_Object->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // With <= a trailing slash is still examined: "A/" has size 2 and reaches start 2, giving an
    // empty part and so null.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return nullptr;
        const Transform* next = nullptr;
        for (Transform* c : cur->m_Children)
            if (c->m_Object->Name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!m_Parent) return 0;
    auto& sib = m_Parent->m_Children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& sib = m_Parent->m_Children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so with three siblings in all the highest index is 2, the end of
    // the shortened list.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

} // namespace engine
