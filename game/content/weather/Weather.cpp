/*
 * Turns a weather kind into a fixed set of sky, fog, ambient and light values and hands them to
 * the renderer. GetWeatherLook is the single source the other functions read from.
 * ApplyWeatherLook copies a look into the global render settings and installs the matching sky
 * material, while BuildSun makes the light as a separate object. Neither of them passes on
 * rainIntensity, which stays for the caller to read.
 */
#include "game/content/weather/Weather.h"

#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace content {

const WeatherLook& GetWeatherLook(WeatherKind weather) {
    // Both looks are built once, on first use, and live until the program ends, so callers may
    // keep the returned reference.
    static const WeatherLook sunny = [] {
        WeatherLook l;
        l.skyTop = {0.18f, 0.40f, 0.78f, 1};
        l.skyHorizon = {0.66f, 0.79f, 0.93f, 1};
        l.skyGround = {0.48f, 0.52f, 0.56f, 1};
        l.ambient = {0.44f, 0.48f, 0.56f, 1};
        l.fogColor = {0.68f, 0.78f, 0.90f, 1};
        l.fogDensity = 0.000075f;
        l.sunColor = {1.0f, 0.95f, 0.82f, 1};
        l.sunIntensity = 1.0f;
        l.lightIntensity = 1.05f;
        l.lightEuler = {42.0f, 135.0f, 0.0f};
        l.rainIntensity = 0.0f;
        return l;
    }();
    static const WeatherLook rainy = [] {
        WeatherLook l;
        l.skyTop = {0.34f, 0.37f, 0.42f, 1};
        l.skyHorizon = {0.56f, 0.59f, 0.62f, 1};
        l.skyGround = {0.36f, 0.38f, 0.40f, 1};
        l.ambient = {0.50f, 0.52f, 0.56f, 1};
        l.fogColor = {0.52f, 0.55f, 0.59f, 1};
        l.fogDensity = 0.00013f;
        l.sunColor = {0.75f, 0.76f, 0.78f, 1};
        l.sunIntensity = 0.0f;
        l.lightIntensity = 0.45f;
        l.lightEuler = {60.0f, 120.0f, 0.0f};
        l.rainIntensity = 1.0f;
        return l;
    }();
    // Any value other than Rainy gets the sunny look.
    return weather == WeatherKind::Rainy ? rainy : sunny;
}

std::shared_ptr<engine::Material> SkyMaterial(WeatherKind weather) {
    static std::shared_ptr<engine::Material> mats[2];
    int i = weather == WeatherKind::Rainy ? 1 : 0;
    // One material per weather is made on demand and then shared, so a change made through one
    // pointer shows for every holder.
    if (!mats[i]) {
        const WeatherLook& l = GetWeatherLook(weather);
        mats[i] = std::make_shared<engine::Material>("Skybox/Procedural");
        mats[i]->SetAssetPath(i ? "Generated/Materials/SkyRainy" : "Generated/Materials/SkySunny");
        // Kept on the material too, for a sky shader that reads its own colours.
        mats[i]->SetColor("_SkyTint", l.skyTop);
        mats[i]->SetColor("_HorizonColor", l.skyHorizon);
        mats[i]->SetColor("_GroundColor", l.skyGround);
        mats[i]->SetFloat("_SunSize", l.sunIntensity > 0 ? 0.03f : 0.0f);
    }
    return mats[i];
}

void ApplyWeatherLook(WeatherKind weather) {
    const WeatherLook& l = GetWeatherLook(weather);
    using engine::RenderSettings;
    RenderSettings::skyTopColor = l.skyTop;
    RenderSettings::skyHorizonColor = l.skyHorizon;
    RenderSettings::skyGroundColor = l.skyGround;
    RenderSettings::ambientLight = l.ambient;
    RenderSettings::fog = true;
    // This mode leaves exp(-(distance * density)^2) of an object's colour. At 10000 m the sunny
    // density 0.000075 leaves about 0.57 and the rainy 0.00013 about 0.18.
    RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
    RenderSettings::fogColor = l.fogColor;
    RenderSettings::fogDensity = l.fogDensity;
    RenderSettings::sunColor = l.sunColor;
    RenderSettings::sunIntensity = l.sunIntensity;
    RenderSettings::skybox = SkyMaterial(weather);
}

// Each call creates another object, and ApplyWeatherLook does not touch it, so a later change of
// weather leaves this light as it was.
engine::Light* BuildSun(engine::Scene& scene, WeatherKind weather, engine::SceneObject* parent) {
    const WeatherLook& l = GetWeatherLook(weather);
    engine::SceneObject* o = scene.CreateObject("Sun", parent);
    o->GetTransform()->SetLocalRotation(engine::Euler(l.lightEuler));
    auto* light = o->AddComponent<engine::Light>();
    // The light has its own colours here; the look's sunColor goes to the render settings only.
    light->color = weather == WeatherKind::Rainy ? engine::Color{0.85f, 0.88f, 0.92f, 1} : engine::Color{1.0f, 0.96f, 0.88f, 1};
    light->intensity = l.lightIntensity;
    return light;
}

} // namespace content
