#pragma once
// Base of every component that lives on the root of a pooled template
// (missiles, bullets, effects, trails, AI fighters, markers). A copy is
// either idle in its pool (inactive child of the pool's object) or in use
// (active at the scene root); it goes back by calling Recycle on itself.
// Pooled classes reset their per-use state in OnEnable, which runs on every
// hand-out.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Pool;

class PoolItem : public engine::Component {
    ENGINE_COMPONENT(PoolItem)

public:
    // Called by the pool on each fresh copy: names it, parks it under the
    // pool's object, remembers the pool and deactivates it.
    virtual void Initialize(const std::string& name, engine::Transform* transformParent, Pool* pool);
    // Called by the pool when it hands the copy out: places it in world
    // space, moves it to the scene root and activates it.
    virtual void Reuse(const engine::Vector3& position, const engine::Quaternion& rotation);
    // Gives the copy back to its pool (by the copy itself or its owner).
    virtual void Recycle();

    // True while the copy is idle in its pool.
    bool IsInPool() const { return m_IsInPool; }
    // The pool that made this copy; null once that pool no longer exists
    // (or for an object that never came from a pool).
    Pool* GetPool() const;

private:
    bool m_IsInPool = false;
    Pool* m_Pool = nullptr;
    // Shared with the pool, cleared when the pool component goes away, so a
    // copy that outlives its pool never follows a dangling pointer.
    std::shared_ptr<const bool> m_PoolAlive;
};
