#pragma once
// A sound player on a scene object. It plays its clip (once or looping)
// and any number of one-shots, 2D or positioned at its object, into a
// mixer group. The object's world position is followed each frame and its
// velocity, taken from the position change, drives the Doppler effect.
//
// Semantics, as in common game engines:
// - playOnAwake plays the clip each time the source becomes enabled (on an
//   active object); disabling the source stops it.
// - IsPlaying() is true from Play() until the clip ends (never, when
//   looping) or Stop(). A source paused with Pause() reports false until
//   UnPause(); Play() restarts from the beginning.
// - Audio::SetPauseAll(true) holds every source's output and clock without
//   changing its state: IsPlaying() keeps its value, so game code that
//   restarts a sound "when it is not playing" leaves it alone during the
//   pause. A source started while all are paused waits at its start and
//   plays when they resume. Sources with ignoreListenerPause (menu sounds)
//   are not held.
// - Playback runs on real time, not game time: a time scale of 0 alone
//   does not pause sounds (the game's pause also calls SetPauseAll).
// - The playback clock is the engine's own, so a sound ends at the same
//   frame with the OpenAL device and with the null backend.
// Needs an AudioModule on the engine; without one, Play() logs a warning
// once and the source stays silent (IsPlaying() false).

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/core/Component.h"

namespace engine {

class AudioModule;

class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Settings; changes take effect in the next frame's mix.
    std::shared_ptr<AudioClip> clip;            // a new clip stops the old one
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup; // null: Master
    bool loop = false;
    float volume = 1.0f;                        // 0..1
    float pitch = 1.0f;                         // playback rate, 0..8
    float spatialBlend = 0.0f;                  // 0 = 2D, 1 = fully 3D
    float dopplerLevel = 1.0f;                  // 0 = no Doppler
    float minDistance = 1.0f;                   // metres
    float maxDistance = 500.0f;                 // metres
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool playOnAwake = true;
    bool mute = false;                          // silent but playing
    bool ignoreListenerPause = false;           // keeps playing while all are paused

    void Fields(FieldVisitor& v) override;

    void Play();
    void Stop();                                // also stops one-shots
    void Pause();
    void UnPause();
    // Plays `clip` once on top of the source's own clip, with the source's
    // settings and volume times volumeScale. It does not change IsPlaying().
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool IsPlaying() const;
    bool IsPaused() const { return m_Paused; }
    // Playback position of the clip in seconds (0 when stopped). Setting it
    // while stopped makes the next Play() start there.
    double GetTime() const;
    void SetTime(double seconds);

    // The source's velocity as last measured from its position change (m/s).
    const Vector3& Velocity() const { return m_Velocity; }
    // One-shots still sounding.
    size_t OneShotCount() const { return m_OneShots.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        PlaybackClock clock;
        VoiceId id = NO_VOICE;
        float volumeScale = 1.0f;
    };

    AudioModule* Module();
    void Detach();
    bool HeldByPauseAll() const;
    float Rate() const;

    // Called by the module.
    void AdvanceClocks(double realSeconds);
    void MeasureVelocity(const Vector3& position, float dt);

    Voice m_Main;
    std::vector<Voice> m_OneShots;
    bool m_Paused = false;
    double m_PendingTime = 0.0;
    float m_DopplerShift = 1.0f;

    AudioModule* m_Module = nullptr;
    size_t m_ModuleSlot = SIZE_MAX;
    Vector3 m_LastPosition{0, 0, 0};
    Vector3 m_Velocity{0, 0, 0};
    bool m_HasLastPosition = false;
};

} // namespace engine
