#pragma once
// A scene for scripted flights: one player aircraft in the air at cruising
// speed over a generated battle area, a sun, the aircraft's own camera rig
// with the main camera, its HUD and maps, and a simple pause on Escape.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/content/terrain/Area.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

// Keeps the camera behind and above a target, looking past it.
class FlightTestChaseCamera : public engine::Component {
    ENGINE_COMPONENT(FlightTestChaseCamera)

    engine::Transform* target = nullptr;
    engine::Vector3 offset{0.0f, 4.0f, -20.0f}; // in the target's frame
    float followRate = 8.0f;                    // 1/s

    void Fields(engine::FieldVisitor& v) override {
        engine::Field(v, "target", target);
        engine::Field(v, "offset", offset);
        engine::Field(v, "followRate", followRate);
    }

protected:
    void LateUpdate() override;
};

// Builds the scene around a player aircraft of `type` over `area`, starting
// at the area's cruise altitude heading north (+z) from the area's centre.
// Returns false when the aircraft cannot be built. Without an area: the desert.
bool BuildFlightTestScene(engine::Scene& scene, const std::string& type, content::AreaKind area);
bool BuildFlightTestScene(engine::Scene& scene, const std::string& type);

namespace engine {
class SceneObject;
}

namespace flight_test {
// Start altitudes: clear of the desert's mesas, and of the alpine peaks.
inline constexpr float ALTITUDE = 1500.0f;
inline constexpr float ALPS_ALTITUDE = 3300.0f;
float CruiseAltitude(content::AreaKind area);

// The area's terrain, water and props, a sunny sky and sun, and its battle
// area; returns the altitude to start at.
float AddTerrain(engine::Scene& scene, content::AreaKind area);
// The main camera inside the aircraft's camera rig, with a shaker and the
// continuous shake on.
void AddPlayerCamera(engine::Scene& scene, engine::SceneObject* aircraft);

// A battle area of `side` metres square centred on the origin with a band
// of `band` metres around it, for the life system's watch and the maps.
void AddBattleArea(engine::Scene& scene, float side, float band);
// The player's radar, satellite map and head-up display (after the main
// camera exists: the maps keep their layers out of the other cameras).
void AddPlayerDisplays(engine::Scene& scene, engine::SceneObject* aircraft);
} // namespace flight_test
