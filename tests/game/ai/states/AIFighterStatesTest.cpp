/*
 * Checks what the attack, evade, avoid-hit and patrol states tell a fighter to do. A test sets
 * what the fighter senses or how it should patrol, runs frames with Step(), and reads the flight
 * controls that the active state has written. The state machine needs a frame or two to react, so
 * several tests confirm the state before they read the controls. A frame is a quarter of a second,
 * so Step(8) is 2 s. The throttle law and the edge points are also called directly, which gives
 * exact inputs and many draws without flying.
 */
#include <cmath>

#include "game/ai/flight/Route.h"
#include "game/ai/states/AIFighterStates.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "tests/game/ai/hub/AIFighterTestWorld.h"

namespace ai_test {
namespace {

class AIFighterStatesTest : public AIFighterTestWorld {
protected:
    // Finds the first state of type S in the hub's list, or null if there is none. The list keeps
    // ownership, so do not hold the pointer longer than the hub. Callers use the result without a
    // null check, so ask only for states the hub has.
    template <class S>
    static S* StateOf(AIFighterCenterControlSystem* hub) {
        for (const auto& s : hub->FiniteStateMachine()->FSMStateList())
            if (auto* typed = dynamic_cast<S*>(s.get())) return typed;
        return nullptr;
    }
    static bool Finite(const AIFighterFlightSystem::Fighter_Controls& c) {
        return std::isfinite(c.throttleControl) && std::isfinite(c.rollRotationControl) &&
               std::isfinite(c.pitchRotationControl) && std::isfinite(c.finalRotationControl) &&
               weapons_test::Finite(c.flightTargetPos);
    }
    // Which side of the nose the fighter is told to fly to: +1 right, -1 left.
    static int CommandedSide(AIFighterCenterControlSystem* hub) {
        // The target point is moved into the fighter's own space, where x is the offset to its
        // right, so the answer does not depend on the heading. Dead ahead gives 0, and so does a
        // NaN, as both comparisons are then false.
        const AIFighterFlightSystem* f = hub->AIFighterFlightSystem();
        const float x = f->GetTransform()->InverseTransformPoint(f->Controls().flightTargetPos).x;
        return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0);
    }
};

TEST_F(AIFighterStatesTest, AttackThrottleFollowsTheDistanceAndSpeedLawAndStaysFinite) {
    // V is the view distance, B the best distance and A the one that is too close. The distance
    // term is (d - B) / B: 300 gives -0.4 and 1000 gives 1. The speed term is (b - a) / a, with a
    // the fighter's own speed and b the target's: 200 against 300 gives 0.5. Half each is then
    // (-0.4 + 0.5) / 2 = 0.05 at 300, and (1 + 0.5) / 2 = 0.75 at 1000.
    const float V = 1500, B = 500, A = 150;
    const struct {
        const char* what;
        float d, a, b, expected;
    } cases[] = {
        {"beyond view distance: full", 2000, 200, 100, 1.0f},
        {"too close, target slower: brake whatever else", 100, 200, 100, -1.0f},
        {"too close, target faster: distance term", 100, 200, 250, -0.8f},
        {"nearer than best, target faster: half each", 300, 200, 300, 0.05f},
        {"nearer than best, target slower: coast", 300, 200, 100, 0.0f},
        {"nearer than best, same speed: distance term", 300, 200, 200, -0.4f},
        {"at best, same speed: nothing", 500, 200, 200, 0.0f},
        {"at best, target slower: speed term", 500, 200, 100, -0.5f},
        {"beyond best, target slower: speed term", 1000, 200, 100, -0.5f},
        {"beyond best, target faster: half each", 1000, 200, 300, 0.75f},
        {"beyond best, same speed: distance term", 1000, 200, 200, 1.0f},
        {"own speed 0 (first frame, stall): the sign decides", 1000, 0, 100, 1.0f},
        {"own speed 0, target still too", 1000, 0, 0, 1.0f},
    };
    // With an own speed of 0 the speed term would divide by 0, so a moving target counts as 1
    // instead: (1 + 1) / 2 = 1.
    for (const auto& c : cases)
        EXPECT_NEAR(AIFighterAttackState::Throttle(c.d, c.a, c.b, V, B, A), c.expected, 1e-5f) << c.what;
    // A best distance of 0 and readings that are not numbers still give a finite command.
    EXPECT_EQ(AIFighterAttackState::Throttle(100, 200, 200, 0, 0, 0), 1.0f);
    EXPECT_TRUE(std::isfinite(AIFighterAttackState::Throttle(300, NAN, INFINITY, V, B, A)));
}

TEST_F(AIFighterStatesTest, AttackCommandsStayFiniteWhilePausedAndFromTheFirstFrame) {
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Medium, BareSpawner());
    SceneObject* target = TargetObject(Vector3(0, 1000, 300));
    SetTarget(hub, target, true);
    Step(2);
    ASSERT_EQ(hub->FiniteStateMachine()->OutputCurrentStateName(), "AIFighterAttackState");
    EXPECT_TRUE(Finite(hub->AIFighterFlightSystem()->Controls()));
    // At time scale 0 no game time passes, so a rate per second would divide by a frame time of 0.
    // The frames after the pause check that no bad value was kept and carried on into the
    // position.
    engine::Time::SetTimeScale(0.0f);
    Step(3);
    EXPECT_TRUE(Finite(hub->AIFighterFlightSystem()->Controls()));
    engine::Time::SetTimeScale(1.0f);
    Step(2);
    EXPECT_TRUE(Finite(hub->AIFighterFlightSystem()->Controls()));
    EXPECT_TRUE(weapons_test::Finite(hub->GetTransform()->Position()));
}

