#pragma once
// Shared fixture for the AI weapon and life tests: a running scene stepped
// in quarter seconds (exact in binary), with a PoolManager and a fighter.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/ai/weapons/RegisterAIWeapons.h"
#include "game/effects/RegisterEffects.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/RegisterWeapons.h"
#include "game/weapons/PoolManager.h"
#include "tests/support/TestWorld.h"

class AIWeaponsTestWorld : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.25f;

    AIWeaponsTestWorld() {
        RegisterWeaponTypes();
        RegisterEffectTypes();
        RegisterAIWeaponTypes();
        engine::SceneObject* pools = w.Create("PoolManager");
        manager = pools->AddComponent<PoolManager>();
        manager->autoPreloadNum = 1;
        fighter = w.Create("Fighter");
    }

    engine::Scene& Templates() { return w.Engine().Scenes().TemplateScene(); }
    void Step(int frames = 1) { w.Step(frames, FRAME); }

    // A plain pooled template (an effect stand-in).
    PoolItem* PlainTemplate(const char* name) {
        engine::SceneObject* t = Templates().CreateObject(name);
        auto* item = t->AddComponent<PoolItem>();
        t->SetActive(false);
        return item;
    }

    // The copies of `item`'s pool that are out in use.
    int OutOfPool(PoolItem* item) {
        int n = 0;
        for (engine::SceneObject* o : w.Scene().RootObjects())
            if (o->Name().rfind(item->Name(), 0) == 0 && o->ActiveSelf()) ++n;
        return n;
    }

    testing_support::TestWorld w;
    PoolManager* manager = nullptr;
    engine::SceneObject* fighter = nullptr;
};
