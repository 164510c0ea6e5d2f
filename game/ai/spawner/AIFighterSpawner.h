#pragma once
// Brings AI fighters into a mission in rounds (waves). Each round spawns
// `spawnNum` fighters of one template and difficulty, one every
// `spawnInterval` seconds, at random points around the spawner; the next
// round starts only once every fighter of the current round is destroyed.
// The spawner gives each fighter its side's settings: difficulty, patrol
// mode with its route or area, and the death event.
//
// Every setting is scene data. A mission scene places spawners and a
// counter like this (the counter's event ends the mission):
//
//   { "name": "EnemySpawner", "position": [0, 2000, 4000], "rotation": [0, 180, 0],
//     "components": [ { "type": "AIFighterSpawner", "faction": "Enemy",
//       "patrolMode": "InValidBattleArea",
//       "environmentAreaSettings": { "ref": "EnvironmentArea" },
//       "spawnPosRandomRadius": 300,
//       "spawnAIFighterRoundArray": [
//         { "aiFighterPrefab": { "template": "Assets/AeroDuel/FighterConfigs/AIFighters/Enemy/Russia/Su27" },
//           "aiDifficultyMode": "Hard", "spawnNum": 4, "spawnInterval": 2 } ],
//       "AIFighterDeathEvent": { "targets": [ { "target": { "ref": "MissionManager" },
//         "component": "MissionManager", "operation": "EnemyDestroyed" } ] } } ] },
//   { "name": "EnemyWaves",
//     "components": [ { "type": "AIFighterSpawnerCounter", "faction": "Enemy",
//       "allSpawnerRoundIsEndEvent": { "targets": [ { "target": { "ref": "MissionManager" },
//         "component": "MissionManager", "operation": "MissileSuccess" } ] } } ] }
//
// For "FollowTheRoute" give "route": { "ref": "<object with a Route>" }
// (e.g. a copy of the route template); "AroundSpawner" uses
// "patrolAroundSpawner_MaxDistance".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/Types.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/hub/AIModes.h"

class EnvironmentAreaSettings;
class Pool;
class PoolItem;
class Route;

class AIFighterSpawner : public engine::Component {
    ENGINE_COMPONENT(AIFighterSpawner)

public:
    enum class AIFaction : int32_t { Enemy = 0, Ally = 1 };
    enum class AIFighterCountry : int32_t { USA = 0, Russia = 1, Europe = 2 };
    enum class AIFighterUSA : int32_t {
        F2 = 0, F4_E, F4_G, F5_A, F5_E, F14_A, F14_B, F15_A, F15_PE, F15_E, F16_A, F16_C, F18_C, F18_E, F18_H, F20
    };
    enum class AIFighterRussia : int32_t { Mig29 = 0, Mig33, Mig_MFI, Su27, Su32, Su34, Su35, Su37 };
    enum class AIFighterEurope : int32_t {
        Mirage2000 = 0, Mirage2000_C, Mirage2000_N, MirageIII, MirageV, Rafale_C, Rafale_M, Typhoon, Jaguar, Saab39
    };

    // An aircraft type of the library; only the chosen country's member counts.
    struct AIFighterTypeInfo {
        AIFighterCountry aiFighterCountry = AIFighterCountry::Russia;
        AIFighterUSA aiFighterUSA = AIFighterUSA::F18_C;
        AIFighterRussia aiFighterRussia = AIFighterRussia::Su35;
        AIFighterEurope aiFighterEurope = AIFighterEurope::Rafale_C;

        void Fields(engine::FieldVisitor& v);
    };

    // One wave.
    struct SpawnAIFighterRound {
        AIFighterTypeInfo previousAIFighterTypeInfo; // authoring only
        AIFighterTypeInfo aiFighterTypeInfo;         // authoring only
        AIDifficultyMode aiDifficultyMode = AIDifficultyMode::Easy;
        PoolItem* aiFighterPrefab = nullptr; // an AI fighter template (its root carries the hub)
        int32_t spawnNum = 3;
        float spawnInterval = 3.0f; // before the first fighter and between fighters

        Pool* aiFighterPool() const { return m_Pool; }
        int32_t spawnNumCounter() const { return m_SpawnNumCounter; }
        double spawnTimer() const { return m_SpawnTimer; }

        void Fields(engine::FieldVisitor& v);

    private:
        friend class AIFighterSpawner;
        Pool* m_Pool = nullptr;
        int32_t m_SpawnNumCounter = 0;
        double m_SpawnTimer = 0.0;
        bool m_Usable = false; // the template can make fighters
    };

