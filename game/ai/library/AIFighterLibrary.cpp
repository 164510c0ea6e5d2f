/*
 * Turns a bare AI fighter template into a complete aircraft. LoadTemplate fetches the template and
 * CompleteTemplate builds the model under its root, hangs flames, sound and damage effects on the
 * model's named parts, configures the weapons and then writes the type's numbers into the systems.
 * The named parts link the steps: each looks up its attachment point on the finished model, so the
 * model has to come first and the numbers after the effects and weapons. The body part doubles as
 * the mark of a completed template, which lets CompleteTemplate and Awake run again without adding
 * anything twice.
 */
#include "game/ai/library/AIFighterLibrary.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/library/AIFighterTypeTable.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/ai/weapons/RegisterAIWeapons.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/sounds/SoundBank.h"

using namespace engine;
namespace parts = content::parts;

void AIFighterAssembly::Fields(FieldVisitor& v) {
    Field(v, "aircraftType", aircraftType);
    Field(v, "tint", tint);
}

void AIFighterAssembly::Awake() {
    // A copy of a completed template brings the body part with it and skips this, so the model is
    // not built once per spawned fighter.
    if (!ai_library::IsComplete(GetObject())) ai_library::CompleteTemplate(GetObject());
}

namespace ai_library {
namespace {

// Life at or below which the damage smoke, then the fire, show.
constexpr int32_t SMOKE_LIFE_SHARE_PERCENT = 50;
constexpr int32_t FIRE_LIFE_SHARE_PERCENT = 25;

// Draws a white 32 by 32 dot that fades towards its rim. It is made on the first call and then
// shared by all particle materials.
std::shared_ptr<Texture> SoftDot() {
    static std::shared_ptr<Texture> texture = [] {
        const int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to the range -1 to 1 on both axes: x = 0 gives 0.5 / 32
                // * 2 - 1 = -0.97, and x = 31 gives 0.97.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // The corners lie farther than 1 from the centre, so without the clamp their alpha
                // would go negative before it is squared.
                float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Squaring makes the fade steeper than a straight ramp: halfway to the rim a is
                // 0.5 and the alpha byte is 0.25 * 255, cut to 63.
                p[3] = static_cast<uint8_t>(a * a * 255);
            }
        return Texture::Create(n, n, px.data());
    }();
    return texture;
}

// Makes a new material on each call, so callers keep the result in a static to let all aircraft
// share it.
std::shared_ptr<Material> ParticleMaterial(bool additive, const Color& tint) {
    auto m = std::make_shared<Material>(additive ? "Particles/Additive" : "Particles/Alpha");
    m->SetBlendMode(additive ? BlendMode::Additive : BlendMode::Alpha);
    m->SetMainTexture(SoftDot());
    m->SetColor("_TintColor", tint);
    return m;
}

ParticleSystem* AddTailFlame(Scene& scene, SceneObject* flameRoot) {
    static std::shared_ptr<Material> material = ParticleMaterial(true, Color(1.0f, 0.8f, 0.6f, 1.0f));
    SceneObject* o = scene.CreateObject("TailFlame", flameRoot);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(0.12f, 0.22f);
    ps->main.startSize = MinMaxCurve(0.6f, 1.1f);
    ps->main.startColor = MinMaxGradient(Color(1.0f, 0.55f, 0.2f, 0.6f));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local; // stays on the nozzle at any speed
    // Not reached in steady running: 120 particles a second living at most 0.22 seconds leave
    // about 26 alive.
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = 120.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 5.0f;
    ps->shape.radius = 0.3f;
    ps->renderer.material = material;
    return ps;
}

// Damage smoke or fire: a world-space plume left behind the aircraft.
SceneObject* AddDamageEffect(Scene& scene, SceneObject* point, bool fire) {
    static std::shared_ptr<Material> smoke = ParticleMaterial(false, Color(0.25f, 0.25f, 0.25f, 0.8f));
    static std::shared_ptr<Material> flame = ParticleMaterial(true, Color(1.0f, 0.6f, 0.25f, 1.0f));
    // ApplyNumbers finds the effects again by these two names, so both places must change
    // together.
    SceneObject* o = scene.CreateObject(fire ? "DamageFire" : "DamageSmoke", point);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = fire ? MinMaxCurve(0.3f, 0.5f) : MinMaxCurve(1.5f, 2.5f);
    ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
    ps->main.startSize = fire ? MinMaxCurve(1.5f, 2.5f) : MinMaxCurve(3.0f, 5.0f);
    ps->main.startColor = MinMaxGradient(fire ? Color(1.0f, 0.5f, 0.15f, 0.9f) : Color(0.3f, 0.3f, 0.3f, 0.7f));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Above the steady count in both cases: fire has at most 80 * 0.5 = 40 alive, smoke at most 40
    // * 2.5 = 100.
    ps->main.maxParticles = fire ? 60 : 120;
    ps->emission.rateOverTime = fire ? 80.0f : 40.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.5f;
    ps->renderer.material = fire ? flame : smoke;
    o->SetActive(false); // shown by the life system as the life drops
    return o;
}

// Adds a looping engine source under the model's audio part, or under the root when the model has
// none, and hands it to the flight system.
void AddEngineSound(Scene& scene, SceneObject* root, AIFighterFlightSystem& flight) {
    SceneObject* audioRoot = parts::FindPart(root, parts::AUDIO_SOURCES);
    if (!audioRoot) audioRoot = root;
    SceneObject* o = scene.CreateObject("EngineSound", audioRoot);
    auto* a = o->AddComponent<AudioSource>();
    a->clip = content::SoundBank::Get("JetEngine");
    a->loop = true;
    a->playOnAwake = true;
    a->spatialBlend = 1.0f;
    a->dopplerLevel = 0.0f;
    a->minDistance = 200.0f;
    a->maxDistance = 3000.0f;
    flight.engineSoundInfo.engineAudioSource = a;
}

// Keeps a component that the template already carries, with its settings, and adds one only where
// it is missing.
template <class T>
T* Ensure(SceneObject* root) {
    T* c = root->GetComponent<T>();
    return c ? c : root->AddComponent<T>();
}

// Writes the type's figures over the template's settings. A system that is not on the root is
// passed over, so this has to follow the steps that add systems and effects.
void ApplyNumbers(SceneObject* root, const AIFighterTypeNumbers& n) {
    if (auto* f = root->GetComponent<AIFighterFlightSystem>()) {
        f->flightMinSpeed = n.flightMinSpeed;
        f->flightCruisingSpeed = n.flightCruisingSpeed;
        f->flightMaxSpeed = n.flightMaxSpeed;
        f->pitchMaxSpeed = n.pitchMaxSpeed;
        f->yawMaxSpeed = n.yawMaxSpeed;
        f->rollMaxSpeed = n.rollMaxSpeed;
        f->accelerationRate = n.accelerationRate;
        f->decelerationRate = n.decelerationRate;
    }
    if (auto* life = root->GetComponent<AIFighterLifeSystem>()) {
        life->lifeMax = n.lifeMax;
        // Entries that came with the template are dropped, so the list holds only the effects
        // found below.
        life->damageEffectInfos.clear();
        const struct {
            const int index;
            const bool fire;
            const int32_t share;
        } effects[] = {{0, false, SMOKE_LIFE_SHARE_PERCENT}, {1, true, FIRE_LIFE_SHARE_PERCENT}};
        for (const auto& e : effects) {
            SceneObject* point = parts::FindPart(root, parts::DamageEffectPoint(e.index));
            if (!point) continue;
            SceneObject* effect = parts::FindPart(point, e.fire ? "DamageFire" : "DamageSmoke");
            if (!effect) continue;
            AIFighterLifeSystem::DamageEffectInfo info;
            // Multiplying before dividing keeps the share in whole numbers, rounded down: a
            // lifeMax of 130 gives smoke at 65 and fire at 32. The table caps lifeMax at 1000000,
            // so the product fits in 32 bits.
            info.triggerLife = n.lifeMax * e.share / 100;
            info.effect = effect;
            life->damageEffectInfos.push_back(info);
        }
    }
    if (auto* m = root->GetComponent<AIFighterMissileSystem>()) {
        m->missileNum = n.missileNum;
        m->missileReloadTime = n.missileReloadTime;
    }
    if (auto* g = root->GetComponent<AIFighterMachineGunSystem>()) {
        g->bulletMaxNum = n.bulletMaxNum;
        g->openFireFPS = n.openFireFPS;
        g->maxHeat = n.maxHeat;
    }
}

} // namespace

