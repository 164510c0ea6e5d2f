/*
 * Puts AI fighters of three difficulties into the test world and checks which states their hubs
 * build, which transition wins in an update, and what a death or a respawn leaves behind. Fighters
 * are copied from the template by hand or taken from its pool, and Step then drives the hub and
 * its machine. Where the aim and sensor systems are switched off, the readings a test sets stay in
 * force. A life value has to be set after the first step, since the reset before the first frame
 * replaces it.
 */
#include <map>

#include "game/ai/hub/AIFighterFSMState.h"
#include "game/ai/states/AIFighterStates.h"
#include "tests/game/ai/hub/AIFighterTestWorld.h"

namespace ai_test {
namespace {

class AIFighterHubTest : public AIFighterTestWorld {};

using Transitions = std::map<std::string, std::vector<std::string>>;

// Each real state's outgoing transitions, by the name of the state they lead to.
Transitions TransitionsOf(const FiniteStateMachine& fsm) {
    Transitions out;
    for (const auto& s : fsm.FSMStateList()) {
        if (s.get() == fsm.Entry() || s.get() == fsm.Exit()) continue;
        // Indexing creates the entry even for a state without transitions, so such a state shows
        // up with an empty list. The entry and exit are skipped as sources, but the exit still
        // appears as a target, as in DIE to EXIT.
        std::vector<std::string>& list = out[s->ToString()];
        for (const auto& t : s->FSMTransitionList()) list.push_back(t->GetNextFSMState()->ToString());
    }
    return out;
}

const std::string PATROL = "AIFighterPatrolState", CHASE = "AIFighterChaseState", ATTACK = "AIFighterAttackState",
                  EVADE = "AIFighterEvadeState", AVOID = "AIFighterAvoidHitState", DIE = "AIFighterDieState",
                  EXIT = "FSMExit";

TEST_F(AIFighterHubTest, EachDifficultyBuildsItsStatesWithTransitionsInPriorityOrder) {
    // Order matters in these lists because an earlier transition wins. Chase and attack come with
    // Medium and evade with Hard; death stands last in each list but its own, where the exit is
    // the sole target.
    const struct {
        AIDifficultyMode mode;
        Transitions expected;
    } cases[] = {
        {AIDifficultyMode::Easy, {{PATROL, {AVOID, DIE}}, {AVOID, {PATROL, DIE}}, {DIE, {EXIT}}}},
        {AIDifficultyMode::Medium,
         {{PATROL, {CHASE, ATTACK, AVOID, DIE}},
          {CHASE, {ATTACK, PATROL, AVOID, DIE}},
          {ATTACK, {CHASE, PATROL, AVOID, DIE}},
          {AVOID, {PATROL, DIE}},
          {DIE, {EXIT}}}},
        {AIDifficultyMode::Hard,
         {{PATROL, {CHASE, ATTACK, AVOID, EVADE, DIE}},
          {CHASE, {ATTACK, PATROL, AVOID, EVADE, DIE}},
          {ATTACK, {CHASE, PATROL, AVOID, EVADE, DIE}},
          {EVADE, {AVOID, PATROL, DIE}},
          {AVOID, {PATROL, DIE}},
          {DIE, {EXIT}}}},
    };
    for (const auto& c : cases) {
        // The mode is set on the copy before its first step, and the machine found after that step
        // follows it.
        AIFighterCenterControlSystem* hub = HandPlaced(c.mode);
        Step();
        ASSERT_NE(hub->FiniteStateMachine(), nullptr);
        EXPECT_EQ(TransitionsOf(*hub->FiniteStateMachine()), c.expected) << static_cast<int>(c.mode);
        EXPECT_EQ(State(hub), PATROL) << "the entry leads to patrol on the first update";
        EXPECT_EQ(hub->FiniteStateMachine()->DefaultFSMState()->ToString(), PATROL);
        EXPECT_EQ(hub->FiniteStateMachine()->EndFSMState()->ToString(), DIE);
    }
}

// The states a fighter goes through, one update at a time, with fixed readings.
TEST_F(AIFighterHubTest, TheEarliestTransitionThatHoldsWinsAndDeathComesLast) {
    // Each row starts with PATROL because the first update is spent on leaving the entry. In the
    // Medium row with life 0, patrol tries chase before death and goes to CHASE. From there attack
    // is out of range, the target rules out patrol and nothing threatens, so the next update
    // reaches DIE.
    const struct {
        const char* what;
        AIDifficultyMode mode;
        bool target, inRange, hitThreat, attacked;
        int life;
        std::vector<std::string> states; // after each update
    } cases[] = {
        {"easy never chases or attacks", AIDifficultyMode::Easy, true, true, false, false, 100, {PATROL, PATROL, PATROL}},
        {"easy avoids and dies", AIDifficultyMode::Easy, true, true, true, false, 0, {PATROL, AVOID, DIE}},
        {"out of range: chase, not attack", AIDifficultyMode::Medium, true, false, false, false, 100,
         {PATROL, CHASE, CHASE}},
        {"in range: attack", AIDifficultyMode::Medium, true, true, false, false, 100, {PATROL, ATTACK, ATTACK}},
        {"life 0 with a target: the chase comes first", AIDifficultyMode::Medium, true, false, false, false, 0,
         {PATROL, CHASE, DIE}},
        {"hard: attack, then evade, then die", AIDifficultyMode::Hard, true, true, false, true, 0,
         {PATROL, ATTACK, EVADE, DIE}},
        {"hard: avoid-hit never turns into evade", AIDifficultyMode::Hard, false, false, true, true, 100,
         {PATROL, AVOID, AVOID}},
        {"hard: threatened from behind: evade", AIDifficultyMode::Hard, false, false, false, true, 100,
         {PATROL, EVADE, EVADE}},
    };
    AIFighterSpawner* spawner = BareSpawner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AIFighterCenterControlSystem* hub = Pooled(c.mode, spawner);
        SceneObject* target = c.target ? TargetObject() : nullptr;
        SetTarget(hub, target, c.inRange);
        SetThreats(hub, c.hitThreat, c.attacked);
        hub->AIFighterLifeSystem()->SetLifeCurrent(c.life);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.states.size(); ++i) {
            // The life system's reset runs before the first frame; the test's life holds from then on.
            if (i == 1) hub->AIFighterLifeSystem()->SetLifeCurrent(c.life);
            Step();
            seen.push_back(State(hub));
        }
        EXPECT_EQ(seen, c.states);
        if (target) engine::Scene::Destroy(target);
        // A fighter that died may already be back in the pool, so just one that is still active is
        // returned here.
        if (hub->GetObject()->ActiveSelf()) hub->Recycle();
        Step();
    }
    // Evade then a collision threat: avoid-hit wins over staying in evade.
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Hard, spawner);
    SetThreats(hub, false, true);
    Step(2);
    ASSERT_EQ(State(hub), EVADE);
    // The attack threat stays on, so the reason to evade still holds. Avoid-hit comes first in
    // evade's list, and the ground warning alone is enough for it.
    hub->AIFighterSensorSystem()->SetWillHitGround(true);
    Step();
    EXPECT_EQ(State(hub), AVOID);
}

