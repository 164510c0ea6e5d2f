// The OpenAL Soft output. The engine computes gain, Doppler pitch and the
// pan direction itself (AudioMath.h), so the device runs with no distance
// model and no Doppler of its own: every AL source is listener-relative
// and placed along the pan direction. That keeps partly-3D blends and
// per-source Doppler levels, which OpenAL has no notion of, and makes the
// mix identical to what the null backend reports.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Upper bound on the pool. The constructor stops early when the device runs out of sources, so
// m_Slots.size() is the real limit.
constexpr int MAX_VOICES = 64;

// Reading the error also clears it, so call this once per failure, before the device is closed.
std::string AlcErrorText(ALCdevice* device) {
    ALCenum e = alcGetError(device);
    switch (e) {
    case ALC_NO_ERROR: return "no error code";
    case ALC_INVALID_DEVICE: return "invalid device";
    case ALC_INVALID_CONTEXT: return "invalid context";
    case ALC_INVALID_ENUM: return "invalid enum";
    case ALC_INVALID_VALUE: return "invalid value";
    case ALC_OUT_OF_MEMORY: return "out of memory";
    default: return "error " + std::to_string(int(e));
    }
}

// Owns the device, the context and a pool of sources made up front. Start lends a slot of the pool
// to a voice and Stop gives it back; a voice that plays to its end keeps its slot until then.
// m_Index leads from voice ids to slots, and m_Buffers lets all voices of a clip share one upload.
class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context) : m_Device(device), m_Context(context) {
        MakeCurrent();
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
        alListener3f(AL_POSITION, 0, 0, 0);
        alListener3f(AL_VELOCITY, 0, 0, 0);
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, 1.0f);
        // Drops errors left by the setup above, so the first check in the loop judges alGenSources
        // alone.
        alGetError();
        for (int i = 0; i < MAX_VOICES; ++i) {
            ALuint src = 0;
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
            Slot slot;
            slot.source = src;
            m_Slots.push_back(slot);
        }
        // Without this extension the connection cannot be queried, so m_Connected stays true and
        // Healthy() keeps answering true.
        m_CanDetectDisconnect = alcIsExtensionPresent(m_Device, "ALC_EXT_disconnect") == ALC_TRUE;
        const ALCchar* name = alcGetString(m_Device, ALC_DEVICE_SPECIFIER);
        Log::Info("Audio output: OpenAL device \"{0}\", {1} voices", name ? name : "?", m_Slots.size());
    }

    ~OpenALBackend() override {
        MakeCurrent();
        // Sources go before buffers, because AL refuses to delete a buffer that is still attached
        // to a source.
        for (Slot& s : m_Slots) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        for (auto& [id, b] : m_Buffers) alDeleteBuffers(1, &b.buffer);
        if (alcGetCurrentContext() == m_Context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_Context);
        alcCloseDevice(m_Device);
    }

    const char* Name() const override { return "OpenAL"; }
    bool Healthy() const override { return m_Connected; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params, double offset,
                  bool paused) override {
        if (!clip || clip->Frames() == 0) return NO_VOICE;
        MakeCurrent();
        // The slot is looked up before the buffer, so a full pool does not cause an upload.
        Slot* slot = FreeSlot();
        if (!slot) {
            if (!m_WarnedFull) {
                m_WarnedFull = true;
                Log::Warning("All {0} OpenAL voices are busy; sound {1} waits for a free one", m_Slots.size(),
                             clip->Name());
            }
            return NO_VOICE;
        }
        Buffer* buffer = BufferFor(clip);
        if (!buffer) return NO_VOICE;
        // Clears older errors, so the check after the play call covers only this voice's setup.
        alGetError();
        alSourceRewind(slot->source); // back to the initial state, so a held voice waits
        alSourcei(slot->source, AL_BUFFER, ALint(buffer->buffer));
        // The slot still remembers its previous voice's parameters; this makes Apply write them
        // all even if the new ones are equal.
        slot->applied = false;
        Apply(*slot, params);
        alSourcef(slot->source, AL_SEC_OFFSET, float(std::clamp(offset, 0.0, clip->Length())));
        if (!paused) alSourcePlay(slot->source);
        // Nothing has been registered at this point: the slot's voice is still NO_VOICE and the
        // buffer's users count is unchanged. Stopping and detaching is enough to leave the slot
        // free.
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            ReportError("starting a voice", e);
            alSourceStop(slot->source);
            alSourcei(slot->source, AL_BUFFER, 0);
            return NO_VOICE;
        }
        VoiceId id = m_NextId++;
        // When the counter wraps round to NO_VOICE it continues at 1, so a started voice does not
        // get the id that means failure.
        if (m_NextId == NO_VOICE) m_NextId = 1;
        slot->voice = id;
        slot->clipId = clip->Id();
        slot->held = paused;
        // Keeps PurgeBuffers away from the buffer until Stop takes this use back.
        ++buffer->users;
        m_Index[id] = size_t(slot - m_Slots.data());
        return id;
    }

    void Update(VoiceId voice, const VoiceParams& params) override {
        if (Slot* s = Find(voice)) {
            MakeCurrent();
            Apply(*s, params);
        }
    }

    // A voice started paused has never played and is still AL_INITIAL, so releasing it has to
    // accept that state as well as AL_PAUSED.
    void SetPaused(VoiceId voice, bool paused) override {
        Slot* s = Find(voice);
        if (!s || s->held == paused) return;
        MakeCurrent();
        ALint state = State(*s);
        // Recorded whatever the AL state is, because Playing needs it to recognise a voice that
        // waits in AL_INITIAL.
        s->held = paused;
        if (paused) {
            if (state == AL_PLAYING) alSourcePause(s->source);
        } else if (state == AL_PAUSED || state == AL_INITIAL) {
            alSourcePlay(s->source); // a finished voice is not restarted
        }
    }

    void Seek(VoiceId voice, double seconds) override {
        if (Slot* s = Find(voice)) {
            MakeCurrent();
            alSourcef(s->source, AL_SEC_OFFSET, float(std::max(0.0, seconds)));
            alGetError(); // beyond the end: AL refuses, the voice just plays on
        }
    }

    void Stop(VoiceId voice) override {
        auto it = m_Index.find(voice);
        if (it == m_Index.end()) return;
        Slot& s = m_Slots[it->second];
        m_Index.erase(it);
        MakeCurrent();
        alSourceStop(s.source);
        // Detaching matters as much as stopping: a buffer still attached could not be deleted by
        // PurgeBuffers later.
        alSourcei(s.source, AL_BUFFER, 0);
        auto b = m_Buffers.find(s.clipId);
        // At zero users the buffer stays cached for the next Start of the clip; PurgeBuffers frees
        // it once the clip is gone too.
        if (b != m_Buffers.end() && b->second.users > 0) --b->second.users;
        s.voice = NO_VOICE;
        s.held = false;
    }

    // A paused voice counts as playing, and so does one held since its start. False means an
    // unknown id or a sound that has ended.
    bool Playing(VoiceId voice) const override {
        const Slot* s = Find(voice);
        if (!s) return false;
        MakeCurrent();
        ALint state = State(*s);
        return state == AL_PLAYING || state == AL_PAUSED || (state == AL_INITIAL && s->held);
    }

    double Position(VoiceId voice) const override {
        const Slot* s = Find(voice);
        if (!s) return 0.0;
        MakeCurrent();
        ALfloat sec = 0.0f;
        alGetSourcef(s->source, AL_SEC_OFFSET, &sec);
        return sec;
    }

    // The time argument is unused, since the device plays by its own clock. A lost connection is
    // final here: once m_Connected is false it is not polled again.
    void Advance(double) override {
        if (m_CanDetectDisconnect && m_Connected) {
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(m_Device, ALC_CONNECTED, 1, &connected);
            m_Connected = connected == ALC_TRUE;
        }
        // Counts calls, not seconds: at 60 calls per second the purge runs about every two
        // seconds.
        if (++m_FramesSincePurge >= 120) PurgeBuffers();
    }

    int ActiveVoices() const override { return int(m_Index.size()); }
    size_t Capacity() const { return m_Slots.size(); }

