#pragma once
// Scenes that show the generated content: the aircraft gallery (every model
// in a grid, for the contact-sheet screenshot) and previews of the two
// areas in both weathers.

#include <string>

#include "game/content/terrain/Area.h"
#include "game/content/weather/Weather.h"

namespace engine {
class Scene;
class SceneManager;
} // namespace engine

namespace content {

// All 37 aircraft in rows (player aircraft, then USA, Russia, Europe) with
// an orthographic camera looking down at them and a sun. Returns true.
bool BuildGalleryScene(engine::Scene& scene);

// One aircraft seen close up from the front quarter (or from behind and
// below), on a plain backdrop.
bool BuildCloseUpScene(engine::Scene& scene, const std::string& type, bool fromBehindBelow = false);

// An area with its terrain, props, weather look, rain and a camera flying
// over the battle area behind an aircraft.
bool BuildAreaPreviewScene(engine::Scene& scene, AreaKind area, WeatherKind weather);

// Adds "Gallery" and the four area previews ("AlpsSunny", "AlpsRainy",
// "DesertSunny", "DesertRainy") to the build list.
void RegisterContentScenes(engine::SceneManager& scenes);

} // namespace content
