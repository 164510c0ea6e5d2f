#pragma once
// The mission scenes ("F18", "F22", "F35", from files under assets/) and
// the components that only scene files use to set a mission up.

namespace engine {
class SceneManager;
}

void RegisterMissionSceneTypes();
void RegisterMissionScenes(engine::SceneManager& scenes);
