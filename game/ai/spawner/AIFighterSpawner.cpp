/*
 * Sends out AI fighters round by round, finishing one round before opening the next. Start checks
 * every round's template and fetches its pool; each update then opens the current round if needed,
 * spawns at most one fighter when the interval has passed, and moves on once the count of
 * outstanding fighters reaches zero. OnFighterDestroyed lowers that count, so progress depends on
 * each fighter's end being reported. SpawnOne sets up every copy anew, because a pooled copy may
 * bring settings from an earlier life.
 */
#include "game/ai/spawner/AIFighterSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "game/ai/flight/Route.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/library/AIFighterLibrary.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Field;
using engine::Log;
using engine::Vector3;

void AIFighterSpawner::AIFighterTypeInfo::Fields(engine::FieldVisitor& v) {
    Field(v, "AIFighterCountry", aiFighterCountry);
    Field(v, "AIFighterUSA", aiFighterUSA);
    Field(v, "AIFighterRussia", aiFighterRussia);
    Field(v, "AIFighterEurope", aiFighterEurope);
}

void AIFighterSpawner::SpawnAIFighterRound::Fields(engine::FieldVisitor& v) {
    Field(v, "previousAIFighterTypeInfo", previousAIFighterTypeInfo);
    Field(v, "aiFighterTypeInfo", aiFighterTypeInfo);
    Field(v, "aiDifficultyMode", aiDifficultyMode);
    Field(v, "aiFighterPrefab", aiFighterPrefab);
    Field(v, "spawnNum", spawnNum);
    Field(v, "spawnInterval", spawnInterval);
}

void AIFighterSpawner::Fields(engine::FieldVisitor& v) {
    Field(v, "faction", faction);
    Field(v, "spawnAIFighterRoundArray", spawnAIFighterRoundArray);
    Field(v, "spawnPosRandomRadius", spawnPosRandomRadius);
    Field(v, "patrolMode", patrolMode);
    Field(v, "route", route);
    Field(v, "progressStyle", progressStyle);
    Field(v, "environmentAreaSettings", environmentAreaSettings);
    Field(v, "patrolAroundSpawner_MaxDistance", patrolAroundSpawner_MaxDistance);
    Field(v, "AIFighterDeathEvent", AIFighterDeathEvent);
}

void AIFighterSpawner::TraceFields(engine::FieldVisitor& v) {
    Field(v, "m_CurrentRoundIndex", m_CurrentRoundIndex);
    Field(v, "CurrentRoundFighterNum", m_CurrentRoundFighterNum);
    Field(v, "destroyed", m_DestroyedFighterNum);
    bool end = IsEnd();
    Field(v, "IsEnd", end);
}

// ---------------------------------------------------------------- template paths

std::string AIFighterSpawner::GetAIFighterRoutePath() { return m_AIFighterRoutePath; }

const char* AIFighterSpawner::CountryFolder(AIFighterCountry country) {
    if (country == AIFighterCountry::Russia) return m_Russia;
    if (country == AIFighterCountry::USA) return m_USA;
    return m_Europe;
}

// These counts bound the index in TemplateName and must equal the lengths of its tables: 16 for
// USA, 8 for Russia, 10 for Europe.
int32_t AIFighterSpawner::ModelCount(AIFighterCountry country) {
    if (country == AIFighterCountry::Russia) return 8;
    if (country == AIFighterCountry::USA) return 16;
    return 10;
}

std::string AIFighterSpawner::TemplateName(AIFighterCountry country, int32_t model) {
    // The model number indexes these tables directly, so their order must follow the enumerators;
    // for USA, 2 gives F4_G.
    static const char* const USA[] = {"F2",    "F4_E",   "F4_G",  "F5_A",  "F5_E",  "F14_A", "F14_B", "F15_A",
                                      "F15_PE", "F15_E", "F16_A", "F16_C", "F18_C", "F18_E", "F18_H", "F20"};
    static const char* const RUSSIA[] = {"Mig29", "Mig33", "Mig_MFI", "Su27", "Su32", "Su34", "Su35", "Su37"};
    static const char* const EUROPE[] = {"Mirage2000", "Mirage2000_C", "Mirage2000_N", "Mirage_III", "Mirage_V",
                                         "Rafale_C",   "Rafale_M",     "Typhoon",      "Jaguar",     "Saab39"};
    if (model < 0 || model >= ModelCount(country)) return {};
    if (country == AIFighterCountry::Russia) return RUSSIA[model];
    if (country == AIFighterCountry::USA) return USA[model];
    return EUROPE[model];
}

