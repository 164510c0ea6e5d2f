#pragma once
// The engine's sound module: owns the output backend, keeps the list of
// sources and the active listener, and each frame advances the playback
// clocks (at the start of the frame, by the real time that passed) and
// pushes each voice's gain, pitch and pan to the backend (after the late
// step, so positions are final). Add one to the engine:
//     engine.AddModule(AudioModule::Create(headless));
// On machines without a sound card, set ALSOFT_DRIVERS=null before the
// first Create(false) to run OpenAL Soft on its silent driver, or pass
// preferNull. Game code, tests included, behaves the same on either.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioModule final : public EngineModule {
public:
    using BackendOpener = std::unique_ptr<AudioBackend> (*)(std::string& error);

    // With preferNull the null backend is used; otherwise the OpenAL device
    // is opened, falling back to the null backend with one warning naming
    // the reason when it cannot be.
    static std::unique_ptr<AudioModule> Create(bool preferNull);
    // The same with a chosen opener (tests use it to simulate a failing device).
    static std::unique_ptr<AudioModule> Create(BackendOpener opener);

    // The module of the current engine, or null.
    static AudioModule* Current();

    ~AudioModule() override;

    AudioBackend& Backend() { return *m_Backend; }
    const char* BackendName() const { return m_Backend->Name(); }

    void SetPauseAll(bool paused);
    bool PauseAll() const { return m_PauseAll; }

    // The listener sounds are heard from (null: the world origin).
    AudioListener* ActiveListener() const;
    size_t SourceCount() const { return m_Sources.size(); }

    void BeginFrame() override;
    void Render() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    explicit AudioModule(std::unique_ptr<AudioBackend> backend);

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);

    // Gain, pitch and pan of one voice of `s`, from the current listener pose.
    VoiceParams ParamsFor(const AudioSource& s, float volumeScale, bool loop) const;
    void UpdateListenerPose();
    void FallBackToNull(const std::string& reason);

    std::unique_ptr<AudioBackend> m_Backend;
    std::vector<AudioSource*> m_Sources;
    std::vector<AudioListener*> m_Listeners; // enabled, in order of enabling
    bool m_PauseAll = false;
    Vector3 m_ListenerPos{0, 0, 0};
    Quaternion m_ListenerRot{1, 0, 0, 0};
    Vector3 m_ListenerVel{0, 0, 0};
    bool m_WarnedMultipleListeners = false;
};

// Game-wide sound switches, applied to the current engine's module.
class Audio {
public:
    // Pauses (true) or resumes (false) every sound; see AudioSource.h.
    static void SetPauseAll(bool paused);
    static bool PauseAll();
};

} // namespace engine