TEST_F(AIFighterHubTest, ADeathCountsOnceRaisesTheEventOnceAndGoesBackToThePool) {
    manager->autoPreloadNum = 1; // the pool hands the same copy out again
    AIFighterSpawner* spawner = BareSpawner();
    spawner->SetCurrentRoundFighterNum(3);
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Hard, spawner);
    int deaths = 0;
    hub->AIFighterLifeSystem()->deathEvent.AddListener([&](const engine::OperationArg&) { ++deaths; });
    Step();
    hub->AIFighterLifeSystem()->SetLifeCurrent(0);
    // More steps than the death itself needs, so that a count or an event repeated in later frames
    // would show.
    Step(4);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(spawner->CurrentRoundFighterNum(), 2);
    EXPECT_EQ(spawner->DestroyedFighterNum(), 1);
    EXPECT_EQ(AICombatStats::Losses(AISide::Enemy), 1);
    EXPECT_TRUE(hub->IsInPool());
    EXPECT_FALSE(hub->GetObject()->ActiveSelf());

    // Taken out again, it dies again: one more of each, once.
    ASSERT_EQ(Pooled(AIDifficultyMode::Hard, spawner), hub);
    // One step first, or the life reset would replace the 0 set below. The listener from the first
    // life is still attached, which takes deaths to 2, while the spawner's count goes from 3 to 2
    // to 1.
    Step();
    hub->AIFighterLifeSystem()->SetLifeCurrent(0);
    Step(4);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(spawner->CurrentRoundFighterNum(), 1);
}

