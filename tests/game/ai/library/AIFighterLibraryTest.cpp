/*
 * Loads AI fighter templates, completes them and tunes them, then compares the result with the
 * type table and the aircraft catalogue. A template path leads to a scene object whose
 * AIFighterAssembly names an aircraft type; completing it builds the parts and gives the flight,
 * life, missile and gun systems that type's numbers. The table is shared state reached through
 * Get(), so a test that loads its own JSON changes what later readers see until the fixture
 * reloads it.
 */
#include <algorithm>

#include "engine/data/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/library/AIFighterLibrary.h"
#include "game/ai/library/AIFighterTypeTable.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/weapons/MissileTemplates.h"
#include "tests/game/ai/hub/AIFighterTestWorld.h"

namespace ai_test {
namespace {

class AIFighterLibraryTest : public AIFighterTestWorld {
protected:
    // Reloading here rather than at the end of a test body means that a failed ASSERT, which
    // returns early, cannot skip it.
    ~AIFighterLibraryTest() override { AIFighterTypeTable::Reload(); }
};

TEST_F(AIFighterLibraryTest, EveryTemplateLoadsByItsPathForItsSideAndNamesAModelTheDataFileTunes) {
    using S = AIFighterSpawner;
    const AIFighterTypeTable& table = AIFighterTypeTable::Get();
    for (S::AIFaction faction : {S::AIFaction::Enemy, S::AIFaction::Ally}) {
        const bool ally = faction == S::AIFaction::Ally;
        for (S::AIFighterCountry country : {S::AIFighterCountry::USA, S::AIFighterCountry::Russia,
                                            S::AIFighterCountry::Europe}) {
            for (int m = 0; m < S::ModelCount(country); ++m) {
                // The selection has a model slot for each country, so m is cast into all three;
                // the loop bound is the model count of the country under test.
                const std::string path = S::ConfigurationPath(
                    faction, {country, static_cast<S::AIFighterUSA>(m), static_cast<S::AIFighterRussia>(m),
                              static_cast<S::AIFighterEurope>(m)});
                SCOPED_TRACE(path);
                // A new capture for each template ties a load error to the path in the trace.
                engine::LogCapture cap;
                SceneObject* t = engine::AssetRegistry::GetTemplate(path);
                ASSERT_NE(t, nullptr);
                EXPECT_TRUE(cap.Errors().empty());
                EXPECT_EQ(t->Tag(), ally ? "Ally" : "Enemy");
                EXPECT_EQ(t->Layer(), ally ? weapon_layers::ALLY : weapon_layers::ENEMY);
                ASSERT_NE(t->GetComponent<AIFighterCenterControlSystem>(), nullptr);
                const auto* aim = t->GetComponent<AIFighterAimSystem>();
                ASSERT_NE(aim, nullptr);
                // An enemy hunts the player and the allies, an ally hunts enemies. Whole vectors
                // are compared, so the order of the tags counts too.
                const std::vector<std::string> foes =
                    ally ? std::vector<std::string>{"Enemy"} : std::vector<std::string>{"Player", "Ally"};
                EXPECT_EQ(aim->attackTargetTagArray, foes);
                const auto* assembly = t->GetComponent<AIFighterAssembly>();
                ASSERT_NE(assembly, nullptr);
                EXPECT_NE(content::GetModelPlan(assembly->aircraftType), nullptr);
                EXPECT_TRUE(table.Lists(assembly->aircraftType));
            }
        }
    }
    // A fixed total for the table itself, apart from the templates walked above: adding or
    // removing a type means changing this number.
    EXPECT_EQ(table.TypeCount(), 34u);
}

// Loading already returns a completed template, so the explicit CompleteTemplate call is a second
// one. It must still return true but add no children; otherwise parts would be doubled on a
// template that is completed again.
TEST_F(AIFighterLibraryTest, CompletingATemplateBuildsTheFighterOnceWithItsTypesNumbers) {
    const std::string path = ai_library::TemplatePath(false, "Russia", "Su35");
    SceneObject* t = ai_library::LoadTemplate(path);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ai_library::IsComplete(t));
    const size_t children = t->GetTransform()->ChildCount();
    EXPECT_TRUE(ai_library::CompleteTemplate(t));
    EXPECT_EQ(t->GetTransform()->ChildCount(), children) << "completed once";

