/*
 * Keeps one music source playing and its mixer group in step with the stored preference.
 * StartPersistent creates the component, Awake sets up the source and starts the loop, and Update
 * rereads the preference at intervals. SetVolume writes the preference first and then applies it
 * by the same path, so both routes share one set of checks.
 */
#include "game/content/sounds/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Preferences.h"
#include "game/content/sounds/SoundBank.h"

namespace content {

using engine::Preferences;

namespace {
// How often the stored setting is looked at (seconds of real time): a
// settings panel that writes it is heard within a moment.
constexpr double VOLUME_CHECK_INTERVAL = 0.25;
} // namespace

void MusicPlayer::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "clipName", clipName);
    engine::Field(v, "volume", volume);
}

float MusicPlayer::StoredVolume() {
    const float v = Preferences::GetFloat(VOLUME_PREF, DEFAULT_VOLUME);
    // This has to come before the clamp, which would let a NaN through. Update polls this, so the
    // error is logged once per run only.
    if (!std::isfinite(v)) {
        static bool reported = false;
        if (!reported) engine::Log::Error("Preference \"{0}\" is not a number; using {1}", VOLUME_PREF, DEFAULT_VOLUME);
        reported = true;
        return DEFAULT_VOLUME;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

void MusicPlayer::SetVolume(float v) {
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : DEFAULT_VOLUME;
    Preferences::SetFloat(VOLUME_PREF, v);
    ApplyStoredVolume();
}

void MusicPlayer::ApplyStoredVolume() {
    if (auto group = engine::AudioMixerGroup::Find("Music")) {
        const float v = StoredVolume();
        // Writing only on a difference spares the group a repeated set at each poll.
        if (group->Volume() != v) group->SetVolume(v);
    }
}

MusicPlayer* MusicPlayer::StartPersistent(engine::SceneManager& scenes) {
    engine::Scene& persistent = scenes.PersistentScene();
    // Repeated calls return the player already there, so the music neither restarts nor doubles.
    if (MusicPlayer* existing = persistent.FindComponent<MusicPlayer>()) return existing;
    return persistent.CreateObject("Music")->AddComponent<MusicPlayer>();
}

void MusicPlayer::Awake() {
    ApplyStoredVolume();
    m_Source = GetObject()->GetComponent<engine::AudioSource>();
    if (!m_Source) {
        m_Source = GetObject()->AddComponent<engine::AudioSource>();
        // Playback is started explicitly below, once the clip and routing are set.
        m_Source->playOnAwake = false;
    }
    m_Source->clip = SoundBank::Get(clipName);
    m_Source->loop = true;
    m_Source->spatialBlend = 0.0f;
    m_Source->dopplerLevel = 0.0f;
    m_Source->volume = std::clamp(volume, 0.0f, 1.0f);
    m_Source->outputAudioMixerGroup = engine::AudioMixerGroup::Find("Music");
    if (m_Source->clip) m_Source->Play();
}

void MusicPlayer::Update() {
    const double now = engine::Time::RealTime();
    if (now < m_NextVolumeCheck) return;
    // The next check counts from now, so a stall causes no burst of checks: after one at 10.0 and
    // a stall until 12.0, the next is due at 12.25.
    m_NextVolumeCheck = now + VOLUME_CHECK_INTERVAL;
    ApplyStoredVolume();
}

} // namespace content
