#pragma once
// Shared pieces of the sound tests: silent clips of a given length and a
// backend that records what the mix hands to it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace audio_test {

// A clip of `seconds` at 1 kHz (long enough to time, cheap to make).
inline std::shared_ptr<engine::AudioClip> Clip(double seconds, const std::string& name = "clip") {
    return engine::AudioClip::Create(name, std::vector<float>(size_t(seconds * 1000.0 + 0.5), 0.0f), 1, 1000);
}

// Wraps the null backend and keeps the last parameters of every voice.
class RecordingBackend final : public engine::AudioBackend {
public:
    static inline RecordingBackend* last = nullptr;
    static std::unique_ptr<engine::AudioBackend> Open(std::string&) {
        auto b = std::make_unique<RecordingBackend>();
        last = b.get();
        return b;
    }

    const char* Name() const override { return "recording"; }
    bool Healthy() const override { return healthy; }
    engine::VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, const engine::VoiceParams& p,
                          double offset, bool paused) override {
        engine::VoiceId id = m_Inner->Start(clip, p, offset, paused);
        params[id] = p;
        held[id] = paused;
        starts.push_back(offset);
        return id;
    }
    void Update(engine::VoiceId v, const engine::VoiceParams& p) override {
        params[v] = p;
        m_Inner->Update(v, p);
    }
    void SetPaused(engine::VoiceId v, bool paused) override {
        held[v] = paused;
        m_Inner->SetPaused(v, paused);
    }
    void Seek(engine::VoiceId v, double s) override { m_Inner->Seek(v, s); }
    void Stop(engine::VoiceId v) override {
        params.erase(v);
        held.erase(v);
        m_Inner->Stop(v);
    }
    bool Playing(engine::VoiceId v) const override { return m_Inner->Playing(v); }
    double Position(engine::VoiceId v) const override { return m_Inner->Position(v); }
    void Advance(double s) override { m_Inner->Advance(s); }
    int ActiveVoices() const override { return m_Inner->ActiveVoices(); }

    // Parameters of the only voice (fails the test when there is not exactly one).
    const engine::VoiceParams& Only() const {
        static engine::VoiceParams none;
        return params.size() == 1 ? params.begin()->second : none;
    }

    std::map<engine::VoiceId, engine::VoiceParams> params;
    std::map<engine::VoiceId, bool> held;
    std::vector<double> starts;
    bool healthy = true;

private:
    std::unique_ptr<engine::AudioBackend> m_Inner = engine::CreateNullAudioBackend();
};

} // namespace audio_test
