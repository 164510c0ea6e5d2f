#pragma once
// The missile templates of the game, built in code: the player's general
// (short-range, one at a time) and special (salvo) missiles and the AI
// fighters' two kinds. Each is a missile model with a physics body, a
// small collider, the Missile component and its sounds, on its own layer.
// Trail and effect templates are optional: a missile without them flies and
// hits all the same.

#include <cstdint>

namespace engine {
class Scene;
}

class Missile;
class PoolItem;

// Layers the weapons use. Missiles sit on their own layers so that a hit
// test never sees missiles of its own side; aircraft layers are set by the
// aircraft set-ups (the numbers here are the defaults they are expected to use).
namespace weapon_layers {
inline constexpr int PLAYER = 8;
inline constexpr int ENEMY = 9;
inline constexpr int ALLY = 10;
inline constexpr int PLAYER_MISSILE = 11;
inline constexpr int AI_MISSILE = 12;
// What missiles test against: everything but missiles, the ray-cast-ignoring
// layer (2) and the UI layer (5).
inline constexpr int32_t MISSILE_HIT_MASK =
    ~((1 << 2) | (1 << 5) | (1 << PLAYER_MISSILE) | (1 << AI_MISSILE));
} // namespace weapon_layers

struct MissileTemplateEffects {
    PoolItem* trail = nullptr;              // root must also implement ITrailEffect (smoke)
    PoolItem* flame = nullptr;              // a second trail at the same point (motor flame)
    PoolItem* hitEffect = nullptr;          // on any struck layer
    PoolItem* selfDestructEffect = nullptr; // shown when a missile times out
};

struct MissileTemplateSet {
    Missile* playerGeneral = nullptr;
    Missile* playerSpecial = nullptr;
    Missile* aiGeneral = nullptr;
    Missile* aiSpecial = nullptr;
};

// Builds the four templates as inactive roots of `templateScene` (normally
// the engine's template scene), named "PlayerGeneralMissile",
// "PlayerSpecialMissile", "AIGeneralMissile" and "AISpecialMissile".
MissileTemplateSet BuildMissileTemplates(engine::Scene& templateScene, const MissileTemplateEffects& effects = {});

// The four templates of `templateScene`, built there on first use (with
// `effects` then).
MissileTemplateSet GetOrBuildMissileTemplates(engine::Scene& templateScene, const MissileTemplateEffects& effects = {});
