/*
 * Maps each template's PoolItem to the one pool that serves it. Awake publishes the instance and
 * builds the pools listed in the scene; GetPool_AutoCreate adds others on demand. The map answers
 * look-ups, and m_PoolOrder holds the same keys in order of registration, so both must change
 * together. Teardown first recycles the copies in use, then empties and destroys the pools.
 */
#include "game/weapons/PoolManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"

using engine::Log;
using engine::Scene;
using engine::SceneObject;

PoolManager* PoolManager::ms_Instance = nullptr;

namespace {
std::string TemplateName(const PoolItem* poolItem) {
    return engine::Alive(poolItem) ? poolItem->Name() : std::string("null");
}

// The object is read from the pool first, because the pool component is the first of the two to be
// destroyed.
void DestroyPoolObject(Pool* pool) {
    SceneObject* object = pool->GetObject();
    Scene::Destroy(pool);
    Scene::Destroy(object);
}
} // namespace

void PoolManager::PoolItemInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "poolItem", poolItem);
    engine::Field(v, "initNum", initNum);
}

void PoolManager::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "poolItemInfoList", poolItemInfoList);
    engine::Field(v, "autoPreloadNum", autoPreloadNum);
}

PoolManager::~PoolManager() {
    // A newer manager may have taken over the instance; the comparison keeps an older one from
    // clearing it.
    if (ms_Instance == this) ms_Instance = nullptr;
}

void PoolManager::Awake() {
    // Published before the pools are built, so that code run by the preloading can already find
    // the manager.
    ms_Instance = this;
    InitializePoolManager();
}

void PoolManager::OnDestroy() {
    // Nobody may reach a manager whose scene is gone.
    if (ms_Instance == this) ms_Instance = nullptr;
}

// A bad entry is logged and skipped, and the rest still get their pools. When a template is listed
// twice the first entry counts: with initNum 5 and then 20, the pool starts with 5 copies.
void PoolManager::InitializePoolManager() {
    for (size_t i = 0; i < poolItemInfoList.size(); ++i) {
        // Copied by value, because GetPool_AutoCreate appends to this same list and a reference
        // would not survive its growth.
        PoolItemInfo info = poolItemInfoList[i];
        if (!engine::Alive(info.poolItem)) {
            Log::Error("InitializePoolManager():The poolItem of poolItemInfoList[{0}] is null", i);
            continue;
        }
        if (HasPool(info.poolItem)) {
            Log::Error("PoolManager has already created the Pool which name is : {0}",
                       engine::Format("{0} Pool", info.poolItem->Name()));
            continue;
        }
        CreatePool(info.poolItem, info.initNum);
    }
}

// Callers must pass a living template that has no registered pool, since neither is checked here.
Pool* PoolManager::CreatePool(PoolItem* poolItem, int32_t initNum) {
    SceneObject* object = GetScene()->CreateObject(engine::Format("{0} Pool", poolItem->Name()), GetObject());
    Pool* pool = object->AddComponent<Pool>();
    pool->Initialize(poolItem->GetObject(), initNum);
    RegistPoolToPoolsDictionary(poolItem, pool);
    return pool;
}

// Returns the registered pool if it is still alive; otherwise it makes one and records the
// template in poolItemInfoList too.
Pool* PoolManager::GetPool_AutoCreate(PoolItem* poolItem) {
    if (!engine::Alive(poolItem)) {
        Log::Error("GetPool_AutoCreate():The poolItem is null");
        return nullptr;
    }
    auto it = m_PoolsDictionary.find(poolItem);
    if (it != m_PoolsDictionary.end()) {
        if (engine::Alive(it->second)) return it->second;
        // Its pool object was destroyed behind the manager's back: start afresh.
        UnRegistPoolFromPoolsDictionary(poolItem);
    }
    poolItemInfoList.push_back({poolItem, autoPreloadNum});
    return CreatePool(poolItem, autoPreloadNum);
}

// Unlike GetPool_AutoCreate, it does not test whether the pool is still alive; DestroyPool does
// that on the result.
Pool* PoolManager::GetPool(PoolItem* poolItem) {
    auto it = m_PoolsDictionary.find(poolItem);
    if (it == m_PoolsDictionary.end()) {
        Log::Error("GetPool():There is no named {0} Pool in m_PoolsDictionary", TemplateName(poolItem));
        return nullptr;
    }
    return it->second;
}

bool PoolManager::HasPool(PoolItem* poolItem) const { return m_PoolsDictionary.count(poolItem) != 0; }

void PoolManager::RegistPoolToPoolsDictionary(PoolItem* poolItem, Pool* gameObjectPool) {
    // emplace leaves an existing entry alone and reports false, so a key enters the order list
    // only once.
    if (m_PoolsDictionary.emplace(poolItem, gameObjectPool).second) m_PoolOrder.push_back(poolItem);
}

void PoolManager::UnRegistPoolFromPoolsDictionary(PoolItem* poolItem) {
    if (m_PoolsDictionary.erase(poolItem) == 0) {
        Log::Error("UnRegist():There is no named {0} Pool in m_PoolsDictionary", TemplateName(poolItem));
        return;
    }
    m_PoolOrder.erase(std::remove(m_PoolOrder.begin(), m_PoolOrder.end(), poolItem), m_PoolOrder.end());
}

// Collects the items into a list of its own, so callers can recycle them, which reparents and
// deactivates objects, without disturbing a walk through the scenes.
std::vector<PoolItem*> PoolManager::FindActivePoolItems() const {
    std::vector<Scene*> scenes;
    if (engine::Engine* e = engine::Engine::Current()) scenes = e->Scenes().LoadedScenes();
    // The manager's own scene may not be among the loaded ones; it is added only if absent, so no
    // item is listed twice.
    if (std::find(scenes.begin(), scenes.end(), GetScene()) == scenes.end()) scenes.push_back(GetScene());
    std::vector<PoolItem*> items;
    for (Scene* s : scenes)
        if (s) s->FindComponents(items);
    return items;
}

void PoolManager::DestroyPool(PoolItem* poolItem) {
    Pool* pool = GetPool(poolItem);
    if (!engine::Alive(pool)) {
        Log::Error("The Pool has already been destroy which name is : {0} Pool", TemplateName(poolItem));
        return;
    }
    // Must run before PoolOnDestroy: the copies go back into the queue and are destroyed with the
    // idle ones. Afterwards Recycle would treat each as an orphan and log an error.
    for (PoolItem* item : FindActivePoolItems())
        if (item->GetPool() == pool && !item->IsInPool()) item->Recycle();
    pool->PoolOnDestroy();
    UnRegistPoolFromPoolsDictionary(poolItem);
    DestroyPoolObject(pool);
}

void PoolManager::DestroyAllPools() {
    for (PoolItem* item : FindActivePoolItems())
        if (item->GetPool() && !item->IsInPool()) item->Recycle();
    // Follows the registration order, because the order of an unordered_map is not fixed. The keys
    // serve only for the look-up and are not dereferenced, so a template may already be gone.
    for (const PoolItem* key : m_PoolOrder) {
        Pool* pool = m_PoolsDictionary[key];
        if (!engine::Alive(pool)) continue;
        pool->PoolOnDestroy();
        DestroyPoolObject(pool);
    }
    m_PoolsDictionary.clear();
    m_PoolOrder.clear();
}
