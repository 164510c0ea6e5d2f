/*
 * Plays all sources through one backend in two steps per frame: BeginFrame advances voices and
 * clocks by real time, then Render measures positions and sends each voice its gain, pitch and
 * pan. Sources and listeners are raw pointers that Register and Unregister keep in step with the
 * objects' own back pointers. A source's clock, not its backend voice, decides when a sound ends,
 * so a running clock may have no voice for a while; Render then asks for one at the clock's
 * position.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::unique_ptr<AudioModule> AudioModule::Create(bool preferNull) {
    if (preferNull) return std::unique_ptr<AudioModule>(new AudioModule(CreateNullAudioBackend()));
    return Create(&CreateOpenALAudioBackend);
}

std::unique_ptr<AudioModule> AudioModule::Create(BackendOpener opener) {
    std::string error;
    // A null opener and one that returns null both end on the null backend, so m_Backend is set in
    // either case.
    std::unique_ptr<AudioBackend> backend = opener ? opener(error) : nullptr;
    if (!backend) {
        Log::Warning("No audio output ({0}); continuing without sound", error.empty() ? "no backend" : error);
        backend = CreateNullAudioBackend();
    }
    return std::unique_ptr<AudioModule>(new AudioModule(std::move(backend)));
}

AudioModule* AudioModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<AudioModule>() : nullptr;
}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : m_Backend(std::move(backend)) {}

// Sources and listeners can outlive the module. Their voice ids die with the backend, and a null
// m_Module keeps a later Detach from reaching into freed memory.
AudioModule::~AudioModule() {
    for (AudioSource* s : m_Sources) {
        s->m_Main.id = NO_VOICE;
        for (auto& v : s->m_OneShots) v.id = NO_VOICE;
        s->m_Module = nullptr;
        s->m_ModuleSlot = SIZE_MAX;
    }
    for (AudioListener* l : m_Listeners) l->m_Module = nullptr;
}

void AudioModule::Register(AudioSource* s) {
    if (s->m_Module == this) return;
    s->m_Module = this;
    s->m_ModuleSlot = m_Sources.size();
    // Makes the next velocity measurement zero, instead of a leap from wherever the source was
    // when last registered.
    s->m_HasLastPosition = false;
    m_Sources.push_back(s);
}

void AudioModule::Unregister(AudioSource* s) {
    if (s->m_Module != this) return;
    size_t slot = s->m_ModuleSlot;
    if (slot < m_Sources.size() && m_Sources[slot] == s) {
        // Fills the gap with the last source, so removal takes constant time but order is not
        // kept: removing A from A, B, C leaves C, B, with C's slot now 0. When s is itself last,
        // it is written onto itself and popped.
        m_Sources[slot] = m_Sources.back();
        m_Sources[slot]->m_ModuleSlot = slot;
        m_Sources.pop_back();
    }
    s->m_Module = nullptr;
    s->m_ModuleSlot = SIZE_MAX;
}

void AudioModule::Register(AudioListener* l) {
    if (l->m_Module == this) return;
    l->m_Module = this;
    m_Listeners.push_back(l);
    if (m_Listeners.size() > 1 && !m_WarnedMultipleListeners) {
        m_WarnedMultipleListeners = true;
        Log::Warning("There are {0} audio listeners enabled; sounds are heard from the last enabled ({1})",
                     m_Listeners.size(), l->Name());
    }
}

void AudioModule::Unregister(AudioListener* l) {
    if (l->m_Module != this) return;
    // Order is kept here, since the last entry is the active listener: disabling it hands hearing
    // back to the one enabled before.
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), l), m_Listeners.end());
    l->m_Module = nullptr;
}

AudioListener* AudioModule::ActiveListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.back(); }

void AudioModule::SetPauseAll(bool paused) {
    if (paused == m_PauseAll) return;
    m_PauseAll = paused;
    for (AudioSource* s : m_Sources) {
        bool held = paused && !s->ignoreListenerPause;
        // Resuming all leaves a source paused if it was paused by its own Pause(). Only voices are
        // switched here; the clocks are held by AdvanceClocks, which checks PauseAll() itself.
        bool hold = s->m_Paused || held;
        if (s->m_Main.id != NO_VOICE) m_Backend->SetPaused(s->m_Main.id, hold);
        for (auto& v : s->m_OneShots)
            if (v.id != NO_VOICE) m_Backend->SetPaused(v.id, hold);
    }
}

void AudioModule::FallBackToNull(const std::string& reason) {
    Log::Warning("Audio output {0} failed ({1}); continuing without sound", m_Backend->Name(), reason);
    // The sources' clocks are the engine's, so only the voices are lost;
    // Render starts them again on the new backend where they are.
    for (AudioSource* s : m_Sources) {
        if (s->m_Main.clock.Running()) s->m_Main.id = NO_VOICE;
        // An id has meaning only to the backend that issued it.
        for (auto& v : s->m_OneShots) v.id = NO_VOICE;
    }
    m_Backend = CreateNullAudioBackend();
}

void AudioModule::BeginFrame() {
    double dt = Time::UnscaledDeltaTime();
    m_Backend->Advance(dt);
    // Checked before the clocks advance, so that sounds ending this frame stop their voices on a
    // working backend.
    if (!m_Backend->Healthy()) FallBackToNull("device lost");
    for (size_t i = 0; i < m_Sources.size(); ++i) m_Sources[i]->AdvanceClocks(dt);
}

void AudioModule::UpdateListenerPose() {
    AudioListener* l = ActiveListener();
    if (!l) {
        m_ListenerPos = Vector3(0.0f);
        m_ListenerRot = IdentityRotation();
        m_ListenerVel = Vector3(0.0f);
        return;
    }
    const Transform* t = l->GetTransform();
    m_ListenerPos = t->Position();
    m_ListenerRot = t->Rotation();
    l->MeasureVelocity(m_ListenerPos, Time::DeltaTime());
    m_ListenerVel = l->m_Velocity;
}

VoiceParams AudioModule::ParamsFor(const AudioSource& s, float volumeScale, bool loop) const {
    VoiceParams p;
    const AudioMixerGroup* group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup.get() : AudioMixerGroup::Master().get();
    Vector3 pos = s.GetTransform()->Position();
    float distance = glm::length(pos - m_ListenerPos);
    float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    // Volume 0.8, volumeScale 0.5 and a group at 0.5 give 0.2 before distance is applied. A
    // one-shot's volumeScale may exceed 1, which is why the product is clamped again below.
    float gain = s.mute ? 0.0f : volume * volumeScale * group->EffectiveVolume();
    gain *= audio_math::SpatialGain(s.spatialBlend, s.rolloffMode, s.minDistance, s.maxDistance, distance);
    p.gain = std::clamp(gain, 0.0f, 1.0f);
    p.pitch = s.Rate();
    p.direction = audio_math::PanDirection(m_ListenerPos, m_ListenerRot, pos, s.spatialBlend);
    p.loop = loop;
    return p;
}

void AudioModule::Render() {
    // Comes first because each source's distance, pan and Doppler shift are taken relative to this
    // pose.
    UpdateListenerPose();
    float dt = Time::DeltaTime();
    for (AudioSource* s : m_Sources) {
        Vector3 pos = s->GetTransform()->Position();
        s->MeasureVelocity(pos, dt);
        float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        // Set before ParamsFor runs, as Rate() multiplies the pitch by this shift.
        s->m_DopplerShift = blend > 0.0f ? audio_math::DopplerShift(pos, s->m_Velocity, m_ListenerPos, m_ListenerVel,
                                                                    s->dopplerLevel * blend)
                                         : 1.0f;
        AudioSource::Voice& main = s->m_Main;
        // Setting clip to null also differs from main.clip and stops the sound, together with the
        // source's one-shots.
        if (main.clock.Running() && main.clip != s->clip) {
            // A new clip replaces the one playing, as assigning a clip does in game engines.
            s->Stop();
            continue;
        }
        // Passed on every frame, so clearing loop during playback lets the current pass run out
        // and end.
        main.clock.SetLoop(s->loop);
        bool hold = s->m_Paused || s->HeldByPauseAll();
        if (main.clock.Running()) {
            VoiceParams p = ParamsFor(*s, 1.0f, s->loop);
            if (main.id == NO_VOICE)
                main.id = m_Backend->Start(main.clip, p, main.clock.Position(), hold); // voice came free
            else
                m_Backend->Update(main.id, p);
        }
        for (auto& v : s->m_OneShots) {
            VoiceParams p = ParamsFor(*s, v.volumeScale, false);
            // The clock has been running without a voice, so a one-shot that waited 0.3 s at rate
            // 1 enters 0.3 s into its clip.
            if (v.id == NO_VOICE)
                v.id = m_Backend->Start(v.clip, p, v.clock.Position(), hold);
            else
                m_Backend->Update(v.id, p);
        }
    }
}

// Without a module the request is dropped, not remembered for one added later.
void Audio::SetPauseAll(bool paused) {
    if (AudioModule* m = AudioModule::Current()) m->SetPauseAll(paused);
}

bool Audio::PauseAll() {
    AudioModule* m = AudioModule::Current();
    return m && m->PauseAll();
}

} // namespace engine
