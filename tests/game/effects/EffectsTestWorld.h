/*
 * Builds pooled trail effects for the tests that derive from it. The constructor registers the
 * component types before it adds a PoolManager to the scene. A test then makes an inactive
 * template, passes its component to Spawn, which finds or creates the pool for it, and checks the
 * copy through InPool and Emitter. Changes to a template belong before its first Spawn, since that
 * call may already copy it.
 */
#pragma once
// Shared fixture for the effect tests: a running scene with a PoolManager
// and small trail/effect templates in the engine's template scene whose
// emitters have known lifetimes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterParticles.h"
#include "game/effects/Effect.h"
#include "game/effects/RegisterEffects.h"
#include "game/effects/TailFlame.h"
#include "game/effects/TrailSmoke.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"
#include "tests/support/TestWorld.h"

class EffectsTestWorld : public ::testing::Test {
protected:
    EffectsTestWorld() {
        engine::RegisterParticleTypes();
        RegisterEffectTypes();
        engine::SceneObject* o = w.Create("PoolManager");
        manager = o->AddComponent<PoolManager>();
        manager->autoPreloadNum = 1;
    }

    engine::Scene& Templates() { return w.Engine().Scenes().TemplateScene(); }

    // A template root `name` with an emitter child "Emitter" (start lifetime
    // `lifetime` s) and T on the root.
    template <class T>
    T* MakeTemplate(const std::string& name, float lifetime, bool loop = true) {
        engine::SceneObject* root = Templates().CreateObject(name);
        engine::SceneObject* child = Templates().CreateObject("Emitter", root);
        // A turn other than zero lets the jitter test tell "original angles plus jitter" from
        // jitter alone.
        child->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 0.0f));
        auto* ps = child->AddComponent<engine::ParticleSystem>();
        ps->main.startLifetime = lifetime;
        ps->main.startSize = engine::MinMaxCurve(0.5f, 1.5f);
        ps->main.loop = loop;
        ps->main.duration = 1.0f;
        ps->emission.rateOverTime = 20.0f;
        auto mat = std::make_shared<engine::Material>("Particles/Additive");
        mat->SetColor("_TintColor", engine::Color(1.0f, 0.5f, 0.25f, 0.8f));
        ps->renderer.material = mat;
        T* c = root->AddComponent<T>();
        // Switched off last, once the emitter and T are in place.
        root->SetActive(false);
        return c;
    }

    engine::SceneObject* Spawn(PoolItem* prefab, const engine::Vector3& at = engine::Vector3(1.0f, 2.0f, 3.0f)) {
        Pool* pool = manager->GetPool_AutoCreate(prefab);
        return pool->SpawnGameObjectPoolItem(at, engine::Quaternion(1, 0, 0, 0));
    }

    static bool InPool(engine::SceneObject* copy) {
        auto* item = copy->GetComponent<PoolItem>();
        // A copy without a PoolItem counts as not pooled. One that is marked as pooled but still
        // active also fails, so both halves of a recycle are checked.
        return item && item->IsInPool() && !copy->ActiveSelf();
    }

    static engine::ParticleSystem* Emitter(engine::SceneObject* copy) {
        // The argument true includes inactive objects, which is needed because templates are
        // inactive.
        return copy->GetComponentInChildren<engine::ParticleSystem>(true);
    }

    testing_support::TestWorld w;
    PoolManager* manager = nullptr;
};