TEST_F(AIFighterHubTest, AFighterPlacedByHandIsDestroyedOnDeathAndTouchesNoSpawner) {
    AIFighterSpawner* bystander = BareSpawner();
    bystander->SetCurrentRoundFighterNum(2);
    AIFighterCenterControlSystem* hub = HandPlaced(AIDifficultyMode::Easy);
    int deaths = 0;
    hub->AIFighterLifeSystem()->deathEvent.AddListener([&](const engine::OperationArg&) { ++deaths; });
    // Fetched beforehand because the hub goes away with its object and can't be asked for it after
    // the death.
    SceneObject* object = hub->GetObject();
    Step();
    hub->AIFighterLifeSystem()->SetLifeCurrent(0);
    Step(3);
    EXPECT_FALSE(engine::Alive(object));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bystander->CurrentRoundFighterNum(), 2);
}

TEST_F(AIFighterHubTest, ARespawnedFighterStartsCleanAndKeepsItsMachineOnlyForTheSameDifficulty) {
    manager->autoPreloadNum = 1;
    AIFighterSpawner* spawner = BareSpawner();
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Hard, spawner, Vector3(0, 1000, 0), false);
    SceneObject* target = TargetObject(Vector3(0, 1000, 300));
    Step(2);
    ASSERT_EQ(State(hub), ATTACK);
    AIFighterMachineGunSystem* gun = hub->AIFighterMachineGunSystem();
    gun->FireGun(true);
    Step();
    gun->FireGun(true);
    // The heat must be above zero here, or the zero after the respawn would prove nothing.
    EXPECT_GT(gun->CurrentHeat(), 0.0f);
    // The addresses are kept for comparison: the same machine and first state after the respawn
    // mean that it was reused, not built anew.
    const ::FiniteStateMachine* machine = hub->FiniteStateMachine();
    const FSMState* firstState = machine->FSMStateList().front().get();
    hub->AIFighterLifeSystem()->ReduceLife(1000);
    Step(2);
    ASSERT_TRUE(hub->IsInPool());
    // This fighter's aim system runs by itself, so a target left in the scene could be found again
    // and spoil the later check for a null target.
    engine::Scene::Destroy(target);
    Step();

    AIFighterCenterControlSystem* again = Pooled(AIDifficultyMode::Hard, spawner, Vector3(0, 1000, 0), false);
    ASSERT_EQ(again, hub) << "the pool hands the same copy out again";
    EXPECT_EQ(hub->FiniteStateMachine(), machine);
    EXPECT_EQ(hub->FiniteStateMachine()->FSMStateList().front().get(), firstState);
    EXPECT_EQ(hub->FiniteStateMachine()->CurrentFSMState(), hub->FiniteStateMachine()->Entry());
    Step();
    EXPECT_EQ(State(hub), PATROL);
    EXPECT_EQ(hub->AIFighterLifeSystem()->LifeCurrent(), hub->AIFighterLifeSystem()->lifeMax);
    EXPECT_EQ(hub->AIFighterAimSystem()->singleTargetStateInfo.target, nullptr);
    EXPECT_EQ(gun->CurrentHeat(), 0.0f);
    EXPECT_EQ(hub->AIFighterFlightSystem()->TailMaterialCurrentAlpha(), 0.0f);
    EXPECT_EQ(hub->AIFighterMissileSystem()->MissileCurrentNum(), hub->AIFighterMissileSystem()->missileNum);

    hub->Recycle();
    Step();
    // The change to Easy replaces the states during the spawn, before another step. Patrol,
    // avoid-hit and die with the entry and exit make 5, where the Hard machine has 6 plus 2, so 8.
    Pooled(AIDifficultyMode::Easy, spawner, Vector3(0, 1000, 0), false);
    EXPECT_EQ(hub->PreviousDifficultyMode(), AIDifficultyMode::Easy);
    EXPECT_EQ(hub->FiniteStateMachine()->FSMStateList().size(), 5u) << "three states, the entry and the exit";
}

TEST_F(AIFighterHubTest, TheCurrentStateIsShownOnlyWhenAskedAndAFighterLackingASystemOnlyFliesLevel) {
    AIFighterCenterControlSystem* hub = HandPlaced(AIDifficultyMode::Easy);
    Step(2);
    EXPECT_EQ(hub->currentState, "");
    hub->showCurrentState = true;
    Step();
    EXPECT_EQ(hub->currentState, PATROL);

    SceneObject* lone = w.Create("Lone");
    auto* flight = lone->AddComponent<AIFighterFlightSystem>();
    // Opened before the hub is added, so an error from adding it or from its frames is caught. One
    // message over two steps shows that it is not repeated per frame.
    engine::LogCapture cap;
    auto* bare = lone->AddComponent<AIFighterCenterControlSystem>();
    Step(2);
    EXPECT_EQ(bare->FiniteStateMachine(), nullptr);
    EXPECT_TRUE(flight->FreeFlight());
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
} // namespace ai_test
