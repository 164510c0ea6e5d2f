#pragma once
// Moves a hidden follow target along a Route ahead of the fighter it sits
// on, so that the patrol behaviour can simply steer at that object. Progress
// along the route only ever grows, as the fighter passes the progress point.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/ai/flight/Route.h"

class RouteProgressTracker : public engine::Component {
    ENGINE_COMPONENT(RouteProgressTracker)

    enum class ProgressStyle : int32_t {
        SmoothAlongRoute = 0, // the target runs ahead along the route
        PointToPoint = 1,     // the target jumps from waypoint to waypoint
    };

    // --- Settings ---
    Route* route = nullptr;                // set by the spawner
    float lookAheadForTargetOffset = 20.0f; // metres of fixed lead
    float lookAheadForTargetFactor = 0.5f;  // seconds of flight added to the lead
    ProgressStyle progressStyle = ProgressStyle::SmoothAlongRoute;
    float pointToPointThreshold = 5.0f;     // metres
    engine::Color DrawRouteColor{0.0f, 0.0f, 1.0f, 1.0f};  // editor drawing only
    engine::Color DrawTargetColor{1.0f, 0.0f, 0.0f, 1.0f}; // editor drawing only

    // --- Operations ---
    // Starts over from the beginning of the route; the patrol state calls it too.
    void ResetVariables();

    const Route::RoutePoint& progressPoint() const { return m_ProgressPoint; }
    engine::SceneObject* FollowTarget() const { return m_FollowTarget; }
    void SetFollowTarget(engine::SceneObject* target) { m_FollowTarget = target; }
    bool IsActive() const { return m_IsActive; }
    // Switched by the patrol state and the spawner; the tracker works only while set.
    void SetIsActive(bool active) { m_IsActive = active; }
    float ProgressDistance() const { return m_ProgressDistance; }
    float SmoothedSpeed() const { return m_Speed; } // m/s
    int32_t WaypointIndex() const { return m_WaypointIndex; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void PointToPointStep(const engine::Vector3& fighter);
    void SmoothAlongRouteStep(const engine::Vector3& fighter, float dt);
    void PlaceTargetAtWaypoint();

    Route::RoutePoint m_ProgressPoint;
    engine::SceneObject* m_FollowTarget = nullptr;
    float m_ProgressDistance = 0.0f;
    engine::Vector3 m_LastPosition{0.0f};
    float m_Speed = 0.0f;
    int32_t m_WaypointIndex = 0;
    bool m_IsActive = false;
    bool m_HasBeenInit = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<RouteProgressTracker::ProgressStyle>() {
    static EnumInfo i{{{"SmoothAlongRoute", 0}, {"PointToPoint", 1}}};
    return &i;
}
