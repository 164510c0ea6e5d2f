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

using namespace engine;

void FlightTestChaseCamera::LateUpdate() {
    if (!target || !Alive(target->GetObject())) return;
    Transform* self = GetTransform();
    Vector3 wanted = target->TransformPoint(offset);
    float k = Clamp01(Time::DeltaTime() * followRate);
    Vector3 p = Lerp(self->Position(), wanted, k);
    // Never fall far behind a fast jet.
    float maxLag = glm::length(offset) * 0.25f;
    if (Distance(p, wanted) > maxLag) p = wanted + Normalized(p - wanted) * maxLag;
    self->SetPosition(p);
    self->LookAt(target->TransformPoint(Vector3(0.0f, 0.0f, 30.0f)), target->Up());
}

bool BuildFlightTestScene(Scene& scene, const std::string& type) {
    RenderSettings::ApplySunnyLook();

    const float size = 60000.0f;
    SceneObject* ground = scene.CreateObject("Ground");
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = Mesh::CreatePlane(size, size, 60, {0.36f, 0.45f, 0.30f, 1});
    r->SetMaterial(std::make_shared<Material>("Standard"));
    r->castShadows = false;
    auto* floor = ground->AddComponent<BoxCollider>(); // flat ground the aircraft can hit
    floor->SetSize(Vector3(size, 10.0f, size));
    floor->SetCenter(Vector3(0.0f, -5.0f, 0.0f));

    SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(Euler(50.0f, 140.0f, 0.0f));
    sun->AddComponent<Light>()->intensity = 1.1f;

    scene.CreateObject("PoolManager")->AddComponent<PoolManager>(); // the missiles' pools
    flight_test::AddBattleArea(scene, 40000.0f, 10000.0f);
    SceneObject* aircraft = player_aircraft::Spawn(scene, type, Vector3(0.0f, flight_test::ALTITUDE, 0.0f));
    if (!aircraft) return false;
    if (auto* missiles = aircraft->GetComponent<FighterMissileSystem>())
        BuildMissileAimHUD(scene, engine::Engine::Current()->Scenes().TemplateScene(), *missiles);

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
    SceneObject* shakerObj = scene.CreateObjectDeferred("CameraShaker");
    auto* shaker = shakerObj->AddComponent<CameraShakerManager>();
    shaker->beShakeTransformDataArray.push_back({.transform = camObj->GetTransform()});
    scene.FinishConstruction(shakerObj);
    if (rig) rig->openShakeEffect = true;
    flight_test::AddPlayerDisplays(scene, aircraft);
    return true;
}

namespace flight_test {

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
