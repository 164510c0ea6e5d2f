/*
 * Checks what ConfigureLifeSystem puts on an aircraft: the life component with its damage and
 * death effects, and the battle-area monitor with its warning panels. The fixture registers the
 * engine types on top of the shared life world, and Model() builds an F18 in the template scene
 * for a test to configure. One test inspects the configured root without running a frame. Another
 * instantiates a copy and steps it out of the area and back, then through damage and death. The
 * last makes calls that must be refused and compares the logged errors word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/aircraft/hub/FighterConfiguration.h"
#include "game/aircraft/life/LifeSetup.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/effects/Effect.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/Pool.h"
#include "tests/game/aircraft/life/LifeTestWorld.h"

using engine::SceneObject;
using engine::Vector3;
namespace parts = content::parts;

namespace {

class LifeSetupTest : public LifeTestWorld {
protected:
    // The base constructor has already run, so the world, the pool manager and the life types
    // exist here. The engine types are registered in the constructor so that they are known before
    // a test body calls Model().
    LifeSetupTest() {
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        engine::RegisterUITypes();
    }

    // A fatal ASSERT_ macro returns void and cannot be used in a function with a result, so this
    // only records the failure. Callers need their own ASSERT_NE before they use the pointer.
    SceneObject* Model() {
        SceneObject* root = content::BuildAircraft(Templates(), "F18");
        EXPECT_NE(root, nullptr);
        return root;
    }
};

TEST_F(LifeSetupTest, TakesTheAircraftTypesLifeSettingsAndPutsDamageEffectsOnTheModelsPoints) {
    SceneObject* root = Model();
    ASSERT_NE(root, nullptr);
    auto* config = root->AddComponent<FighterConfiguration>();
    // Set before the call, because the settings are expected on the life component as soon as
    // ConfigureLifeSystem returns; no frame runs in between.
    config->lifeMode = FighterConfiguration::LifeMode::Recover;
    ConfigureLifeSystem(Templates(), root);

    auto* life = root->GetComponent<FighterLifeSystem>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->lifeMode, FighterLifeSystem::LifeMode::Recover);
    EXPECT_EQ(life->lifeMax, config->lifeMax);
    EXPECT_EQ(life->collideLossPercent, config->collideLossPercent);
    EXPECT_EQ(life->recoverDelta, config->recoverDelta);
    EXPECT_EQ(life->collideLossLayerMask, config->collideLossLayerMask);
    ASSERT_EQ(life->damageEffectInfos.size(), size_t(parts::DAMAGE_EFFECT_POINTS));
    for (int i = 0; i < parts::DAMAGE_EFFECT_POINTS; ++i) {
        const auto& info = life->damageEffectInfos[i];
        // The thresholds fall by a quarter of the full life for each effect. With lifeMax 100 they
        // are 75, 50 and 25 for i = 0, 1 and 2.
        EXPECT_EQ(info.triggerLife, config->lifeMax * (3 - i) / 4);
        ASSERT_NE(info.effect, nullptr);
        EXPECT_EQ(info.effect->GetTransform()->Parent()->GetObject()->Name(), parts::DamageEffectPoint(i));
    }
    ASSERT_NE(life->unitDieEffect, nullptr);
    EXPECT_NE(life->unitDieEffect->GetObject()->GetComponent<Effect>(), nullptr);

    auto* monitor = root->GetComponent<FighterDetectValidBattleArea>();
    ASSERT_NE(monitor, nullptr);
    ASSERT_NE(monitor->alertPanel, nullptr);
    ASSERT_NE(monitor->countDownPanel, nullptr);
    ASSERT_NE(monitor->stayTimeCountdownText, nullptr);
    // As a child of the alert panel the text is shown and hidden with it.
    EXPECT_EQ(monitor->stayTimeCountdownText->GetTransform()->Parent(), monitor->alertPanel->GetTransform());
    EXPECT_NE(monitor->alertPanel->GetComponentInParent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(monitor->alertPanel->GetObject()->ActiveSelf());
    EXPECT_FALSE(monitor->countDownPanel->GetObject()->ActiveSelf());
    // The warning beeps each time it lights up.
    auto* beep = monitor->alertPanel->GetObject()->GetComponent<engine::AudioSource>();
    ASSERT_NE(beep, nullptr);
    EXPECT_NE(beep->clip, nullptr);
    EXPECT_TRUE(beep->playOnAwake);
    EXPECT_FALSE(beep->loop);
}

TEST_F(LifeSetupTest, ACopyOfTheAircraftExplodesVanishesAndFreezesOnDeathAndWatchesTheArea) {
    SceneObject* templ = Model();
    ASSERT_NE(templ, nullptr);
    ConfigureLifeSystem(Templates(), templ);
    templ->SetActive(false);

    SceneObject* areaObject = w.Create("Environment");
    auto* area = areaObject->AddComponent<EnvironmentAreaSettings>();
    // The area reaches 500 to each side of the origin, so x = 800 below is outside and the origin
    // is inside.
    area->validBattleAreaWidth = 1000.0f;
    area->validBattleAreaLength = 1000.0f;

    SceneObject* plane = w.Scene().Instantiate(templ, Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    // The template was switched off above, so the copy is switched on explicitly before the first
    // step.
    plane->SetActive(true);
    auto* life = plane->GetComponent<FighterLifeSystem>();
    auto* monitor = plane->GetComponent<FighterDetectValidBattleArea>();
    ASSERT_NE(life, nullptr);
    ASSERT_NE(monitor, nullptr);
    int deaths = 0;
    life->deathEvent.AddListener([&](const engine::OperationArg&) { ++deaths; });
    engine::LogCapture cap;
    // One frame has to run before the monitor holds the area and the life is expected to be full.
    Step();
    EXPECT_EQ(monitor->environmentAreaSettings, area);
    EXPECT_EQ(life->LifeCurrent(), life->lifeMax);

    // Out of the area: the copy's own warning shows the count.
    plane->GetTransform()->SetPosition(Vector3(800.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(monitor->alertPanel->GetObject()->ActiveInHierarchy());
    // The canvas must hang under the copy itself. This shows that the copied monitor points at its
    // own panel and not at the template's.
    EXPECT_EQ(monitor->alertPanel->GetComponentInParent<engine::Canvas>()->GetTransform()->Parent(),
              plane->GetTransform());
    EXPECT_EQ(monitor->stayTimeCountdownText->GetText(), "5 s");
    plane->GetTransform()->SetPosition(Vector3(0.0f));
    Step();
    EXPECT_FALSE(monitor->alertPanel->GetObject()->ActiveSelf());

    // Damage: the first effect shows below three quarters.
    life->ReduceLife(life->lifeMax / 2);
    Step();
    EXPECT_TRUE(life->damageEffectInfos[0].effect->ActiveSelf());
    EXPECT_TRUE(life->damageEffectInfos[1].effect->ActiveSelf());
    EXPECT_FALSE(life->damageEffectInfos[2].effect->ActiveSelf());

    Pool* pool = manager->GetPool(life->unitDieEffect);
    ASSERT_NE(pool, nullptr);
    // Counted before the fatal hit. The check below adds 1 to the later size, so the unsigned
    // count is never taken below zero: 1 idle before means 0 after.
    const size_t idle = pool->GameObjectQueue().size();
    life->ReduceLife(life->lifeMax);
    Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool->GameObjectQueue().size() + 1, idle); // the explosion is out
    EXPECT_FALSE(parts::FindPart(plane, parts::BODY)->ActiveInHierarchy());
    EXPECT_FALSE(life->IsActive());
    EXPECT_TRUE(plane->ActiveSelf()); // the camera rig and the warning stay
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
}

TEST_F(LifeSetupTest, ReportsANullRootAndASecondSetUp) {
    SceneObject* root = Model();
    ASSERT_NE(root, nullptr);
    engine::LogCapture cap;
    ConfigureLifeSystem(Templates(), nullptr);
    ConfigureLifeSystem(Templates(), root);
    ConfigureLifeSystem(Templates(), root);
    // The monitor is dereferenced here, so this call relies on the successful setup two lines up
    // having added it.
    BuildBattleAreaWarningUI(Templates(), nullptr, *root->GetComponent<FighterDetectValidBattleArea>());
    // Comparing the whole list also fixes the order and shows that the one valid setup logged
    // nothing.
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{"ConfigureLifeSystem: the aircraft root is null",
                                                      "ConfigureLifeSystem: F18 already has a FighterLifeSystem",
                                                      "BuildBattleAreaWarningUI: the aircraft root is null"}));
    // The refused second setup must not have left a second monitor behind.
    std::vector<FighterDetectValidBattleArea*> monitors;
    root->GetComponents(monitors);
    EXPECT_EQ(monitors.size(), 1u);
}

} // namespace