    // Expected values are read from the table instead of being written out, so retuning the data
    // file does not break the test.
    const AIFighterTypeNumbers& n = AIFighterTypeTable::Get().Numbers("Su35");
    const auto* flight = t->GetComponent<AIFighterFlightSystem>();
    EXPECT_EQ(flight->flightMaxSpeed, n.flightMaxSpeed);
    EXPECT_EQ(flight->pitchMaxSpeed, n.pitchMaxSpeed);
    EXPECT_FALSE(flight->tailFlames.empty());
    EXPECT_NE(flight->engineSoundInfo.engineAudioSource, nullptr);
    const auto* life = t->GetComponent<AIFighterLifeSystem>();
    EXPECT_EQ(life->lifeMax, n.lifeMax);
    EXPECT_EQ(life->damageEffectInfos.size(), 2u);
    EXPECT_NE(life->unitDieEffect, nullptr);
    const auto* missiles = t->GetComponent<AIFighterMissileSystem>();
    EXPECT_EQ(missiles->missileNum, n.missileNum);
    EXPECT_GE(missiles->missileInfoArray.size(), 2u);
    EXPECT_NE(missiles->misslePrefab, nullptr);
    const auto* gun = t->GetComponent<AIFighterMachineGunSystem>();
    EXPECT_EQ(gun->bulletMaxNum, n.bulletMaxNum);
    // Fatal on a wrong count, because the next line indexes element 0.
    ASSERT_EQ(gun->openFirePoints.size(), 1u);
    EXPECT_EQ(gun->openFirePoints[0]->Name(), content::parts::GUN_FIRE_POINT);
    EXPECT_NE(t->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(t->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(t->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_EQ(content::parts::FindPart(t, content::parts::BODY)->Layer(), weapon_layers::ENEMY);

    // A copy from the pool is a whole fighter that flies.
    Pool* pool = manager->GetPool_AutoCreate(t->GetComponent<AIFighterCenterControlSystem>());
    SceneObject* copy = pool->SpawnGameObjectPoolItem(Vector3(0, 2000, 0), engine::Quaternion(1, 0, 0, 0));
    auto* hub = copy->GetComponent<AIFighterCenterControlSystem>();
    // Created after the spawn, so the error check covers just the flight. The copy starts at z = 0
    // and must have passed z = 100 by the end of the step.
    engine::LogCapture cap;
    Step(8);
    EXPECT_TRUE(hub->HasAllSystems());
    EXPECT_GT(copy->GetTransform()->Position().z, 100.0f);
    EXPECT_TRUE(cap.Errors().empty());
}

// Failure has to come before any part is built: the call returns false, the message names both the
// object and the type, and the child count stays at 0.
TEST_F(AIFighterLibraryTest, AnAssemblyOfAnUnknownTypeIsReportedAndBuildsNothing) {
    SceneObject* t = Templates().CreateObject("Odd");
    t->AddComponent<AIFighterAssembly>()->aircraftType = "Concorde";
    engine::LogCapture cap;
    EXPECT_FALSE(ai_library::CompleteTemplate(t));
    EXPECT_TRUE(cap.Contains("AI fighter Odd: aircraftType \"Concorde\" is not a model of the aircraft catalogue"));
    EXPECT_EQ(t->GetTransform()->ChildCount(), 0u);
}

TEST_F(AIFighterLibraryTest, TheTypeTableReportsEachBadValueWithItsPathAndKeepsTheDefault) {
    engine::LogCapture cap;
    // Each entry tries a different rule. A bad value costs just its own setting: F16_C has two
    // rejected numbers, yet its specialMissiles is taken. "_note" draws no report while
    // "wingColour" does. Jaguar's 900 and 800 break a rule between settings, so that message names
    // the type and no single setting.
    AIFighterTypeTable::LoadFromString(R"({
        "defaults": { "lifeMax": 90 },
        "types": {
            "Su27": { "lifeMax": "lots", "flightMaxSpeed": 1900, "wingColour": 3, "_note": "ignored" },
            "F16_C": { "openFireFPS": -5, "missileNum": 2.5, "specialMissiles": true },
            "Jaguar": { "flightMinSpeed": 900, "flightCruisingSpeed": 800 }
        } })",
                                      "types.json");
    const AIFighterTypeTable& t = AIFighterTypeTable::Get();
    EXPECT_EQ(t.Numbers("Su27").lifeMax, 90) << "a bad value keeps the default";
    EXPECT_EQ(t.Numbers("Su27").flightMaxSpeed, 1900.0f);
    // The "defaults" block gives no openFireFPS, so the rejected -5 falls back to the built-in
    // figure. Su27's rejected lifeMax falls back to the 90 of that block instead.
    EXPECT_EQ(t.Numbers("F16_C").openFireFPS, AIFighterTypeNumbers{}.openFireFPS);
    EXPECT_TRUE(t.Numbers("F16_C").specialMissiles);
    EXPECT_EQ(t.Numbers("Typhoon").lifeMax, 90) << "an unlisted type takes the defaults";
    const std::vector<std::string> expected{
        "types.json: types.F16_C.missileNum: expected a whole number",
        "types.json: types.F16_C.openFireFPS: -5 is outside 0 to 1000",
        "types.json: types.Jaguar: the speeds must rise from flightMinSpeed to flightCruisingSpeed to flightMaxSpeed",
        "types.json: types.Su27.lifeMax: expected a whole number",
        "types.json: types.Su27.wingColour: unknown setting",
    };
    // Sorting makes the check independent of the order in which the loader reports. A new line in
    // the expected list must therefore be put in its sorted place.
    std::vector<std::string> errors = cap.Errors();
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, expected);

    cap.Clear();
    // Text that cannot be parsed gives one message and puts the built-in figures in place, so the
    // 90 set by the earlier load is not what decides Su27's lifeMax now.
    AIFighterTypeTable::LoadFromString("{ not json", "broken.json");
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{
                                "broken.json: invalid JSON; the AI aircraft fly with the built-in figures"});
    EXPECT_EQ(AIFighterTypeTable::Get().Numbers("Su27").lifeMax, AIFighterTypeNumbers{}.lifeMax);
}

} // namespace
} // namespace ai_test