    // --- settings ---
    AIFaction faction = AIFaction::Enemy;
    std::vector<SpawnAIFighterRound> spawnAIFighterRoundArray;
    float spawnPosRandomRadius = 100.0f;
    AIPatrolMode patrolMode = AIPatrolMode::FollowTheRoute;
    Route* route = nullptr;
    RouteProgressTracker::ProgressStyle progressStyle = RouteProgressTracker::ProgressStyle::SmoothAlongRoute;
    EnvironmentAreaSettings* environmentAreaSettings = nullptr;
    float patrolAroundSpawner_MaxDistance = 3000.0f;
    engine::SceneEvent AIFighterDeathEvent; // raised when any fighter of this spawner dies

    // --- state ---
    int32_t CurrentRoundFighterNum() const { return m_CurrentRoundFighterNum; }
    void SetCurrentRoundFighterNum(int32_t n) { m_CurrentRoundFighterNum = n; }
    bool IsEnd() const { return m_CurrentRoundIndex >= static_cast<int32_t>(spawnAIFighterRoundArray.size()); }
    int32_t CurrentRoundIndex() const { return m_CurrentRoundIndex; }
    bool CurrentRoundLock() const { return m_CurrentRoundLock; }
    // Fighters of this spawner destroyed since the scene started.
    int32_t DestroyedFighterNum() const { return m_DestroyedFighterNum; }
    // The die state's report: one of this spawner's fighters is gone.
    void OnFighterDestroyed();

    // --- the template library (authoring) ---
    static constexpr const char* m_AIFighterRoutePath = "Assets/AeroDuel/FighterConfigs/AIFighterRoute/AIFighter_Route";
    static constexpr const char* m_Prefab_Base_Path = "Assets/AeroDuel/FighterConfigs/AIFighters";
    static constexpr const char* m_AllyFaction = "Ally";
    static constexpr const char* m_EnemyFaction = "Enemy";
    static constexpr const char* m_USA = "USA";
    static constexpr const char* m_Russia = "Russia";
    static constexpr const char* m_Europe = "Europe";
    // Asset paths, as scene files and AssetRegistry::GetTemplate take them:
    // the loader adds the template files' ".json".
    static std::string GetAIFighterRoutePath();
    std::string GetAIFighterConfigurationRelativePath(const AIFighterTypeInfo& aiFighterTypeInfo) const;
    static std::string ConfigurationPath(AIFaction faction, const AIFighterTypeInfo& aiFighterTypeInfo);
    // Template file name of a model of a country ("" outside its table).
    static std::string TemplateName(AIFighterCountry country, int32_t model);
    static const char* CountryFolder(AIFighterCountry country);
    static int32_t ModelCount(AIFighterCountry country);

    // A random point within `radius` of the spawner in its horizontal plane.
    engine::Vector3 RandomPos(float radius) const;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    void RoundStep();
    void SpawnOne(SpawnAIFighterRound& round, double now);

    int32_t m_CurrentRoundIndex = 0;
    bool m_CurrentRoundLock = false;
    int32_t m_CurrentRoundFighterNum = 0;
    int32_t m_DestroyedFighterNum = 0;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<AIFighterSpawner::AIFaction>() {
    static EnumInfo i{{{"Enemy", 0}, {"Ally", 1}}};
    return &i;
}
template <>
inline const engine::EnumInfo* engine::EnumNames<AIFighterSpawner::AIFighterCountry>() {
    static EnumInfo i{{{"USA", 0}, {"Russia", 1}, {"Europe", 2}}};
    return &i;
}
template <>
inline const engine::EnumInfo* engine::EnumNames<AIFighterSpawner::AIFighterUSA>() {
    static EnumInfo i{{{"F2", 0}, {"F4_E", 1}, {"F4_G", 2}, {"F5_A", 3}, {"F5_E", 4}, {"F14_A", 5}, {"F14_B", 6},
                       {"F15_A", 7}, {"F15_PE", 8}, {"F15_E", 9}, {"F16_A", 10}, {"F16_C", 11}, {"F18_C", 12},
                       {"F18_E", 13}, {"F18_H", 14}, {"F20", 15}}};
    return &i;
}
template <>
inline const engine::EnumInfo* engine::EnumNames<AIFighterSpawner::AIFighterRussia>() {
    static EnumInfo i{{{"Mig29", 0}, {"Mig33", 1}, {"Mig_MFI", 2}, {"Su27", 3}, {"Su32", 4}, {"Su34", 5},
                       {"Su35", 6}, {"Su37", 7}}};
    return &i;
}
template <>
inline const engine::EnumInfo* engine::EnumNames<AIFighterSpawner::AIFighterEurope>() {
    static EnumInfo i{{{"Mirage2000", 0}, {"Mirage2000_C", 1}, {"Mirage2000_N", 2}, {"MirageIII", 3},
                       {"MirageV", 4}, {"Rafale_C", 5}, {"Rafale_M", 6}, {"Typhoon", 7}, {"Jaguar", 8},
                       {"Saab39", 9}}};
    return &i;
}
