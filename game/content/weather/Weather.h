#pragma once
// The two weathers' looks ("Sunny Day", "Rainy Day"): sky colours, fog,
// ambient light and the sun, applied to the scene-wide render settings.

#include <memory>

#include "engine/math/Types.h"

namespace engine {
class Light;
class Material;
class Scene;
class SceneObject;
} // namespace engine

namespace content {

enum class WeatherKind { Sunny = 0, Rainy = 1 };

struct WeatherLook {
    engine::Color skyTop, skyHorizon, skyGround;
    engine::Color ambient;
    engine::Color fogColor;
    float fogDensity = 0.0f; // exponential squared
    engine::Color sunColor;
    float sunIntensity = 1.0f; // the sun disc in the sky
    float lightIntensity = 1.0f;
    engine::Vector3 lightEuler{45, 0, 0}; // the light's rotation (degrees)
    float rainIntensity = 0.0f;
};

const WeatherLook& GetWeatherLook(WeatherKind weather);
// Writes the look into RenderSettings (and its sky material as the sky).
void ApplyWeatherLook(WeatherKind weather);
// Sky materials for the two weathers, named for the map selection's
// sunny and rainy sky settings. The procedural sky draws the colours that
// ApplyWeatherLook sets.
std::shared_ptr<engine::Material> SkyMaterial(WeatherKind weather);
// A directional light object ("Sun") posed and coloured for the weather.
engine::Light* BuildSun(engine::Scene& scene, WeatherKind weather, engine::SceneObject* parent = nullptr);

} // namespace content
