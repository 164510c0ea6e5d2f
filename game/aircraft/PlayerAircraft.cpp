/*
 * Builds one fully equipped aircraft per type as a template and hands out copies of it. Spawn asks
 * Template, which returns the aircraft already registered in the running engine's template scene
 * or has Build make it. Build creates the model, collects its named points in a
 * FighterConfiguration, and then copies those values into the flight, gun and missile systems, so
 * the configuration must be filled before they are set up. A failure travels up as a null pointer,
 * and nothing is registered for it.
 */
#include "game/aircraft/PlayerAircraft.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/aircraft/animation/F18AnimationSystem.h"
#include "game/aircraft/animation/F22AnimationSystem.h"
#include "game/aircraft/animation/F35AnimationSystem.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/aircraft/hub/FighterConfiguration.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/input/FighterGamepadInputSystem.h"
#include "game/aircraft/input/FighterHardwareInputSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/sounds/SoundBank.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/core/LayerMask.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DontGoThroughThings.h"
#include "game/weapons/BulletTemplates.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/aircraft/life/LifeSetup.h"
#include "game/effects/EffectTemplates.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTemplates.h"

using namespace engine;
namespace parts = content::parts;

namespace player_aircraft {
namespace {

// The terrain and the scenery stand on the default layer.
constexpr int GROUND_LAYER = 0;

// A part the model lacks gives null instead of an error. Callers rely on this: some fall back to
// the root, and the mount loops stop at the first null.
Transform* PartTransform(SceneObject* root, const std::string& name) {
    SceneObject* o = parts::FindPart(root, name);
    return o ? o->GetTransform() : nullptr;
}

// Draws a white round dot in memory that fades out towards its rim, so the particles need no image
// file.
std::shared_ptr<Texture> SoftDot() {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1. The half-pixel shift keeps the dot
            // symmetric: column 0 gives -0.96875 and column 31 gives +0.96875.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the edge fade softly: halfway out, a is 0.5 and the alpha is 63, not
            // 127. In the corners the distance exceeds 1, and the clamp above holds a at 0, so the
            // square texture shows no edges.
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    return Texture::Create(n, n, px.data());
}

// Makes a new material and a new dot texture on each call, so a later change to one effect's tint
// does not reach another. Additive blending lets overlapping particles brighten each other.
std::shared_ptr<Material> AdditiveParticles(const Color& tint) {
    auto m = std::make_shared<Material>("Particles/Additive");
    m->SetBlendMode(BlendMode::Additive);
    m->SetMainTexture(SoftDot());
    m->SetColor("_TintColor", tint);
    return m;
}

ParticleSystem* AddTailFlame(Scene& scene, SceneObject* flameRoot) {
    SceneObject* o = scene.CreateObject("TailFlame", flameRoot);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(0.12f, 0.22f);
    ps->main.startSpeed = 7.0f; // the flight system sets it by throttle
    ps->main.startSize = MinMaxCurve(0.6f, 1.1f);
    ps->main.startColor = MinMaxGradient(Color(1.0f, 0.55f, 0.2f, 0.3f));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local; // stays on the nozzle at any speed
    // Well above what is alive at once: 160 particles a second living at most 0.22 s make about
    // 35.
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = 160.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone; // opens along +z, out of the nozzle
    ps->shape.angle = 5.0f;
    ps->shape.radius = 0.3f;
    ps->renderer.material = AdditiveParticles(Color(1.0f, 0.8f, 0.6f, 0.3f));
    return ps;
}

// Starts out invisible, with an emission rate of 0 and a start alpha of 0. The flight system gets
// this effect together with the rate and alpha ranges that ApplyToFlight copies for it. The
// particles have no speed of their own, so the streaks come purely from the aircraft moving away
// from them.
ParticleSystem* AddHighSpeedEffect(Scene& scene, SceneObject* root) {
    SceneObject* o = scene.CreateObject("HighSpeedEffect", root);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = MinMaxCurve(0.15f, 0.35f);
    ps->main.startColor = MinMaxGradient(Color(1, 1, 1, 0));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World; // left behind: streaks past the camera
    ps->main.maxParticles = 100;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 14.0f;
    ps->shape.radiusThickness = 0.2f;
    ps->renderer.material = AdditiveParticles(Color(1, 1, 1, 1));
    return ps;
}

AudioSource* AddSound(Scene& scene, SceneObject* parent, const char* name, const char* clip, bool loop) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* a = o->AddComponent<AudioSource>();
    a->clip = content::SoundBank::Get(clip);
    a->loop = loop;
    // A loop such as the engine starts by itself, while a one-shot such as the collision sound
    // stays silent until it is played.
    a->playOnAwake = loop;
    a->spatialBlend = 0.0f; // the player's own aircraft: heard from the cockpit
    return a;
}

// Binds the animation system's part settings to the model's parts, by the
// settings' names: "<part>", "<part>Axis" / "<part>sAxis", "<part>AxisInvert"
// / "<part>sAxisInvert" / "<part>Invert", with "<part>" the setting less a
// trailing "Array" or "Root".
void BindSurfaces(FighterAnimationSystem* anim, SceneObject* root, const std::string& type) {
    // Instead of setting members directly, this builds a record in memory and lets the animation
    // system read it through its own Fields method, as it would read saved data. One routine can
    // therefore serve the three animation classes, whatever settings each of them has.
    FieldNode node = FieldNode::Record();
    auto put = [&](const std::string& name, FieldNode value) { node.members.emplace_back(name, std::move(value)); };
    for (const parts::SurfaceBinding& b : parts::AnimationBindings(type)) {
        std::string base = b.setting;
        for (const char* suffix : {"Array", "Root"}) {
            std::string s = suffix;
            // The suffixes are tried in this order, so a name ending in "RootArray" loses both,
            // while one ending in "ArrayRoot" loses just "Root". The strict size test keeps a name
            // that consists of the suffix alone from becoming empty.
            if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
                base.resize(base.size() - s.size());
        }
        // Tests the full setting name, because base has already lost its suffix.
        bool isArray = b.setting.size() > 5 && b.setting.compare(b.setting.size() - 5, 5, "Array") == 0;
        if (isArray) {
            FieldNode list = FieldNode::Array();
            // A part that is not found still adds a null entry, so positions in the list keep
            // matching positions in b.parts.
            for (const std::string& p : b.parts) list.items.push_back(FieldNode::Object(parts::FindPart(root, p)));
            put(b.setting, list);
        } else {
            put(b.setting, FieldNode::Object(b.parts.empty() ? nullptr : parts::FindPart(root, b.parts[0])));
        }
        // Writes each spelling a class might use, since the binding does not say which one
        // applies. A setting "RudderArray" yields "RudderAxis" and "RuddersAxis", then
        // "RudderAxisInvert", "RuddersAxisInvert" and "RudderInvert".
        for (const std::string& axis : {base + "Axis", base + "sAxis"}) put(axis, FieldNode::Number(b.axis));
        for (const std::string& inv : {base + "AxisInvert", base + "sAxisInvert", base + "Invert"})
            put(inv, FieldNode::Bool(b.invert));
    }
    // Reporting of unknown names must stay off: the record holds spelling variants on purpose, and
    // those a class does not have would otherwise be reported for each aircraft.
    FieldReader reader(node, "player aircraft " + type, {}, nullptr, /*reportUnknown=*/false);
    anim->Fields(reader);
}

// The last branch takes whatever is neither F18 nor F22. Template has already refused names
// outside Types(), so what arrives there is F35; a new type needs its own branch here as well as
// an entry in that list.
FighterAnimationSystem* AddAnimationSystem(SceneObject* root, const std::string& type) {
    FighterAnimationSystem* anim = nullptr;
    if (type == "F18") anim = root->AddComponent<F18AnimationSystem>();
    else if (type == "F22") anim = root->AddComponent<F22AnimationSystem>();
    else anim = root->AddComponent<F35AnimationSystem>();
    BindSurfaces(anim, root, type);
    return anim;
}

void FillConfiguration(FighterConfiguration& c, SceneObject* root) {
    c.bodyPoint = PartTransform(root, parts::BODY_POINT);
    c.cockpitPoint = PartTransform(root, parts::COCKPIT_SEAT_POINT);
    c.openFirePoint = PartTransform(root, parts::GUN_FIRE_POINT);
    c.aimStartPoint = PartTransform(root, parts::COCKPIT_HUD_POINT);
    // Mounts are numbered from 0 and the count ends at the first gap: a model with mounts 0, 1 and
    // 3 gets two. Numbering in a model must therefore be unbroken.
    for (int i = 0;; ++i) {
        Transform* t = PartTransform(root, parts::GeneralMissileMount(i));
        if (!t) break;
        c.generalMissileMountInfos.push_back({t, i});
    }
    for (int i = 0;; ++i) {
        Transform* t = PartTransform(root, parts::SpecialMissileMount(i));
        if (!t) break;
        c.specialMissileMountInfos.push_back({t, i});
    }
}

// Copies the configuration into the running systems' own settings of the
// same meaning.
void ApplyToFlight(const FighterConfiguration& c, FighterFlightSystem& f) {
    f.speed_Settings.speedMax = c.speedMax;
    f.speed_Settings.speedCruising = c.speedCruising;
    f.speed_Settings.speedMin = c.speedMin;
    f.accelerate_Settings.acceleR = c.acceleR;
    f.accelerate_Settings.deceleR = c.deceleR;
    f.accelerate_Settings.thrustMinWait = c.thrustMinWait;
    f.accelerate_Settings.powerAfterBurnerR = c.powerAfterBurnerR;
    f.rotate_Settings.addRotR = c.addRotR;
    f.rotate_Settings.pitchUpToDownR = c.pitchUpToDownR;
    // Rebuilt from the configuration, so the flames must have been added to it before this runs;
    // Build does so right after filling in the points.
    f.tailFlameArray.clear();
    for (ParticleSystem* ps : c.tailFlameArray) {
        FighterFlightSystem::TailFlame flame;
        flame.tailFlameParticleSystem = ps;
        f.tailFlameArray.push_back(flame);
    }
    f.tailFlameMaxSpeed = c.tailFlameMaxSpeed;
    f.tailFlameSpeedDamping = c.tailFlameSpeedDamping;
    f.highSpeedEffectInfo.minRate = c.minRate;
    f.highSpeedEffectInfo.maxRate = c.maxRate;
    f.highSpeedEffectInfo.minColorAlpha = c.minColorAlpha;
    f.highSpeedEffectInfo.maxColorAlpha = c.maxColorAlpha;
    f.highSpeedEffectInfo.fadeSpeedDamping = c.fadeSpeedDamping;
    f.engineSoundInfo.minPitch = c.minPitch;
    f.engineSoundInfo.neutralPitch = c.neutralPitch;
    f.engineSoundInfo.maxPitch = c.maxPitch;
    f.engineSoundInfo.pitchFadeDamping = c.fadePitchSpeed;
}

void ApplyToMissiles(const FighterConfiguration& c, FighterMissileSystem& m) {
    m.aimSystemTransform = c.aimStartPoint;
    m.generalMissileInfinite = c.generalMissileInfinite;
    m.generalMissileNum = c.generalMissileMaxNum;
    m.generalMissileReloadTime = c.generalMissileReloadTime;
    m.specialMissileInfinite = c.specialMissileInfinite;
    m.specialMissileNum = c.specialMissileMaxNum;
    m.specialMissileReloadTime = c.specialMissileReloadTime;
    m.generalMissileInfoArray.clear();
    // The mount's number is not copied. FillConfiguration adds mounts in rising order without
    // gaps, so the position in this array equals that number.
    for (const auto& mount : c.generalMissileMountInfos) {
        FighterMissileSystem::MissileInfo info;
        info.mountPoint = mount.mountPoint;
        m.generalMissileInfoArray.push_back(info);
    }
    m.specialMissileInfoArray.clear();
    for (const auto& mount : c.specialMissileMountInfos) {
        FighterMissileSystem::MissileInfo info;
        info.mountPoint = mount.mountPoint;
        m.specialMissileInfoArray.push_back(info);
    }
}

// The aim cone, ranges, unit tags, missile templates and cue sounds of the
// player's missile system (the aim display itself is scene content).
void ConfigureMissileAim(Scene& scene, SceneObject* root, SceneObject* audioRoot, FighterMissileSystem& m) {
    // The effects are made first because the missile templates are built with them.
    MissileTemplateSet templates = GetOrBuildMissileTemplates(scene, BuildMissileTemplateEffects(scene));
    m.generalMisslePrefab = templates.playerGeneral;
    m.specialMisslePrefab = templates.playerSpecial;
    // ApplyToMissiles has copied the model's aim point by now, and it is null when the model has
    // none; the aircraft's own transform then stands in. Running the two in the other order would
    // let that null overwrite the fallback.
    if (!m.aimSystemTransform) m.aimSystemTransform = root->GetTransform();
    m.fieldOfView = 60.0f;
    m.sightViewDistance = 8000.0f;
    m.attackViewDistance = 5000.0f;
    m.targetTagArray = {"Enemy"};
    m.allyTagArray = {"Ally"};
    // AddSound leaves playOnAwake off for one-shots, which the two switch cues are, so it is
    // turned on here for looping and single cues alike. Disabling the source then keeps it quiet
    // until it is wanted.
    auto cue = [&](const char* name, const char* clip, bool loop) {
        AudioSource* a = AddSound(scene, audioRoot, name, clip, loop);
        a->playOnAwake = true; // the missile system plays these by enabling them
        a->SetEnabled(false);
        return a;
    };
    m.targetLockedSound = cue("TargetLockedSound", "LockTone", true);
    m.switchToSpecialMissile = cue("SwitchToSpecialMissile", "SwitchCue", false);
    m.switchToGeneralMissle = cue("SwitchToGeneralMissile", "SwitchCue", false);
}

// ---- camera rig ------------------------------------------------------------
// The camera system's rig ("CameraRig" → "Camera_Parent") hangs on the
// aircraft; a scene puts its main camera (and whatever the shaker moves)
// under camera_Parent. The views stand at the model's named points.
void ConfigureCamera(Scene& scene, SceneObject* root, FighterCameraSystem& camera) {
    SceneObject* rig = scene.CreateObject("CameraRig", root);
    SceneObject* holder = scene.CreateObject("Camera_Parent", rig);
    holder->GetTransform()->SetLocalPosition(Vector3(0.0f, 3.5f, -18.0f)); // rest chase offset
    camera.cameraRig = rig;
    camera.camera_Parent = holder;
    // The five view points are looked up by name, and one that the model lacks is left null.
    camera.bodyPoint = PartTransform(root, parts::BODY_POINT);
    camera.cockpitPointFar = PartTransform(root, parts::COCKPIT_SEAT_POINT);
    camera.cockpitPointNear = PartTransform(root, parts::COCKPIT_HUD_POINT);
    camera.wingPoint = PartTransform(root, parts::WING_POINT);
    camera.frontPoint = PartTransform(root, parts::FRONT_POINT);
}
// ---- end of camera rig -------------------------------------------------------

SceneObject* Build(Scene& scene, const std::string& type) {
    // The plan is needed twice: without one no model is built, and its measurements size the
    // collider further down.
    std::shared_ptr<const content::ModelPlan> plan = content::GetModelPlan(type);
    SceneObject* root = plan ? content::BuildAircraft(scene, type) : nullptr;
    if (!root) return nullptr;

    auto* config = root->AddComponent<FighterConfiguration>();
    FillConfiguration(*config, root);
    // Covers models with a left and a right nozzle as well as those with a single one: roots that
    // are not found are skipped. This has to come before ApplyToFlight, which copies the list of
    // flames.
    for (const char* flameRoot : {parts::LEFT_TAIL_FLAME_ROOT, parts::RIGHT_TAIL_FLAME_ROOT, parts::TAIL_FLAME_ROOT})
        if (SceneObject* r = parts::FindPart(root, flameRoot)) config->tailFlameArray.push_back(AddTailFlame(scene, r));

    // Physics: a kinematic body moved by the flight system; the box covers the wings.
    auto* body = root->AddComponent<Rigidbody>();
    // A kinematic body is not pushed by forces or contacts, so physics does not fight the flight
    // system over the position.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = root->AddComponent<BoxCollider>();
    // Width, height and length go to x, y and z. Each is at least 1, so a plan with a height of
    // 0.4 still gets a box 1 high and not a sliver that is easily missed.
    box->SetSize(Vector3(std::max(plan->span, 1.0f), std::max(plan->height, 1.0f), std::max(plan->length, 1.0f)));

    root->AddComponent<FighterHardwareInputSystem>();
    root->AddComponent<FighterMobileInputSystem>();
    root->AddComponent<FighterGamepadInputSystem>();
    auto* flight = root->AddComponent<FighterFlightSystem>();
    ApplyToFlight(*config, *flight);
    flight->highSpeedEffectInfo.highSpeedEffect = AddHighSpeedEffect(scene, root);
    SceneObject* audioRoot = parts::FindPart(root, parts::AUDIO_SOURCES);
    // A model without a part for sounds carries them on its root.
    if (!audioRoot) audioRoot = root;
    flight->engineSoundInfo.engineAudioSource = AddSound(scene, audioRoot, "EngineSound", "JetEngine", true);
    flight->collisionSoundInfo.collisionAudioSource = AddSound(scene, audioRoot, "CollisionSound", "Hit", false);

    root->AddComponent<FighterHUDSystem>();
    ConfigureCamera(scene, root, *root->AddComponent<FighterCameraSystem>());
    root->AddComponent<FighterMachineGunSystem>();
    // --- machine gun: muzzle at the model's gun point, pooled rounds and flash, looping burst sound ---
    if (auto* gun = root->GetComponent<FighterMachineGunSystem>()) {
        BulletTemplateSet rounds = GetOrBuildBulletTemplates(scene);
        // Without a gun point on the model, the rounds leave from the aircraft's root.
        gun->openFirePoint = config->openFirePoint ? config->openFirePoint : root->GetTransform();
        gun->bulletPrefab = rounds.playerBullet;
        gun->openFireEffect = rounds.muzzleFlash;
        gun->openFireAudio = content::SoundBank::Get("GunBurst");
    }
    // --- end of machine gun ---
    auto* missiles = root->AddComponent<FighterMissileSystem>();
    ApplyToMissiles(*config, *missiles);
    ConfigureMissileAim(scene, root, audioRoot, *missiles);
    AddAnimationSystem(root, type);
    root->AddComponent<FighterRadarSystem>();
    root->AddComponent<FighterSateliteSystem>();
    root->AddComponent<FighterCenterControlSystem>();
    // Its own layer: its missiles' hit test leaves out exactly the aircraft.
    root->SetLayerRecursively(weapon_layers::PLAYER);
    // A jet covers 10 m or more between frames near the ground: keep it from
    // passing through the terrain (and the ground layer's scenery) unseen.
    auto* guard = root->AddComponent<DontGoThroughThings>();
    guard->bounds.size = box->Size();
    // The guard watches the ground layer alone. The aircraft itself has just been moved to the
    // player layer, so its own collider is not among the things it checks for.
    guard->DontGoThroughLayerMask = LayerToMask(GROUND_LAYER);
    // Life and the battle-area watch (after the layer: its warning UI keeps its own).
    ConfigureLifeSystem(scene, root);
    return root;
}

} // namespace

