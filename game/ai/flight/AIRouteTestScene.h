#pragma once
// A scene for watching the AI's flight model: one AI fighter follows the AI
// route template over flat ground, steering at its route tracker's follow
// target the way the patrol behaviour does, seen by a chase camera.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

class AIFighterFlightSystem;
class RouteProgressTracker;

// Steers the flight system at the tracker's follow target every frame
// (full roll, pitch and final turn, cruise throttle).
class AIRouteTestPilot : public engine::Component {
    ENGINE_COMPONENT(AIRouteTestPilot)

    AIFighterFlightSystem* flight = nullptr;
    RouteProgressTracker* tracker = nullptr;
    float throttle = 0.0f;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;
};

// Keeps the camera behind and above a target, looking past it.
class AIRouteTestCamera : public engine::Component {
    ENGINE_COMPONENT(AIRouteTestCamera)

    engine::SceneObject* target = nullptr;
    engine::Vector3 offset{6.0f, 5.0f, -28.0f}; // in the target's frame
    float followRate = 6.0f;                    // 1/s

    void Fields(engine::FieldVisitor& v) override;

protected:
    void LateUpdate() override;
};

// Builds the scene; false when the route template or the model is missing.
bool BuildAIRouteTestScene(engine::Scene& scene);

namespace ai_route_test {
inline constexpr float ALTITUDE = 1500.0f;
inline constexpr const char* ROUTE_TEMPLATE = "Assets/AeroDuel/FighterConfigs/AIFighterRoute/AIFighter_Route";
} // namespace ai_route_test
