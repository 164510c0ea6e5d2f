#pragma once
// Registers the weapon component types for scene files and template
// copies. Idempotent; called once at start-up (and by tests).

namespace engine {
class SceneManager;
}

void RegisterWeaponTypes();

// Adds the weapon test scenes ("MissileTest") to the build list.
void RegisterWeaponScenes(engine::SceneManager& scenes);