// Only the model field of the chosen country is used for the name. Russia with model 3 ends in the
// Russian folder and Su27; a country that is neither Russia nor USA is treated as Europe.
std::string AIFighterSpawner::ConfigurationPath(AIFaction faction, const AIFighterTypeInfo& info) {
    int32_t model = static_cast<int32_t>(info.aiFighterEurope);
    if (info.aiFighterCountry == AIFighterCountry::Russia) model = static_cast<int32_t>(info.aiFighterRussia);
    else if (info.aiFighterCountry == AIFighterCountry::USA) model = static_cast<int32_t>(info.aiFighterUSA);
    return std::string(m_Prefab_Base_Path) + "/" + (faction == AIFaction::Ally ? m_AllyFaction : m_EnemyFaction) +
           "/" + CountryFolder(info.aiFighterCountry) + "/" + TemplateName(info.aiFighterCountry, model);
}

std::string AIFighterSpawner::GetAIFighterConfigurationRelativePath(const AIFighterTypeInfo& info) const {
    return ConfigurationPath(faction, info);
}

// ---------------------------------------------------------------- rounds

Vector3 AIFighterSpawner::RandomPos(float radius) const {
    Vector3 v{engine::Random::Range(-1.0f, 1.0f), 0.0f, engine::Random::Range(-1.0f, 1.0f)}; // drawn x, then z
    if (engine::Magnitude(v) > 0.0f) v = engine::Normalized(v);
    // The distance is drawn evenly, not the area, so spawns crowd toward the middle: about half of
    // them fall within half the radius, a quarter of the disc.
    v *= engine::Random::Range(0.0f, radius);
    return GetTransform()->TransformPoint(v);
}

void AIFighterSpawner::Start() {
    PoolManager* manager = PoolManager::GetInstance();
    for (size_t i = 0; i < spawnAIFighterRoundArray.size(); ++i) {
        SpawnAIFighterRound& round = spawnAIFighterRoundArray[i];
        // Stays false through every skip below; the round keeps its place in the array and
        // RoundStep closes it as soon as it comes up.
        round.m_Usable = false;
        if (!round.aiFighterPrefab || !engine::Alive(round.aiFighterPrefab)) {
            Log::Error("AIFighterSpawner {0}: round {1} has no aiFighterPrefab; the round is skipped", Name(), i);
            continue;
        }
        engine::SceneObject* prefab = round.aiFighterPrefab->GetObject();
        // Code-built parts (the model, its effects) are added to a library
        // template once, before the pool makes its copies.
        ai_library::CompleteTemplate(prefab);
        // SpawnOne uses the hub without a null check, relying on this test of the template.
        if (!prefab->GetComponent<AIFighterCenterControlSystem>() || !prefab->GetComponent<RouteProgressTracker>() ||
            !prefab->GetComponent<AIFighterLifeSystem>()) {
            Log::Error("AIFighterSpawner {0}: the template {1} of round {2} lacks AIFighterCenterControlSystem, "
                       "RouteProgressTracker or AIFighterLifeSystem on its root; the round is skipped",
                       Name(), prefab->Name(), i);
            continue;
        }
        if (!manager) {
            Log::Error("AIFighterSpawner {0}: no PoolManager in the scene; round {1} is skipped", Name(), i);
            continue;
        }
        round.m_Pool = manager->GetPool_AutoCreate(round.aiFighterPrefab);
        round.m_Usable = round.m_Pool != nullptr;
    }
}

void AIFighterSpawner::Update() { RoundStep(); }

