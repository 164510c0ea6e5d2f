#pragma once
// Registers the advert and app-service types with the engine, and the
// services' test scenes ("AdTest", "RatePromptTest") with a build list.

namespace engine {
class SceneManager;
}

void RegisterServicesTypes();
void RegisterServicesScenes(engine::SceneManager& scenes);
