#pragma once
// Shared fixture for the missile and missile-system tests: a running scene
// with physics and a PoolManager, missile templates built in the template
// scene, and stand-ins for the life system, trails and effects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ITrailEffect.h"
#include "game/core/LifeSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

namespace weapons_test {

using engine::SceneObject;
using engine::Vector3;

// Counts the damage it takes.
class StandInLife : public engine::Component, public LifeSystem {
    ENGINE_COMPONENT(StandInLife)

public:
    int32_t life = 100;
    int32_t hits = 0;

    int32_t LifeCurrent() const override { return life; }
    void SetLifeCurrent(int32_t v) override { life = v; }
    void AddLife(int32_t v) override { life += v; }
    void ReduceLife(int32_t v) override {
        life -= v;
        ++hits;
    }
};

// A pooled trail that records how the missile used it.
class StandInTrail : public PoolItem, public ITrailEffect {
    ENGINE_COMPONENT(StandInTrail)

public:
    static inline int attaches = 0;
    static inline int detaches = 0;

    void Attach(engine::Transform* parent) override {
        ++attaches;
        GetTransform()->SetParent(parent, true);
    }
    void Detach() override {
        ++detaches;
        GetTransform()->SetParent(nullptr, true);
        Recycle();
    }
};

// A pooled one-shot effect; counts its hand-outs.
class StandInEffect : public PoolItem {
    ENGINE_COMPONENT(StandInEffect)

public:
    Vector3 spawnedAt{0.0f};

protected:
    void OnEnable() override { spawnedAt = GetTransform()->Position(); }
};

// Moves its object at a constant velocity in each fixed step.
class Mover : public engine::Component {
    ENGINE_COMPONENT(Mover)

public:
    Vector3 velocity{0.0f};

protected:
    void FixedUpdate() override { GetTransform()->Translate(velocity * engine::Time::DeltaTime(), true); }
};

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

class WeaponsTestWorld : public ::testing::Test {
protected:
    static constexpr int OWNER_LAYER = 9;
    static constexpr int MISSILE_LAYER = 10;
    static constexpr int TARGET_LAYER = 12;

    WeaponsTestWorld() {
        RegisterWeaponTypes();
        engine::RegisterPhysicsTypes();
        engine::TypeRegistry::Register<StandInLife>("StandInLife");
        engine::TypeRegistry::Register<StandInTrail>("StandInTrail");
        engine::TypeRegistry::Register<StandInEffect>("StandInEffect");
        engine::TypeRegistry::Register<Mover>("Mover");
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::SceneObject* o = w.Scene().CreateObjectDeferred("PoolManager");
        manager = o->AddComponent<PoolManager>();
        manager->autoPreloadNum = 2;
        w.Scene().FinishConstruction(o);
        StandInTrail::attaches = 0;
        StandInTrail::detaches = 0;
    }

    engine::Scene& Templates() { return w.Engine().Scenes().TemplateScene(); }

    // A missile template: a body and the Missile on the root, on MISSILE_LAYER.
    Missile* MissileTemplate(const std::string& name = "TestMissile") {
        SceneObject* root = Templates().CreateObject(name);
        root->SetLayer(MISSILE_LAYER);
        root->AddComponent<engine::Rigidbody>();
        return root->AddComponent<Missile>();
    }

    template <class T>
    T* PooledTemplate(const std::string& name) {
        SceneObject* root = Templates().CreateObject(name);
        return root->AddComponent<T>();
    }

    // A static box with a stand-in life on `layer`.
    SceneObject* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer) {
        SceneObject* o = w.Create(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        o->AddComponent<StandInLife>();
        return o;
    }

    // Spawns a copy of the template from its pool at `position`, facing `rotation`.
    Missile* Spawn(Missile* tmpl, const Vector3& position = Vector3(0.0f),
                   const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        Pool* pool = manager->GetPool_AutoCreate(tmpl);
        SceneObject* copy = pool->SpawnGameObjectPoolItem(position, rotation);
        return copy ? copy->GetComponent<Missile>() : nullptr;
    }

    static double Now() { return engine::Time::GameTime(); }

    testing_support::TestWorld w;
    PoolManager* manager = nullptr;
};

} // namespace weapons_test
