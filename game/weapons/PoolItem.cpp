/*
 * Moves a pooled copy between idle and in use. Initialize parks it and binds it to its pool, Reuse
 * places and activates it, and Recycle brings it back to the pool's queue. The pool is reached
 * through a raw pointer that is followed only while the shared alive flag is true.
 */
#include "game/weapons/PoolItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/Pool.h"

using engine::Log;

void PoolItem::Initialize(const std::string& name, engine::Transform* transformParent, Pool* pool) {
    GetObject()->SetName(name);
    GetTransform()->SetParent(transformParent, true);
    m_Pool = pool;
    // With no pool the flag stays null, which is how Recycle recognises an object that belongs to
    // none.
    m_PoolAlive = pool ? pool->m_Alive : nullptr;
    GetObject()->SetActive(false);
    m_IsInPool = true;
}

// The pose is set before the activation, so OnEnable already sees the new place.
void PoolItem::Reuse(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::Transform* t = GetTransform();
    t->SetPosition(position);
    t->SetRotation(rotation);
    t->SetParent(nullptr, true);
    GetObject()->SetActive(true);
    m_IsInPool = false;
}

Pool* PoolItem::GetPool() const {
    return (m_PoolAlive && *m_PoolAlive) ? m_Pool : nullptr;
}

void PoolItem::Recycle() {
    if (IsDestroyed()) return;
    if (!m_PoolAlive) {
        Log::Error("This poolItem does not belong to any Pool which name is : {0}", Name());
        return;
    }
    Pool* pool = GetPool();
    if (!pool || pool->m_IsTornDown) {
        // Its pool was torn down while this copy was out: there is nothing
        // to go back to, so the copy ends the way idle copies did.
        if (m_IsInPool) {
            Log::Error("This poolItem has already been recycle !");
            return;
        }
        Log::Error("The Pool of this poolItem has already been destroy which name is : {0}", Name());
        // Marks the copy as returned, so that a second Recycle before the destruction takes effect
        // stops at the check above.
        m_IsInPool = true;
        m_Pool = nullptr;
        GetObject()->SetActive(false);
        engine::Scene::Destroy(GetObject());
        return;
    }
    const auto& queue = pool->m_GameObjectQueue;
    // The queue itself decides whether the copy is already back; a duplicate entry would hand one
    // object to two users. The search is linear in the number of idle copies.
    if (std::find(queue.begin(), queue.end(), GetObject()) != queue.end()) {
        Log::Error("This poolItem has already been recycle !");
        return;
    }
    GetTransform()->SetParent(pool->GetTransform(), true);
    m_IsInPool = true;
    GetObject()->SetActive(false);
    pool->m_GameObjectQueue.push_back(GetObject());
}
