/*
 * Builds the inactive template objects from which missile, impact, explosion and muzzle flash
 * effects are copied. Each builder creates a root, hangs emitters under it, tints the shared soft
 * puff through ParticleMaterial, adds the controlling component and switches the root off.
 * BuildEffectTemplates makes a fresh set, GetOrBuildEffectTemplates builds only what it cannot
 * find by name, and BuildMissileTemplateEffects picks what a missile needs. In the one-shot
 * effects, durations and particle lifetimes decide when Effect sends a copy back to its pool.
 */
#include "game/effects/EffectTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/sounds/SoundBank.h"
#include "game/effects/Effect.h"
#include "game/effects/FallingDebris.h"
#include "game/effects/TailFlame.h"
#include "game/effects/TrailSmoke.h"
#include "game/weapons/MissileTemplates.h"

using engine::Color;
using engine::MinMaxCurve;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;

namespace {

// A soft round puff, white with a smooth alpha falloff: every effect tints it.
std::shared_ptr<engine::Texture> SoftParticleTexture() {
    // Built on the first call and shared by all later ones, so every material here uses the same
    // 32 by 32 texture.
    static std::shared_ptr<engine::Texture> tex = [] {
        const int N = 32;
        std::vector<uint8_t> px(size_t(N) * N * 4);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Pixel centres map into -1..1: x = 0 gives -0.969 and x = 31 gives 0.969, so the
                // puff is centred.
                float dx = (x + 0.5f) / N * 2.0f - 1.0f, dy = (y + 0.5f) / N * 2.0f - 1.0f;
                // Without the cap at 1 the corners, at distance 1.37, would come out about half
                // opaque instead of clear, because the falloff curve turns back beyond 1.
                float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // Smoothstep turned over: 1 at the centre, 0.5 at d = 0.5 (stored as 128) and 0 at
                // the rim, with no visible edge.
                float a = 1.0f - d * d * (3.0f - 2.0f * d);
                uint8_t* p = &px[(size_t(y) * N + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        return engine::Texture::Create(N, N, px.data(), true, false);
    }();
    return tex;
}

std::shared_ptr<engine::Material> ParticleMaterial(bool additive, const Color& tint) {
    // Additive suits fire and flashes, which only brighten what is behind them; dark smoke would
    // vanish that way and needs alpha blending.
    auto m = std::make_shared<engine::Material>(additive ? "Particles/Additive" : "Particles/Alpha");
    m->SetBlendMode(additive ? engine::BlendMode::Additive : engine::BlendMode::Alpha);
    m->SetColor("_TintColor", tint);
    m->SetMainTexture(SoftParticleTexture());
    return m;
}

engine::ParticleGradient Fade(const Color& from, const Color& to, float alphaFrom, float alphaTo) {
    // Colour and opacity are separate tracks over a particle's life, 0 at birth and 1 at death, so
    // a puff can change hue while it fades.
    return {{{from, 0.0f}, {to, 1.0f}}, {{alphaFrom, 0.0f}, {alphaTo, 1.0f}}};
}

// An emitter child; `backwards` turns its cone (which opens along +z) to
// face the back of whatever carries it.
ParticleSystem* Emitter(engine::Scene& scene, SceneObject* root, const char* name, bool backwards) {
    SceneObject* o = scene.CreateObject(name, root);
    if (backwards) o->GetTransform()->SetLocalRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    return o->AddComponent<ParticleSystem>();
}

// A one-shot burst: `count` particles at once, no steady emission.
void Burst(ParticleSystem* ps, float count, float duration) {
    ps->main.loop = false;
    ps->main.duration = duration;
    // The steady rate is cleared so that the burst is the only source.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {engine::ParticleBurst{}};
    ps->emission.bursts[0].count = count;
}

void Sound(SceneObject* root, const char* clip, float volume, float minDistance, float maxDistance) {
    auto* a = root->AddComponent<engine::AudioSource>();
    a->clip = content::SoundBank::Get(clip);
    a->playOnAwake = true;
    a->volume = volume;
    a->spatialBlend = 1.0f;
    a->minDistance = minDistance;
    a->maxDistance = maxDistance;
}

TailFlame* BuildTailFlame(engine::Scene& scene) {
    SceneObject* root = scene.CreateObject(effect_templates::MISSILE_TAIL_FLAME);
    ParticleSystem* ps = Emitter(scene, root, "Flame", true);
    ps->main.duration = 1.0f;
    // The short life keeps the flame short: 0.12 s at 10 to 14 m/s reaches 1.2 to 1.7 m. About 140
    // * 0.12 = 17 particles live at once, far below the cap.
    ps->main.startLifetime = 0.12f;
    ps->main.startSpeed = MinMaxCurve(10.0f, 14.0f);
    ps->main.startSize = MinMaxCurve(0.45f, 0.7f);
    ps->main.startColor = Color(1.0f, 0.85f, 0.55f, 1.0f);
    ps->main.maxParticles = 120;
    ps->emission.rateOverTime = 140.0f;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 5.0f;
    ps->shape.radius = 0.06f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = engine::Curve{{0.0f, 1.0f}, {1.0f, 0.25f}};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Fade(Color(1.0f, 1.0f, 0.9f, 1.0f), Color(1.0f, 0.45f, 0.1f, 1.0f), 1.0f, 0.0f);
    ps->renderer.material = ParticleMaterial(true, Color(1.0f, 0.62f, 0.25f, 1.0f));
    auto* flame = root->AddComponent<TailFlame>();
    // Switched off last, once every component is in place; the template then stays still and only
    // its copies, when activated, play. The other builders end the same way.
    root->SetActive(false);
    return flame;
}

TrailSmoke* BuildTrailSmoke(engine::Scene& scene) {
    SceneObject* root = scene.CreateObject(effect_templates::MISSILE_TRAIL_SMOKE);
    ParticleSystem* ps = Emitter(scene, root, "Smoke", true);
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 2.0f;
    ps->main.startSpeed = MinMaxCurve(0.5f, 1.5f);
    ps->main.startSize = MinMaxCurve(1.0f, 1.5f);
    ps->main.startRotation = MinMaxCurve(0.0f, 360.0f);
    ps->main.startColor = Color(0.88f, 0.88f, 0.86f, 0.6f);
    // World space leaves each puff where it was born; in local space the trail would move along
    // with the missile.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // At 300 m/s the two rates give 40 + 0.35 * 300 = 145 puffs a second, or 290 alive over 2 s.
    // The cap is reached near 1170 m/s, beyond which the trail would thin out.
    ps->main.maxParticles = 900;
    ps->emission.rateOverTime = 40.0f;
    ps->emission.rateOverDistance = 0.35f; // a puff every ~3 m at missile speed
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 8.0f;
    ps->shape.radius = 0.1f;
    ps->sizeOverLifetime.enabled = true;
    // Scales the start size, so a 1 m puff is born at 0.6 m and has spread to 3.5 m when it dies.
    ps->sizeOverLifetime.size = engine::Curve{{0.0f, 0.6f}, {1.0f, 3.5f}};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Fade(Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.75f, 0.75f, 0.75f, 1.0f), 1.0f, 0.0f);
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 1.5f;
    ps->renderer.material = ParticleMaterial(false, Color(1.0f, 1.0f, 1.0f, 1.0f));
    auto* smoke = root->AddComponent<TrailSmoke>();
    smoke->openJitterEffect = true;
    root->SetActive(false);
    return smoke;
}

// Two emitters: sparks thrown over a half sphere and a still flash in the middle. Both are bursts,
// so the copy is finished as soon as the last spark, at most 0.5 s old, is gone.
Effect* BuildHit(engine::Scene& scene) {
    SceneObject* root = scene.CreateObject(effect_templates::MISSILE_HIT);
    ParticleSystem* sparks = Emitter(scene, root, "Sparks", false);
    Burst(sparks, 40.0f, 0.3f);
    sparks->main.startLifetime = MinMaxCurve(0.2f, 0.5f);
    sparks->main.startSpeed = MinMaxCurve(10.0f, 30.0f);
    sparks->main.startSize = MinMaxCurve(0.3f, 0.6f);
    sparks->main.startColor = Color(1.0f, 0.85f, 0.4f, 1.0f);
    sparks->main.gravityModifier = 1.0f;
    sparks->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    sparks->shape.shapeType = engine::ParticleSystemShapeType::Hemisphere;
    sparks->shape.radius = 0.3f;
    sparks->colorOverLifetime.enabled = true;
    sparks->colorOverLifetime.color = Fade(Color(1, 1, 0.8f, 1), Color(1, 0.4f, 0.1f, 1), 1.0f, 0.0f);
    sparks->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));

