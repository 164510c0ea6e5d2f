#pragma once
// The machine-gun templates of the game, built in code: the player's and the
// AI fighters' rounds (a glowing tracer with a physics body and the Bullet
// component, on their own layers), the muzzle flash and the impact spark.
// The flash and the spark are one-shot particle effects; they are built only
// when the one-shot "Effect" component type is registered (a copy must be
// able to return itself to its pool) — without them the gun fires all the
// same.

#include <cstdint>

#include "game/weapons/MissileTemplates.h"

namespace engine {
class Scene;
}

class Bullet;
class PoolItem;

namespace weapon_layers {
inline constexpr int PLAYER_BULLET = 13;
inline constexpr int AI_BULLET = 14;
// What rounds test against: aircraft, terrain and everything else solid;
// not the ray-cast-ignoring layer (2), the UI (5), missiles or rounds.
inline constexpr int32_t BULLET_HIT_MASK = ~((1 << 2) | (1 << 5) | (1 << PLAYER_MISSILE) | (1 << AI_MISSILE) |
                                              (1 << PLAYER_BULLET) | (1 << AI_BULLET));
} // namespace weapon_layers

struct BulletTemplateSet {
    Bullet* playerBullet = nullptr; // "PlayerBullet"
    Bullet* aiBullet = nullptr;     // "AIBullet"
    PoolItem* muzzleFlash = nullptr; // "GunMuzzleFlash", null without the Effect type
    PoolItem* impactSpark = nullptr; // "BulletImpactSpark", null without the Effect type
};

// Builds the templates as inactive roots of `templateScene` (normally the
// engine's template scene).
BulletTemplateSet BuildBulletTemplates(engine::Scene& templateScene);

// The templates of `templateScene`, built there on first use.
BulletTemplateSet GetOrBuildBulletTemplates(engine::Scene& templateScene);
