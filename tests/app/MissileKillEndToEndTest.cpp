// One missile kill from the player's key to the mission's end, through the
// real systems: the key raises the launch event, the hub's subscription
// fires a missile at the locked fighter, the missile's hit test deals the
// damage, the fighter's machine takes it to its death (explosion, the
// spawner's count, the banner), the spawner ends its only round, and the
// side's counter calls the mission's success, which counts an advert
// occasion and a rating event and raises the success event.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/services/AdManager.h"
#include "game/services/RatingPrompt.h"
#include "game/weapons/FighterMissileSystem.h"

namespace {

using namespace engine;

const char* SCENE = R"({"objects": [
  {"name": "PoolManager", "components": [{"type": "PoolManager"}]},
  {"name": "EnvironmentAreaSettings", "components": [{"type": "EnvironmentAreaSettings",
    "validBattleAreaWidth": 30000, "validBattleAreaLength": 30000, "invalidBattleAreaThickness": 4000}]},
  {"name": "Ads", "components": [{"type": "AdManager"}]},
  {"name": "MissionManager", "components": [{"type": "LoadingHelper"},
    {"type": "MissionManager", "describeMission": false,
     "missionSuccessEvent": {"targets": [{"target": {"ref": "SuccessShown"}, "component": "SceneObject",
                                          "operation": "SetActive", "argMode": "Bool", "boolArgument": true}]}}]},
  {"name": "SuccessShown", "active": false},
  {"name": "Banner", "components": [{"type": "EnemyDestroyed", "UIPanel": {"ref": "Banner/Panel"}}],
   "children": [{"name": "Panel"}]},
  {"instance": "Assets/AeroDuel/FighterConfigs/Player/F18", "name": "F18", "tag": "Player", "position": [0, 1500, 0]},
  {"name": "EnemySpawner", "position": [0, 1550, 1600], "rotation": [0, 0, 0],
   "components": [{"type": "AIFighterSpawner", "faction": "Enemy", "patrolMode": "AroundSpawner",
     "spawnPosRandomRadius": 0, "patrolAroundSpawner_MaxDistance": 3000,
     "spawnAIFighterRoundArray": [{"aiFighterPrefab": {"template": "Assets/AeroDuel/FighterConfigs/AIFighters/Enemy/Russia/Su27"},
                                   "aiDifficultyMode": "Easy", "spawnNum": 1, "spawnInterval": 0.1}],
     "AIFighterDeathEvent": {"targets": [{"target": {"ref": "Banner"}, "component": "EnemyDestroyed", "operation": "ShowUI"}]}}]},
  {"name": "EnemyWaves", "components": [{"type": "AIFighterSpawnerCounter", "faction": "Enemy",
    "allSpawnerRoundIsEndEvent": {"targets": [{"target": {"ref": "MissionManager"}, "component": "MissionManager",
                                               "operation": "MissileSuccess"}]}}]}
]})";

TEST(MissileKillEndToEnd, KeyToMissionSuccess) {
    // The rating prompt keeps its count in the preferences: keep them out of the user's folder.
    std::string prefs = (std::filesystem::temp_directory_path() / "aeroduel-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(prefs.data()), nullptr);
    Preferences::SetStorageDirectory(prefs);
    aeroduel::RegisterAllTypes();
    Input::Reset();
    Random::InitState(7);
    aeroduel::RunnerOptions o;
    o.headless = true;
    std::ostringstream err;
    aeroduel::Session session = aeroduel::CreateSession(o, err);
    ASSERT_TRUE(session.engine) << err.str();
    Engine& e = *session.engine;
    LogCapture log;
    Scene* scene = e.Scenes().CreateScene("EndToEnd");
    ASSERT_TRUE(LoadSceneFromString(SCENE, "end-to-end.json", *scene));
    rating_prompt::Reset();
    AICombatStats::Reset();
    const float dt = 1.0f / 60.0f;
    e.Frame(dt);

    auto* missiles = scene->Find("F18")->GetComponent<FighterMissileSystem>();
    auto* ads = AdManager::MyInstance(); // it moved to the scene that survives loads
    SceneObject* banner = scene->Find("Banner/Panel");
    ASSERT_TRUE(missiles && ads && banner);
    EXPECT_FALSE(banner->ActiveSelf());

    // The fighter appears ahead and the aim locks on it.
    int frames = 0;
    while (!missiles->singleTargetStateInfo.isTargetLocked && frames++ < 60 * 8) e.Frame(dt);
    ASSERT_TRUE(missiles->singleTargetStateInfo.isTargetLocked) << "no lock after 8 s";
    SceneObject* target = missiles->singleTargetStateInfo.target;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Tag(), "Enemy");

    // 1-2: the key raises the launch event; the hub's subscription launches.
    Input::SetKey(Key::Space, true);
    e.Frame(dt);
    Input::SetKey(Key::Space, false);
    e.Frame(dt);
    int inFlight = 0;
    for (SceneObject* m : scene->FindObjectsWithTag("Missile")) inFlight += m != nullptr;
    EXPECT_GE(inFlight, 1) << "the launch key fired no missile";

    // 3-5: guidance, hit, death; further shots only if the first did not kill.
    frames = 0;
    while (AICombatStats::Losses(AISide::Enemy) == 0 && frames++ < 60 * 30) {
        if (frames % 180 == 0 && missiles->singleTargetStateInfo.isTargetLocked) {
            Input::SetKey(Key::Space, true);
            e.Frame(dt);
            Input::SetKey(Key::Space, false);
        }
        e.Frame(dt);
    }
    ASSERT_EQ(AICombatStats::Losses(AISide::Enemy), 1) << "the fighter survived 30 s of missiles";
    e.Frame(dt);
    EXPECT_TRUE(banner->ActiveSelf()) << "the enemy-destroyed banner did not show";

    // 6: the round is over, the counter ends the waves, the mission succeeds.
    for (int i = 0; i < 10 && !scene->Find("SuccessShown")->ActiveSelf(); ++i) e.Frame(dt);
    EXPECT_TRUE(scene->Find("SuccessShown")->ActiveSelf()) << "missionSuccessEvent was not raised";
    EXPECT_EQ(ads->showAdsCounter, 1) << "one advert occasion";
    EXPECT_EQ(rating_prompt::EventCount(), 1) << "one significant event";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    e.Scenes().UnloadAll();
    std::filesystem::remove_all(prefs);
}

} // namespace