    ParticleSystem* flash = Emitter(scene, root, "Flash", false);
    Burst(flash, 3.0f, 0.2f);
    flash->main.startLifetime = MinMaxCurve(0.1f, 0.18f);
    // Without speed and with a tiny radius the three particles overlap into one bright spot, 4 to
    // 6 m wide before the size curve.
    flash->main.startSpeed = 0.0f;
    flash->main.startSize = MinMaxCurve(4.0f, 6.0f);
    flash->main.startColor = Color(1.0f, 0.8f, 0.5f, 1.0f);
    flash->shape.radius = 0.2f;
    flash->sizeOverLifetime.enabled = true;
    flash->sizeOverLifetime.size = engine::Curve{{0.0f, 0.6f}, {1.0f, 1.3f}};
    flash->colorOverLifetime.enabled = true;
    flash->colorOverLifetime.color = Fade(Color(1, 1, 1, 1), Color(1, 0.5f, 0.2f, 1), 1.0f, 0.0f);
    flash->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));

    Sound(root, "Hit", 1.0f, 20.0f, 1500.0f);
    auto* e = root->AddComponent<Effect>();
    root->SetActive(false);
    return e;
}

// One piece thrown out of an explosion: a burning head and a smoke trail
// that it draws behind it as it arcs up and falls.
void AddDebris(engine::Scene& scene, SceneObject* root, int index, float lifetime) {
    // A child of the explosion root, so its two emitters are found by Effect and hold back the
    // recycling until the last trail puff is gone.
    SceneObject* piece = scene.CreateObject("Debris" + std::to_string(index), root);
    piece->AddComponent<FallingDebris>();

    ParticleSystem* fire = Emitter(scene, piece, "Burning", false);
    fire->main.loop = false;
    // The fire goes out before the trail: 3.5 * 0.6 = 2.1 s of flame against 3.5 s of smoke.
    fire->main.duration = lifetime * 0.6f;
    fire->main.startLifetime = MinMaxCurve(0.2f, 0.4f);
    fire->main.startSpeed = 0.0f;
    fire->main.startSize = MinMaxCurve(3.0f, 5.0f);
    fire->main.startColor = Color(1.0f, 0.7f, 0.3f, 1.0f);
    fire->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    fire->main.maxParticles = 60;
    fire->emission.rateOverTime = 40.0f;
    fire->shape.radius = 0.3f;
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color = Fade(Color(1, 0.9f, 0.6f, 1), Color(1, 0.3f, 0.05f, 1), 1.0f, 0.0f);
    fire->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));

    ParticleSystem* trail = Emitter(scene, piece, "Trail", false);
    trail->main.loop = false;
    // The last puff is born at about 3.5 s and may live 3 s, so the debris keeps the whole
    // explosion alive for up to 6.5 s.
    trail->main.duration = lifetime;
    trail->main.startLifetime = MinMaxCurve(2.0f, 3.0f);
    trail->main.startSpeed = 0.0f;
    trail->main.startSize = MinMaxCurve(4.0f, 6.0f);
    trail->main.startRotation = MinMaxCurve(0.0f, 360.0f);
    trail->main.startColor = Color(0.2f, 0.19f, 0.18f, 0.75f);
    trail->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // At 100 m/s a piece emits 30 + 0.3 * 100 = 60 puffs a second, at most 180 alive over 3 s,
    // well within the cap.
    trail->main.maxParticles = 400;
    trail->emission.rateOverTime = 30.0f;
    trail->emission.rateOverDistance = 0.3f;
    trail->shape.radius = 0.5f;
    trail->sizeOverLifetime.enabled = true;
    trail->sizeOverLifetime.size = engine::Curve{{0.0f, 0.7f}, {1.0f, 3.0f}};
    trail->colorOverLifetime.enabled = true;
    trail->colorOverLifetime.color = Fade(Color(1, 1, 1, 1), Color(0.7f, 0.7f, 0.7f, 1), 1.0f, 0.0f);
    trail->renderer.material = ParticleMaterial(false, Color(1, 1, 1, 1));
}

