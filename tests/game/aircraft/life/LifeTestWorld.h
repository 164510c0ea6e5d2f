#pragma once
// Shared fixture for the life and battle-area tests: a running scene stepped
// in quarter seconds (exact in binary, so game-time comparisons at interval
// boundaries are exact), with a PoolManager and an aircraft object.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/aircraft/life/FighterDetectValidBattleArea.h"
#include "game/aircraft/life/FighterLifeSystem.h"
#include "game/aircraft/life/RegisterLife.h"
#include "game/weapons/PoolManager.h"
#include "tests/support/TestWorld.h"

class LifeTestWorld : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.25f;

    LifeTestWorld() {
        RegisterLifeTypes();
        engine::SceneObject* pools = w.Create("PoolManager");
        manager = pools->AddComponent<PoolManager>();
        manager->autoPreloadNum = 1;
        aircraft = w.Create("Aircraft");
    }

    engine::Scene& Templates() { return w.Engine().Scenes().TemplateScene(); }
    void Step(int frames = 1) { w.Step(frames, FRAME); }
    double Now() const { return engine::Time::GameTime(); }

    testing_support::TestWorld w;
    PoolManager* manager = nullptr;
    engine::SceneObject* aircraft = nullptr;
};
