/*
 * Builds the kill confirmation sound from sine waves and keeps it as one shared mono clip. The
 * samples are computed once, on the first request for the clip, and the asset registry is then
 * given that same clip, so a lookup by path and a direct call share it.
 */
#include "game/flow/mission/BannerSound.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetRegistry.h"
#include "game/content/sounds/Synth.h"

namespace mission_sound {

namespace {

std::vector<float> Synthesize(int rate) {
    using namespace content::synth;
    std::vector<float> out(size_t(SECONDS * rate), 0.0f);
    // Three rising notes, slightly square so they cut through the engine roar.
    const double notes[] = {784.0, 1046.5, 1568.0};
    // Notes start at 0, 85 and 170 ms, so each of the first two, 110 ms long, still sounds when
    // the next begins. The last lasts 360 ms and ends at 0.53 s, inside the 0.62 s buffer.
    for (int k = 0; k < 3; ++k) {
        size_t s0 = size_t(k * 0.085 * rate);
        double length = k == 2 ? 0.36 : 0.11;
        for (size_t i = s0; i < out.size(); ++i) {
            double t = double(i - s0) / rate;
            if (t > length) break;
            float env = float(std::min(1.0, t / 0.004) * std::exp(-t / (length * 0.45)));
            double f = notes[k];
            out[i] += 0.55f * env * (Sine(f, t) + 0.33f * Sine(3 * f, t) + 0.2f * Sine(5 * f, t));
        }
    }
    // A low thump under the first note.
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        out[i] += 0.5f * float(std::exp(-t / 0.06)) * Sine(110.0 - 40.0 * t, t);
    }
    // Scaling comes last so that the peak is set on the finished sum of notes and thump.
    FadeEdges(out, size_t(0.002 * rate), size_t(0.04 * rate));
    Normalize(out, 0.7f);
    return out;
}

} // namespace

std::shared_ptr<engine::AudioClip> EnemyDestroyedClip() {
    static const std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Create("EnemyDestroyed", Synthesize(SAMPLE_RATE), 1, SAMPLE_RATE);
    return clip;
}

void RegisterAsset() { engine::AssetRegistry::Register(ASSET_PATH, EnemyDestroyedClip()); }

} // namespace mission_sound