// A destroyed aircraft: a blinding flash, a fireball tens of metres across,
// a dark cloud that hangs in the air and burning debris falling on smoke
// trails. It is sized to read at two kilometres, where an aircraft is a few
// pixels across.
Effect* BuildExplosion(engine::Scene& scene) {
    SceneObject* root = scene.CreateObject(effect_templates::EXPLOSION);
    ParticleSystem* flash = Emitter(scene, root, "Flash", false);
    Burst(flash, 2.0f, 0.3f);
    flash->main.startLifetime = MinMaxCurve(0.15f, 0.25f);
    flash->main.startSpeed = 0.0f;
    flash->main.startSize = MinMaxCurve(90.0f, 120.0f);
    flash->main.startColor = Color(1.0f, 0.95f, 0.8f, 1.0f);
    flash->shape.radius = 0.5f;
    flash->sizeOverLifetime.enabled = true;
    flash->sizeOverLifetime.size = engine::Curve{{0.0f, 0.5f}, {1.0f, 1.2f}};
    flash->colorOverLifetime.enabled = true;
    flash->colorOverLifetime.color = Fade(Color(1, 1, 1, 1), Color(1, 0.6f, 0.3f, 1), 1.0f, 0.0f);
    flash->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));

    ParticleSystem* fire = Emitter(scene, root, "Fire", false);
    Burst(fire, 40.0f, 0.5f);
    fire->main.startLifetime = MinMaxCurve(0.8f, 1.6f);
    fire->main.startSpeed = MinMaxCurve(15.0f, 45.0f);
    fire->main.startSize = MinMaxCurve(18.0f, 30.0f);
    fire->main.startRotation = MinMaxCurve(0.0f, 360.0f);
    fire->main.startColor = Color(1.0f, 0.75f, 0.4f, 1.0f);
    fire->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    fire->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    fire->shape.radius = 4.0f;
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.size = engine::Curve{{0.0f, 0.5f}, {1.0f, 1.8f}};
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color = Fade(Color(1, 0.95f, 0.7f, 1), Color(0.9f, 0.25f, 0.05f, 1), 1.0f, 0.0f);
    fire->limitVelocityOverLifetime.enabled = true;
    // Strong drag checks the fast start, so the fire bursts outwards and then hangs as a ball.
    fire->limitVelocityOverLifetime.drag = 3.0f;
    fire->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));

    // Smoke outlives the sound (2.5 s), so the blast is never cut short.
    ParticleSystem* smoke = Emitter(scene, root, "Smoke", false);
    Burst(smoke, 30.0f, 0.6f);
    // Lets flash and fire show first. Burst must have run by now, since it creates the entry
    // changed here and would reset it.
    smoke->emission.bursts[0].time = 0.1f;
    smoke->main.startLifetime = MinMaxCurve(3.0f, 5.0f);
    smoke->main.startSpeed = MinMaxCurve(4.0f, 14.0f);
    smoke->main.startSize = MinMaxCurve(22.0f, 36.0f);
    smoke->main.startRotation = MinMaxCurve(0.0f, 360.0f);
    smoke->main.startColor = Color(0.16f, 0.15f, 0.14f, 0.8f);
    smoke->main.gravityModifier = -0.05f;
    smoke->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    smoke->main.maxParticles = 60;
    smoke->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    smoke->shape.radius = 6.0f;
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = engine::Curve{{0.0f, 0.6f}, {1.0f, 2.2f}};
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.color = Fade(Color(1, 1, 1, 1), Color(0.8f, 0.8f, 0.8f, 1), 1.0f, 0.0f);
    smoke->limitVelocityOverLifetime.enabled = true;
    smoke->limitVelocityOverLifetime.drag = 1.5f;
    smoke->renderer.material = ParticleMaterial(false, Color(1, 1, 1, 1));

    for (int i = 0; i < effect_templates::EXPLOSION_DEBRIS_PIECES; ++i) AddDebris(scene, root, i, 3.5f);

    Sound(root, "Explosion", 1.0f, 40.0f, 3000.0f);
    auto* e = root->AddComponent<Effect>();
    root->SetActive(false);
    return e;
}