private:
    struct Slot {
        ALuint source = 0;
        // NO_VOICE marks the slot as free.
        VoiceId voice = NO_VOICE;
        uint64_t clipId = 0;
        bool held = false;
        // True once `last` holds what was sent to the source for the current voice.
        bool applied = false;
        VoiceParams last;
    };
    struct Buffer {
        // Weak, so a cached upload does not keep the clip and its samples alive.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
        // Number of started, not yet stopped voices that use this buffer.
        int users = 0;
    };

    // AL calls act on the current context, which other code may have switched, so the methods call
    // this before touching sources or buffers.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != m_Context) alcMakeContextCurrent(m_Context);
    }

    ALint State(const Slot& s) const {
        // Preset to stopped, so a failed query reads as a finished voice.
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        return state;
    }

    Slot* Find(VoiceId id) {
        auto it = m_Index.find(id);
        return it == m_Index.end() ? nullptr : &m_Slots[it->second];
    }
    const Slot* Find(VoiceId id) const {
        auto it = m_Index.find(id);
        return it == m_Index.end() ? nullptr : &m_Slots[it->second];
    }

    // Takes the first free slot in pool order, or null when all are lent out.
    Slot* FreeSlot() {
        for (Slot& s : m_Slots)
            if (s.voice == NO_VOICE) return &s;
        return nullptr;
    }

    void Apply(Slot& s, const VoiceParams& p) {
        // Skips the AL calls when nothing changed since the last Apply. The raw values are
        // compared, before clamping.
        if (s.applied && s.last.gain == p.gain && s.last.pitch == p.pitch && s.last.direction == p.direction &&
            s.last.loop == p.loop)
            return;
        // Clamped to full scale: a gain of 1.7 is sent as 1.0.
        alSourcef(s.source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
        alSourcef(s.source, AL_PITCH, std::clamp(p.pitch, 0.0f, 16.0f));
        // Engine frame is left-handed (z forward); OpenAL's looks down -z.
        alSource3f(s.source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
        alSourcei(s.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        s.last = p;
        s.applied = true;
    }

    // Returns the cached upload or makes one. The pointer survives later insertions into the map,
    // but not the erasing of its own entry.
    Buffer* BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = m_Buffers.find(clip->Id());
        if (it != m_Buffers.end()) return &it->second;
        // Uploaded once per clip as 16-bit PCM, which every device takes.
        const std::vector<float>& in = clip->Samples();
        std::vector<int16_t> pcm(in.size());
        // Clamping first keeps the result within 16 bits: 1.5 becomes 32767, -1.0 becomes -32767,
        // and 0.5 gives 16383.5, which rounds to 16384.
        for (size_t i = 0; i < in.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), clip->Frequency());
        // A failed upload is not cached, so the next Start of the clip tries again.
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            ReportError("uploading sound " + clip->Name(), e);
            alDeleteBuffers(1, &buf);
            return nullptr;
        }
        Buffer& b = m_Buffers[clip->Id()];
        b.clip = clip;
        b.buffer = buf;
        return &b;
    }

    // Frees the buffers of clips that no longer exist and no voice plays.
    void PurgeBuffers() {
        m_FramesSincePurge = 0;
        MakeCurrent();
        for (auto it = m_Buffers.begin(); it != m_Buffers.end();) {
            // Both conditions are needed: a living clip may be started again, and a voice may
            // still be using the buffer of a clip that has expired.
            if (it->second.users == 0 && it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = m_Buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void ReportError(const std::string& what, ALenum e) {
        if (m_ErrorsReported >= 5) return; // a broken device would otherwise flood the log
        ++m_ErrorsReported;
        char code[16];
        // Prints at least four hex digits, for example 0xA003 for AL_INVALID_VALUE.
        std::snprintf(code, sizeof code, "0x%04X", unsigned(e));
        Log::Error("OpenAL error {0} while {1}", code, what);
    }

    ALCdevice* m_Device;
    ALCcontext* m_Context;
    std::vector<Slot> m_Slots;
    std::unordered_map<VoiceId, size_t> m_Index;
    std::unordered_map<uint64_t, Buffer> m_Buffers;
    VoiceId m_NextId = 1;
    bool m_Connected = true;
    bool m_CanDetectDisconnect = false;
    bool m_WarnedFull = false;
    int m_FramesSincePurge = 0;
    int m_ErrorsReported = 0;
};

} // namespace

// Returns null and fills `error` on failure. Until the backend exists, each failing step must
// release by hand what was opened before it.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no OpenAL device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        error = "OpenAL context creation failed: " + AlcErrorText(device);
        alcCloseDevice(device);
        return nullptr;
    }
    if (alcMakeContextCurrent(context) != ALC_TRUE) {
        error = "OpenAL context could not be made current: " + AlcErrorText(device);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto backend = std::make_unique<OpenALBackend>(device, context);
    // The backend owns device and context by now, so returning here lets its destructor release
    // both.
    if (backend->Capacity() == 0) {
        error = "the OpenAL device offers no sources";
        return nullptr;
    }
    return backend;
}

} // namespace engine
