// The silent backend: every voice is a playback clock.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PlaybackClock.h"

namespace engine {

namespace {

// Keeps just a clock and a pitch per voice; gain and direction are ignored, and of the clip only
// its length is used. These clocks are separate from those in AudioSource and run at the pitch
// last sent by Start or Update.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params, double offset,
                  bool paused) override {
        if (!clip) return NO_VOICE;
        VoiceId id = m_NextId++;
        // If the counter wraps round to NO_VOICE it is skipped, because callers would take that id
        // for a failed start.
        if (m_NextId == NO_VOICE) m_NextId = 1;
        Voice& v = m_Voices[id];
        v.clock.Start(clip->Length(), params.loop, offset);
        // Start clears the pause flag, so this has to come after it.
        v.clock.SetPaused(paused);
        v.pitch = params.pitch;
        return id;
    }
    void Update(VoiceId voice, const VoiceParams& params) override {
        if (Voice* v = Find(voice)) {
            v->pitch = params.pitch;
            v->clock.SetLoop(params.loop);
        }
    }
    void SetPaused(VoiceId voice, bool paused) override {
        if (Voice* v = Find(voice)) v->clock.SetPaused(paused);
    }
    void Seek(VoiceId voice, double seconds) override {
        if (Voice* v = Find(voice)) v->clock.Seek(seconds);
    }
    // Erasing an unknown id does nothing.
    void Stop(VoiceId voice) override { m_Voices.erase(voice); }
    bool Playing(VoiceId voice) const override {
        auto it = m_Voices.find(voice);
        return it != m_Voices.end() && it->second.clock.Running();
    }
    double Position(VoiceId voice) const override {
        auto it = m_Voices.find(voice);
        return it != m_Voices.end() ? it->second.clock.Position() : 0.0;
    }
    void Advance(double realSeconds) override {
        // Ended voices stay (not playing) until stopped, as a device's do.
        for (auto& [id, v] : m_Voices) v.clock.Advance(realSeconds, v.pitch);
    }
    // Counts paused and ended voices too, until Stop removes them.
    int ActiveVoices() const override { return int(m_Voices.size()); }

private:
    struct Voice {
        PlaybackClock clock;
        float pitch = 1.0f;
    };
    // Null for an unknown or stopped id, which makes Update, SetPaused and Seek ignore it. The
    // pointer holds until that voice is erased.
    Voice* Find(VoiceId id) {
        auto it = m_Voices.find(id);
        return it == m_Voices.end() ? nullptr : &it->second;
    }
    std::unordered_map<VoiceId, Voice> m_Voices;
    VoiceId m_NextId = 1;
};

} // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

} // namespace engine