// Six small puffs live at most 0.08 s, less than the emitter's 0.1 s, so the emitter's duration
// decides when Effect lets the copy go. Unlike the hit and the explosion it has no sound.
Effect* BuildMuzzleFlash(engine::Scene& scene) {
    SceneObject* root = scene.CreateObject(effect_templates::MUZZLE_FLASH);
    ParticleSystem* ps = Emitter(scene, root, "Flash", false);
    Burst(ps, 6.0f, 0.1f);
    ps->main.startLifetime = MinMaxCurve(0.04f, 0.08f);
    ps->main.startSpeed = MinMaxCurve(0.0f, 3.0f);
    ps->main.startSize = MinMaxCurve(0.6f, 1.1f);
    ps->main.startRotation = MinMaxCurve(0.0f, 360.0f);
    ps->main.startColor = Color(1.0f, 0.85f, 0.5f, 1.0f);
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 12.0f;
    ps->shape.radius = 0.05f;
    ps->renderer.material = ParticleMaterial(true, Color(1, 1, 1, 1));
    auto* e = root->AddComponent<Effect>();
    root->SetActive(false);
    return e;
}

// Searches the scene's roots only, not their children. A root with the right name but without a T
// is passed over and the search goes on; null means nothing matched.
template <class T>
T* Find(engine::Scene& scene, const char* name) {
    for (SceneObject* root : scene.RootObjects())
        if (engine::Alive(root) && root->Name() == name)
            if (T* c = root->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace

// Does not look for templates already in the scene, so a second call adds a second set of roots
// under the same names; use GetOrBuildEffectTemplates where a set may exist.
EffectTemplateSet BuildEffectTemplates(engine::Scene& templateScene) {
    EffectTemplateSet set;
    set.missileTailFlame = BuildTailFlame(templateScene);
    set.missileTrailSmoke = BuildTrailSmoke(templateScene);
    set.missileHit = BuildHit(templateScene);
    set.explosion = BuildExplosion(templateScene);
    set.muzzleFlash = BuildMuzzleFlash(templateScene);
    return set;
}

EffectTemplateSet GetOrBuildEffectTemplates(engine::Scene& templateScene) {
    EffectTemplateSet set;
    // Each template is looked up on its own, so a scene holding only some of them keeps those and
    // gets the rest built. Calling again returns the same objects while they live.
    set.missileTailFlame = Find<TailFlame>(templateScene, effect_templates::MISSILE_TAIL_FLAME);
    set.missileTrailSmoke = Find<TrailSmoke>(templateScene, effect_templates::MISSILE_TRAIL_SMOKE);
    set.missileHit = Find<Effect>(templateScene, effect_templates::MISSILE_HIT);
    set.explosion = Find<Effect>(templateScene, effect_templates::EXPLOSION);
    set.muzzleFlash = Find<Effect>(templateScene, effect_templates::MUZZLE_FLASH);
    if (!set.missileTailFlame) set.missileTailFlame = BuildTailFlame(templateScene);
    if (!set.missileTrailSmoke) set.missileTrailSmoke = BuildTrailSmoke(templateScene);
    if (!set.missileHit) set.missileHit = BuildHit(templateScene);
    if (!set.explosion) set.explosion = BuildExplosion(templateScene);
    if (!set.muzzleFlash) set.muzzleFlash = BuildMuzzleFlash(templateScene);
    return set;
}

// The explosion doubles as the self-destruct effect, so changing it changes both an aircraft's end
// and a missile's. The muzzle flash is found or built with the set but not passed on, as
// MissileTemplateEffects is filled without it.
MissileTemplateEffects BuildMissileTemplateEffects(engine::Scene& templateScene) {
    EffectTemplateSet set = GetOrBuildEffectTemplates(templateScene);
    MissileTemplateEffects effects;
    effects.trail = set.missileTrailSmoke;
    effects.flame = set.missileTailFlame;
    effects.hitEffect = set.missileHit;
    effects.selfDestructEffect = set.explosion;
    return effects;
}
