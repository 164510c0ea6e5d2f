/*
 * Checks that a fighter spawner sends its rounds in time and order, hands its settings to its
 * fighters, and reports when a side has nothing left to send. The fixture tests build spawners
 * with Spawner(), run the world with Step(), and look up the results in the scene through Alive().
 * Kill() just empties a fighter's life, so frames must follow before the death counts and a round
 * can end. The last test needs no world and checks how template paths are put together.
 */
#include "game/ai/flight/Route.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/spawner/AIFighterSpawnerCounter.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "tests/game/ai/hub/AIFighterTestWorld.h"

namespace ai_test {
namespace {

class AIFighterSpawnerTest : public AIFighterTestWorld {
protected:
    // One entry in rounds becomes one round of that many Easy fighters: {3, 2} is a wave of three
    // and then a wave of two, and {} leaves the spawner without rounds. No frame runs in here, so
    // a caller can still replace the prefab, patrol mode or events before the spawner acts.
    AIFighterSpawner* Spawner(AIFighterSpawner::AIFaction faction, std::vector<int> rounds, float interval = 3.0f) {
        SceneObject* o = w.Create("Spawner");
        o->GetTransform()->SetPosition(Vector3(0, 1500, 0));
        auto* s = o->AddComponent<AIFighterSpawner>();
        s->faction = faction;
        s->patrolMode = AIPatrolMode::AroundSpawner;
        for (int n : rounds) {
            AIFighterSpawner::SpawnAIFighterRound r;
            r.aiFighterPrefab = Template();
            r.spawnNum = n;
            r.spawnInterval = interval;
            r.aiDifficultyMode = AIDifficultyMode::Easy;
            s->spawnAIFighterRoundArray.push_back(r);
        }
        return s;
    }

    // The spawner's fighters in play, in spawn order.
    std::vector<AIFighterCenterControlSystem*> Alive(const AIFighterSpawner* s) {
        std::vector<AIFighterCenterControlSystem*> hubs, out;
        w.Scene().FindComponents(hubs);
        for (auto* h : hubs)
            if (h->AIFighterSpawner == s && h->CurrentStateKind() != AIStateKind::Die) out.push_back(h);
        return out;
    }

