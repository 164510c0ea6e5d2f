#pragma once
// The area and weather choice. In the main menu its buttons switch the
// area (the Alps or the Atacama desert) and the weather (sunny or rainy)
// and show their names; in a mission scene it applies the stored choice:
// the area's terrain, the weather's sky, fog, lights and rain.
//
// A stored value other than 0 and 1 (a hand-edited or newer file) is read
// as 0, so the buttons can always change it.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Light;
class Material;
class SceneObject;
class Text;
} // namespace engine

namespace content {
class RainEffect;
}

class MapSelection : public engine::Component {
    ENGINE_COMPONENT(MapSelection)
public:
    static constexpr const char* ALPS_TEXT = "Alps Mountain";
    static constexpr const char* ATACAMA_TEXT = "Atacama Desert";
    static constexpr const char* SUNNY_TEXT = "Sunny Day";
    static constexpr const char* RAINY_TEXT = "Rainy Day";

    engine::SceneObject* atacamaTerrain = nullptr;
    engine::SceneObject* alpsTerrain = nullptr;
    engine::Text* mapText = nullptr;
    engine::Text* skyBoxText = nullptr;
    std::shared_ptr<engine::Material> skyRainy;
    std::shared_ptr<engine::Material> skySunny;
    engine::Light* sunSunny = nullptr;
    engine::Light* sunRain = nullptr;
    float intensitySun = 1.0f;
    float intensityRain = 0.0f;
    content::RainEffect* rainEffect = nullptr;
    std::string pPTerrain = "pPTerrain";
    std::string pPWeather = "pPWeather";
    // The sound of the rain, played while it rains (optional).
    engine::AudioSource* rainSound = nullptr;

    void Fields(engine::FieldVisitor& v) override;

    // Menu buttons: the other area, the other weather (stored at once).
    void TerrainSwitcher();
    void WeatherSwitcher();

    // The stored choices as this component reads them (unknown values as 0).
    int StoredTerrain() const;
    int StoredWeather() const;

protected:
    void Start() override;

private:
    void SetTerrain(int value);
    void SetWeather(int value);
    int Switcher(const std::string& key);
    bool InMainMenu() const;
};
