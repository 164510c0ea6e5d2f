/*
 * Computes each sound sample by sample, mixing sines and filtered noise under decaying envelopes
 * and scaling the finished buffer to a set peak. One-shots end in silence or a short fade. Loops
 * join up by three means: tones that fit a whole number of cycles, noise filtered twice with the
 * second pass kept, and short events whose tails wrap round to the start. Random values come from
 * one seeded stream per clip, so adding, removing or reordering a draw changes everything drawn
 * after it.
 */
#include "game/content/sounds/SynthClips.h"

#include <algorithm>
#include <cmath>

#include "game/content/sounds/Synth.h"

namespace content::synth {

namespace {

// Rounds to the nearest sample, so 4 ms at 22050 Hz is 88.2 and gives 88. Seconds must not be
// negative, as the cast would turn that into a huge count.
size_t Samples(double seconds, int rate) { return size_t(std::lround(seconds * rate)); }

// A tone of a few odd harmonics (brighter than a sine, softer than a square).
float Buzz(double hz, double t) { return Sine(hz, t) + 0.3f * Sine(3 * hz, t) + 0.12f * Sine(5 * hz, t); }

// One beep of `seconds` with 4 ms ramps, added at `start`.
void AddBeep(std::vector<float>& out, int rate, double start, double seconds, double hz, float amp) {
    // Needs a rate at which 4 ms is at least one sample, since ramp is a divisor below; the 8000
    // Hz minimum in SoundBank::Synthesize gives 32. A beep running past the end of out is cut off,
    // not wrapped.
    size_t s0 = Samples(start, rate), n = Samples(seconds, rate), ramp = Samples(0.004, rate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        // The smallest of rise, plateau and fall wins. With a ramp of 88 and n of 2205, sample 44
        // gets 0.5, and samples 0 and 2204 get 0.
        float env = std::min({1.0f, float(i) / float(ramp), float(n - 1 - i) / float(ramp)});
        out[s0 + i] += amp * env * Buzz(hz, double(i) / rate);
    }
}

} // namespace

std::vector<float> JetEngine(int rate, uint32_t seed) {
    // Every tone and wobble repeats a whole number of times in 2 s, and the
    // noise filters run twice over the periodic noise, so the loop is seamless.
    const double LOOP = 2.0;
    size_t n = Samples(LOOP, rate);
    Noise noise(seed);
    std::vector<float> white = noise.Buffer(n), out(n);
    Biquad roar, rumble, hiss;
    roar.Set(Biquad::LOWPASS, 650.0f, 0.7f, float(rate));
    rumble.Set(Biquad::LOWPASS, 110.0f, 0.9f, float(rate));
    hiss.Set(Biquad::BANDPASS, 3200.0f, 0.7f, float(rate));
    // The first pass just settles the filters. The second then starts from the state left by the
    // last noise sample, as if the loop had already been playing, so resetting the filters between
    // passes would bring back a click at the seam.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate;
            float w = white[i];
            float body = 0.9f * roar.Process(w) + 2.2f * rumble.Process(w) + 0.35f * hiss.Process(w);
            body *= 1.0f + 0.12f * Sine(0.5, t, 1.0) + 0.06f * Sine(3.5, t);
            // In 2 s the 1850 Hz tone makes 3700 cycles and the 4100.5 Hz tone 8201, so a new
            // frequency here must be a multiple of 0.5 Hz. The pair 3.5 Hz apart beats slowly, 7
            // times per loop.
            float whine = 0.15f * Sine(JET_WHINE_HZ, t) + 0.08f * Sine(JET_WHINE_HZ + 3.5, t, 0.7) +
                          0.06f * Sine(2 * JET_WHINE_HZ, t, 1.3) + 0.05f * Sine(620.0, t, 2.1) +
                          0.03f * Sine(4100.5, t, 0.4);
            whine *= 1.0f + 0.15f * Sine(1.5, t);
            if (pass == 1) out[i] = body + whine;
        }
    Normalize(out, 0.85f);
    return out;
}

