/*
 * Fills scenes with generated aircraft or terrain, a sun and a camera tagged "MainCamera". The
 * gallery and close-up builders first set the global render settings, while the area preview
 * builds its terrain and then applies the weather's look, so what one scene sets stays until
 * something sets it again. The gallery and close-up cameras are turned first and then moved back
 * from the origin along their own view direction, which keeps the models centred.
 * RegisterContentScenes wraps the gallery and area builders as callbacks that hand on their
 * success value.
 */
#include "game/content/ContentScenes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/weapons/WeaponModels.h"
#include "game/content/weather/RainEffect.h"

namespace content {

namespace {
// Distance between neighbouring models, the same across and in depth. The picture margins are
// shares of it too, so changing it rescales the whole grid.
constexpr float CELL = 24.0f;
// Longest row for a country's aircraft. The player row is not split by it.
constexpr int COLUMNS = 8;
} // namespace

bool BuildGalleryScene(engine::Scene& scene) {
    engine::RenderSettings::ApplySunnyLook();
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = {0.50f, 0.53f, 0.58f, 1};

    // Rows: the player aircraft, then each country's library in order.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> player;
    for (const auto& d : AllDesigns())
        if (d.player) player.push_back(d.name);
    rows.push_back(player);
    for (Country c : {Country::USA, Country::Russia, Country::Europe}) {
        auto names = AITypeNames(c);
        // Cuts a country's list into rows, the last one taking what is left: 19 names give rows of
        // 8, 8 and 3.
        for (size_t i = 0; i < names.size(); i += COLUMNS)
            rows.emplace_back(names.begin() + long(i), names.begin() + long(std::min(names.size(), i + COLUMNS)));
    }

    engine::SceneObject* gallery = scene.CreateObject("Gallery");
    float depth = float(rows.size()) * CELL;
    // From behind and high up, each model turned a little so that
    // planforms, fins, canopies and intakes all show.
    engine::Quaternion look = engine::Euler(42.0f, 0.0f, 0.0f);
    engine::Quaternion turn = engine::Euler(0.0f, -28.0f, 0.0f);
    // The camera's own sideways and upward axes in world space. The camera looks through the
    // origin, so a dot product with one of them tells how far a model lies from the picture's
    // centre.
    engine::Vector3 right = look * engine::Vector3(1, 0, 0), up = look * engine::Vector3(0, 1, 0);
    float maxX = 0, maxY = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Centres the rows on the origin, the first one farthest from the camera and so at the top
        // of the picture. With 6 rows depth is 144, and z runs from 60 down to -60 in steps of 24.
        float z = depth * 0.5f - (float(r) + 0.5f) * CELL;
        const auto& row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            // Centres each row by its own length: three models stand at -24, 0 and 24.
            float x = (float(c) - float(row.size() - 1) * 0.5f) * CELL;
            engine::SceneObject* m = BuildAircraft(scene, row[c], gallery);
            // A model that can't be built leaves its cell empty; the others keep their places.
            if (!m) continue;
            m->GetTransform()->SetLocalPosition({x, 0.0f, z});
            m->GetTransform()->SetLocalRotation(turn);
            HangMissiles(scene, m);
            engine::Vector3 p(x, 0.0f, z);
            // Widest reach from the picture's centre, with half a cell added because p is only the
            // model's middle. The end of a row of eight lies at 84, which gives 96.
            maxX = std::max(maxX, std::fabs(glm::dot(p, right)) + CELL * 0.5f);
            maxY = std::max(maxY, std::fabs(glm::dot(p, up)) + CELL * 0.45f);
        }
    }

    // A floor so silhouettes read.
    auto floorMesh = engine::Mesh::CreatePlane(COLUMNS * CELL * 3.0f, depth * 3.0f, 1, {0.42f, 0.46f, 0.50f, 1});
    auto floorMat = std::make_shared<engine::Material>("Standard");
    engine::SceneObject* floor = scene.CreateObject("Floor");
    floor->GetTransform()->SetLocalPosition({0.0f, -4.0f, 0.0f});
    auto* fr = floor->AddComponent<engine::MeshRenderer>();
    fr->mesh = floorMesh;
    fr->SetMaterial(floorMat);
    // The floor is only a backdrop beneath the models, so it is kept out of the shadow casters.
    fr->castShadows = false;

    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(engine::Euler(55.0f, 150.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.1f;

    engine::SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    // The size set below is half the picture's height, so the half width is divided by 4:3, the
    // narrowest shape to fit: a maxX of 96 needs 72, plus 2 of margin. Wider pictures then have
    // room to spare at the sides.
    cam->orthographic = true;
    // Fits the grid for pictures from 4:3 to 16:9.
    cam->orthographicSize = std::max(maxY, maxX / (4.0f / 3.0f)) + 2.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 2000.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.55f, 0.60f, 0.66f, 1};
    camObj->GetTransform()->SetLocalRotation(look);
    // With an orthographic camera the distance does not change the models' size; 600 only has to
    // keep the grid between the near and far planes.
    camObj->GetTransform()->SetLocalPosition(-(look * engine::Vector3(0, 0, 1)) * 600.0f);
    return true;
}

