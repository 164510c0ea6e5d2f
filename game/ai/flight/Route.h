#pragma once
// A closed loop of waypoints (the route's child objects, in order) that AI
// fighters patrol. It can be sampled at any distance along the loop, on
// straight segments or on a Catmull-Rom curve through the waypoints.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

class Route : public engine::Component {
    ENGINE_COMPONENT(Route)

    // A place on the route and the unit direction the route runs there.
    struct RoutePoint {
        engine::Vector3 position{0.0f};
        engine::Vector3 direction{0.0f, 0.0f, 1.0f};
        RoutePoint() = default;
        RoutePoint(const engine::Vector3& position, const engine::Vector3& direction)
            : position(position), direction(direction) {}
    };

    // --- Settings ---
    // The waypoints in route order; the last leads back to the first. Left
    // empty, the route takes its child objects in order.
    std::vector<engine::SceneObject*> waypoints;
    bool smoothRoute = true;
    float visualisationSubsteps = 100.0f;                 // editor drawing only
    engine::Color routeColor{1.0f, 0.92f, 0.016f, 1.0f}; // editor drawing only

    // --- Operations ---
    // The point `distance` metres along the loop from waypoint 0 (any distance: the loop repeats).
    engine::Vector3 GetRoutePosition(float distance);
    // Position there, and the direction toward the point 0.1 m further on.
    RoutePoint GetRoutePoint(float dist);

    const std::vector<engine::SceneObject*>& Waypoints() const { return waypoints; }
    // Length of the closed loop in metres (0 until the caches are built).
    float Length();
    // Number of waypoints the caches hold.
    int32_t WayPointArrayLength() const { return m_WayPointArrayLength; }
    // Whether the route can be followed: at least two waypoints.
    bool IsUsable() const { return m_WayPointArrayLength >= 2; }

    // Builds the position and distance caches from the waypoints' current
    // positions; again after waypoints were moved, added or removed.
    void CachePositionsAndDistances();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void TakeChildrenAsWaypoints();
    // Rebuilds the caches when the waypoint list changed size since.
    void EnsureCaches();

    float m_Length = 0.0f;
    int32_t m_WayPointArrayLength = 0;
    std::vector<engine::Vector3> m_WaypointPositionArray;
    std::vector<float> m_WaypointAccumulateDistanceArray;
    bool m_Cached = false;
};