std::vector<float> GunBurst(int rate, uint32_t seed) {
    const double LOOP = 0.5;
    size_t n = Samples(LOOP, rate);
    std::vector<float> out(n);
    Noise noise(seed);
    for (int r = 0; r < GUN_ROUNDS_PER_LOOP; ++r) {
        // Rounds fall 50 ms apart with up to 2 ms of jitter either way, so they don't sound
        // mechanical. Each lasts 120 ms and overlaps the next ones.
        double start = r * LOOP / GUN_ROUNDS_PER_LOOP + noise.Uniform(-0.002f, 0.002f);
        float level = noise.Uniform(0.85f, 1.0f);
        float thumpHz = noise.Uniform(95.0f, 125.0f);
        std::vector<float> round(Samples(0.12, rate));
        // Fresh filters for each round, so no ringing carries over from the one before.
        Biquad crack, body;
        crack.Set(Biquad::HIGHPASS, 1200.0f, 0.7f, float(rate));
        body.Set(Biquad::BANDPASS, 520.0f, 1.2f, float(rate));
        double phase = 0.0;
        for (size_t i = 0; i < round.size(); ++i) {
            double t = double(i) / rate;
            double hz = 45.0 + thumpHz * std::exp(-t / 0.015); // falling pitch punch
            // Because the pitch moves, the phase is summed step by step; sin(2 pi hz t) with a
            // changing hz would give the wrong pitch. With thumpHz at 110, the pitch drops from
            // 155 Hz to about 85 Hz after 15 ms.
            phase += TWO_PI * hz / rate;
            float w = noise.Next();
            float thump = 0.9f * float(std::sin(phase)) * float(std::exp(-t / 0.016));
            float snap = 0.8f * crack.Process(w) * float(std::exp(-t / 0.004));
            float bark = 0.9f * body.Process(w) * float(std::exp(-t / 0.009));
            round[i] = level * (thump + snap + bark);
        }
        // Jitter can put the first round before 0: a start of -2 ms at 22050 Hz is sample -44, and
        // adding n (11025) places it at 10981, near the loop's end. Without that step the cast to
        // size_t would give a wrong position.
        long s = std::lround(start * rate);
        AddWrapped(out, size_t((s + long(n)) % long(n)), round);
    }
    Normalize(out, 0.9f);
    return out;
}

std::vector<float> MissileLaunch(int rate, uint32_t seed) {
    size_t n = Samples(1.6, rate);
    std::vector<float> out(n);
    Noise noise(seed);
    Biquad sweep, low;
    low.Set(Biquad::LOWPASS, 400.0f, 0.7f, float(rate));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // Retuning every 32 samples saves work, and Set keeps the filter's history, so the sweep
        // runs on without restarting. Both branches below meet at 2600 Hz when t is 0.35.
        if (i % 32 == 0) {
            // The band sweeps up as the motor lights, then settles lower as it leaves.
            double hz = t < 0.35 ? 300.0 + 2300.0 * (t / 0.35) : 900.0 + 1700.0 * std::exp(-(t - 0.35) / 0.3);
            sweep.Set(Biquad::BANDPASS, float(hz), 0.9f, float(rate));
        }
        float w = noise.Next();
        float env = float(std::min(1.0, t / 0.04) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.38)));
        float ignition = 0.7f * Sine(70.0, t) * float(std::exp(-t / 0.08));
        out[i] = env * (1.6f * sweep.Process(w) + 0.8f * low.Process(w)) + ignition;
    }
    // The envelope is still at about 3% after 1.6 s, so the last 50 ms are ramped to zero. No
    // fade-in is needed, as env and the ignition sine both start at 0.
    FadeEdges(out, 0, Samples(0.05, rate));
    Normalize(out, 0.85f);
    return out;
}

std::vector<float> MissileMotor(int rate, uint32_t seed) {
    const double LOOP = 1.0;
    size_t n = Samples(LOOP, rate);
    Noise noise(seed);
    std::vector<float> white = noise.Buffer(n), out(n);
    Biquad roar, hiss;
    roar.Set(Biquad::LOWPASS, 900.0f, 0.8f, float(rate));
    hiss.Set(Biquad::BANDPASS, 2200.0f, 0.8f, float(rate));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate;
            float v = (1.3f * roar.Process(white[i]) + 0.6f * hiss.Process(white[i])) * (1.0f + 0.1f * Sine(7.0, t));
            if (pass == 1) out[i] = v;
        }
    // Crackle: short decaying pops scattered through the loop.
    for (int k = 0; k < 70; ++k) {
        // Pops are added after the filter passes, so they stay unfiltered. One that starts near
        // the end wraps into the beginning and keeps the loop whole.
        size_t at = size_t(noise.Uniform(0.0f, float(n - 1)));
        float amp = noise.Uniform(0.1f, 0.45f);
        std::vector<float> pop(Samples(0.006, rate));
        for (size_t i = 0; i < pop.size(); ++i) pop[i] = amp * noise.Next() * float(std::exp(-double(i) / rate / 0.0015));
        AddWrapped(out, at, pop);
    }
    Normalize(out, 0.8f);
    return out;
}

