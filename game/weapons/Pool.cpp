/*
 * Keeps copies of one template for reuse in a first in, first out queue. Initialize fills the
 * queue, SpawnGameObjectPoolItem takes from its front or makes a copy when it is empty, and
 * PoolItem::Recycle pushes to its back. PoolOnDestroy ends this cycle for good. The shared flag
 * m_Alive lets copies that are out find out that the pool is gone.
 */
#include "game/weapons/Pool.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/PoolItem.h"

using engine::Log;
using engine::SceneObject;

Pool::Pool() : m_Alive(std::make_shared<bool>(true)) {}

// Clears the flag here as well as in OnDestroy, so copies learn of the pool's end whichever comes
// first.
Pool::~Pool() { *m_Alive = false; }

void Pool::OnDestroy() { *m_Alive = false; }

// A missing prefab returns before m_IsInitialized is set, so the call can be repeated with a valid
// one. A negative amount is logged and treated as 0.
void Pool::Initialize(SceneObject* gameObjectPrefab, int32_t preloadAmount) {
    if (m_IsInitialized) {
        Log::Error("GameObjectPool has already been initialized !");
        return;
    }
    if (!engine::Alive(gameObjectPrefab)) {
        Log::Error("GameObjectPool can not be initialized without a prefab which name is : {0}", Name());
        return;
    }
    if (preloadAmount < 0) {
        Log::Error("GameObjectPool can not preload a negative amount {0} which name is : {1}", preloadAmount, Name());
        preloadAmount = 0;
    }
    m_Prefab = gameObjectPrefab;
    for (int32_t i = 0; i < preloadAmount; ++i) {
        SceneObject* copy = CreatePoolItem();
        // Ends the preload early; the pool still counts as initialized, and a later spawn tries to
        // make a copy again.
        if (!copy) break;
        m_GameObjectQueue.push_back(copy);
    }
    m_IsInitialized = true;
}

// Does not queue the copy: the preload does that itself, while a spawn hands the copy straight
// out.
SceneObject* Pool::CreatePoolItem() {
    if (!engine::Alive(m_Prefab)) {
        Log::Error("SpawnGameObjectPoolItem():The prefab has already been destroy which name is : {0}", Name());
        return nullptr;
    }
    if (!m_Prefab->GetComponent<PoolItem>()) {
        Log::Error("The prefab has no PoolItem component which name is : {0}", m_Prefab->Name());
        return nullptr;
    }
    SceneObject* copy = GetScene()->Instantiate(m_Prefab);
    if (!copy) return nullptr;
    PoolItem* item = copy->GetComponent<PoolItem>();
    if (!item) {
        // The copy lost its PoolItem (its type could not be copied; logged by
        // the copy): it cannot live in a pool.
        Log::Error("The prefab has no PoolItem component which name is : {0}", m_Prefab->Name());
        GetScene()->DestroyImmediate(copy);
        return nullptr;
    }
    ++m_HitstoryCounter;
    // The counter never goes back while the pool is in use, so the numbers stay distinct: the
    // third copy made ends in 3, even if the first two are idle again.
    std::string name = engine::Format("{0}{1}", copy->Name(), m_HitstoryCounter);
    item->Initialize(name, GetTransform(), this);
    return copy;
}

SceneObject* Pool::SpawnGameObjectPoolItem(const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (m_IsTornDown) {
        Log::Error("SpawnGameObjectPoolItem():The Pool has already been destroy which name is : {0}", Name());
        return nullptr;
    }
    if (!m_IsInitialized) {
        Log::Error("GameObjectPool has not been initialized !");
        return nullptr;
    }
    SceneObject* copy = nullptr;
    PoolItem* item = nullptr;
    // Idle copies destroyed behind the pool's back are skipped.
    while (!m_GameObjectQueue.empty() && !item) {
        copy = m_GameObjectQueue.front();
        m_GameObjectQueue.pop_front();
        if (engine::Alive(copy)) item = copy->GetComponent<PoolItem>();
        if (item && !engine::Alive(item)) item = nullptr;
    }
    // Nothing usable was queued, so the pool grows by one copy, which never passes through the
    // queue on its way out.
    if (!item) {
        copy = CreatePoolItem();
        if (!copy) return nullptr;
        item = copy->GetComponent<PoolItem>();
    }
    item->Reuse(position, rotation);
    return copy;
}

void Pool::PoolOnDestroy() {
    m_Prefab = nullptr;
    m_HitstoryCounter = 0;
    // Recycle reads this flag to destroy a returning copy instead of queueing it. m_IsInitialized
    // stays true, so Initialize cannot revive the pool.
    m_IsTornDown = true;
    while (!m_GameObjectQueue.empty()) {
        SceneObject* copy = m_GameObjectQueue.front();
        m_GameObjectQueue.pop_front();
        if (engine::Alive(copy)) engine::Scene::Destroy(copy);
    }
}