// The list is created on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& Types() {
    static const std::vector<std::string> types{"F18", "F22", "F35"};
    return types;
}

std::string TemplatePath(const std::string& type) { return std::string(TEMPLATE_FOLDER) + type; }

// Gives the one shared template of a type, building it on first request. The result belongs to the
// template scene: use Spawn for an aircraft to fly, since changes made here would show up in later
// copies.
SceneObject* Template(const std::string& type) {
    // Names are checked before anything is built, because AddAnimationSystem would treat an
    // unknown one as F35.
    if (std::find(Types().begin(), Types().end(), type) == Types().end()) {
        Log::Error("Player aircraft \"{0}\" does not exist (F18, F22 or F35)", type);
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Player aircraft \"{0}\": no engine is running", type);
        return nullptr;
    }
    std::string path = TemplatePath(type);
    // The template scene itself is searched rather than a pointer kept in a static variable. If
    // another engine is started later, it has its own template scene, and a kept pointer would
    // lead into the old one.
    Scene& templates = e->Scenes().TemplateScene();
    // Registered in this engine's template scene already?
    for (SceneObject* r : templates.RootObjects())
        if (Alive(r) && AssetRegistry::TemplatePathOf(r) == path) return r;
    SceneObject* root = Build(templates, type);
    if (!root) return nullptr;
    // Registered only after a successful build, so a failed one is tried again at the next
    // request.
    AssetRegistry::RegisterTemplate(path, root);
    return root;
}

// The first spawn of a type also pays for building its template; later ones just copy it. Null
// comes back for an unknown type, without a running engine, or when the build or the copy fails.
SceneObject* Spawn(Scene& scene, const std::string& type, const Vector3& position, const Quaternion& rotation) {
    SceneObject* t = Template(type);
    if (!t) return nullptr;
    SceneObject* copy = scene.Instantiate(t, position, rotation);
    // The copy is named after the type alone, whatever name the template carries.
    if (copy) copy->SetName(type);
    return copy;
}

} // namespace player_aircraft