std::vector<float> Explosion(int rate, uint32_t seed) {
    size_t n = Samples(2.5, rate);
    std::vector<float> out(n);
    Noise noise(seed);
    OnePole dark;
    Biquad rumble;
    rumble.Set(Biquad::LOWPASS, 160.0f, 0.8f, float(rate));
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // The cutoff falls from 4700 Hz towards 200 Hz, retuned every 32 samples while the filter
        // keeps its state.
        if (i % 32 == 0) dark.SetCutoff(float(200.0 + 4500.0 * std::exp(-t / 0.18)), float(rate)); // darkens as it dies
        double hz = 32.0 + 60.0 * std::exp(-t / 0.25);
        phase += TWO_PI * hz / rate;
        float w = noise.Next();
        float attack = float(std::min(1.0, t / 0.004));
        float thump = 0.9f * float(std::sin(phase)) * float(std::exp(-t / 0.4));
        float blast = 1.1f * dark.Lowpass(w) * float(std::exp(-t / 0.45));
        float roll = 1.8f * rumble.Process(w) * float(std::exp(-t / 0.7));
        // The chance is per sample, so 0.6 s at 22050 Hz gives about 53 pops, and a higher rate
        // gives more. The second draw happens just on a hit, which shifts the noise that follows.
        float crackle = t < 0.6 && noise.Uniform(0, 1) < 0.004f ? noise.Uniform(-0.5f, 0.5f) : 0.0f;
        out[i] = attack * (thump + blast + roll) + crackle * float(std::exp(-t / 0.2));
    }
    FadeEdges(out, 0, Samples(0.1, rate));
    Normalize(out, 0.95f);
    return out;
}

std::vector<float> Hit(int rate, uint32_t seed) {
    size_t n = Samples(0.5, rate);
    std::vector<float> out(n);
    Noise noise(seed);
    // Inharmonic partials of a struck plate; higher ones die faster.
    const double partials[] = {523.0, 1187.0, 1769.0, 2593.0, 3371.0, 4410.0};
    const double taus[] = {0.16, 0.11, 0.08, 0.06, 0.045, 0.03};
    const float amps[] = {0.8f, 0.6f, 0.5f, 0.35f, 0.25f, 0.2f};
    double phases[6];
    for (double& p : phases) p = noise.Uniform(0.0f, float(TWO_PI));
    Biquad click;
    click.Set(Biquad::HIGHPASS, 2000.0f, 0.7f, float(rate));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        float v = 0.0f;
        for (int k = 0; k < 6; ++k) v += amps[k] * Sine(partials[k], t, phases[k]) * float(std::exp(-t / taus[k]));
        v += 1.2f * click.Process(noise.Next()) * float(std::exp(-t / 0.004));
        // Random phases let the partials start away from zero, so this half-millisecond rise
        // prevents a click.
        out[i] = v * float(std::min(1.0, t / 0.0005));
    }
    FadeEdges(out, 0, Samples(0.02, rate));
    Normalize(out, 0.9f);
    return out;
}

std::vector<float> MissileWarning(int rate, uint32_t) {
    // Ten beeps a second, alternating low and high: 70 ms tone, 30 ms gap.
    std::vector<float> out(Samples(0.8, rate));
    // The last beep ends at 0.77 s, leaving the usual 30 ms gap, so repeating the clip keeps the
    // rhythm.
    for (int b = 0; b < 8; ++b)
        AddBeep(out, rate, b * 0.1, 0.07, b % 2 ? WARNING_HIGH_HZ : WARNING_LOW_HZ, 0.6f);
    Normalize(out, 0.8f);
    return out;
}

