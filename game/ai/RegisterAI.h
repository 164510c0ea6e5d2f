#pragma once
// Registers the AI fighters' component types for scene files and template
// copies. Idempotent; called once at start-up (and by tests).

namespace engine {
class SceneManager;
}

void RegisterAITypes();

// Adds the AI test scenes ("AIRouteTest", "Dogfight") to the build list.
void RegisterAIScenes(engine::SceneManager& scenes);
