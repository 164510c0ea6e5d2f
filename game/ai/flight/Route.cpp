/*
 * Turns an ordered list of waypoint objects into a closed loop that can be sampled by distance.
 * CachePositionsAndDistances copies the waypoint positions and their running distances into two
 * arrays, which GetRoutePosition searches and interpolates; GetRoutePoint takes two such samples
 * to get a direction. Sampling goes through EnsureCaches first, which rebuilds only when nothing
 * was cached yet or the number of waypoints changed, so waypoints moved in place need an explicit
 * CachePositionsAndDistances call.
 */
#include "game/ai/flight/Route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

// Distance ahead that gives a sample's direction.
constexpr float DIRECTION_STEP = 0.1f;

// Blends from p1 (u = 0) to p2 (u = 1); p0 and p3 only bend the curve. Hitting both ends exactly
// is what lets neighbouring segments join without a gap.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

} // namespace

void Route::Fields(FieldVisitor& v) {
    Field(v, "waypoints", waypoints);
    Field(v, "smoothRoute", smoothRoute);
    Field(v, "visualisationSubsteps", visualisationSubsteps);
    Field(v, "routeColor", routeColor);
}

void Route::Awake() {
    if (waypoints.empty()) TakeChildrenAsWaypoints();
    m_WayPointArrayLength = static_cast<int32_t>(waypoints.size());
    // With fewer than two waypoints the caches stay unbuilt, so the first sampling call tries
    // again and can still pick up children attached after Awake.
    if (m_WayPointArrayLength > 1) CachePositionsAndDistances();
}

void Route::TakeChildrenAsWaypoints() {
    waypoints.clear();
    for (Transform* child : GetTransform()->Children()) waypoints.push_back(child->GetObject());
}

void Route::CachePositionsAndDistances() {
    if (waypoints.empty()) TakeChildrenAsWaypoints();
    const int32_t n = static_cast<int32_t>(waypoints.size());
    m_WayPointArrayLength = n;
    // Set before the early return below, so that a route too short to follow is not rebuilt on
    // every sample.
    m_Cached = true;
    m_Length = 0.0f;
    if (n < 2) {
        m_WaypointPositionArray.clear();
        m_WaypointAccumulateDistanceArray.clear();
        return;
    }
    // One entry more than there are waypoints: the last repeats waypoint 0 and closes the loop.
    // Four waypoints on a 100 m square give the distances 0, 100, 200, 300, 400 and a length of
    // 400.
    m_WaypointPositionArray.assign(static_cast<size_t>(n) + 1, Vector3(0.0f));
    m_WaypointAccumulateDistanceArray.assign(static_cast<size_t>(n) + 1, 0.0f);
    // A missing waypoint stands at the world origin; distances stay honest
    // (and increasing), so sampling still finds the right segment.
    for (int32_t i = 0; i < n; ++i) {
        SceneObject* w = waypoints[static_cast<size_t>(i)];
        if (Alive(w)) {
            m_WaypointPositionArray[static_cast<size_t>(i)] = w->GetTransform()->Position();
        } else {
            Log::Error("Route {0}: waypoint {1} is missing; the route passes through the world origin there", Name(), i);
        }
    }
    m_WaypointPositionArray[static_cast<size_t>(n)] = m_WaypointPositionArray[0];
    float s = 0.0f;
    for (int32_t i = 0; i <= n; ++i) {
        m_WaypointAccumulateDistanceArray[static_cast<size_t>(i)] = s;
        if (i < n)
            s += Distance(m_WaypointPositionArray[static_cast<size_t>(i)], m_WaypointPositionArray[static_cast<size_t>(i) + 1]);
    }
    m_Length = m_WaypointAccumulateDistanceArray[static_cast<size_t>(n)];
}

void Route::EnsureCaches() {
    if (!m_Cached || static_cast<size_t>(m_WayPointArrayLength) != waypoints.size()) CachePositionsAndDistances();
}

float Route::Length() {
    EnsureCaches();
    return m_Length;
}

Vector3 Route::GetRoutePosition(float distance) {
    EnsureCaches();
    const int32_t n = m_WayPointArrayLength;
    if (n < 2) {
        // Nothing to follow: the single waypoint, or the route's own place.
        if (n == 1 && Alive(waypoints[0])) return waypoints[0]->GetTransform()->Position();
        return GetTransform()->Position();
    }
    if (m_Length <= 0.0f) return m_WaypointPositionArray[0]; // every waypoint at one place

    const float* dist = m_WaypointAccumulateDistanceArray.data();
    float d = std::isfinite(distance) ? Repeat(distance, m_Length) : 0.0f;
    d = std::clamp(d, 0.0f, m_Length);
    // The first entry not below d ends the segment (k), the one before it starts it (j). On the
    // 100 m square, d = 250 gives k = 3, j = 2, u = 0.5; d = 0 gives k = 0, j = 3, u = 1, which is
    // waypoint 0 again. Coinciding waypoints never divide by zero, as the first of equal distances
    // is taken.
    const float* found = std::lower_bound(dist, dist + n + 1, d);
    const int32_t k = std::min(static_cast<int32_t>(found - dist), n);
    const int32_t j = (n + k - 1) % n;
    const float u = InverseLerp(dist[j], dist[k], d);

    const Vector3* pos = m_WaypointPositionArray.data();
    // Distances are measured along the straight segments even here, so equal steps in distance are
    // not exactly equal steps along the curve. The modulo wraps k = n back to the first waypoints.
    if (smoothRoute)
        return CatmullRom(pos[(n + k - 2) % n], pos[j], pos[k % n], pos[(k + 1) % n], u);
    return Lerp(pos[j], pos[k], u);
}

Route::RoutePoint Route::GetRoutePoint(float dist) {
    // Needed here although GetRoutePosition does it too, because m_Length is read directly below.
    EnsureCaches();
    // Sample near the start of the loop, so that far-grown progress
    // distances keep the 0.1 m step that gives the direction.
    float base = dist;
    // At a million metres neighbouring floats lie 0.0625 apart, too coarse for a 0.1 m step. With
    // a length of 400, a distance of 1000250 becomes 250.
    if (m_Length > 0.0f && std::isfinite(dist))
        base = static_cast<float>(std::fmod(static_cast<double>(dist), static_cast<double>(m_Length)));
    const Vector3 position = GetRoutePosition(base);
    Vector3 direction = Normalized(GetRoutePosition(base + DIRECTION_STEP) - position);
    // A longer step is tried when both samples fall on the same point.
    if (direction == Vector3(0.0f)) direction = Normalized(GetRoutePosition(base + 1.0f) - position);
    if (direction == Vector3(0.0f)) direction = GetTransform()->Forward(); // a route of no length
    return RoutePoint(position, direction);
}
