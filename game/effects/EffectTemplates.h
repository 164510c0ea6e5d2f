#pragma once
// The game's effect templates, built in code: the missile's tail flame and
// smoke trail, the missile hit, the explosion (destroyed aircraft, missiles
// that time out) and the gun's muzzle flash. Each is an inactive root of the
// template scene with its pooled component on the root and its particle
// emitters (and sound) below.

namespace engine {
class Scene;
}

class Effect;
class TailFlame;
class TrailSmoke;
struct MissileTemplateEffects;

namespace effect_templates {
inline constexpr const char* MISSILE_TAIL_FLAME = "MissileTailFlame";
inline constexpr const char* MISSILE_TRAIL_SMOKE = "MissileTrailSmoke";
inline constexpr const char* MISSILE_HIT = "MissileHitEffect";
inline constexpr const char* EXPLOSION = "ExplosionEffect";
inline constexpr const char* MUZZLE_FLASH = "MuzzleFlashEffect";
// Burning pieces thrown out of the explosion.
inline constexpr int EXPLOSION_DEBRIS_PIECES = 6;
} // namespace effect_templates

struct EffectTemplateSet {
    TailFlame* missileTailFlame = nullptr;
    TrailSmoke* missileTrailSmoke = nullptr;
    Effect* missileHit = nullptr;
    Effect* explosion = nullptr;
    Effect* muzzleFlash = nullptr;
};

// Builds the five templates as inactive roots of `templateScene`.
EffectTemplateSet BuildEffectTemplates(engine::Scene& templateScene);
// The templates of `templateScene`, built there on first use.
EffectTemplateSet GetOrBuildEffectTemplates(engine::Scene& templateScene);

// What the missile templates take: the smoke trail, the hit effect and the
// explosion for a self-destruct (from GetOrBuildEffectTemplates). Missiles
// have one trail slot in this record; the tail flame is in the full set for
// a second trail mount.
MissileTemplateEffects BuildMissileTemplateEffects(engine::Scene& templateScene);
