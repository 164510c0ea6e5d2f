/*
 * Puts together a flight that can be played at once: terrain and sky, the missile pools, the
 * aircraft, then its aim display, camera, maps and pause. The order carries data: the terrain step
 * returns the start altitude, the aircraft supplies the rig that holds the main camera, and the
 * displays come after that camera. The helpers in flight_test do one step each and can be called
 * separately. The chase camera is a component of its own that trails a target and is not used by
 * the builder.
 */
#include "game/aircraft/FlightTestScene.h"

#include "game/aircraft/hud/HUDBuilder.h"
#include "game/displays/radar/RadarBuilder.h"
#include "game/displays/satellite/SatelliteMapBuilder.h"
#include "game/flow/EnvironmentAreaSettings.h"

#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/hud/MissileAimHUD.h"
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/audio/AudioListener.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/camera/CameraShakerManager.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/TestScenePause.h"
#include "game/content/weather/Weather.h"

using namespace engine;

void FlightTestChaseCamera::LateUpdate() {
    if (!target || !Alive(target->GetObject())) return;
    Transform* self = GetTransform();
    Vector3 wanted = target->TransformPoint(offset);
    // The share of the gap closed in this frame. With the default rate of 8, a frame of 1/60 s
    // closes about 13 percent, and a frame of 0.125 s or longer closes it all; the clamp keeps a
    // long frame from overshooting.
    float k = Clamp01(Time::DeltaTime() * followRate);
    Vector3 p = Lerp(self->Position(), wanted, k);
    // Never fall far behind a fast jet.
    float maxLag = glm::length(offset) * 0.25f;
    // Pulls the camera back onto a sphere around the wanted point. The default offset is about
    // 20.4 long, so the camera trails by 5.1 at most.
    if (Distance(p, wanted) > maxLag) p = wanted + Normalized(p - wanted) * maxLag;
    self->SetPosition(p);
    // Aims at a point 30 ahead in the target's own frame and takes the target's up, so the view
    // pitches and rolls with it.
    self->LookAt(target->TransformPoint(Vector3(0.0f, 0.0f, 30.0f)), target->Up());
}

bool BuildFlightTestScene(Scene& scene, const std::string& type, content::AreaKind area) {
    const float altitude = flight_test::AddTerrain(scene, area);
    scene.CreateObject("PoolManager")->AddComponent<PoolManager>(); // the missiles' pools
    SceneObject* aircraft = player_aircraft::Spawn(scene, type, Vector3(0.0f, altitude, 0.0f));
    // A failed spawn leaves the terrain and the pool manager in the scene; the caller decides what
    // becomes of them.
    if (!aircraft) return false;
    if (auto* missiles = aircraft->GetComponent<FighterMissileSystem>())
        BuildMissileAimHUD(scene, engine::Engine::Current()->Scenes().TemplateScene(), *missiles);
    flight_test::AddPlayerCamera(scene, aircraft);
    flight_test::AddPlayerDisplays(scene, aircraft);
    TestScenePause::Build(scene);
    return true;
}

bool BuildFlightTestScene(Scene& scene, const std::string& type) {
    return BuildFlightTestScene(scene, type, content::AreaKind::Desert);
}

namespace flight_test {

float CruiseAltitude(content::AreaKind area) { return area == content::AreaKind::Alps ? ALPS_ALTITUDE : ALTITUDE; }

float AddTerrain(Scene& scene, content::AreaKind area) {
    // One default layout both shapes the terrain and sizes the battle area, so the two agree.
    const content::AreaLayout layout;
    content::BuildArea(scene, area, 1, layout);
    content::ApplyWeatherLook(content::WeatherKind::Sunny);
    content::BuildSun(scene, content::WeatherKind::Sunny);
    AddBattleArea(scene, layout.validBattleAreaWidth, layout.invalidBattleAreaThickness);
    return CruiseAltitude(area);
}

void AddPlayerCamera(Scene& scene, SceneObject* aircraft) {
    // The aircraft's own camera rig carries the main camera; the scene's
    // shaker moves the camera inside the rig.
    auto* rig = aircraft->GetComponent<FighterCameraSystem>();
    SceneObject* holder = rig ? rig->camera_Parent : nullptr;
    SceneObject* camObj = scene.CreateObject("Main Camera", holder);
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = FighterCameraSystem::CAMERA_FAR_PLANE;
    camObj->AddComponent<AudioListener>();
    // Construction is held open until the main camera's transform is in the shaker's list, so the
    // shaker is not completed with an empty one.
    SceneObject* shakerObj = scene.CreateObjectDeferred("CameraShaker");
    auto* shaker = shakerObj->AddComponent<CameraShakerManager>();
    shaker->beShakeTransformDataArray.push_back({.transform = camObj->GetTransform()});
    scene.FinishConstruction(shakerObj);
    if (rig) rig->openShakeEffect = true;
}

void AddBattleArea(Scene& scene, float side, float band) {
    SceneObject* o = scene.CreateObjectDeferred("EnvironmentAreaSettings");
    auto* area = o->AddComponent<EnvironmentAreaSettings>();
    area->validBattleAreaWidth = side;
    area->validBattleAreaLength = side;
    area->invalidBattleAreaThickness = band;
    scene.FinishConstruction(o);
}

void AddPlayerDisplays(Scene& scene, SceneObject* aircraft) {
    radar::ConfigureRadar(scene, aircraft);
    satellite::ConfigureSatelliteMap(scene, aircraft);
    hud::ConfigureHUD(scene, aircraft);
}

} // namespace flight_test
