#pragma once
// Plays the game's music loop on the mix's Music group, whose volume is the
// player's music setting (preference "MusicVolume", 0..1). One player lives
// in the scene of objects that survive loads, so the music carries on from
// the menus into the missions and back; it pauses with every other sound.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class AudioSource;
class SceneManager;
} // namespace engine

namespace content {

class MusicPlayer : public engine::Component {
    ENGINE_COMPONENT(MusicPlayer)

    static constexpr const char* VOLUME_PREF = "MusicVolume";
    static constexpr float DEFAULT_VOLUME = 0.6f;

    std::string clipName = "MusicLoop";
    // Scaled by the Music group's volume.
    float volume = 1.0f;

    // The stored music volume (DEFAULT_VOLUME when absent, clamped to 0..1;
    // a stored value that is not a number is reported and ignored).
    static float StoredVolume();
    // Stores the music volume and applies it to the Music group at once.
    static void SetVolume(float volume);
    // The Music group's volume from the stored setting.
    static void ApplyStoredVolume();

    // Starts the music in `scenes`' persistent scene, once per engine.
    static MusicPlayer* StartPersistent(engine::SceneManager& scenes);

    engine::AudioSource* Source() const { return m_Source; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::AudioSource* m_Source = nullptr;
    double m_NextVolumeCheck = 0.0;
};

} // namespace content
