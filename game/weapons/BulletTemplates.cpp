/*
 * Builds the machine-gun templates in code and finds them again by name. BuildBulletTemplates
 * makes the two effects first, then both rounds, because a round keeps a pointer to the impact
 * spark as its impact effect. The rounds differ by their TUNINGS row, while the effects share
 * EffectRoot, Burst and the Glow material. GetOrBuildBulletTemplates looks through the scene's
 * roots by name, so the name constants tie the building half to the searching half and must stay
 * distinct.
 */
#include "game/weapons/BulletTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/weapons/WeaponModels.h"
#include "game/weapons/Bullet.h"

using engine::Color;
using engine::SceneObject;

namespace {

constexpr const char* PLAYER_BULLET = "PlayerBullet";
constexpr const char* AI_BULLET = "AIBullet";
constexpr const char* MUZZLE_FLASH = "GunMuzzleFlash";
constexpr const char* IMPACT_SPARK = "BulletImpactSpark";
// The one-shot effect component that returns a copy to its pool when its
// particles are done (looked up by name: it lives with the effects).
constexpr const char* EFFECT_TYPE = "Effect";

struct Tuning {
    const char* name;
    int layer;
    float speed, autoDestroyTime;
    int32_t damage;
};

// The player's rounds are fast and hit hard enough that a burst downs a
// fighter; the AI's are slower and weaker, so that the player can dodge.
constexpr Tuning TUNINGS[] = {
    {PLAYER_BULLET, weapon_layers::PLAYER_BULLET, 600.0f, 3.0f, 4},
    {AI_BULLET, weapon_layers::AI_BULLET, 450.0f, 3.0f, 2},
};

// The static is filled once, on the first call, and both glow materials then share the one
// texture. Its pixels are white, with the shape held in alpha alone, so the colour is left to the
// material's tint.
std::shared_ptr<engine::Texture> SoftDot() {
    static std::shared_ptr<engine::Texture> texture = [] {
        const int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1 around the middle of the image: with n = 32, x
                // = 0 gives 0.5 / 32 * 2 - 1 = -0.96875 and x = 31 gives +0.96875.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // The clamp matters because a is squared below: a corner pixel lies about 1.37
                // from the centre, and an unclamped -0.37 would square to a visible alpha of 34
                // instead of 0.
                const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Squaring makes the edge fade softer: halfway out, a = 0.5 stores 63 rather than
                // 127.
                p[3] = static_cast<uint8_t>(a * a * 255);
            }
        return engine::Texture::Create(n, n, px.data());
    }();
    return texture;
}

std::shared_ptr<engine::Material> Glow(const Color& tint, const char* path) {
    auto m = std::make_shared<engine::Material>("Particles/Additive");
    m->SetBlendMode(engine::BlendMode::Additive);
    m->SetMainTexture(SoftDot());
    m->SetColor("_TintColor", tint);
    m->SetAssetPath(path);
    return m;
}

// Returns null when there is no model, and that null ends up in the set. A null impact is allowed:
// the round then gets no impact effect entry.
Bullet* BuildBullet(engine::Scene& scene, const Tuning& tuning, PoolItem* impact) {
    SceneObject* root = content::BuildBulletModel(scene);
    if (!root) return nullptr;
    root->SetName(tuning.name);
    root->SetLayerRecursively(tuning.layer);
    // No collider: nothing needs to see a round, and it sees by ray casts.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false); // tracers fly straight: arcade gunnery
    body->SetDrag(0.0f);
    body->SetDetectCollisions(false);

    auto* b = root->AddComponent<Bullet>();
    b->speed = tuning.speed;
    b->autoDestroyTime = tuning.autoDestroyTime;
    b->hitDamage = tuning.damage;
    b->collisionDetectLayer = weapon_layers::BULLET_HIT_MASK;
    // The tip is optional: for a model without a DetectPoint child no detect point is added here.
    if (engine::Transform* tip = root->GetTransform()->Find("DetectPoint")) b->collisionDetectPoints.push_back(tip);
    if (impact) {
        Bullet::ImpactEffectInfo info;
        info.effect = impact;
        info.hitMatchLayer = -1;
        b->impactEffectInfoArray.push_back(info);
    }
    root->SetActive(false);
    return b;
}

// A root with the one-shot effect component, or null (with a warning) when
// that type is not registered.
PoolItem* EffectRoot(engine::Scene& scene, const char* name) {
    // The component is created on its own before the scene object, so an unregistered or
    // unsuitable type leaves no empty root behind in the scene.
    std::unique_ptr<engine::Component> c = engine::TypeRegistry::Create(EFFECT_TYPE);
    if (!dynamic_cast<PoolItem*>(c.get())) {
        engine::Log::Warning("Bullet templates: the {0} component type is not registered; {1} is left out",
                             EFFECT_TYPE, name);
        return nullptr;
    }
    SceneObject* root = scene.CreateObject(name);
    // The dynamic_cast above has already proved the type, so a static_cast is enough here. The
    // move hands the component over to the root.
    return static_cast<PoolItem*>(root->AddComponent(std::move(c)));
}