std::vector<float> LockTone(int rate, uint32_t) {
    size_t n = Samples(1.0, rate); // 1600 whole cycles: seamless
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = Buzz(LOCK_TONE_HZ, double(i) / rate);
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> SeekingTone(int rate, uint32_t) {
    std::vector<float> out(Samples(0.5, rate));
    // Starts 0.25 s apart in a 0.5 s loop leave 150 ms of silence after both beeps, so the spacing
    // stays even across the seam.
    AddBeep(out, rate, 0.0, 0.1, SEEKING_TONE_HZ, 0.6f);
    AddBeep(out, rate, 0.25, 0.1, SEEKING_TONE_HZ, 0.6f);
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> TypeClick(int rate, uint32_t seed) {
    // Long enough (with its quiet tail) that a repeat every clip length
    // matches a typewriter's pace of about ten keys a second.
    std::vector<float> out(Samples(0.09, rate));
    Noise noise(seed);
    Biquad hp, ping;
    hp.Set(Biquad::HIGHPASS, 1500.0f, 0.7f, float(rate));
    ping.Set(Biquad::BANDPASS, 2600.0f, 6.0f, float(rate));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        float w = noise.Next();
        // One noise sample drives both filters: the high-pass gives the snap, while the narrow
        // band-pass rings on a little longer at 2600 Hz.
        out[i] = hp.Process(w) * float(std::exp(-t / 0.0025)) + 3.0f * ping.Process(w) * float(std::exp(-t / 0.006));
    }
    FadeEdges(out, Samples(0.0005, rate), Samples(0.01, rate));
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> MenuClick(int rate, uint32_t seed) {
    std::vector<float> out(Samples(0.06, rate));
    Noise noise(seed);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        // The sine carries the click, and the noise is gone within a few milliseconds, adding just
        // a sharp edge to its start.
        out[i] = Sine(1800.0, t) * float(std::exp(-t / 0.01)) + 0.5f * noise.Next() * float(std::exp(-t / 0.0015));
    }
    FadeEdges(out, Samples(0.0005, rate), Samples(0.01, rate));
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> Rain(int rate, uint32_t seed) {
    const double LOOP = 3.0;
    size_t n = Samples(LOOP, rate);
    Noise noise(seed);
    std::vector<float> white = noise.Buffer(n), out(n);
    Biquad hp, lp;
    hp.Set(Biquad::HIGHPASS, 500.0f, 0.7f, float(rate));
    // At the lowest rate, 8000 Hz, Biquad::Set holds this cutoff to 3600 Hz, below half the rate.
    lp.Set(Biquad::LOWPASS, 6000.0f, 0.7f, float(rate));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float v = 0.1f * lp.Process(hp.Process(white[i]));
            if (pass == 1) out[i] = v;
        }
    // Droplets: about 60 a second, each a tiny resonant tick at its own pitch.
    int drops = int(60 * LOOP);
    for (int k = 0; k < drops; ++k) {
        size_t at = size_t(noise.Uniform(0.0f, float(n - 1)));
        float amp = noise.Uniform(0.05f, 1.0f);
        amp = amp * amp; // mostly faint, a few close ones
        Biquad ring;
        ring.Set(Biquad::BANDPASS, noise.Uniform(1800.0f, 5500.0f), 8.0f, float(rate));
        std::vector<float> drop(Samples(0.02, rate));
        for (size_t i = 0; i < drop.size(); ++i) {
            double t = double(i) / rate;
            // Eight noise samples strike the filter, and what follows is its own ringing. Feeding
            // noise throughout would turn the tick into a hiss.
            float exc = i < 8 ? noise.Next() : 0.0f;
            drop[i] = amp * 6.0f * ring.Process(exc) * float(std::exp(-t / 0.004));
        }
        AddWrapped(out, at, drop);
    }
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> Wind(int rate, uint32_t seed) {
    const double LOOP = 4.0;
    size_t n = Samples(LOOP, rate);
    Noise noise(seed);
    std::vector<float> white = noise.Buffer(n), out(n);
    Biquad band, body;
    body.Set(Biquad::LOWPASS, 300.0f, 0.7f, float(rate));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate;
            // In 4 s the drifts make 1, 3, 2 and 5 whole cycles, so pitch and level meet at the
            // seam. The band stays within 200 to 1200 Hz, and gust within 0.5 to 1.
            if (i % 32 == 0) {
                // Gusts: the band and the level drift with periods that divide the loop.
                double hz = 700.0 + 350.0 * Sine(0.25, t) + 150.0 * Sine(0.75, t, 1.0);
                band.Set(Biquad::BANDPASS, float(hz), 1.4f, float(rate));
            }
            float gust = 0.75f + 0.2f * Sine(0.5, t, 0.3) + 0.05f * Sine(1.25, t);
            float v = gust * (1.5f * band.Process(white[i]) + 0.8f * body.Process(white[i]));
            if (pass == 1) out[i] = v;
        }
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> SwitchCue(int rate, uint32_t) {
    std::vector<float> out(Samples(0.18, rate));
    AddBeep(out, rate, 0.0, 0.06, 900.0, 0.6f);
    // Starts 30 ms after the first blip ends, at 1.5 times its pitch.
    AddBeep(out, rate, 0.09, 0.06, 1350.0, 0.6f);
    Normalize(out, 0.6f);
    return out;
}

std::vector<float> Notify(int rate, uint32_t) {
    std::vector<float> out(Samples(0.45, rate));
    const double notes[] = {880.0, 1318.5};
    for (int k = 0; k < 2; ++k) {
        size_t s0 = Samples(k * 0.12, rate);
        // Added with += because the first note is still at about 37% of its level when the second
        // starts at 0.12 s. Time is counted from s0, so both notes get the same attack and decay.
        for (size_t i = s0; i < out.size(); ++i) {
            double t = double(i - s0) / rate;
            float env = float(std::min(1.0, t / 0.003) * std::exp(-t / 0.12));
            out[i] += env * (Sine(notes[k], t) + 0.25f * Sine(2 * notes[k], t) + 0.1f * Sine(3.01 * notes[k], t));
        }
    }
    FadeEdges(out, 0, Samples(0.03, rate));
    Normalize(out, 0.6f);
    return out;
}

} // namespace content::synth