void AIFighterSpawner::RoundStep() {
    if (IsEnd()) return;
    const double t = engine::Time::GameTime();
    SpawnAIFighterRound& round = spawnAIFighterRoundArray[static_cast<size_t>(m_CurrentRoundIndex)];
    if (!m_CurrentRoundLock) {
        // The clock starts when the round opens, so even its first fighter waits for
        // spawnInterval.
        round.m_SpawnTimer = t;
        // A round that cannot make fighters ends at once rather than holding up the mission.
        m_CurrentRoundFighterNum = round.m_Usable ? std::max(round.spawnNum, 0) : 0;
        m_CurrentRoundLock = true;
    }
    // With spawnNum 4 and an interval of 2 s, fighters appear just after 2, 4, 6 and 8 s, each
    // wait being counted from the actual time of the previous spawn. After a long frame only one
    // is made, with no catching up.
    if (round.m_Usable && round.spawnNum - round.m_SpawnNumCounter >= 1 && t - round.m_SpawnTimer > round.spawnInterval)
        SpawnOne(round, t);
    // The count starts at spawnNum and so includes fighters not yet spawned: 4 planned with one
    // failed spawn and three destroyed gives 0. The next round opens on the following update.
    if (m_CurrentRoundFighterNum <= 0) {
        m_CurrentRoundLock = false;
        ++m_CurrentRoundIndex;
    }
}

void AIFighterSpawner::SpawnOne(SpawnAIFighterRound& round, double now) {
    if (!engine::Alive(round.m_Pool)) {
        Log::Error("AIFighterSpawner {0}: the pool of round {1} no longer exists", Name(), m_CurrentRoundIndex);
        // Zeroing the count lets RoundStep close the round in this same update, whatever was still
        // to be spawned.
        round.m_Usable = false;
        m_CurrentRoundFighterNum = 0;
        return;
    }
    const Vector3 position = RandomPos(spawnPosRandomRadius);
    engine::SceneObject* copy = round.m_Pool->SpawnGameObjectPoolItem(position, GetTransform()->Rotation());
    // Counted even when the pool failed (it logged why), so the round still ends.
    round.m_SpawnNumCounter += 1;
    round.m_SpawnTimer = now;
    if (!copy) {
        // No fighter exists to report its end, so its place is given back here.
        m_CurrentRoundFighterNum -= 1;
        return;
    }
    copy->SetName(round.aiFighterPrefab->GetObject()->Name());

    auto* hub = copy->GetComponent<AIFighterCenterControlSystem>();
    hub->ResetDifficultyMode(round.aiDifficultyMode);
    hub->AIFighterSpawner = this;
    hub->patrolMode = patrolMode;
    if (auto* tracker = copy->GetComponent<RouteProgressTracker>()) {
        tracker->progressStyle = progressStyle;
        if (patrolMode == AIPatrolMode::FollowTheRoute) {
            tracker->route = route;
            // Starts the route, creating the follow target if this copy
            // never had a route before.
            tracker->ResetVariables();
        } else {
            // A reused copy may still hold the route of an earlier life, so it is taken away and
            // the tracker is switched off.
            tracker->route = nullptr;
            tracker->SetIsActive(false);
        }
    }
    // Set to null in the other modes rather than skipped, so a reused copy keeps no old area.
    hub->environmentAreaSettings = patrolMode == AIPatrolMode::InValidBattleArea ? environmentAreaSettings : nullptr;
    hub->patrolAroundSpawner_MaxDistance = patrolAroundSpawner_MaxDistance;
    if (auto* life = copy->GetComponent<AIFighterLifeSystem>()) life->deathEvent = AIFighterDeathEvent;
    AICombatStats::AddSpawn(faction == AIFaction::Ally ? AISide::Ally : AISide::Enemy);
}

// Must be called once per fighter: a second call for the same one could close the round early. The
// round itself moves on in the next RoundStep, and the destroyed total carries on across rounds.
void AIFighterSpawner::OnFighterDestroyed() {
    m_CurrentRoundFighterNum -= 1;
    m_DestroyedFighterNum += 1;
}