// The cast only satisfies FindPart's signature; the object is not changed here.
bool IsComplete(const SceneObject* root) {
    return root && parts::FindPart(const_cast<SceneObject*>(root), parts::BODY) != nullptr;
}

// The checks that can fail come before the model or just at its building. Once the model stands,
// there is no failing return, so a body part means that the remaining steps ran too.
bool CompleteTemplate(SceneObject* root) {
    if (!root || !Alive(root)) return false;
    AIFighterAssembly* assembly = root->GetComponent<AIFighterAssembly>();
    // Objects without an assembly count as success, which lets LoadTemplate pass them on
    // unchanged.
    if (!assembly || IsComplete(root)) return true;
    Engine* engine = Engine::Current();
    // The weapons need the engine's template scene further down. Testing for it here leaves the
    // root untouched on failure.
    if (!engine) {
        Log::Error("AI fighter {0}: cannot be completed without a running engine", root->Name());
        return false;
    }
    const std::string type = assembly->aircraftType;
    std::shared_ptr<const content::ModelPlan> plan = content::GetModelPlan(type);
    if (!plan) {
        Log::Error("AI fighter {0}: aircraftType \"{1}\" is not a model of the aircraft catalogue", root->Name(),
                   type);
        return false;
    }
    Scene& scene = *root->GetScene();
    SceneObject* model = content::BuildAircraft(scene, type, root);
    if (!model) return false;
    content::SetAircraftTint(model, assembly->tint);

    auto* flight = Ensure<AIFighterFlightSystem>(root);
    flight->tailFlames.clear();
    // A flame is added at each of these points that the model has; absent ones are skipped.
    for (const char* name : {parts::LEFT_TAIL_FLAME_ROOT, parts::RIGHT_TAIL_FLAME_ROOT, parts::TAIL_FLAME_ROOT})
        if (SceneObject* flameRoot = parts::FindPart(root, name)) {
            AIFighterFlightSystem::TailFlame flame;
            flame.tailFlameParticleSystem = AddTailFlame(scene, flameRoot);
            flight->tailFlames.push_back(flame);
        }
    AddEngineSound(scene, root, *flight);
    // Point 0 gets the smoke and point 1 the fire, the same pairing as the table in ApplyNumbers.
    for (int i = 0; i < 2; ++i)
        if (SceneObject* point = parts::FindPart(root, parts::DamageEffectPoint(i)))
            AddDamageEffect(scene, point, i == 1);

    // A type that the file does not list gets the defaults. The reference points into the table,
    // which a reload replaces, so it must not be kept beyond this call.
    const AIFighterTypeNumbers& numbers = AIFighterTypeTable::Get().Numbers(type);
    std::vector<SceneObject*> mounts;
    // Mounts are numbered from 0 without gaps, and the first missing number ends the search: with
    // mounts 0, 1 and 3 only two would be found.
    for (int i = 0;; ++i) {
        SceneObject* mount = parts::FindPart(root, parts::GeneralMissileMount(i));
        if (!mount) break;
        mounts.push_back(mount);
    }
    std::vector<SceneObject*> muzzles;
    if (SceneObject* gun = parts::FindPart(root, parts::GUN_FIRE_POINT)) muzzles.push_back(gun);
    // The choice of special missiles is used here; ApplyNumbers does not carry it.
    ConfigureAIFighterWeapons(engine->Scenes().TemplateScene(), root, mounts, muzzles, numbers.specialMissiles);
    // Aim and sense from the aircraft itself (its origin and nose).
    if (auto* aim = root->GetComponent<AIFighterAimSystem>(); aim && !aim->aimSystemTransform)
        aim->aimSystemTransform = root->GetTransform();
    // A start point set by the template is kept, as with the aim transform above.
    if (auto* sensor = root->GetComponent<AIFighterSensorSystem>(); sensor && !sensor->detectStartPoint)
        sensor->detectStartPoint = root->GetTransform();
    ApplyNumbers(root, numbers);

    // A kinematic body moved by the flight system; the box covers the wings.
    auto* body = Ensure<Rigidbody>(root);
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // Span, height and length go to x, y and z, each at least 1, so a very small or zero plan
    // dimension still gives a solid box.
    Ensure<BoxCollider>(root)->SetSize(
        Vector3(std::max(plan->span, 1.0f), std::max(plan->height, 1.0f), std::max(plan->length, 1.0f)));
    // Everything on the side's layer, so that the side's own missiles and
    // rounds pass through its aircraft.
    root->SetLayerRecursively(root->Layer());
    return true;
}

// For an ally, "USA" and "F15_E" the path ends in "Ally/USA/F15_E". The parts are joined as given,
// with no check that such a template exists.
std::string TemplatePath(bool ally, const std::string& country, const std::string& templateName) {
    return std::string("Assets/AeroDuel/FighterConfigs/AIFighters/") + (ally ? "Ally/" : "Enemy/") + country + "/" +
           templateName;
}

// A template that cannot be completed is withheld, so callers do not get a fighter without its
// model.
SceneObject* LoadTemplate(const std::string& path) {
    SceneObject* t = AssetRegistry::GetTemplate(path);
    if (!t) return nullptr;
    return CompleteTemplate(t) ? t : nullptr;
}

} // namespace ai_library