// Returns false for a type that can't be built, before adding a sun or camera, though the render
// settings have changed by then.
bool BuildCloseUpScene(engine::Scene& scene, const std::string& type, bool fromBehindBelow) {
    engine::RenderSettings::ApplySunnyLook();
    engine::RenderSettings::fog = false;
    engine::SceneObject* m = BuildAircraft(scene, type);
    if (!m) return false;
    HangMissiles(scene, m);
    auto plan = GetModelPlan(type);
    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(engine::Euler(50.0f, 150.0f, 0.0f));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    engine::SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 30.0f;
    cam->nearClipPlane = 0.5f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.55f, 0.60f, 0.66f, 1};
    // Scales with the larger of length and span so that small and large aircraft fill the picture
    // alike: 20 long and 13 wide puts the camera 35 away.
    float dist = std::max(plan->length, plan->span) * 1.75f;
    // A negative pitch looks upwards, which puts the camera below the aircraft. The 215 degree yaw
    // looks back along the model's length, so that camera stands ahead of the nose.
    engine::Quaternion look = fromBehindBelow ? engine::Euler(-22.0f, 35.0f, 0.0f) : engine::Euler(28.0f, 215.0f, 0.0f);
    camObj->GetTransform()->SetLocalRotation(look);
    camObj->GetTransform()->SetLocalPosition(-(look * engine::Vector3(0, 0, 1)) * dist);
    return true;
}

bool BuildAreaPreviewScene(engine::Scene& scene, AreaKind area, WeatherKind weather) {
    AreaObjects a = BuildArea(scene, area);
    ApplyWeatherLook(weather);
    BuildSun(scene, weather);
    // Added in every weather; the look's rain intensity decides how much falls.
    engine::SceneObject* rain = scene.CreateObject("RainEffect");
    rain->AddComponent<RainEffect>()->RainIntensity = GetWeatherLook(weather).rainIntensity;

    // Low over the battle area's south-west quarter, looking north-east.
    TerrainHeightFunction fn(AreaTerrainSettings(area));
    engine::Vector3 eye(-3800.0f, 0.0f, -4200.0f);
    // Height is taken above the ground or the lake, whichever is higher, so the eye clears the
    // water where the lake bed dips. In the Alps, ground at 200 under a lake at 250 gives 1750.
    eye.y = std::max(fn.Metres(eye.x, eye.z), fn.LakeLevel()) + (area == AreaKind::Alps ? 1500.0f : 1000.0f);
    engine::Quaternion look = engine::Euler(area == AreaKind::Alps ? 9.0f : 11.0f, 38.0f, 0.0f);
    engine::SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 55.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 30000.0f;
    camObj->GetTransform()->SetLocalPosition(eye);
    camObj->GetTransform()->SetLocalRotation(look);
    // An aircraft ahead for scale.
    if (engine::SceneObject* jet = BuildAircraft(scene, area == AreaKind::Alps ? "F22" : "F18")) {
        // The offset is turned by the view, so the jet stays 34 ahead, 5 below and 4 to the right
        // in the picture whatever way the camera looks.
        jet->GetTransform()->SetLocalPosition(eye + look * engine::Vector3(4.0f, -5.0f, 34.0f));
        jet->GetTransform()->SetLocalRotation(look * engine::Euler(0.0f, 8.0f, -18.0f));
    }
    // Only the area decides success; a missing jet does not fail the scene.
    return a.root != nullptr;
}

void RegisterContentScenes(engine::SceneManager& scenes) {
    scenes.AddToBuildList("Gallery", [](engine::Scene& s) { return BuildGalleryScene(s); });
    struct Entry {
        const char* name;
        AreaKind area;
        WeatherKind weather;
    };
    for (Entry e : {Entry{"AlpsSunny", AreaKind::Alps, WeatherKind::Sunny},
                    Entry{"AlpsRainy", AreaKind::Alps, WeatherKind::Rainy},
                    Entry{"DesertSunny", AreaKind::Desert, WeatherKind::Sunny},
                    Entry{"DesertRainy", AreaKind::Desert, WeatherKind::Rainy}}) {
        // The entry is captured by value because the callback runs after this loop's variable is
        // gone.
        scenes.AddToBuildList(e.name, [e](engine::Scene& s) { return BuildAreaPreviewScene(s, e.area, e.weather); });
    }
}

} // namespace content
