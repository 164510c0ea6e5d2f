// The synthesised clips sound like what they are: checked numerically
// (level envelopes, tone frequencies, spectra, loop seams). Set
// AERODUEL_SOUND_DUMP=<dir> to also write each clip there as a WAV file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/sounds/SynthClips.h"

using content::SoundBank;
namespace synth = content::synth;

namespace {

constexpr double RATE = SoundBank::SAMPLE_RATE;

std::vector<float> Samples(const std::string& name) {
    auto clip = SoundBank::Get(name);
    // An unknown name gives an empty vector, so callers needn't check for null.
    return clip ? clip->Samples() : std::vector<float>{};
}

double Rms(const std::vector<float>& s, double from, double to) {
    // Only the end is limited to the clip's length. A window that starts past the end is empty and
    // gives 0 below, not a division by zero.
    size_t a = size_t(from * RATE), b = std::min(s.size(), size_t(to * RATE));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// RMS of consecutive windows of `window` seconds.
std::vector<double> Envelope(const std::vector<float>& s, double window) {
    std::vector<double> env;
    double len = double(s.size()) / RATE;
    // The small tolerance keeps the last full window when adding up the steps has rounded slightly
    // high. A remainder shorter than a window is dropped, so 0.52 s in 0.05 s windows gives ten
    // values.
    for (double t = 0.0; t + window <= len + 1e-9; t += window) env.push_back(Rms(s, t, t + window));
    return env;
}

// Power at one frequency (Goertzel), normalised by length.
double ToneLevel(const std::vector<float>& s, double hz, double from = 0.0, double to = 1e9) {
    // The default end of 1e9 seconds is cut down to the clip's length, so leaving out the range
    // measures the whole clip.
    size_t a = size_t(from * RATE), b = std::min(s.size(), size_t(to * RATE));
    double k = 2.0 * std::cos(2.0 * M_PI * hz / RATE), s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < b; ++i) {
        double s0 = s[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Rounding can leave a tiny negative power, which would make the root NaN. The root over the
    // sample count is an amplitude measure that doesn't grow with the window: a steady sine of
    // peak 1 gives about 0.5.
    return std::sqrt(std::max(0.0, power)) / double(b - a);
}

// Frequency from zero crossings in a window.
double ZeroCrossingHz(const std::vector<float>& s, double from, double to) {
    size_t a = size_t(from * RATE), b = std::min(s.size(), size_t(to * RATE));
    int crossings = 0;
    // Starts one sample in so that there is a previous sample to compare with. Zero counts as
    // positive.
    for (size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    // A cycle crosses zero twice. At 1000 Hz a 0.05 s window sees about 100 crossings, and 100 /
    // (2 * 0.05) = 1000. One crossing more or less shifts that result by 10 Hz, so short windows
    // need wider tolerances.
    return crossings / (2.0 * double(b - a) / RATE);
}

// Share of the energy below about `hz` (one-pole low-pass).
double LowBandShare(const std::vector<float>& s, double hz) {
    // The filter rolls off gently, so some energy above the cut-off still counts as low and some
    // below it is lost. Silence returns 0.
    double a = 1.0 - std::exp(-2.0 * M_PI * hz / RATE), y = 0.0, low = 0.0, all = 0.0;
    for (float x : s) {
        y += a * (x - y);
        low += y * y;
        all += double(x) * x;
    }
    return all > 0.0 ? low / all : 0.0;
}

TEST(SoundBank, EveryClipIsWellFormedAndLoopsAreSeamless) {
    double took = SoundBank::GenerateAll();
    std::cout << "[ sounds ] synthesis of all clips took " << took * 1000.0 << " ms (0 if already made)\n";
    const char* dump = std::getenv("AERODUEL_SOUND_DUMP");
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        SCOPED_TRACE(e.name);
        auto clip = SoundBank::Get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), SoundBank::SAMPLE_RATE);
        EXPECT_GT(clip->Length(), 0.03);
        EXPECT_LE(clip->Length(), 4.0);
        EXPECT_EQ(SoundBank::IsLoop(e.name), e.loop);
        const std::vector<float>& s = clip->Samples();
        float peak = 0.0f;
        for (float x : s) {
            // Has to come before the peak update: comparing with NaN is false, so std::max would
            // keep the old peak and hide the bad sample.
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.96f); // headroom: nothing clips
        if (e.loop) {
            // The step from the last sample to the first is no bigger than
            // the clip's own large steps (99.9th percentile).
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
            // Puts the wanted step at its sorted position without sorting the rest. With 10,000
            // steps that is index 9990, which leaves nine steps at or above it.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            float p999 = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(s.front() - s.back()), p999) << "seam step vs p99.9 step " << p999;
            // A continuous loop (no gaps) keeps its level across the seam.
            auto env = Envelope(s, 0.02);
            // Loops with pauses are passed over, because their first and last windows may rightly
            // differ. A loop whose quietest 20 ms stays above a quarter of its loudest must have a
            // ratio between 0.5 and 1.5 across the seam.
            if (*std::min_element(env.begin(), env.end()) > 0.25 * *std::max_element(env.begin(), env.end())) {
                EXPECT_NEAR(env.front() / env.back(), 1.0, 0.5);
            }
        } else {
            // One-shots start and end without a click.
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            // The last 5 ms must have faded to about 1 % of the peak. For a peak of 0.8 the limit
            // is 0.0081.
            EXPECT_LT(Rms(s, clip->Length() - 0.005, clip->Length()), 0.01 * peak + 1e-4);
        }
        if (dump) clip->SaveWav(std::string(dump) + "/" + e.name + ".wav");
    }
}

TEST(SoundBank, DeterministicFromTheSeed) {
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        // Synthesize is called twice to compare fresh results with each other, then with the clip
        // from Get, so all three must match sample for sample.
        auto a = SoundBank::Synthesize(e.name), b = SoundBank::Synthesize(e.name);
        EXPECT_EQ(a->Samples(), b->Samples()) << e.name;
        EXPECT_EQ(a->Samples(), SoundBank::Get(e.name)->Samples()) << e.name;
    }
    // Shows that the seed really feeds the synthesis; otherwise the equality checks above would
    // prove little.
    EXPECT_NE(SoundBank::Synthesize("Explosion", 1)->Samples(), SoundBank::Synthesize("Explosion", 2)->Samples());
}

