/*
 * Keeps a follow target ahead of the object it sits on and advances a progress distance as that
 * object passes the progress point. ResetVariables prepares the route, the target object and the
 * counters; Update then runs one of two steps per frame, chosen by progressStyle. m_IsActive gates
 * this work: ResetVariables sets it once the route proves followable, and Update clears it when
 * the route or the target is gone.
 */
#include "game/ai/flight/RouteProgressTracker.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"

using namespace engine;

namespace {

bool Usable(const Route* r) { return r != nullptr && Alive(r); }

} // namespace

void RouteProgressTracker::Fields(FieldVisitor& v) {
    Field(v, "route", route);
    Field(v, "lookAheadForTargetOffset", lookAheadForTargetOffset);
    Field(v, "lookAheadForTargetFactor", lookAheadForTargetFactor);
    Field(v, "progressStyle", progressStyle);
    Field(v, "pointToPointThreshold", pointToPointThreshold);
    Field(v, "DrawRouteColor", DrawRouteColor);
    Field(v, "DrawTargetColor", DrawTargetColor);
}

void RouteProgressTracker::TraceFields(FieldVisitor& v) {
    Field(v, "m_ProgressDistance", m_ProgressDistance);
    Field(v, "m_Speed", m_Speed);
    Field(v, "m_WaypointIndex", m_WaypointIndex);
    Field(v, "IsActive", m_IsActive);
}

void RouteProgressTracker::Start() {
    ResetVariables();
    m_HasBeenInit = true;
}

void RouteProgressTracker::OnEnable() {
    // An enabling that comes before Start does nothing, as Start makes the first reset itself;
    // later ones start the route over.
    if (m_HasBeenInit) ResetVariables();
}

void RouteProgressTracker::ResetVariables() {
    // Starting from the present place keeps a jump made before the reset, such as a re-spawn, out
    // of the first speed sample.
    m_LastPosition = GetTransform()->Position();
    m_ProgressDistance = 0.0f;
    m_Speed = 0.0f;
    m_WaypointIndex = 0;
    if (!Usable(route)) {
        route = nullptr;
        m_IsActive = false;
        return;
    }
    route->Length(); // builds the caches of a route whose waypoints were set after its creation
    // Has to follow Length(), because IsUsable only looks at the cached waypoint count.
    if (!route->IsUsable()) {
        Log::Error("RouteProgressTracker {0}: route {1} has fewer than two waypoints; it cannot be followed", Name(),
                   route->Name());
        m_IsActive = false;
        return;
    }
    // The follow target lives with the route and is re-used after a re-spawn.
    if (!m_FollowTarget || !Alive(m_FollowTarget)) {
        m_FollowTarget = GetScene()->CreateObject(Name() + " Route Follow Target", route->GetObject());
    }
    m_ProgressPoint = route->GetRoutePoint(0.0f);
    // The first PointToPointStep measures the distance to the target, so it must already stand at
    // waypoint 0 and not where an earlier run left it.
    if (progressStyle == ProgressStyle::PointToPoint) PlaceTargetAtWaypoint();
    m_IsActive = true;
}

void RouteProgressTracker::Update() {
    if (!m_IsActive) return;
    if (!Usable(route) || !m_FollowTarget || !Alive(m_FollowTarget)) {
        m_IsActive = false; // the route (and its follow target) went away
        return;
    }
    const Vector3 fighter = GetTransform()->Position();
    if (progressStyle == ProgressStyle::PointToPoint)
        PointToPointStep(fighter);
    else
        SmoothAlongRouteStep(fighter, Time::DeltaTime());
    m_LastPosition = fighter;
}

void RouteProgressTracker::PlaceTargetAtWaypoint() {
    const auto& points = route->Waypoints();
    // The list may have shrunk since the index was set; the target then keeps its last place, as
    // it does for a missing waypoint below.
    if (m_WaypointIndex < 0 || static_cast<size_t>(m_WaypointIndex) >= points.size()) return;
    SceneObject* w = points[static_cast<size_t>(m_WaypointIndex)];
    if (!Alive(w)) return;
    m_FollowTarget->GetTransform()->SetPositionAndRotation(w->GetTransform()->Position(), w->GetTransform()->Rotation());
}

void RouteProgressTracker::PointToPointStep(const Vector3& fighter) {
    const int32_t n = route->WayPointArrayLength();
    // Moves on by at most one waypoint per frame and wraps at the end: with four waypoints, index
    // 3 is followed by 0.
    if (n > 0 && Distance(fighter, m_FollowTarget->GetTransform()->Position()) < pointToPointThreshold)
        m_WaypointIndex = (m_WaypointIndex + 1) % n;
    PlaceTargetAtWaypoint();

    // Progress does not place the target in this style; it only keeps the progress point and
    // distance current for their readers.
    m_ProgressPoint = route->GetRoutePoint(m_ProgressDistance);
    const Vector3 delta = m_ProgressPoint.position - fighter;
    if (Dot(delta, m_ProgressPoint.direction) < 0.0f) m_ProgressDistance += Magnitude(delta);
}

void RouteProgressTracker::SmoothAlongRouteStep(const Vector3& fighter, float dt) {
    // Smoothing by dt closes that fraction of the gap: at dt = 0.02, a speed of 100 with 200
    // measured becomes 102. A frame of zero length keeps the old speed and avoids the division.
    if (dt > 0.0f) m_Speed = Lerp(m_Speed, Distance(m_LastPosition, fighter) / dt, dt);

    // With the default settings and a speed of 200 m/s the target runs 20 + 0.5 * 200 = 120 m
    // ahead of the progress distance.
    const Route::RoutePoint target =
        route->GetRoutePoint(m_ProgressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * m_Speed);
    m_FollowTarget->GetTransform()->SetPositionAndRotation(target.position, LookRotation(target.direction, axis::Up));

    m_ProgressPoint = route->GetRoutePoint(m_ProgressDistance);
    const Vector3 delta = m_ProgressPoint.position - fighter;
    // A negative dot product means the fighter is past the progress point. Only half the gap is
    // added, so a point 10 m behind advances 5 m now and the rest over later frames.
    if (Dot(delta, m_ProgressPoint.direction) < 0.0f) m_ProgressDistance += 0.5f * Magnitude(delta);
}
