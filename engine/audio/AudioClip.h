#pragma once
// A sound clip: PCM samples (mono or stereo, interleaved) at a sample rate.
// Clips are shared assets; backends upload each clip's samples once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    // Builds a clip from interleaved float samples in -1..1. Returns null
    // (with an error naming the clip) for 0 or more than 2 channels, a
    // non-positive rate or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<float> samples, int channels,
                                             int sampleRate);
    // The same from 16-bit integer samples.
    static std::shared_ptr<AudioClip> Create(const std::string& name, const std::vector<int16_t>& samples,
                                             int channels, int sampleRate);
    // Loads a RIFF WAV file (PCM 8/16/24/32-bit or 32-bit float, 1 or 2
    // channels). Returns null with an error naming the file and the fault.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // Writes the clip as a 16-bit PCM WAV file; false (with an error) on failure.
    bool SaveWav(const std::string& path) const;

    const std::string& Name() const { return m_Name; }
    int Channels() const { return m_Channels; }
    int Frequency() const { return m_SampleRate; }
    // Sample frames (one sample per channel each).
    size_t Frames() const { return m_Channels ? m_Samples.size() / m_Channels : 0; }
    // Length in seconds.
    double Length() const { return m_SampleRate > 0 ? double(Frames()) / m_SampleRate : 0.0; }
    const std::vector<float>& Samples() const { return m_Samples; }
    // Unique for the life of the process (backends key their buffers on it).
    uint64_t Id() const { return m_Id; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

private:
    std::string m_Name;
    std::vector<float> m_Samples;
    int m_Channels = 1;
    int m_SampleRate = 44100;
    uint64_t m_Id = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace engine