TEST(SoundBank, JetEngineHasTurbineWhineOverBroadRoar) {
    auto s = Samples("JetEngine");
    double whine = ToneLevel(s, synth::JET_WHINE_HZ);
    // A factor of 10 in amplitude is 20 dB, so the whine must stand far above the roar at both
    // comparison frequencies.
    EXPECT_GT(whine, 10.0 * ToneLevel(s, 1700.0));
    EXPECT_GT(whine, 10.0 * ToneLevel(s, 2000.0));
    double low = LowBandShare(s, 300.0);
    EXPECT_GT(low, 0.3) << "roar";
    EXPECT_LT(low, 0.95) << "not only rumble";
    // A steady drone: no 100 ms window drops out.
    auto env = Envelope(s, 0.1);
    EXPECT_GT(*std::min_element(env.begin(), env.end()), 0.6 * *std::max_element(env.begin(), env.end()));
}

TEST(SoundBank, GunBurstIsTwentyRoundsASecond) {
    auto s = Samples("GunBurst");
    // Windows of 5 ms are short enough to separate single rounds: at twenty a second, rounds are
    // 50 ms or ten windows apart.
    auto env = Envelope(s, 0.005);
    double top = *std::max_element(env.begin(), env.end());
    // Onsets: the level rises past 60 % of the top after falling below 25 %
    // (the loop is walked twice so a round on the seam counts once).
    int rounds = 0;
    // The gap between the two thresholds stops a wobbling level from counting one round twice.
    // With a top of 0.8, the level must fall below 0.2 before a rise above 0.48 counts again.
    bool armed = false;
    for (size_t i = 0; i < 2 * env.size(); ++i) {
        double e = env[i % env.size()];
        if (armed && e > 0.6 * top) {
            armed = false;
            // The first pass only settles the armed state, and rounds are counted on the second. A
            // round that straddles the seam is thus seen with the end of the loop before it.
            if (i >= env.size()) ++rounds;
        } else if (e < 0.25 * top) {
            armed = true;
        }
    }
    EXPECT_EQ(rounds, synth::GUN_ROUNDS_PER_LOOP);
}

