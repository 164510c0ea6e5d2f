/*
 * Moves a fighter over a closed route and checks what the tracker derives from its position: the
 * progress distance, the smoothed speed and the place of the follow target. Most tests build a
 * route first, attach a tracker to it, then set the fighter's position by hand and step the world
 * once before reading results, because the tracker updates in the step. The last test hands the
 * movement to the flight system and a pilot component, so the tracker's target steers the fighter
 * and the fighter's position feeds the tracker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/AssetRegistry.h"
#include "engine/math/Math.h"
#include "game/ai/RegisterAI.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/AIRouteTestScene.h"
#include "game/ai/flight/Route.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Style = RouteProgressTracker::ProgressStyle;

namespace {

// Seconds per world step. It has to agree with the step TestWorld uses, or the hand-moved fighter
// would not measure as 100 m/s.
constexpr float DT = 0.02f;

// A long thin straight-sided loop: 5 km east along z = 0, back along z = 200.
Route* MakeRoute(testing_support::TestWorld& w, bool smooth = false) {
    SceneObject* r = w.Create("Route");
    const Vector3 pts[] = {{0, 0, 0}, {5000, 0, 0}, {5000, 0, 200}, {0, 0, 200}};
    // The waypoints are created and placed before the Route component is added, since the route
    // takes its children as waypoints at creation.
    for (const Vector3& p : pts) w.Create("W", r)->GetTransform()->SetPosition(p);
    Route* route = r->AddComponent<Route>();
    route->smoothRoute = smooth;
    return route;
}

RouteProgressTracker* MakeTracker(testing_support::TestWorld& w, Route* route, Style style, const Vector3& at) {
    SceneObject* f = w.Create("Fighter");
    // The object stays inactive while the tracker is set up, so that route, style and position are
    // in place when it is first enabled. Adding the component to an active object would let it
    // start without a route.
    f->SetActive(false);
    f->GetTransform()->SetPosition(at);
    auto* t = f->AddComponent<RouteProgressTracker>();
    t->route = route;
    t->progressStyle = style;
    f->SetActive(true);
    w.Step(1); // Start: reset
    return t;
}

TEST(RouteProgressTrackerTest, TheTargetLeadsByTwentyMetresPlusHalfASecondOfFlight) {
    // The second run puts the fighter 30 m outside the loop, on the side away from the returning
    // leg, to see how an offset affects progress.
    for (float lateral : {0.0f, 30.0f}) {
        testing_support::TestWorld w;
        Route* route = MakeRoute(w);
        RouteProgressTracker* t = MakeTracker(w, route, Style::SmoothAlongRoute, Vector3(0, 0, -lateral));
        ASSERT_TRUE(t->IsActive());
        SceneObject* target = t->FollowTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Name(), "Fighter Route Follow Target");
        EXPECT_EQ(target->GetTransform()->Parent(), route->GetTransform());

        // 100 m/s along the first side for 10 s: the smoothed speed settles.
        Transform* f = t->GetTransform();
        float last = t->ProgressDistance();
        // 500 steps of 2 m cover 1000 m, well short of the first corner at 5000 m, so differences
        // in x can stand for distances along the route below.
        for (int i = 0; i < 500; ++i) {
            f->SetPosition(f->Position() + Vector3(100.0f * DT, 0, 0));
            w.Step(1);
            ASSERT_GE(t->ProgressDistance(), last);
            last = t->ProgressDistance();
        }
        EXPECT_NEAR(t->SmoothedSpeed(), 100.0f, 0.1f);
        const float lead = target->GetTransform()->Position().x - t->progressPoint().position.x;
        // At a settled 100 m/s the lead is 20 + 0.5 * 100 = 70 m. The tracker's own smoothed speed
        // is used, so its small remaining error does not count against the lead.
        EXPECT_NEAR(lead, 20.0f + 0.5f * t->SmoothedSpeed(), 0.2f) << lateral;
        // Progress stays with the fighter's projection on the route: a few
        // metres behind when on the route, at most half the offset ahead off it.
        const float ahead = t->progressPoint().position.x - f->Position().x;
        EXPECT_GT(ahead, -5.0f) << lateral;
        // The bound is 2 m on the route and 0.5 * 30 + 2 = 17 m for the offset run.
        EXPECT_LT(ahead, 0.5f * lateral + 2.0f) << lateral;
        // The target faces along the route.
        EXPECT_NEAR(Dot(target->GetTransform()->Forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);
    }
}

TEST(RouteProgressTrackerTest, ProgressNeverDecreases) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w, true);
    RouteProgressTracker* t = MakeTracker(w, route, Style::SmoothAlongRoute, Vector3(0, 0, 0));
    Transform* f = t->GetTransform();
    // Forward, then backward, then a jump back to the start, then forward again.
    std::vector<float> xs;
    // Positions run from 0 to 495 m, back from 500 to 105 m, drop to 0, then climb from 0 to 792
    // m.
    for (int i = 0; i < 100; ++i) xs.push_back(i * 5.0f);
    for (int i = 100; i > 20; --i) xs.push_back(i * 5.0f);
    xs.push_back(0.0f);
    for (int i = 0; i < 100; ++i) xs.push_back(i * 8.0f);
    float last = 0.0f;
    for (float x : xs) {
        f->SetPosition(Vector3(x, 0, 0));
        w.Step(1);
        ASSERT_GE(t->ProgressDistance(), last) << x;
        last = t->ProgressDistance();
    }
    // Guards against a tracker that passes the loop above by standing still at zero.
    EXPECT_GT(last, 400.0f);
}

TEST(RouteProgressTrackerTest, PointToPointStepsThroughTheWaypointsAndWraps) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w);
    // The start is about 2500 m from all four waypoints, so the step inside MakeTracker cannot
    // advance the index before the first check.
    RouteProgressTracker* t = MakeTracker(w, route, Style::PointToPoint, Vector3(2500, 0, 100));
    Transform* target = t->FollowTarget()->GetTransform();
    EXPECT_EQ(t->WaypointIndex(), 0);
    EXPECT_LT(Distance(target->Position(), Vector3(0, 0, 0)), 1e-3f);
    const Vector3 pts[] = {{0, 0, 0}, {5000, 0, 0}, {5000, 0, 200}, {0, 0, 200}};
    for (int lap = 0; lap < 5; ++lap) {
        // Each pass reaches one waypoint, not a whole lap. Pass 3 reaches the last one and must
        // wrap to index 0; pass 4 reaches waypoint 0 again and leaves index 1.
        const int reached = lap % 4;
        t->GetTransform()->SetPosition(pts[reached] + Vector3(0, 4.0f, 0)); // inside the 5 m threshold
        w.Step(1);
        EXPECT_EQ(t->WaypointIndex(), (reached + 1) % 4) << lap;
        EXPECT_LT(Distance(target->Position(), pts[(reached + 1) % 4]), 1e-3f) << lap;
    }
    // Further than the threshold: it waits.
    t->GetTransform()->SetPosition(Vector3(2500, 0, 0));
    w.Step(3);
    // Index 1 is what the last pass left. The fighter is now 2500 m from that waypoint, so three
    // steps must not change it.
    EXPECT_EQ(t->WaypointIndex(), 1);
}

TEST(RouteProgressTrackerTest, WithoutAUsableRouteItStaysInactive) {
    testing_support::TestWorld w;
    // One capture spans both halves of the test: a null route must log nothing, so the single
    // error counted later belongs to the route with one waypoint.
    LogCapture cap;
    RouteProgressTracker* none = MakeTracker(w, nullptr, Style::SmoothAlongRoute, Vector3(0));
    EXPECT_FALSE(none->IsActive());
    EXPECT_EQ(none->FollowTarget(), nullptr);
    w.Step(5);
    EXPECT_TRUE(cap.Errors().empty());

    SceneObject* r = w.Create("Lonely");
    w.Create("W", r);
    Route* one = r->AddComponent<Route>();
    RouteProgressTracker* t = MakeTracker(w, one, Style::SmoothAlongRoute, Vector3(0));
    EXPECT_FALSE(t->IsActive());
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_NE(cap.Errors()[0].find("fewer than two waypoints"), std::string::npos) << cap.Errors()[0];
}

TEST(RouteProgressTrackerTest, ReEnablingStartsOverWithTheSameFollowTarget) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w);
    RouteProgressTracker* t = MakeTracker(w, route, Style::SmoothAlongRoute, Vector3(0));
    SceneObject* target = t->FollowTarget();
    for (int i = 0; i < 50; ++i) {
        t->GetTransform()->SetPosition(Vector3(i * 4.0f, 0, 0));
        w.Step(1);
    }
    EXPECT_GT(t->ProgressDistance(), 0.0f);
    // Switching the object off and on must reset the tracker at once: no step runs before the
    // checks, so the reset cannot wait for the next update.
    t->GetObject()->SetActive(false);
    t->GetTransform()->SetPosition(Vector3(0));
    t->GetObject()->SetActive(true);
    EXPECT_FLOAT_EQ(t->ProgressDistance(), 0.0f);
    EXPECT_FLOAT_EQ(t->SmoothedSpeed(), 0.0f);
    // The same pointer shows that the target is reused; a new one for each enabling would pile up
    // under the route.
    EXPECT_EQ(t->FollowTarget(), target);

    // The route going away (and its follow target with it) stops the tracker.
    Scene::Destroy(route->GetObject());
    w.Step(2);
    EXPECT_FALSE(t->IsActive());
}

// The flight model steering at the follow target flies the AI route template.
TEST(RouteProgressTrackerTest, AnAIFighterFliesTheRouteTemplate) {
    testing_support::TestWorld w;
    RegisterAITypes();
    SceneObject* tmpl = AssetRegistry::GetTemplate(ai_route_test::ROUTE_TEMPLATE);
    ASSERT_NE(tmpl, nullptr);
    Route* route = w.Scene().Instantiate(tmpl, Vector3(0, 1500, 0), IdentityRotation())->GetComponent<Route>();
    ASSERT_NE(route, nullptr);
    // Starting on the route and facing along it keeps the joining manoeuvre out of the worst
    // distance measured below.
    const Route::RoutePoint start = route->GetRoutePoint(0.0f);

    SceneObject* f = w.Create("AI");
    f->SetActive(false);
    f->GetTransform()->SetPositionAndRotation(start.position, LookRotation(start.direction));
    auto* flight = f->AddComponent<AIFighterFlightSystem>();
    auto* tracker = f->AddComponent<RouteProgressTracker>();
    tracker->route = route;
    auto* pilot = f->AddComponent<AIRouteTestPilot>();
    pilot->flight = flight;
    pilot->tracker = tracker;
    f->SetActive(true);

    // Two minutes at 600 km/h: some 20 km, more than one lap.
    float last = 0.0f, worst = 0.0f;
    for (int i = 0; i < 6000; ++i) {
        w.Step(1);
        ASSERT_GE(tracker->ProgressDistance(), last);
        last = tracker->ProgressDistance();
        worst = std::max(worst, Distance(f->GetTransform()->Position(), tracker->progressPoint().position));
    }
    // Progress has to exceed the loop's length, which shows that it keeps counting over laps
    // instead of wrapping to zero.
    EXPECT_GT(last, route->Length());
    // 600 / 3.6 is about 166.7 m/s, so 120 s give 20000 m, and at least 90 percent of that, 18000
    // m, must be covered.
    EXPECT_GT(last, 0.9f * 120.0f * 600.0f / 3.6f);
    EXPECT_LT(worst, 150.0f);
}

} // namespace
