#pragma once
// The "enemy destroyed" confirmation sound: a short rising radio chirp over
// a soft thump, made in code like the game's other sounds, and served as
// "sound:EnemyDestroyed".

#include <memory>

namespace engine {
class AudioClip;
}

namespace mission_sound {

inline constexpr const char* ASSET_PATH = "sound:EnemyDestroyed";
inline constexpr int SAMPLE_RATE = 22050;
inline constexpr float SECONDS = 0.62f;

// The shared clip (made on first use).
std::shared_ptr<engine::AudioClip> EnemyDestroyedClip();
// Registers the clip under ASSET_PATH.
void RegisterAsset();

} // namespace mission_sound