TEST(SoundBank, ExplosionThumpsAndDecays) {
    auto s = Samples("Explosion");
    auto env = Envelope(s, 0.05);
    size_t loudest = size_t(std::max_element(env.begin(), env.end()) - env.begin());
    EXPECT_LE(loudest, 2u) << "loudest in the first 0.15 s";
    // The final quarter second must be under 3 % of the loudest 50 ms window.
    EXPECT_LT(Rms(s, 2.25, 2.5), 0.03 * env[loudest]);
    auto slow = Envelope(s, 0.25);
    // Every quarter second must be quieter than the one before. The longer windows average out the
    // noise that could make neighbouring 50 ms windows rise and fall.
    for (size_t i = 1; i < slow.size(); ++i) EXPECT_LT(slow[i], slow[i - 1]) << "decays, quarter second " << i;
    EXPECT_GT(LowBandShare(s, 150.0), 0.4) << "low thump";
}

TEST(SoundBank, HitRingsMetallicAndDiesQuickly) {
    auto s = Samples("Hit");
    EXPECT_LT(Rms(s, 0.3, 0.5), 0.1 * Rms(s, 0.0, 0.05));
    // Inharmonic partials stand out from the spectrum between them.
    EXPECT_GT(ToneLevel(s, 523.0, 0, 0.2), 5.0 * ToneLevel(s, 800.0, 0, 0.2));
    // Only the first 0.2 s is measured, while the ring is still strong; including the quiet tail
    // would lower every level.
    EXPECT_GT(ToneLevel(s, 1187.0, 0, 0.2), 5.0 * ToneLevel(s, 1500.0, 0, 0.2));
}

TEST(SoundBank, MissileWarningAlternatesTwoTonesTenTimesASecond) {
    auto s = Samples("MissileWarning");
    for (int b = 0; b < 8; ++b) {
        // The tone window starts 10 ms in and ends at 60 ms, clear of the beep's edges. For b = 3
        // it runs from 0.31 to 0.36 s and, b being odd, expects the high tone.
        double t0 = b * 0.1 + 0.01, t1 = b * 0.1 + 0.06;
        double expected = b % 2 ? synth::WARNING_HIGH_HZ : synth::WARNING_LOW_HZ;
        EXPECT_NEAR(ZeroCrossingHz(s, t0, t1), expected, expected * 0.03) << "beep " << b;
        EXPECT_LT(Rms(s, b * 0.1 + 0.075, b * 0.1 + 0.095), 0.01) << "gap after beep " << b;
    }
}

TEST(SoundBank, LockToneIsSteadyAndSeekingToneBeeps) {
    auto lock = Samples("LockTone");
    // Over a full second one crossing is worth 0.5 Hz, so a tolerance of 2 Hz is still four
    // crossings.
    EXPECT_NEAR(ZeroCrossingHz(lock, 0.0, 1.0), synth::LOCK_TONE_HZ, 2.0);
    auto env = Envelope(lock, 0.05);
    EXPECT_LT(*std::max_element(env.begin(), env.end()) / *std::min_element(env.begin(), env.end()), 1.02);

    auto seek = Samples("SeekingTone");
    // Two beeps a quarter second apart: the tone is measured inside the first 0.1 s of each, and
    // the rest of the quarter must be nearly silent.
    for (double start : {0.0, 0.25}) {
        EXPECT_NEAR(ZeroCrossingHz(seek, start + 0.01, start + 0.09), synth::SEEKING_TONE_HZ, 30.0);
        EXPECT_LT(Rms(seek, start + 0.11, start + 0.24), 1e-3);
    }
}

