#pragma once
// Shared fixture for the pool tests: a running scene with a PoolManager and
// templates in the engine's template scene whose root carries a probe
// PoolItem that counts its lifecycle calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

// A pooled component that records what the engine and the pool did to it.
class ProbePoolItem : public PoolItem {
    ENGINE_COMPONENT(ProbePoolItem)

public:
    int awakes = 0, enables = 0, starts = 0, disables = 0;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void OnDisable() override { ++disables; }
};

class PoolTestWorld : public ::testing::Test {
protected:
    PoolTestWorld() {
        RegisterWeaponTypes();
        engine::TypeRegistry::Register<ProbePoolItem>("ProbePoolItem");
    }

    engine::Scene& Templates() { return w.Engine().Scenes().TemplateScene(); }

    // A template "name" with a probe item on its root and one child.
    ProbePoolItem* MakeTemplate(const std::string& name, bool active = true) {
        engine::SceneObject* root = Templates().CreateObject(name);
        Templates().CreateObject("Body", root);
        root->SetActive(active);
        return root->AddComponent<ProbePoolItem>();
    }

    // A manager that wakes with `infos` already set, as a scene would give it.
    PoolManager* MakeManager(std::vector<PoolManager::PoolItemInfo> infos = {}, int32_t autoPreloadNum = 10) {
        engine::SceneObject* o = w.Scene().CreateObjectDeferred("PoolManager");
        auto* m = o->AddComponent<PoolManager>();
        m->poolItemInfoList = std::move(infos);
        m->autoPreloadNum = autoPreloadNum;
        w.Scene().FinishConstruction(o);
        return m;
    }

    static std::vector<std::string> QueueNames(const Pool* pool) {
        std::vector<std::string> names;
        for (engine::SceneObject* o : pool->GameObjectQueue()) names.push_back(o->Name());
        return names;
    }

    static ProbePoolItem* Probe(engine::SceneObject* copy) { return copy ? copy->GetComponent<ProbePoolItem>() : nullptr; }

    static engine::SceneObject* Spawn(Pool* pool) {
        return pool->SpawnGameObjectPoolItem(engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    }

    testing_support::TestWorld w;
};
