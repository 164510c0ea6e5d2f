#pragma once
// The services' test scenes and the services template, built for the
// runner: "AdTest" (an interstitial over a mission's end) and
// "RatePromptTest" (the rate-us dialog).

namespace engine {
class Scene;
class SceneManager;
class SceneObject;
} // namespace engine

// The object the first scene carries: AdManager, both networks, the app
// services and the overlay canvas.
inline constexpr const char* APP_SERVICES_TEMPLATE = "Assets/AeroDuel/Services/AppServices";

// A copy of the services template in `scene` (null, after an error, when
// the template cannot be loaded).
engine::SceneObject* SpawnAppServices(engine::Scene& scene);


