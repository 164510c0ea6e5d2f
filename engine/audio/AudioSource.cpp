/*
 * Keeps playback state in engine-side clocks and mirrors it to backend voices: one for the main
 * clip and a list for one-shots. The public controls change clock and voice together, skipping the
 * backend where there is no voice, and AdvanceClocks removes sounds whose clock has run out. A
 * source joins the module on first need through Module() and must leave through Detach before it
 * dies, because the module holds only a raw pointer to it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
bool g_WarnedNoModule = false;
constexpr float MAX_PITCH = 8.0f;
} // namespace

AudioSource::~AudioSource() { Detach(); }

// Visits settings only; clocks, voices and the paused state are left out.
void AudioSource::Fields(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "outputAudioMixerGroup", outputAudioMixerGroup);
    Field(v, "loop", loop);
    Field(v, "volume", volume);
    Field(v, "pitch", pitch);
    Field(v, "spatialBlend", spatialBlend);
    Field(v, "dopplerLevel", dopplerLevel);
    Field(v, "minDistance", minDistance);
    Field(v, "maxDistance", maxDistance);
    Field(v, "rolloffMode", rolloffMode);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "mute", mute);
    Field(v, "ignoreListenerPause", ignoreListenerPause);
}

// Registers on demand, so a source enabled before the module existed joins when it is next played.
AudioModule* AudioSource::Module() {
    if (!m_Module) {
        if (AudioModule* m = AudioModule::Current()) m->Register(this);
    }
    return m_Module;
}

void AudioSource::Detach() {
    // Returns at once when already detached, so OnDisable, OnDestroy and the destructor may follow
    // one another.
    if (!m_Module) return;
    AudioBackend& b = m_Module->Backend();
    if (m_Main.id != NO_VOICE) b.Stop(m_Main.id);
    for (Voice& v : m_OneShots)
        if (v.id != NO_VOICE) b.Stop(v.id);
    m_Main.id = NO_VOICE;
    m_OneShots.clear();
    m_Module->Unregister(this);
}

bool AudioSource::HeldByPauseAll() const { return m_Module && m_Module->PauseAll() && !ignoreListenerPause; }

float AudioSource::Rate() const {
    // The limit applies before Doppler: pitch 12 becomes 8, and a shift of 1.25 then gives a rate
    // of 10. Pitch 0 freezes the clock without ending the sound.
    float p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, MAX_PITCH) : 1.0f;
    return p * m_DopplerShift;
}

void AudioSource::OnEnable() {
    // Registers even when nothing is to play, so that Render already tracks the source's velocity.
    Module();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Detach alone would leave the main clock running and IsPlaying() true.
    Stop();
    Detach();
}

void AudioSource::OnDestroy() {
    Stop();
    Detach();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ({0})", Name());
        return;
    }
    if (!clip) return; // a source without a clip is silent
    AudioModule* m = Module();
    if (!m) {
        if (!g_WarnedNoModule) {
            g_WarnedNoModule = true;
            Log::Warning("No audio module on the engine: sound {0} on {1} does not play", clip->Name(), Name());
        }
        return;
    }
    AudioBackend& b = m->Backend();
    if (m_Main.id != NO_VOICE) b.Stop(m_Main.id);
    m_Main.clip = clip;
    m_Main.volumeScale = 1.0f;
    // The pending time serves one start: SetTime(2) while stopped makes the next Play() begin at 2
    // s and the one after it at 0.
    m_Main.clock.Start(clip->Length(), loop, m_PendingTime);
    m_PendingTime = 0.0;
    m_Paused = false;
    // The offset is read back from the clock, which has already fitted it to the clip: 5 s into a
    // looping 2 s clip starts at 1 s.
    m_Main.id = b.Start(m_Main.clip, m->ParamsFor(*this, 1.0f, loop), m_Main.clock.Position(), HeldByPauseAll());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ({0})", Name());
        return;
    }
    AudioModule* m = Module();
    if (!m) return;
    Voice v;
    v.clip = oneShot;
    // Negative scales become 0 and non-finite ones 1. There is no upper limit here; ParamsFor
    // clamps the final gain.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.clock.Start(oneShot->Length(), false);
    // Has to follow Start, which clears the clock's pause. A one-shot fired on a paused source
    // waits for UnPause().
    v.clock.SetPaused(m_Paused);
    v.id = m->Backend().Start(v.clip, m->ParamsFor(*this, v.volumeScale, false), 0.0, m_Paused || HeldByPauseAll());
    if (v.clock.Running()) m_OneShots.push_back(std::move(v));
}

void AudioSource::Stop() {
    if (m_Module) {
        AudioBackend& b = m_Module->Backend();
        if (m_Main.id != NO_VOICE) b.Stop(m_Main.id);
        for (Voice& v : m_OneShots)
            if (v.id != NO_VOICE) b.Stop(v.id);
    }
    m_Main.id = NO_VOICE;
    m_Main.clock.Stop();
    m_OneShots.clear();
    m_Paused = false;
    // Also discards a position set while stopped, so SetTime, Stop, Play starts at 0.
    m_PendingTime = 0.0;
}

void AudioSource::Pause() {
    // With nothing playing the pause is not recorded, so a later one-shot is not held by it.
    if (m_Paused || (!m_Main.clock.Running() && m_OneShots.empty())) return;
    m_Paused = true;
    m_Main.clock.SetPaused(true);
    for (Voice& v : m_OneShots) v.clock.SetPaused(true);
    if (m_Module) {
        AudioBackend& b = m_Module->Backend();
        if (m_Main.id != NO_VOICE) b.SetPaused(m_Main.id, true);
        for (Voice& v : m_OneShots)
            if (v.id != NO_VOICE) b.SetPaused(v.id, true);
    }
}

void AudioSource::UnPause() {
    if (!m_Paused) return;
    m_Paused = false;
    m_Main.clock.SetPaused(false);
    for (Voice& v : m_OneShots) v.clock.SetPaused(false);
    if (m_Module) {
        // During a pause of all sounds the source's own pause is lifted, but its voices stay held
        // until SetPauseAll(false).
        bool held = HeldByPauseAll();
        AudioBackend& b = m_Module->Backend();
        if (m_Main.id != NO_VOICE) b.SetPaused(m_Main.id, held);
        for (Voice& v : m_OneShots)
            if (v.id != NO_VOICE) b.SetPaused(v.id, held);
    }
}

bool AudioSource::IsPlaying() const { return m_Main.clock.Running() && !m_Paused; }

double AudioSource::GetTime() const { return m_Main.clock.Running() ? m_Main.clock.Position() : m_PendingTime; }

void AudioSource::SetTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    if (m_Main.clock.Running()) {
        m_Main.clock.Seek(seconds);
        if (m_Module && m_Main.id != NO_VOICE) m_Module->Backend().Seek(m_Main.id, m_Main.clock.Position());
    } else {
        m_PendingTime = seconds;
    }
}

void AudioSource::AdvanceClocks(double realSeconds) {
    // Leaves each clock's own pause flag alone, so nothing needs restoring when all sounds resume.
    if (HeldByPauseAll()) return;
    double rate = Rate();
    AudioBackend* b = m_Module ? &m_Module->Backend() : nullptr;
    if (m_Main.clock.Running() && !m_Main.clock.Advance(realSeconds, rate)) {
        if (b && m_Main.id != NO_VOICE) b->Stop(m_Main.id);
        m_Main.id = NO_VOICE;
    }
    // The index moves on only when nothing is erased, since erasing shifts the next one-shot into
    // the same place.
    for (size_t i = 0; i < m_OneShots.size();) {
        Voice& v = m_OneShots[i];
        if (v.clock.Advance(realSeconds, rate)) {
            ++i;
            continue;
        }
        if (b && v.id != NO_VOICE) b->Stop(v.id);
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
    }
}

void AudioSource::MeasureVelocity(const Vector3& position, float dt) {
    constexpr float TELEPORT_DISTANCE = 1000.0f; // a jump this long in one frame is a respawn, not motion
    // Moving 3 m in 0.5 s gives 6 m/s, while a 1500 m jump gives zero. When dt is 0 the previous
    // velocity is kept, as there is nothing to divide by.
    if (m_HasLastPosition && dt > 0.0f && glm::length(position - m_LastPosition) < TELEPORT_DISTANCE)
        m_Velocity = (position - m_LastPosition) / dt;
    else if (dt > 0.0f || !m_HasLastPosition)
        m_Velocity = Vector3(0.0f);
    m_LastPosition = position;
    m_HasLastPosition = true;
}

} // namespace engine
