#pragma once
// Builds the radar display of a player aircraft in a scene: the world-space
// panel with the battle area and the markers (far below the terrain, on its
// own layer), the orthographic radar camera with its render texture, the
// screen-space frame (picture, range rings, compass rose, player symbol),
// the missile warning panel and alarm, and the marker template.

#include <string>
#include <vector>

#include "game/displays/FighterRadarSystem.h"

namespace engine {
class Canvas;
class Scene;
} // namespace engine

namespace radar {

// The layer of the radar's world-space UI: only the radar camera draws it.
inline constexpr int RADAR_UI_LAYER = 16; // 13 and 14 are the bullets, 15 the satellite map
// Height of the world-space panel and of the radar camera's pivot.
inline constexpr float PANEL_HEIGHT = -5000.0f;
inline constexpr float CAMERA_HEIGHT = -4000.0f;

struct RadarBuildSettings {
    std::vector<std::string> enemyTags{"Enemy"};
    std::vector<std::string> allyTags{"Ally"};
    float detectRadius = 5000.0f;
    float missileRadius = 2500.0f;
    float gunRadius = 1000.0f;
    FighterRadarSystem::MapPosition position = FighterRadarSystem::MapPosition::TopLeft;
    engine::Vector2 offset{12.0f, -12.0f};
    bool showWhenGameStart = true;
    int textureSize = 512;
};

// What was built, for tests and for the scene's further wiring.
struct RadarWidgets {
    engine::Canvas* worldCanvas = nullptr;
    engine::Canvas* screenCanvas = nullptr;
    engine::RectTransform* rootPanel = nullptr;       // "RadarRoot"
    engine::RectTransform* backgroundPanel = nullptr; // "RadarBackground"
    engine::Camera* camera = nullptr;
};

// Sets the radar's references and settings and builds its scene content.
// Also hands RadarRoot/RadarBackground to the aircraft's touch input (for
// the handedness mirroring) and lays the world-space panels out with the
// scene's EnvironmentAreaSettings when there is one.
RadarWidgets BuildRadar(engine::Scene& scene, FighterRadarSystem& radar, const RadarBuildSettings& settings = {});

// The same for the radar on an aircraft root; false when it has none.
bool ConfigureRadar(engine::Scene& scene, engine::SceneObject* aircraftRoot);

// The marker template in the engine's template scene: rect, image,
// animator with the bool "flash", PoolItem.
PoolItem* BuildRadarMarkerTemplate(engine::Scene& templates);

// The animated property "RadarMarker.blink" (the marker image's alpha). Idempotent.
void RegisterRadarMarkerAnimation();

} // namespace radar
