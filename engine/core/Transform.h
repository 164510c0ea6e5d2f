#pragma once
// Position, rotation and scale of a scene object relative to its parent,
// with a cached world pose. Left-handed: x right, y up, z forward.

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class SceneObject;
class Transform;

// Hears when a watched transform's world pose changes, by its own move or
// an ancestor's, so that a module (the physics world) keeps in step only
// what moved instead of asking every transform it follows.
class TransformWatcher {
public:
    virtual void TransformMoved(Transform* t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(SceneObject* owner) : m_Object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* GetObject() const { return m_Object; }

    // Local pose (relative to the parent).
    const Vector3& LocalPosition() const { return m_LocalPosition; }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    const Vector3& LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;
    // Turns the object so that its forward points along `forward`.
    void SetForward(const Vector3& forward);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = axis::Up);

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    // Points carry position, rotation and scale; directions only rotation;
    // vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    // Hierarchy.
    Transform* Parent() const { return m_Parent; }
    // Re-parents. With worldPositionStays the world pose is kept (the local
    // pose is recomputed); otherwise the local pose is kept. A null parent
    // moves the object to the scene root. Cycles are refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_Children; }
    size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(size_t i) const { return i < m_Children.size() ? m_Children[i] : nullptr; }
    // Direct child by name, or a path "A/B/C" of names below this transform.
    Transform* Find(const std::string& path) const;
    Transform* Root();
    bool IsChildOf(const Transform* other) const; // true for itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Grows whenever the world pose of this transform changes. Kept as a
    // sum over the ancestors, so a move need not visit every descendant.
    uint64_t Version() const {
        uint64_t v = m_Version;
        for (const Transform* p = m_Parent; p; p = p->m_Parent) v += p->m_Version;
        return v;
    }

    // One watcher per transform (null to stop). It is told of the first
    // change after each TakeMoved, with `cookie` kept for it.
    void SetWatcher(TransformWatcher* watcher, void* cookie);
    TransformWatcher* Watcher() const { return m_Watcher; }
    void* WatchCookie() const { return m_WatchCookie; }
    bool MovedPending() const { return m_WatchPending; }
    void TakeMoved() { m_WatchPending = false; }

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void Notify();
    void UpdateWorld() const;
    void DetachFromParent();
    void AddWatchedBelow(int64_t n);

    SceneObject* m_Object;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    Vector3 m_LocalPosition{0, 0, 0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1, 1, 1};

    mutable bool m_Dirty = true;           // the local pose changed since the world pose was worked out
    mutable uint64_t m_WorldStamp = 1;     // grows each time the world pose is worked out
    mutable uint64_t m_ParentStamp = 0;    // the parent's stamp then (0 at the root)
    mutable Matrix4 m_LocalToWorld{1.0f};
    mutable Quaternion m_WorldRotation{1, 0, 0, 0};
    uint64_t m_Version = 0;
    TransformWatcher* m_Watcher = nullptr;
    void* m_WatchCookie = nullptr;
    uint32_t m_WatchedBelow = 0; // watched transforms in this subtree, itself included
    bool m_WatchPending = false;
};

} // namespace engine