// With a zero rate over time, the single burst is the sole source of particles. The startLifetime
// set here is one fixed value, so a caller that wants a range has to set it after this call.
void Burst(engine::ParticleSystem* ps, float lifetime, float count) {
    ps->main.duration = lifetime;
    ps->main.loop = false;
    ps->main.playOnAwake = true;
    ps->main.startLifetime = lifetime;
    ps->emission.rateOverTime = 0.0f;
    engine::ParticleBurst burst;
    burst.count = count;
    ps->emission.bursts = {burst};
}

PoolItem* BuildMuzzleFlash(engine::Scene& scene) {
    PoolItem* item = EffectRoot(scene, MUZZLE_FLASH);
    if (!item) return nullptr;
    SceneObject* root = item->GetObject();
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    Burst(ps, 0.06f, 3.0f);
    ps->main.startSpeed = engine::MinMaxCurve(2.0f, 6.0f);
    ps->main.startSize = engine::MinMaxCurve(0.5f, 0.9f);
    ps->main.startColor = engine::MinMaxGradient(Color(1.0f, 0.8f, 0.4f, 0.9f));
    // Local: the flash rides on the muzzle at any speed.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    ps->main.maxParticles = 8;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone; // opens along the muzzle's +z
    ps->shape.angle = 12.0f;
    ps->shape.radius = 0.05f;
    ps->renderer.material = Glow(Color(1.0f, 0.75f, 0.35f, 1.0f), "Generated/Materials/MuzzleFlash");
    root->SetActive(false);
    return item;
}

PoolItem* BuildImpactSpark(engine::Scene& scene) {
    PoolItem* item = EffectRoot(scene, IMPACT_SPARK);
    if (!item) return nullptr;
    SceneObject* root = item->GetObject();
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    Burst(ps, 0.35f, 12.0f);
    // Replaces the fixed 0.35 s that Burst has just set, so this line must stay below that call.
    // The sparks die at different times, and the longest-lived still match the 0.35 s duration.
    ps->main.startLifetime = engine::MinMaxCurve(0.15f, 0.35f);
    ps->main.startSpeed = engine::MinMaxCurve(8.0f, 20.0f);
    ps->main.startSize = engine::MinMaxCurve(0.3f, 0.7f);
    ps->main.startColor = engine::MinMaxGradient(Color(1.0f, 0.7f, 0.3f, 1.0f));
    ps->main.gravityModifier = 0.5f;
    // World space leaves the sparks where they were thrown, unlike the flash, which follows its
    // muzzle.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 16;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone; // along the surface normal
    ps->shape.angle = 35.0f;
    ps->shape.radius = 0.1f;
    ps->renderer.material = Glow(Color(1.0f, 0.6f, 0.25f, 1.0f), "Generated/Materials/ImpactSpark");
    root->SetActive(false);
    return item;
}

} // namespace

BulletTemplateSet BuildBulletTemplates(engine::Scene& templateScene) {
    BulletTemplateSet set;
    set.muzzleFlash = BuildMuzzleFlash(templateScene);
    set.impactSpark = BuildImpactSpark(templateScene);
    // The rows are picked by position, so the order of TUNINGS matters: 0 is the player's round, 1
    // the AI's. A null impactSpark just passes through.
    set.playerBullet = BuildBullet(templateScene, TUNINGS[0], set.impactSpark);
    set.aiBullet = BuildBullet(templateScene, TUNINGS[1], set.impactSpark);
    return set;
}

BulletTemplateSet GetOrBuildBulletTemplates(engine::Scene& templates) {
    BulletTemplateSet set;
    for (SceneObject* root : templates.RootObjects()) {
        if (!engine::Alive(root)) continue;
        if (root->Name() == PLAYER_BULLET) set.playerBullet = root->GetComponent<Bullet>();
        if (root->Name() == AI_BULLET) set.aiBullet = root->GetComponent<Bullet>();
        if (root->Name() == MUZZLE_FLASH) set.muzzleFlash = root->GetComponent<PoolItem>();
        if (root->Name() == IMPACT_SPARK) set.impactSpark = root->GetComponent<PoolItem>();
    }
    // The two rounds alone decide whether the set counts as found, since the effects may be
    // absent. If either round is missing, the whole set is built.
    if (set.playerBullet && set.aiBullet) return set;
    return BuildBulletTemplates(templates);
}
