#pragma once
// One pool per object template: keeps the idle copies as inactive children
// of its own object and hands them out first in, first out. It never
// shrinks and has no upper size: when it is empty it makes a fresh copy.
// Created and owned by PoolManager.

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class PoolItem;

class Pool : public engine::Component {
    ENGINE_COMPONENT(Pool)

public:
    Pool();
    ~Pool() override;

    // Once per pool: remembers the template and makes `preloadAmount`
    // idle copies.
    void Initialize(engine::SceneObject* gameObjectPrefab, int32_t preloadAmount);
    // Hands out a copy, active at the scene root with the given world pose.
    // Null (after an error) when the pool cannot make one.
    engine::SceneObject* SpawnGameObjectPoolItem(const engine::Vector3& position, const engine::Quaternion& rotation);
    // Empties the pool for good and destroys its idle copies; copies that
    // are out are not touched (they are destroyed when they recycle).
    void PoolOnDestroy();

    // The idle copies, the one idle longest at the front.
    const std::deque<engine::SceneObject*>& GameObjectQueue() const { return m_GameObjectQueue; }
    engine::SceneObject* Prefab() const { return m_Prefab; }
    int32_t HitstoryCounter() const { return m_HitstoryCounter; }
    bool IsInitialized() const { return m_IsInitialized; }
    // True once PoolOnDestroy has run.
    bool IsTornDown() const { return m_IsTornDown; }

protected:
    void OnDestroy() override;

private:
    friend class PoolItem;

    // Spawns, counts, names and parks one fresh copy; null on failure.
    engine::SceneObject* CreatePoolItem();

    engine::SceneObject* m_Prefab = nullptr;
    int32_t m_HitstoryCounter = 0;
    bool m_IsInitialized = false;
    bool m_IsTornDown = false;
    std::deque<engine::SceneObject*> m_GameObjectQueue;
    std::shared_ptr<bool> m_Alive;
};