TEST_F(AIFighterStatesTest, TheGunWaitsForTheMissilesAndMissilesLeaveAtIntervals) {
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Medium, BareSpawner());
    SceneObject* target = TargetObject(Vector3(0, 1000, 300));
    SetTarget(hub, target, true, /*inGunRange=*/true);
    AIFighterMissileSystem* missiles = hub->AIFighterMissileSystem();
    AIFighterMachineGunSystem* gun = hub->AIFighterMachineGunSystem();
    Step(2); // patrol, then attack
    const double entered = engine::Time::GameTime();
    int launched = 0;
    double firstLaunch = -1.0;
    // A launch shows as a drop in the missile count across one step, so the count is read before
    // stepping. Four seconds hold a single launch: the first takes more than 3 s, and the second
    // has to wait for its own interval.
    for (int i = 0; i < 16; ++i) { // 4 s
        const int before = missiles->MissileCurrentNum();
        Step();
        if (missiles->MissileCurrentNum() < before) {
            ++launched;
            if (firstLaunch < 0.0) firstLaunch = engine::Time::GameTime();
        }
        EXPECT_EQ(gun->RoundsFired(), 0) << "silent while a missile hangs on a mount";
    }
    EXPECT_EQ(launched, 1);
    EXPECT_GT(firstLaunch - entered, 3.0);
    EXPECT_EQ(AICombatStats::MissilesLaunched(AISide::Enemy), 1);

    // No missile on any mount: the gun fires while the target is in its cone.
    missiles->UnLoadMissile(0);
    missiles->UnLoadMissile(1);
    // A reload during the next frames would put a missile back on a mount and silence the gun, so
    // it is pushed far past the end of the test.
    missiles->missileReloadTime = 1000.0f;
    Step(4);
    EXPECT_GT(gun->RoundsFired(), 0);
    EXPECT_EQ(AICombatStats::RoundsFired(AISide::Enemy), gun->RoundsFired());
    // Only the gun-range flag changes from here, while the target is kept. An unchanged count
    // shows that having a target is not enough to open fire.
    const int64_t rounds = gun->RoundsFired();
    SetTarget(hub, target, true, /*inGunRange=*/false);
    Step(4);
    EXPECT_EQ(gun->RoundsFired(), rounds);
}