    static void Kill(AIFighterCenterControlSystem* hub) { hub->AIFighterLifeSystem()->SetLifeCurrent(0); }
};

TEST_F(AIFighterSpawnerTest, FightersComeAtTheIntervalAndTheNextRoundWaitsForTheLastDeath) {
    AIFighterSpawner* s = Spawner(AIFighterSpawner::AIFaction::Enemy, {3, 2});
    std::vector<double> spawnedAt;
    int spawned = 0;
    // The limit of 48 frames makes a stalled spawner fail at the size check instead of hanging.
    // One time is stored per frame, so two fighters in the same frame would leave fewer than three
    // entries and fail there too.
    for (int i = 0; i < 48 && spawned < 3; ++i) {
        Step();
        const int n = s->spawnAIFighterRoundArray[0].spawnNumCounter();
        if (n > spawned) {
            spawned = n;
            spawnedAt.push_back(engine::Time::GameTime());
        }
        // Killing the first before the second comes does not end the round.
        if (spawned == 1 && Alive(s).size() == 1) Kill(Alive(s)[0]);
    }
    ASSERT_EQ(spawnedAt.size(), 3u);
    const double start = FRAME; // the round starts in the first frame
    // The wait must be exceeded, not just reached, and by no more than a frame. The first fighter
    // waits a full interval too; it does not come with the start of the round.
    EXPECT_GT(spawnedAt[0] - start, 3.0);
    EXPECT_LE(spawnedAt[0] - start, 3.0 + FRAME);
    for (size_t i = 1; i < spawnedAt.size(); ++i) {
        EXPECT_GT(spawnedAt[i] - spawnedAt[i - 1], 3.0);
        EXPECT_LE(spawnedAt[i] - spawnedAt[i - 1], 3.0 + FRAME);
    }
    EXPECT_EQ(s->CurrentRoundIndex(), 0);
    EXPECT_EQ(s->CurrentRoundFighterNum(), 2);

    for (auto* h : Alive(s)) Kill(h);
    Step(3);
    EXPECT_EQ(s->CurrentRoundIndex(), 1);
    EXPECT_EQ(s->DestroyedFighterNum(), 3);
    // The clock is read after the three frames, when round 1 may already have been running for a
    // frame. That is why the lower bound gives way by one frame and the upper bound by two.
    const double secondStart = engine::Time::GameTime();
    while (s->spawnAIFighterRoundArray[1].spawnNumCounter() == 0 && engine::Time::GameTime() < secondStart + 10) Step();
    EXPECT_GT(engine::Time::GameTime() - secondStart, 3.0 - FRAME);
    EXPECT_LE(engine::Time::GameTime() - secondStart, 3.0 + 2 * FRAME);
    EXPECT_FALSE(s->IsEnd());
}

TEST_F(AIFighterSpawnerTest, ARoundOfNoneEndsAtOnceAndASpawnerWithoutRoundsIsFinished) {
    // Empty rounds pass one per frame, not both at once: index 1 after the first step, finished
    // after the second. With no rounds at all, the spawner is finished before a frame has run.
    AIFighterSpawner* s = Spawner(AIFighterSpawner::AIFaction::Enemy, {0, 0});
    AIFighterSpawner* none = Spawner(AIFighterSpawner::AIFaction::Enemy, {});
    EXPECT_TRUE(none->IsEnd());
    Step();
    EXPECT_EQ(s->CurrentRoundIndex(), 1);
    Step();
    EXPECT_TRUE(s->IsEnd());
    Step(20);
    EXPECT_EQ(s->spawnAIFighterRoundArray[0].spawnNumCounter(), 0);
    EXPECT_TRUE(Alive(s).empty());
}

TEST_F(AIFighterSpawnerTest, ARoundWithoutAUsableTemplateIsReportedAndSkipped) {
    AIFighterSpawner* s = Spawner(AIFighterSpawner::AIFaction::Enemy, {2});
    // The prefab is set and comes from the pool, but it is a bare PoolItem. The round asks for two
    // fighters, yet one error is expected: the whole round is dropped, not one fighter after the
    // other.
    s->spawnAIFighterRoundArray[0].aiFighterPrefab = PooledTemplate<PoolItem>("NotAFighter");
    engine::LogCapture cap;
    Step(2);
    EXPECT_TRUE(s->IsEnd());
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_NE(cap.Errors()[0].find("NotAFighter"), std::string::npos);
}

TEST_F(AIFighterSpawnerTest, EachFighterGetsTheSpawnersPatrolSettingsAndDeathEvent) {
    manager->autoPreloadNum = 1; // one copy, handed out by each spawner in turn
    SceneObject* routeObject = w.Create("Route");
    const float corners[][2] = {{-1000, 1000}, {1000, 1000}, {1000, -1000}};
    for (const auto& c : corners) w.Create("P", routeObject)->GetTransform()->SetPosition(Vector3(c[0], 1500, c[1]));
    Route* route = routeObject->AddComponent<Route>();
    auto* area = w.Create("Area")->AddComponent<EnvironmentAreaSettings>();
    SceneObject* listener = w.Create("Listener");

    // The route and area columns say what the fighter should hold. The spawner has both in each
    // case and passes on the one its mode uses. Order matters, because one pooled copy runs
    // through the rows: row three must clear the route left by row two, and row four must clear
    // the area and bring the route back.
    const struct {
        AIPatrolMode mode;
        bool route, area;
    } cases[] = {
        {AIPatrolMode::AroundSpawner, false, false},
        {AIPatrolMode::FollowTheRoute, true, false}, // the copy had no route before: it must find a follow target
        {AIPatrolMode::InValidBattleArea, false, true},
        {AIPatrolMode::FollowTheRoute, true, false},
    };
    AIFighterCenterControlSystem* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        AIFighterSpawner* s = Spawner(AIFighterSpawner::AIFaction::Ally, {1}, 0.1f);
        s->patrolMode = c.mode;
        s->route = route;
        s->environmentAreaSettings = area;
        s->patrolAroundSpawner_MaxDistance = 777.0f;
        // One target on the spawner's event must show up as one on the fighter. Targets left on
        // the reused copy from its last life would make the count 2 in the second case.
        s->AIFighterDeathEvent.AddTarget(listener, "SceneObject", "SetActive", engine::SceneEventTarget::ArgMode::Bool);
        Step(2);
        ASSERT_EQ(Alive(s).size(), 1u);
        AIFighterCenterControlSystem* hub = Alive(s)[0];
        if (previous) {
            EXPECT_EQ(hub, previous) << "the pool's one copy again";
        }
        previous = hub;
        EXPECT_EQ(hub->GetObject()->Name(), Template()->GetObject()->Name());
        EXPECT_EQ(hub->patrolMode, c.mode);
        EXPECT_EQ(hub->patrolAroundSpawner_MaxDistance, 777.0f);
        EXPECT_EQ(hub->environmentAreaSettings, c.area ? area : nullptr);
        RouteProgressTracker* tracker = hub->RouteProgressTracker();
        EXPECT_EQ(tracker->route, c.route ? route : nullptr);
        EXPECT_EQ(tracker->IsActive(), c.route);
        if (c.route) {
            EXPECT_NE(tracker->FollowTarget(), nullptr);
        }
        EXPECT_EQ(hub->AIFighterLifeSystem()->deathEvent.TargetCount(), 1u);
        Step();
        EXPECT_EQ(hub->AIFighterFlightSystem()->FreeFlight(), false) << "patrolling by its mode";
        // The fighter has to die and get back to the pool before the next case, or the pool's one
        // copy could not be handed out again.
        Kill(hub);
        Step(2);
        EXPECT_TRUE(s->IsEnd());
        engine::Scene::Destroy(s->GetObject());
        Step();
    }
}

TEST_F(AIFighterSpawnerTest, TheCounterSignalsOnceWhenEverySpawnerOfItsSideIsFinished) {
    using F = AIFighterSpawner::AIFaction;
    // quick ends by itself and slow only once its fighter is killed, so the counter has to wait
    // for the later of the two.
    AIFighterSpawner* quick = Spawner(F::Enemy, {0});
    AIFighterSpawner* slow = Spawner(F::Enemy, {1}, 0.1f);
    Spawner(F::Ally, {1}, 0.1f); // never finishes in this test
    auto* counter = w.Create("EnemyWaves")->AddComponent<AIFighterSpawnerCounter>();
    auto* allyCounter = w.Create("AllyWaves")->AddComponent<AIFighterSpawnerCounter>();
    allyCounter->faction = F::Ally;
    int signals = 0;
    counter->allSpawnerRoundIsEndEvent.AddListener([&](const engine::OperationArg&) { ++signals; });
    Step(3);
    EXPECT_EQ(counter->SpawnerList().size(), 2u);
    EXPECT_TRUE(quick->IsEnd());
    EXPECT_EQ(signals, 0) << "the slow spawner's fighter still flies";
    ASSERT_EQ(Alive(slow).size(), 1u);
    Kill(Alive(slow)[0]);
    Step(4);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(counter->DestroyedFighterNum(), 1);
    EXPECT_FALSE(allyCounter->AllSpawnerRoundIsEndEventLock());
    // The side is still finished in these frames, so a counter that did not remember its signal
    // would send it again.
    Step(4);
    EXPECT_EQ(signals, 1);

    // With no spawner of its side at all, a counter signals in its first frame.
    auto* lone = w.Create("Nobody")->AddComponent<AIFighterSpawnerCounter>();
    lone->faction = F::Enemy;
    for (AIFighterSpawner* s : counter->SpawnerList()) engine::Scene::Destroy(s->GetObject());
    Step();
    Step();
    EXPECT_TRUE(lone->AllSpawnerRoundIsEndEventLock());
}

TEST(AIFighterLibraryPaths, EveryTypeOfBothSidesHasItsTemplatePath) {
    using S = AIFighterSpawner;
    const std::string base = "Assets/AeroDuel/FighterConfigs/AIFighters/";
    // The names stand in the order of the enum values, since the loop turns the index m into the
    // model. Index 3 of Russia is Su27, which gives base + "Enemy/Russia/Su27" for the enemy side.
    // A model added or moved in an enum needs the same change here.
    const struct {
        S::AIFighterCountry country;
        std::vector<std::string> names;
    } tables[] = {
        {S::AIFighterCountry::USA,
         {"F2", "F4_E", "F4_G", "F5_A", "F5_E", "F14_A", "F14_B", "F15_A", "F15_PE", "F15_E", "F16_A", "F16_C",
          "F18_C", "F18_E", "F18_H", "F20"}},
        {S::AIFighterCountry::Russia, {"Mig29", "Mig33", "Mig_MFI", "Su27", "Su32", "Su34", "Su35", "Su37"}},
        {S::AIFighterCountry::Europe,
         {"Mirage2000", "Mirage2000_C", "Mirage2000_N", "Mirage_III", "Mirage_V", "Rafale_C", "Rafale_M",
          "Typhoon", "Jaguar", "Saab39"}},
    };
    for (S::AIFaction faction : {S::AIFaction::Enemy, S::AIFaction::Ally}) {
        const std::string side = faction == S::AIFaction::Ally ? "Ally" : "Enemy";
        for (const auto& t : tables) {
            ASSERT_EQ(static_cast<int>(t.names.size()), S::ModelCount(t.country));
            for (int m = 0; m < static_cast<int>(t.names.size()); ++m) {
                S::AIFighterTypeInfo info;
                info.aiFighterCountry = t.country;
                // The same index goes into all three model fields, but the path may depend only on
                // the field of the chosen country. Index 12 of the USA is past the end of the
                // Europe names, and must not matter there.
                info.aiFighterUSA = static_cast<S::AIFighterUSA>(m);
                info.aiFighterRussia = static_cast<S::AIFighterRussia>(m);
                info.aiFighterEurope = static_cast<S::AIFighterEurope>(m);
                EXPECT_EQ(S::ConfigurationPath(faction, info),
                          base + side + "/" + S::CountryFolder(t.country) + "/" + t.names[m]);
            }
        }
    }
    S::AIFighterTypeInfo mirage;
    mirage.aiFighterCountry = S::AIFighterCountry::Europe;
    mirage.aiFighterEurope = S::AIFighterEurope::MirageV;
    EXPECT_EQ(S::ConfigurationPath(S::AIFaction::Ally, mirage), base + "Ally/Europe/Mirage_V");
    S::AIFighterTypeInfo su27;
    su27.aiFighterRussia = S::AIFighterRussia::Su27; // country Russia by default
    EXPECT_EQ(S::ConfigurationPath(S::AIFaction::Enemy, su27), base + "Enemy/Russia/Su27");
    // Another country value takes the Europe table; a model beyond its table gives no file name.
    S::AIFighterTypeInfo odd;
    odd.aiFighterCountry = static_cast<S::AIFighterCountry>(7);
    odd.aiFighterEurope = static_cast<S::AIFighterEurope>(42);
    EXPECT_EQ(S::ConfigurationPath(S::AIFaction::Enemy, odd), base + "Enemy/Europe/");
    EXPECT_EQ(S::GetAIFighterRoutePath(), "Assets/AeroDuel/FighterConfigs/AIFighterRoute/AIFighter_Route");
}

} // namespace
} // namespace ai_test
