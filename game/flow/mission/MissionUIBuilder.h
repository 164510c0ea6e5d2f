#pragma once
// The mission screen as an object template: the mission manager with its
// loading helper on a canvas that holds the briefing (background and typed
// text), the pause button, the pause menu with the controls help, the
// success and failure panels and the enemy-destroyed banner, wired to
// each other. Built in code (it draws with the sprite atlas) and known as
// "Assets/AeroDuel/UI/MissionUI", so a mission scene places it with
// {"instance": "Assets/AeroDuel/UI/MissionUI"} and sets the briefing's own
// sentences, its bindings and describeMission on the copy.

#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace mission_ui {

inline constexpr const char* TEMPLATE_PATH = "Assets/AeroDuel/UI/MissionUI";
inline constexpr int UI_LAYER = 5;
inline constexpr int SORTING_ORDER = 20; // over the HUD and the maps

// The briefing the template types: two lines the area replaces, then the orders.
const std::vector<std::string>& DefaultSentences();

// Builds the template's object tree in `scene` and returns its root.
engine::SceneObject* Build(engine::Scene& scene);

// Lets scenes name the template by its path (built on first use).
void RegisterTemplate();

} // namespace mission_ui