TEST(SoundBank, ClicksAreShortAndFrontLoaded) {
    for (const char* name : {"TypeClick", "MenuClick"}) {
        auto clip = SoundBank::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_LE(clip->Length(), 0.1) << name;
        double early = Rms(clip->Samples(), 0.0, 0.02), late = Rms(clip->Samples(), 0.03, clip->Length());
        EXPECT_GT(early, 5.0 * late) << name;
    }
}

TEST(SoundBank, WeatherLoops) {
    auto rain = Samples("Rain");
    auto wind = Samples("Wind");
    // Rain is a bright hiss; the rush of wind is darker.
    double rainHz = ZeroCrossingHz(rain, 0, 3), windHz = ZeroCrossingHz(wind, 0, 4);
    EXPECT_GT(rainHz, 1500.0);
    EXPECT_LT(windHz, 0.6 * rainHz);
    // Droplets stand out of the hiss as ticks.
    auto ticks = Envelope(rain, 0.002);
    std::vector<double> sorted = ticks;
    std::sort(sorted.begin(), sorted.end());
    // The median 2 ms window stands for the steady hiss, as short ticks hardly move it. The
    // loudest window must be over three times that level.
    EXPECT_GT(sorted.back(), 3.0 * sorted[sorted.size() / 2]);
    // Wind gusts: the level swells and falls.
    auto gusts = Envelope(wind, 0.25);
    EXPECT_GT(*std::max_element(gusts.begin(), gusts.end()), 1.3 * *std::min_element(gusts.begin(), gusts.end()));
}

TEST(SoundBank, MissileSoundsWhooshAndRoar) {
    auto launch = Samples("MissileLaunch");
    auto env = Envelope(launch, 0.05);
    size_t loudest = size_t(std::max_element(env.begin(), env.end()) - env.begin());
    // Window 7 covers 0.35 to 0.4 s and is the last one allowed to be the loudest.
    EXPECT_LT(loudest, 8u) << "peaks within 0.4 s";
    EXPECT_LT(Rms(launch, 1.44, 1.6), 0.15 * env[loudest]);
    EXPECT_GT(ZeroCrossingHz(launch, 0.25, 0.35), 1.5 * ZeroCrossingHz(launch, 0.0, 0.08)) << "the band sweeps up";

    auto motor = Samples("MissileMotor");
    double low = LowBandShare(motor, 400.0);
    EXPECT_GT(low, 0.2);
    // The share of energy below about 400 Hz is bounded on both sides, so the motor can be neither
    // thin hiss nor pure rumble.
    EXPECT_LT(low, 0.9);
}

TEST(SoundBank, ServedByTheAssetRegistry) {
    // The registry can only serve the sound and mixer names looked up below once they have been
    // registered.
    SoundBank::RegisterAssets();
    auto clip = engine::AssetRegistry::Get<engine::AudioClip>("sound:GunBurst");
    EXPECT_EQ(clip, SoundBank::Get("GunBurst"));
    EXPECT_EQ(engine::AssetRegistry::Get<engine::AudioMixerGroup>("AudioMixer/SFX"), engine::AudioMixerGroup::Find("SFX"));
    // Starts after the successful lookups, so the count below covers just the two failing ones.
    engine::LogCapture cap;
    EXPECT_FALSE(engine::AssetRegistry::Get<engine::AudioClip>("sound:Kazoo"));
    EXPECT_FALSE(SoundBank::Get("Kazoo"));
    ASSERT_EQ(cap.Errors().size(), 2u);
    EXPECT_NE(cap.Errors()[1].find("Kazoo"), std::string::npos);
}

} // namespace
