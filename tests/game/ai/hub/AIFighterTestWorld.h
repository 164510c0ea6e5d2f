#pragma once
// Fixture for the AI fighter's brain, behaviours and spawners: the weapons
// test world (physics, pools) plus a bare AI fighter template (the hub and
// its seven systems on the root, two missile mounts, one muzzle, no model)
// and helpers that take the aim, sensor and life readings into the test's
// hands, so that a condition holds exactly when the test says so.

#include <string>
#include <vector>

#include "engine/audio/RegisterAudio.h"
#include "engine/core/Core.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/math/Random.h"
#include "game/ai/RegisterAI.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/fsm/FiniteStateMachine.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/ai/weapons/RegisterAIWeapons.h"
#include "game/effects/RegisterEffects.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

namespace ai_test {

using engine::SceneObject;
using engine::Vector3;

class AIFighterTestWorld : public weapons_test::WeaponsTestWorld {
protected:
    static constexpr float FRAME = 0.25f; // exact in binary

    AIFighterTestWorld() {
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        RegisterEffectTypes();
        RegisterAITypes();
        engine::Random::InitState(7);
        AICombatStats::Reset();
    }

    // A template fighter of the side `tag` attacking "Target" objects.
    AIFighterCenterControlSystem* FighterTemplate(const std::string& name = "TestFighter",
                                                  const std::string& tag = "Enemy") {
        SceneObject* root = Templates().CreateObject(name);
        root->SetTag(tag);
        root->SetLayer(OWNER_LAYER);
        root->AddComponent<AIFighterFlightSystem>();
        root->AddComponent<RouteProgressTracker>();
        ConfigureAISensingFor(root);
        std::vector<SceneObject*> mounts{Templates().CreateObject("Mount0", root),
                                         Templates().CreateObject("Mount1", root)};
        std::vector<SceneObject*> muzzles{Templates().CreateObject("Muzzle", root)};
        ConfigureAIFighterWeapons(Templates(), root, mounts, muzzles);
        return root->AddComponent<AIFighterCenterControlSystem>();
    }

    // A fighter placed by hand (no spawner, no pool), of `mode`, facing +z.
    AIFighterCenterControlSystem* HandPlaced(AIDifficultyMode mode, const Vector3& at = Vector3(0, 1000, 0)) {
        if (!m_Template) m_Template = FighterTemplate();
        SceneObject* copy = w.Scene().Instantiate(m_Template->GetObject(), at, engine::Quaternion(1, 0, 0, 0));
        auto* hub = copy->GetComponent<AIFighterCenterControlSystem>();
        hub->difficultyMode = mode;
        return hub;
    }

    // A spawner with no rounds: a home for fighters the test spawns itself.
    AIFighterSpawner* BareSpawner(const Vector3& at = Vector3(0, 1000, 0)) {
        SceneObject* o = w.Create("Spawner");
        o->GetTransform()->SetPosition(at);
        return o->AddComponent<AIFighterSpawner>();
    }

    // A fighter taken from the template's pool and given to `spawner`, with
    // its readings in the test's hands (unless `readings` is false).
    AIFighterCenterControlSystem* Pooled(AIDifficultyMode mode, AIFighterSpawner* spawner,
                                         const Vector3& at = Vector3(0, 1000, 0), bool readings = true) {
        if (!m_Template) m_Template = FighterTemplate();
        Pool* pool = manager->GetPool_AutoCreate(m_Template);
        SceneObject* copy = pool->SpawnGameObjectPoolItem(at, engine::Quaternion(1, 0, 0, 0));
        auto* hub = copy->GetComponent<AIFighterCenterControlSystem>();
        hub->ResetDifficultyMode(mode);
        hub->AIFighterSpawner = spawner;
        if (readings) TakeReadings(hub);
        return hub;
    }

    AIFighterCenterControlSystem* Template() {
        if (!m_Template) m_Template = FighterTemplate();
        return m_Template;
    }

    // Stops the aim and sensor systems' own updates: the test sets their readings.
    static void TakeReadings(AIFighterCenterControlSystem* hub) {
        hub->AIFighterAimSystem()->SetEnabled(false);
        hub->AIFighterSensorSystem()->SetEnabled(false);
    }
    static void SetTarget(AIFighterCenterControlSystem* hub, SceneObject* target, bool inMissileRange,
                          bool inGunRange = false) {
        auto& info = hub->AIFighterAimSystem()->singleTargetStateInfo;
        info.target = target;
        info.isTargetInMissileAttackRange = inMissileRange;
        info.isTargetInFireGunRange = inGunRange;
    }
    static void SetThreats(AIFighterCenterControlSystem* hub, bool hitUnit, bool attacked) {
        hub->AIFighterSensorSystem()->SetWillHitUnit(hitUnit);
        hub->AIFighterSensorSystem()->SetWillBeAttack(attacked);
    }

    static std::string State(const AIFighterCenterControlSystem* hub) {
        return hub->FiniteStateMachine() ? hub->FiniteStateMachine()->OutputCurrentStateName() : "";
    }

    SceneObject* TargetObject(const Vector3& at = Vector3(0, 1000, 400)) {
        SceneObject* t = w.Create("Target");
        t->SetTag("Target");
        t->GetTransform()->SetPosition(at);
        return t;
    }

    void Step(int frames = 1) { w.Step(frames, FRAME); }

private:
    static void ConfigureAISensingFor(SceneObject* root);

    AIFighterCenterControlSystem* m_Template = nullptr;
};

inline void AIFighterTestWorld::ConfigureAISensingFor(SceneObject* root) {
    auto* aim = root->AddComponent<AIFighterAimSystem>();
    aim->aimSystemTransform = root->GetTransform();
    aim->attackTargetTagArray = {"Target"};
    auto* sensor = root->AddComponent<AIFighterSensorSystem>();
    sensor->detectStartPoint = root->GetTransform();
    sensor->hostileTags = {"Hostile"};
}

} // namespace ai_test
