#pragma once
// The scene-wide registry of object pools: one pool per template, created
// from the scene's list when the manager wakes or on first demand. Users
// ask GetPool_AutoCreate once at set-up and keep the returned Pool.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

class Pool;
class PoolItem;

namespace engine {
class FieldVisitor;
class SceneObject;
} // namespace engine

class PoolManager : public engine::Component {
    ENGINE_COMPONENT(PoolManager)

public:
    // A pool to create when the manager wakes (scene data).
    struct PoolItemInfo {
        PoolItem* poolItem = nullptr; // the template's PoolItem; also the registry key
        int32_t initNum = 0;          // copies to make at once; not negative

        void Fields(engine::FieldVisitor& v);
    };

    std::vector<PoolItemInfo> poolItemInfoList;
    int32_t autoPreloadNum = 10;

    ~PoolManager() override;

    // The scene-wide instance (the manager created last), or null.
    static PoolManager* GetInstance() { return ms_Instance; }

    // The template's pool, created with autoPreloadNum copies when missing.
    Pool* GetPool_AutoCreate(PoolItem* poolItem);
    // Look-up only; logs an error on a miss.
    Pool* GetPool(PoolItem* poolItem);
    bool HasPool(PoolItem* poolItem) const;

    // Scene teardown: recycle the copies that are out, then destroy the
    // pool(s) with their copies.
    void DestroyPool(PoolItem* poolItem);
    void DestroyAllPools();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend struct PoolManagerTestAccess; // reaches the private registry in tests

    void InitializePoolManager();
    Pool* CreatePool(PoolItem* poolItem, int32_t initNum);
    void RegistPoolToPoolsDictionary(PoolItem* poolItem, Pool* gameObjectPool);
    void UnRegistPoolFromPoolsDictionary(PoolItem* poolItem);
    // Every active PoolItem in the loaded scenes and this manager's scene.
    std::vector<PoolItem*> FindActivePoolItems() const;

    static PoolManager* ms_Instance;

    std::unordered_map<const PoolItem*, Pool*> m_PoolsDictionary;
    std::vector<const PoolItem*> m_PoolOrder; // registration order, for a deterministic teardown
};
