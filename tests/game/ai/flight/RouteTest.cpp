/*
 * Samples closed routes by distance and compares the results with positions worked out by hand.
 * Most tests build a route from child objects and then query it directly, without stepping the
 * world, so the length and the cached waypoints must be ready on demand. The same queries then run
 * on degenerate loops, on waypoint lists filled in by hand before or after activation, and on a
 * route copied from an asset template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/AssetRegistry.h"
#include "engine/math/Math.h"
#include "game/ai/RegisterAI.h"
#include "game/ai/flight/Route.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A route whose child objects stand at `points` (taken as its waypoints at creation).
Route* MakeRoute(testing_support::TestWorld& w, const std::vector<Vector3>& points, bool smooth) {
    SceneObject* r = w.Create("Route");
    for (size_t i = 0; i < points.size(); ++i)
        w.Create("Waypoint" + std::to_string(i), r)->GetTransform()->SetPosition(points[i]);
    Route* route = r->AddComponent<Route>();
    // Smoothing is chosen after the component exists, so the tests rely on sampling to honour the
    // flag as it stands then.
    route->smoothRoute = smooth;
    return route;
}

// A 100 m square: (0,0,0) -> (100,0,0) -> (100,0,100) -> (0,0,100) -> back.
const std::vector<Vector3> SQUARE = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};

// Compares axis by axis, so a failure shows which coordinate is off, with the label naming the
// sample.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(RouteTest, CachesTheClosedLoop) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w, SQUARE, false);
    EXPECT_EQ(route->WayPointArrayLength(), 4);
    EXPECT_EQ(route->Waypoints().size(), 4u);
    // The closing side from the last waypoint to the first counts too; the three open sides alone
    // would give 300.
    EXPECT_FLOAT_EQ(route->Length(), 400.0f);
    EXPECT_TRUE(route->IsUsable());
}

TEST(RouteTest, StraightSamplesWrapAroundTheLoop) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w, SQUARE, false);
    struct Case {
        float distance;
        Vector3 expected;
    } cases[] = {
        {0.0f, {0, 0, 0}},      {50.0f, {50, 0, 0}},   {100.0f, {100, 0, 0}}, {250.0f, {50, 0, 100}},
        {350.0f, {0, 0, 50}},   {400.0f, {0, 0, 0}},   {-1.0f, {0, 0, 1}},    {450.0f, {50, 0, 0}},
        {-450.0f, {0, 0, 50}},  {4000.0f, {0, 0, 0}},  {399.9f, {0, 0, 0.1f}},
    };
    // Distances wrap in both directions: -1 becomes 399, 1 m before the start, and -450 becomes
    // 350, half way down the closing side. The wider tolerance leaves room for float rounding in
    // the wrap.
    for (const Case& c : cases)
        ExpectNear(route->GetRoutePosition(c.distance), c.expected, "d = " + std::to_string(c.distance), 2e-3f);

    const Route::RoutePoint p = route->GetRoutePoint(50.0f);
    ExpectNear(p.position, {50, 0, 0}, "point");
    ExpectNear(p.direction, {1, 0, 0}, "direction");
    // 390 m lies on the side from (0,0,100) back to the origin, so the direction is along negative
    // z.
    ExpectNear(route->GetRoutePoint(390.0f).direction, {0, 0, -1}, "closing segment direction");
}

TEST(RouteTest, SmoothSamplesPassThroughTheWaypointsOnACatmullRomCurve) {
    testing_support::TestWorld w;
    Route* route = MakeRoute(w, SQUARE, true);
    // Smooth sampling still measures distance along the straight sides, so waypoint i sits at 100
    // * i although the curve between waypoints is longer.
    for (size_t i = 0; i < SQUARE.size(); ++i)
        ExpectNear(route->GetRoutePosition(100.0f * i), SQUARE[i], "waypoint " + std::to_string(i));
    ExpectNear(route->GetRoutePosition(400.0f), SQUARE[0], "the loop's end");
    ExpectNear(route->GetRoutePosition(-400.0f), SQUARE[0], "one loop back");
    // Half way along the first side the curve bulges out of the square by
    // 12.5 m (hand-computed from the spline through 3, 0, 1, 2).
    ExpectNear(route->GetRoutePosition(50.0f), {50, 0, -12.5f}, "mid side");
    // Half way between two waypoints the spline weights are -1/16, 9/16, 9/16 and -1/16, so z =
    // (-100 + 0 + 0 - 100) / 16 = -12.5. 450 is the same place once a lap of 400 is taken off.
    ExpectNear(route->GetRoutePosition(450.0f), {50, 0, -12.5f}, "mid side, second lap");
    // By symmetry the closing side bulges out the same way.
    ExpectNear(route->GetRoutePosition(350.0f), {-12.5f, 0, 50}, "mid closing side");
    // The curve is continuous across the wrap.
    EXPECT_LT(Distance(route->GetRoutePosition(399.99f), route->GetRoutePosition(0.01f)), 0.1f);
    const Route::RoutePoint p = route->GetRoutePoint(0.0f);
    EXPECT_NEAR(Magnitude(p.direction), 1.0f, 1e-4f);
}

TEST(RouteTest, DegenerateRoutesSampleWithoutNaN) {
    testing_support::TestWorld w;
    LogCapture cap;

    // Two consecutive waypoints at one place: a zero-length segment.
    for (bool smooth : {false, true}) {
        Route* route = MakeRoute(w, {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, smooth);
        // The doubled waypoint adds a segment of length zero, so five waypoints still make 400 m.
        EXPECT_FLOAT_EQ(route->Length(), 400.0f);
        // This distance falls exactly on the empty segment, where dividing by the segment length
        // would give NaN.
        ExpectNear(route->GetRoutePosition(100.0f), {100, 0, 0}, "the doubled waypoint");
        // Checked for the straight route only, since the smooth curve leaves the side between
        // waypoints.
        if (!smooth) ExpectNear(route->GetRoutePosition(150.0f), {100, 0, 50}, "after it");
        // The fine sweep passes closely on both sides of the empty segment, where both the
        // position and the direction could break down.
        for (float d = 0.0f; d < 400.0f; d += 0.05f) {
            const Route::RoutePoint p = route->GetRoutePoint(d);
            ASSERT_TRUE(Finite(p.position) && Finite(p.direction)) << d;
            ASSERT_NEAR(Magnitude(p.direction), 1.0f, 1e-3f) << d;
        }
    }

    // Every waypoint at one place: a loop of no length.
    Route* zero = MakeRoute(w, {{5, 6, 7}, {5, 6, 7}, {5, 6, 7}}, true);
    EXPECT_FLOAT_EQ(zero->Length(), 0.0f);
    // With a length of zero there is nothing to wrap by, yet each distance must give the shared
    // place and a direction of unit length.
    for (float d : {0.0f, 10.0f, -3.0f}) {
        const Route::RoutePoint p = zero->GetRoutePoint(d);
        ExpectNear(p.position, {5, 6, 7}, "zero-length loop");
        EXPECT_NEAR(Magnitude(p.direction), 1.0f, 1e-4f);
    }

    // One waypoint, and none: not usable, but sampling still gives a place.
    Route* one = MakeRoute(w, {{1, 2, 3}}, true);
    EXPECT_FALSE(one->IsUsable());
    ExpectNear(one->GetRoutePosition(50.0f), {1, 2, 3}, "single waypoint");
    Route* none = MakeRoute(w, {}, true);
    EXPECT_FALSE(none->IsUsable());
    // With no waypoint there is no place to compare against, so only a finite result is required.
    EXPECT_TRUE(Finite(none->GetRoutePoint(10.0f).position));

    // A non-finite distance samples the start.
    Route* square = MakeRoute(w, SQUARE, false);
    ExpectNear(square->GetRoutePosition(std::nanf("")), SQUARE[0], "NaN distance");
    ExpectNear(square->GetRoutePosition(INFINITE_SPEED), SQUARE[0], "infinite distance");
    // The capture covers the whole test: sampling these routes must stay silent, even for those
    // that are not usable.
    EXPECT_TRUE(cap.Errors().empty());
}

TEST(RouteTest, AMissingWaypointStandsAtTheOriginAndIsReported) {
    testing_support::TestWorld w;
    SceneObject* r = w.Create("Route");
    // Kept inactive so that the list, with its null entry, is complete before the route reads it.
    r->SetActive(false);
    Route* route = r->AddComponent<Route>();
    route->smoothRoute = false;
    const Vector3 pts[] = {{100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    for (const Vector3& p : pts) {
        SceneObject* wp = w.Create("W", r);
        wp->GetTransform()->SetPosition(p);
        route->waypoints.push_back(wp);
    }
    // The null takes the place of the square's corner at the origin, the one left out of the
    // points above.
    route->waypoints.insert(route->waypoints.begin(), nullptr);
    LogCapture cap;
    r->SetActive(true);
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_NE(cap.Errors()[0].find("waypoint 0 is missing"), std::string::npos) << cap.Errors()[0];
    // 400 holds only if the missing waypoint counts as the origin. Skipping it would leave a
    // triangle of 100 + 100 + 141.4 m.
    EXPECT_FLOAT_EQ(route->Length(), 400.0f);
    ExpectNear(route->GetRoutePosition(50.0f), {50, 0, 0}, "from the origin");
}

TEST(RouteTest, WaypointsSetAfterCreationAreCachedOnFirstUse) {
    testing_support::TestWorld w;
    SceneObject* r = w.Create("Route");
    Route* route = r->AddComponent<Route>(); // created with no waypoints
    // Asking while the list is empty also checks that this early answer is not kept once waypoints
    // arrive.
    EXPECT_FALSE(route->IsUsable());
    for (const Vector3& p : SQUARE) {
        // These waypoints are not children of the route, so they can only be found through its
        // list.
        SceneObject* wp = w.Create("W");
        wp->GetTransform()->SetPosition(p);
        route->waypoints.push_back(wp);
    }
    EXPECT_FLOAT_EQ(route->Length(), 400.0f);
    EXPECT_TRUE(route->IsUsable());
}

TEST(RouteTest, TheAIRouteTemplateLoadsAsAClosedLoop) {
    testing_support::TestWorld w;
    RegisterAITypes();
    LogCapture cap;
    SceneObject* tmpl = AssetRegistry::GetTemplate("Assets/AeroDuel/FighterConfigs/AIFighterRoute/AIFighter_Route");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(cap.Errors().size(), 0u);
    const Vector3 at(1000.0f, 2000.0f, -500.0f);
    SceneObject* copy = w.Scene().Instantiate(tmpl, at, IdentityRotation());
    w.Step(1);
    Route* route = copy->GetComponent<Route>();
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->WayPointArrayLength(), 8);
    EXPECT_TRUE(route->smoothRoute);
    EXPECT_GT(route->Length(), 10000.0f);
    for (SceneObject* wp : route->Waypoints()) {
        ASSERT_NE(wp, nullptr);
        EXPECT_EQ(wp->GetTransform()->Parent(), copy->GetTransform()); // the copy's own waypoints
    }
    ExpectNear(route->GetRoutePosition(0.0f), route->Waypoints()[0]->GetTransform()->Position(), "start", 1e-2f);
    // The first waypoint lies 3000 m along z from the template's root, so this copy starts at
    // (1000, 2000, 2500).
    ExpectNear(route->GetRoutePosition(0.0f), at + Vector3(0, 0, 3000), "placed with the copy", 1e-2f);
}

} // namespace