TEST_F(AIFighterStatesTest, EvadeWeavesAndEachVisitStartsTurningToTheOtherSide) {
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Hard, BareSpawner());
    SetThreats(hub, false, true);
    Step(2);
    AIFighterEvadeState* evade = StateOf<AIFighterEvadeState>(hub);
    ASSERT_EQ(hub->CurrentStateKind(), AIStateKind::Evade);
    const int firstSide = CommandedSide(hub);
    EXPECT_NE(firstSide, 0);
    EXPECT_EQ(hub->AIFighterFlightSystem()->Controls().throttleControl, 1.0f);
    // 2 s turning, then 1 s straight, then turning the other way.
    Step(8);
    EXPECT_FALSE(evade->ChangeDirection());
    EXPECT_EQ(hub->AIFighterFlightSystem()->Controls().throttleControl, 0.0f);
    Step(4);
    EXPECT_TRUE(evade->ChangeDirection());
    EXPECT_EQ(CommandedSide(hub), -firstSide);

    // Out and in again: the side flag flipped on the way out.
    SetThreats(hub, false, false);
    Step(2);
    ASSERT_EQ(hub->CurrentStateKind(), AIStateKind::Patrol);
    SetThreats(hub, false, true);
    Step();
    ASSERT_EQ(hub->CurrentStateKind(), AIStateKind::Evade);
    // This visit ends after one frame, with no time to change legs, so the side read here is its
    // starting side and the next visit must show the opposite one.
    const int secondVisit = CommandedSide(hub);
    SetThreats(hub, false, false);
    Step(2);
    SetThreats(hub, false, true);
    Step();
    EXPECT_EQ(CommandedSide(hub), -secondVisit);
}

