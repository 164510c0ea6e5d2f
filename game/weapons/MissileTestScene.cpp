/*
 * Assembles a playable missile range by code, one dependency after another: terrain, pool manager,
 * player aircraft, missile settings, aim HUD, camera, drones, displays and pause. The missile
 * system found on the spawned aircraft is the hub: templates, ranges, tags and sounds are written
 * into its fields before the HUD is built around it. The drones are tied to it only by their tag
 * and layer. When the aircraft or its missile system is missing, the builder returns false and
 * leaves what it has already created in the scene.
 */
#include "game/weapons/MissileTestScene.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/aircraft/FlightTestScene.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/TestScenePause.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/sounds/SoundBank.h"
#include "game/effects/EffectTemplates.h"
#include "game/effects/Effect.h"
#include "game/effects/MinimumScreenSize.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTemplates.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/TargetDrone.h"
#include "game/weapons/hud/MissileAimHUD.h"

using namespace engine;

namespace {

// The missile templates of this engine, built once into its template scene.
MissileTemplateSet Templates() { return GetOrBuildMissileTemplates(Engine::Current()->Scenes().TemplateScene()); }

// Gives each sound a child object of its own, so one can be enabled without touching the others.
// `clip` is the key for the sound bank, `name` only labels the object.
AudioSource* Sound(Scene& scene, SceneObject* parent, const char* name, const char* clip, bool loop, bool enabled) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = content::SoundBank::Get(clip);
    s->loop = loop;
    s->playOnAwake = true; // the missile system plays these by enabling them
    s->SetEnabled(enabled);
    return s;
}

// Builds one target: model, tag, layer, collider, then the component that moves it and takes its
// damage.
void Drone(Scene& scene, int index, const Vector3& position, const Vector3& velocity) {
    SceneObject* drone = content::BuildAircraft(scene, "Su27");
    // Without the model the drone is a bare object, but it still gets its collider and life, so it
    // remains a target.
    if (!drone) drone = scene.CreateObject("Drone");
    drone->SetName("Drone" + std::to_string(index));
    // Must match an entry of targetTagArray in BuildMissileTestScene.
    drone->SetTag("Enemy");
    // Set after the model is built, so that the parts below the root get the layer too. Layer 9 is
    // not among the bits that MISSILE_HIT_MASK removes.
    drone->SetLayerRecursively(weapon_layers::ENEMY);
    drone->GetTransform()->SetPosition(position);
    drone->AddComponent<BoxCollider>()->SetSize(Vector3(12.0f, 4.0f, 17.0f));
    auto* d = drone->AddComponent<TargetDrone>();
    d->velocity = velocity;
    // TargetDrone hands this template to the pool manager as the key when it dies, so it must be
    // the template and not a copy in the scene.
    d->dieEffect = GetOrBuildEffectTemplates(Engine::Current()->Scenes().TemplateScene()).explosion;
    drone->AddComponent<MinimumScreenSize>();
}

} // namespace

bool BuildMissileTestScene(Scene& scene) {
    const float altitude = flight_test::AddTerrain(scene, content::AreaKind::Desert);
    // Comes before the HUD, which needs a manager to draw its markers from. The list of this
    // manager is empty, so its pools are made on first demand with autoPreloadNum copies each.
    scene.CreateObject("PoolManager")->AddComponent<PoolManager>();

    SceneObject* aircraft = player_aircraft::Spawn(scene, "F18", Vector3(0.0f, altitude, 0.0f));
    if (!aircraft) return false;
    // Its own layer, so that its missiles' hit mask loses only the aircraft.
    aircraft->SetLayerRecursively(weapon_layers::PLAYER);

    auto* missiles = aircraft->GetComponent<FighterMissileSystem>();
    if (!missiles) return false;
    const MissileTemplateSet templates = Templates();
    missiles->generalMisslePrefab = templates.playerGeneral;
    missiles->specialMisslePrefab = templates.playerSpecial;
    // An aim transform already set on the aircraft is kept; the aircraft's own is the fallback.
    if (!missiles->aimSystemTransform) missiles->aimSystemTransform = aircraft->GetTransform();
    missiles->fieldOfView = 60.0f;
    missiles->sightViewDistance = 8000.0f;
    // All the drones start within this range: the farthest, drone 4, is offset by (300, 300,
    // 4400), about 4420 from the aircraft.
    missiles->attackViewDistance = 5000.0f;
    missiles->targetTagArray = {"Enemy"};
    missiles->allyTagArray = {"Ally"};
    // The lock tone loops and the switch cues play once. All three start disabled, as enabling
    // them is what plays them.
    missiles->targetLockedSound = Sound(scene, aircraft, "TargetLockedSound", "LockTone", true, false);
    missiles->switchToSpecialMissile = Sound(scene, aircraft, "SwitchToSpecialMissile", "SwitchCue", false, false);
    missiles->switchToGeneralMissle = Sound(scene, aircraft, "SwitchToGeneralMissile", "SwitchCue", false, false);
    BuildMissileAimHUD(scene, Engine::Current()->Scenes().TemplateScene(), *missiles);
    flight_test::AddPlayerCamera(scene, aircraft);

    // Five drones ahead, inside the aim cone, flying the player's way a little slower.
    const Vector3 drift(0.0f, 0.0f, 80.0f);
    Drone(scene, 0, Vector3(0.0f, altitude + 30.0f, 2600.0f), drift);
    Drone(scene, 1, Vector3(-500.0f, altitude + 150.0f, 3600.0f), drift);
    Drone(scene, 2, Vector3(450.0f, altitude - 120.0f, 3400.0f), drift);
    Drone(scene, 3, Vector3(-200.0f, altitude - 250.0f, 4200.0f), drift);
    Drone(scene, 4, Vector3(300.0f, altitude + 300.0f, 4400.0f), drift);
    flight_test::AddPlayerDisplays(scene, aircraft);
    TestScenePause::Build(scene);
    return true;
}
