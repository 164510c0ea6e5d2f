#pragma once
// The game's sound clips, synthesised at start-up (no recorded assets):
// engine, guns, missiles, explosions, hits, cockpit tones, UI clicks and
// weather. Each clip is made once from a fixed seed and shared; the asset
// registry serves them as "sound:<Name>" (e.g. "sound:JetEngine").

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

class SoundBank {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr unsigned SEED = 0xAE0D5u;

    struct Entry {
        const char* name;
        bool loop; // made to repeat seamlessly
    };
    // Every clip the bank makes, in a fixed order.
    static const std::vector<Entry>& Entries();

    // The shared clip `name` (made on first use of the bank); null with an
    // error naming it when there is no such clip.
    static std::shared_ptr<engine::AudioClip> Get(const std::string& name);
    static bool IsLoop(const std::string& name);

    // Makes every clip now (start-up). Returns the seconds the synthesis
    // took (0 when it had already run).
    static double GenerateAll();

    // Lets the asset registry serve the clips as "sound:<Name>", and the
    // built-in mixer groups as "AudioMixer/<Name>". Idempotent.
    static void RegisterAssets();

    // Makes a fresh clip, outside the shared set (tests and tools).
    static std::shared_ptr<engine::AudioClip> Synthesize(const std::string& name, unsigned seed = SEED,
                                                         int sampleRate = SAMPLE_RATE);
};

} // namespace content