TEST_F(AIFighterStatesTest, EvadeStraightLegsHeadHomeOnlyBeyondTheOuterEdgeOfTheBattleArea) {
    auto* area = w.Create("Area")->AddComponent<EnvironmentAreaSettings>();
    // The valid area reaches 4000 from the centre in x and 3000 in z, and the belt adds 4000, so
    // the outer edge lies at 8000 and 7000. The row at x = 7000 is outside the valid area but
    // inside that edge, and must fly straight on instead of turning home.
    area->validBattleAreaWidth = 8000.0f;
    area->validBattleAreaLength = 6000.0f;
    area->invalidBattleAreaThickness = 4000.0f;
    struct Case {
        const char* name;
        Vector3 at;
        bool home;
    };
    const Case cases[] = {
        {"inside", Vector3(1000, 2000, 0), false},
        {"in the border belt", Vector3(7000, 2000, 0), false},
        {"far out east", Vector3(20000, 2000, 0), true},
        {"far out north", Vector3(0, 2000, -30000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Hard, BareSpawner());
        hub->environmentAreaSettings = area;
        hub->GetTransform()->SetPosition(c.at);
        SetThreats(hub, false, true);
        Step(2);
        ASSERT_EQ(hub->CurrentStateKind(), AIStateKind::Evade);
        Step(8);
        ASSERT_FALSE(StateOf<AIFighterEvadeState>(hub)->ChangeDirection()) << "on a straight leg";
        // The fighter has flown on since it was placed, so the way home is worked out from where
        // it is now. The area is centred on the world origin, which makes that way (-x, 0, -z).
        const Vector3 p = hub->GetTransform()->Position();
        const Vector3 aim = engine::Normalized(hub->AIFighterFlightSystem()->Controls().flightTargetPos - p);
        const Vector3 expected =
            c.home ? engine::Normalized(Vector3(-p.x, 0.0f, -p.z)) : hub->GetTransform()->Forward();
        EXPECT_GT(engine::Dot(aim, expected), 0.999f);
        EXPECT_NEAR(aim.y, c.home ? 0.0f : expected.y, 1e-3f) << "home is level";
        SetThreats(hub, false, false);
        Step(2);
        hub->GetObject()->SetActive(false);
    }
}

TEST_F(AIFighterStatesTest, AvoidHitSlowsTowardTheEscapePointAndClearsTheWarningsOnLeaving) {
    AIFighterCenterControlSystem* hub = Pooled(AIDifficultyMode::Easy, BareSpawner());
    Step();
    hub->AIFighterSensorSystem()->SetWillHitGround(true);
    Step();
    ASSERT_EQ(hub->CurrentStateKind(), AIStateKind::AvoidHit);
    // c refers to the live controls, so the checks further down see the values of later frames
    // without fetching them again.
    const auto& c = hub->AIFighterFlightSystem()->Controls();
    EXPECT_EQ(c.throttleControl, -1.0f);
    EXPECT_EQ(c.rollRotationControl, 2.0f) << "twice as hard for the ground";
    // 100 m behind the sensing point.
    EXPECT_NEAR(hub->GetTransform()->InverseTransformPoint(c.flightTargetPos).z, -100.0f, 1.0f);
    // Both flags change before the same step, so no frame passes without a warning. The fighter
    // stays in this state and only the roll rate drops, from 2 to 1.
    hub->AIFighterSensorSystem()->SetWillHitGround(false);
    hub->AIFighterSensorSystem()->SetWillHitUnit(true);
    Step();
    EXPECT_EQ(c.rollRotationControl, 1.0f) << "only a unit ahead: normal rates";
    hub->AIFighterSensorSystem()->SetWillHitUnit(false);
    Step();
    EXPECT_EQ(hub->CurrentStateKind(), AIStateKind::Patrol);
}

TEST_F(AIFighterStatesTest, PatrolFliesItsModeAndFallsBackToLevelFlightWithoutWhatTheModeNeeds) {
    SceneObject* routeObject = w.Create("Route");
    const char* const names[] = {"W0", "W1", "W2", "W3"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* p = w.Create(names[i], routeObject);
        p->GetTransform()->SetPosition(Vector3(i % 2 ? 2000.0f : -2000.0f, 1000.0f, i < 2 ? 2000.0f : -2000.0f));
    }
    Route* route = routeObject->AddComponent<Route>();
    auto* area = w.Create("Area")->AddComponent<EnvironmentAreaSettings>();
    area->validBattleAreaWidth = 8000.0f;
    area->validBattleAreaLength = 6000.0f;
    AIFighterSpawner* spawner = BareSpawner(Vector3(500, 1800, 0));

    enum class Expect { Free, FollowTarget, EdgePoint, SpawnerCircle };
    // The row with the area missing still has a spawner, and must fly free rather than circle it:
    // a mode without its part falls back to free flight, not to another mode.
    const struct {
        const char* what;
        AIPatrolMode mode;
        bool withRoute, withArea, withSpawner;
        Expect expected;
    } cases[] = {
        {"route", AIPatrolMode::FollowTheRoute, true, false, false, Expect::FollowTarget},
        {"route missing", AIPatrolMode::FollowTheRoute, false, false, false, Expect::Free},
        {"area", AIPatrolMode::InValidBattleArea, false, true, true, Expect::EdgePoint},
        {"area missing", AIPatrolMode::InValidBattleArea, false, false, true, Expect::Free},
        {"around the spawner", AIPatrolMode::AroundSpawner, false, false, true, Expect::SpawnerCircle},
        {"spawner missing", AIPatrolMode::AroundSpawner, false, false, false, Expect::Free},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AIFighterCenterControlSystem* hub = HandPlaced(AIDifficultyMode::Easy);
        hub->patrolMode = c.mode;
        hub->environmentAreaSettings = c.withArea ? area : nullptr;
        hub->AIFighterSpawner = c.withSpawner ? spawner : nullptr;
        hub->patrolAroundSpawner_MaxDistance = 1500.0f;
        hub->RouteProgressTracker()->route = c.withRoute ? route : nullptr;
        Step(2);
        const AIFighterFlightSystem* flight = hub->AIFighterFlightSystem();
        const Vector3 point = flight->Controls().flightTargetPos;
        EXPECT_EQ(flight->FreeFlight(), c.expected == Expect::Free);
        switch (c.expected) {
            case Expect::FollowTarget:
                ASSERT_NE(hub->RouteProgressTracker()->FollowTarget(), nullptr);
                EXPECT_TRUE(hub->RouteProgressTracker()->IsActive());
                EXPECT_LT(engine::Distance(point, hub->RouteProgressTracker()->FollowTarget()->GetTransform()->Position()),
                          1e-3f);
                break;
            case Expect::EdgePoint: {
                // An edge point is the middle of an edge: 8000 / 2 = 4000 in x with z at 0, or
                // 6000 / 2 = 3000 in z with x at 0. The choice is random and may also be the
                // centre, so whichever comes is accepted.
                const bool xEdge = std::fabs(std::fabs(point.x) - 4000.0f) < 1e-3f && point.z == 0.0f;
                const bool zEdge = std::fabs(std::fabs(point.z) - 3000.0f) < 1e-3f && point.x == 0.0f;
                const bool centre = point.x == 0.0f && point.z == 0.0f;
                EXPECT_TRUE(xEdge || zEdge || centre) << point.x << " " << point.z;
                EXPECT_EQ(point.y, 1800.0f) << "at the spawner's height";
                break;
            }
            case Expect::SpawnerCircle: {
                Vector3 d = point - spawner->GetTransform()->Position();
                EXPECT_EQ(d.y, 0.0f);
                EXPECT_NEAR(engine::Magnitude(d), 1500.0f, 1e-2f);
                break;
            }
            case Expect::Free: break;
        }
        engine::Scene::Destroy(hub->GetObject());
        Step();
    }
}

TEST_F(AIFighterStatesTest, EdgePointsCoverTheFourEdgesAndTheCentreAtTheirOdds) {
    auto* area = w.Create("Area")->AddComponent<EnvironmentAreaSettings>();
    area->validBattleAreaWidth = 1000.0f;
    area->validBattleAreaLength = 2000.0f;
    AIFighterCenterControlSystem* hub = HandPlaced(AIDifficultyMode::Easy);
    hub->patrolMode = AIPatrolMode::InValidBattleArea;
    hub->environmentAreaSettings = area;
    Step(2);
    AIFighterPatrolState* patrol = StateOf<AIFighterPatrolState>(hub);
    int xEdges = 0, zEdges = 0, centre = 0;
    const int N = 900;
    for (int i = 0; i < N; ++i) {
        const Vector3 p = patrol->RandomEdgePoint();
        EXPECT_EQ(p.y, 2000.0f) << "no spawner: the default height";
        if (std::fabs(p.x) == 500.0f) ++xEdges;
        else if (std::fabs(p.z) == 1000.0f) ++zEdges;
        else if (p.x == 0.0f && p.z == 0.0f) ++centre;
    }
    EXPECT_EQ(xEdges + zEdges + centre, N);
    // Of nine equal chances, six go to the x edges, two to the z edges and one to the centre: 600,
    // 200 and 100 of 900 draws. The margins are over three and a half standard deviations (about
    // 14, 12 and 9), so chance rarely fails the test, while one share moved elsewhere, 100 draws,
    // would show.
    EXPECT_NEAR(xEdges, N * 6 / 9, 60);
    EXPECT_NEAR(zEdges, N * 2 / 9, 45);
    EXPECT_NEAR(centre, N / 9, 35);
}

} // namespace
} // namespace ai_test
