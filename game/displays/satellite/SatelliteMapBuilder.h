#pragma once
// Builds the satellite map of a player aircraft in a scene: the static
// orthographic satellite camera high over the battle area, filming the
// terrain and a world-space panel with the battle area's outline and the
// markers (on its own layer); the screen-space square showing the picture;
// and the marker template.

#include <string>
#include <vector>

#include "game/displays/FighterSateliteSystem.h"

namespace engine {
class Canvas;
class Scene;
} // namespace engine

namespace satellite {

// The layer of the satellite map's world-space UI: only the satellite camera draws it.
inline constexpr int SATELLITE_UI_LAYER = 17;
// Heights of the world-space panel and of the satellite camera (above any flight).
inline constexpr float PANEL_HEIGHT = 12000.0f;
inline constexpr float CAMERA_HEIGHT = 14000.0f;

struct SatelliteBuildSettings {
    std::vector<std::string> enemyTags{"Enemy"};
    std::vector<std::string> allyTags{"Ally"};
    // Tag of the player's aircraft on the map; empty = the aircraft's own tag (none when untagged).
    std::string playerTag;
    FighterSateliteSystem::MapPosition position = FighterSateliteSystem::MapPosition::TopLeft;
    engine::Vector2 offset{12.0f, -12.0f};
    bool showWhenGameStart = false;
    // Share of the battle area's longer side beyond its edge that the picture also shows.
    float margin = 0.1f;
    int textureSize = 512;
};

struct SatelliteWidgets {
    engine::Canvas* worldCanvas = nullptr;
    engine::Canvas* screenCanvas = nullptr;
    engine::RectTransform* rootPanel = nullptr;       // "SateliteRoot"
    engine::RectTransform* backgroundPanel = nullptr; // "SateliteBackground"
    engine::Camera* camera = nullptr;
};

// Sets the map's references and settings and builds its scene content. The
// camera sits over the scene's EnvironmentAreaSettings (or the world origin)
// and covers the battle area; the world-space panels are laid out by it.
SatelliteWidgets BuildSatelliteMap(engine::Scene& scene, FighterSateliteSystem& map,
                                   const SatelliteBuildSettings& settings = {});

// The same for the map on an aircraft root; false when it has none.
bool ConfigureSatelliteMap(engine::Scene& scene, engine::SceneObject* aircraftRoot);

// The marker template in the engine's template scene: rect, image, PoolItem.
PoolItem* BuildSatelliteMarkerTemplate(engine::Scene& templates);

} // namespace satellite
