/*
 * Applies the stored terrain and weather to the scene. Start reads both preferences and hands them
 * to SetTerrain and SetWeather; the buttons first flip and store a value in Switcher and then use
 * the same two setters, so a scene start and a button press give the same look. Scene objects that
 * are not set or no longer alive are skipped, so a scene may carry only some of them.
 */
#include "game/flow/menus/MapSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Preferences.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/content/weather/RainEffect.h"
#include "game/content/weather/Weather.h"

using engine::Alive;
using engine::Preferences;

namespace {

// The stored 0/1 choice; anything else is reported and read as 0.
int ReadChoice(const std::string& key) {
    // A key that was never stored gives 0, which means the Alps for the terrain and sunny for the
    // weather.
    int v = Preferences::GetInt(key, 0);
    if (v == 0 || v == 1) return v;
    engine::Log::Warning("MapSelection: the stored \"{0}\" is {1}, which is no choice; using 0", key, v);
    return 0;
}

void Show(engine::SceneObject* o, bool active) {
    if (o != nullptr && Alive(o)) o->SetActive(active);
}

void SetLabel(engine::Text* t, const char* text) {
    if (t != nullptr && Alive(t)) t->SetText(text);
}

void SetIntensity(engine::Light* l, float intensity) {
    if (l != nullptr && Alive(l)) l->intensity = intensity;
}

} // namespace

void MapSelection::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "atacamaTerrain", atacamaTerrain);
    Field(v, "alpsTerrain", alpsTerrain);
    Field(v, "mapText", mapText);
    Field(v, "skyBoxText", skyBoxText);
    Field(v, "skyRainy", skyRainy);
    Field(v, "skySunny", skySunny);
    Field(v, "sunSunny", sunSunny);
    Field(v, "sunRain", sunRain);
    Field(v, "intensitySun", intensitySun);
    Field(v, "intensityRain", intensityRain);
    Field(v, "pPTerrain", pPTerrain);
    Field(v, "pPWeather", pPWeather);
    Field(v, "rainSound", rainSound);
}

// Asks the engine for the active scene and falls back to this component's own scene when there is
// none. Build index 0 is taken as the main menu, so a reordered build list changes where the
// labels are written.
bool MapSelection::InMainMenu() const {
    const engine::Scene* scene = nullptr;
    if (engine::Engine* e = engine::Engine::Current()) scene = e->Scenes().ActiveScene();
    if (scene == nullptr) scene = GetScene();
    return scene != nullptr && scene->BuildIndex() == 0;
}

int MapSelection::StoredTerrain() const { return ReadChoice(pPTerrain); }
int MapSelection::StoredWeather() const { return ReadChoice(pPWeather); }

void MapSelection::Start() {
    // The rain effect is not among the visited fields but looked up here, and it has to be found
    // before SetWeather below sets its intensity.
    if (engine::Scene* scene = GetScene()) rainEffect = scene->FindComponent<content::RainEffect>();
    if (rainEffect == nullptr)
        engine::Log::Warning("MapSelection: the scene \"{0}\" has no rain effect; rainy weather will show no rain",
                             GetScene() ? GetScene()->Name() : std::string());
    SetTerrain(StoredTerrain());
    SetWeather(StoredWeather());
}

void MapSelection::SetTerrain(int value) {
    if (value == 1) {
        // The old terrain goes off before the new one comes on, so this switch does not show both
        // at once.
        Show(alpsTerrain, false);
        Show(atacamaTerrain, true);
        if (InMainMenu()) SetLabel(mapText, ATACAMA_TEXT);
    } else if (value == 0) {
        Show(atacamaTerrain, false);
        Show(alpsTerrain, true);
        if (InMainMenu()) SetLabel(mapText, ALPS_TEXT);
    }
}

void MapSelection::SetWeather(int value) {
    if (value != 0 && value != 1) return;
    const bool rainy = value == 1;
    if (rainEffect != nullptr && Alive(rainEffect)) rainEffect->RainIntensity = rainy ? 1.0f : 0.0f;
    if (rainSound != nullptr && Alive(rainSound) && rainSound->clip) {
        // Setting rainy weather again leaves a sound that is already playing alone.
        if (rainy && !rainSound->IsPlaying()) rainSound->Play();
        if (!rainy) rainSound->Stop();
    }
    if (InMainMenu()) SetLabel(skyBoxText, rainy ? RAINY_TEXT : SUNNY_TEXT);
    // The two lights trade intensities: with the defaults 1 and 0, sunny weather gives sunSunny 1
    // and sunRain 0, and rainy weather gives them 0 and 1.
    SetIntensity(sunSunny, rainy ? intensityRain : intensitySun);
    SetIntensity(sunRain, rainy ? intensitySun : intensityRain);
    // The rest of the weather's look (sky colours, fog, ambient light) goes
    // with the sky; the scene's own sky material, when set, is the one drawn.
    content::ApplyWeatherLook(rainy ? content::WeatherKind::Rainy : content::WeatherKind::Sunny);
    const std::shared_ptr<engine::Material>& sky = rainy ? skyRainy : skySunny;
    if (sky) engine::RenderSettings::skybox = sky;
}

int MapSelection::Switcher(const std::string& key) {
    // A stored 5 is read as 0 and so becomes 1; from then on the value alternates between 0 and 1.
    int next = ReadChoice(key) == 0 ? 1 : 0;
    Preferences::SetInt(key, next);
    return next;
}

void MapSelection::TerrainSwitcher() { SetTerrain(Switcher(pPTerrain)); }
void MapSelection::WeatherSwitcher() { SetWeather(Switcher(pPWeather)); }
