#pragma once
// What the sound mix needs from an output: voices that play a clip with a
// gain, a pitch and a pan direction. The engine computes attenuation,
// Doppler and panning itself (AudioMath.h), so backends only render. Two
// implementations: OpenAL Soft (engine/audio/openal/) and a null backend
// for machines without a device.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Types.h"

namespace engine {

using VoiceId = uint32_t;
inline constexpr VoiceId NO_VOICE = 0;

struct VoiceParams {
    float gain = 1.0f;               // final linear gain, 0..1
    float pitch = 1.0f;              // playback rate (pitch times Doppler)
    Vector3 direction{0, 0, 0};      // listener frame (x right, y up, z forward); zero = centred
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // False once the device has failed (disconnected); the module then
    // replaces the backend by the null one.
    virtual bool Healthy() const { return true; }

    // Starts `clip` at `offset` seconds, paused when `paused` (it then
    // begins when resumed). Returns NO_VOICE when no voice is free.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params, double offset,
                          bool paused) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    // Stops the voice and frees it; unknown ids are ignored.
    virtual void Stop(VoiceId voice) = 0;

    // Whether the voice still plays (or is paused), and its position.
    virtual bool Playing(VoiceId voice) const = 0;
    virtual double Position(VoiceId voice) const = 0;

    // Once per frame with the real time since the last call.
    virtual void Advance(double realSeconds) {}

    virtual int ActiveVoices() const = 0;
};

// The backend for machines without a device: voices keep a playback clock
// and produce no sound.
std::unique_ptr<AudioBackend> CreateNullAudioBackend();

// Opens the default OpenAL device. Returns null and sets `error` to the
// reason when there is no device or it cannot be opened.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string& error);

} // namespace engine
