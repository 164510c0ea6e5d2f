// The music loop: 16 bars of a driving minor-key theme at 128 beats a
// minute, made of a soft chord pad, a pulsing bass, an arpeggio and a light
// drum kit. Every voice adds its notes wrapped round the loop's end, so a
// note ringing over the seam carries on at the start: the loop is seamless.

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "game/content/sounds/Synth.h"
#include "game/content/sounds/SynthClips.h"

namespace content::synth {

namespace {

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

size_t At(double seconds, int rate) { return size_t(std::lround(seconds * rate)); }

// A note of `hz` from `start` for `length` seconds, shaped by an attack and
// an exponential release; `timbre` picks the voice.
enum class Timbre { Pad, Bass, Pluck };

// One rendered note; the loop repeats few distinct notes many times.
std::vector<float> RenderNote(int rate, double length, double hz, float amp, Timbre timbre) {
    const double release = timbre == Timbre::Pad ? 0.35 : timbre == Timbre::Bass ? 0.08 : 0.06;
    const double attack = timbre == Timbre::Pad ? 0.25 : 0.004;
    const size_t n = At(length + release * 4.0, rate);
    std::vector<float> note(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        float env = float(std::min(1.0, t / attack));
        if (t > length) env *= float(std::exp(-(t - length) / release));
        float v = 0.0f;
        switch (timbre) {
        case Timbre::Pad: // two detuned voices of a few soft harmonics
            v = 0.5f * (Sine(hz, t) + 0.35f * Sine(2 * hz, t) + 0.15f * Sine(3 * hz, t)) +
                0.5f * (Sine(hz * 1.004, t, 1.1) + 0.3f * Sine(2 * hz * 1.004, t, 0.3));
            break;
        case Timbre::Bass: // round and punchy
            v = Sine(hz, t) + 0.45f * Sine(2 * hz, t) + 0.2f * Sine(3 * hz, t);
            env *= float(0.6 + 0.4 * std::exp(-t / 0.09));
            break;
        case Timbre::Pluck: // bright, decaying
            v = (Sine(hz, t) + 0.5f * Sine(2 * hz, t, 0.5) + 0.25f * Sine(4 * hz, t)) * float(std::exp(-t / 0.22));
            break;
        }
        note[i] = amp * env * v;
    }
    return note;
}

using NoteKey = std::tuple<int, double, double, float, int>;

void AddNote(std::map<NoteKey, std::vector<float>>& cache, std::vector<float>& out, int rate, double start,
             double length, double hz, float amp, Timbre timbre) {
    const NoteKey key{rate, length, hz, amp, static_cast<int>(timbre)};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, RenderNote(rate, length, hz, amp, timbre)).first;
    AddWrapped(out, At(start, rate), it->second);
}

void AddKick(std::vector<float>& out, int rate, double start, float amp) {
    std::vector<float> s(At(0.3, rate));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        phase += TWO_PI * (48.0 + 90.0 * std::exp(-t / 0.03)) / rate;
        s[i] = amp * float(std::sin(phase) * std::exp(-t / 0.11));
    }
    AddWrapped(out, At(start, rate), s);
}

void AddNoiseHit(std::vector<float>& out, int rate, double start, double decay, float amp, float cutoff,
                 Noise& noise) {
    std::vector<float> s(At(decay * 5.0, rate));
    OnePole hp;
    hp.SetCutoff(cutoff, float(rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = amp * hp.Highpass(noise.Next()) * float(std::exp(-t / decay));
    }
    AddWrapped(out, At(start, rate), s);
}

} // namespace

std::vector<float> MusicLoop(int rate, uint32_t seed) {
    const double beat = 60.0 / MUSIC_BPM;
    const double bar = 4.0 * beat;
    const int bars = MUSIC_BARS;
    std::vector<float> out(At(bar * bars, rate));
    Noise noise(seed);
    std::map<NoteKey, std::vector<float>> notes;

    // i - VI - III - VII in A minor, each chord two bars; the second half
    // climbs to iv - v for the turn back to the top.
    struct Chord {
        int root; // MIDI note of the bass
        int third, fifth;
    };
    const Chord progression[8] = {{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50},
                                  {45, 48, 52}, {41, 45, 48}, {50, 53, 57}, {52, 56, 59}};
    for (int b = 0; b < bars; ++b) {
        const Chord& c = progression[(b / 2) % 8];
        const double t0 = b * bar;
        // Pad: the chord an octave up, held through the bar.
        if (b % 2 == 0)
            for (int note : {c.root + 12, c.third + 12, c.fifth + 12})
                AddNote(notes, out, rate, t0, 2.0 * bar - 0.3, Midi(note), 0.10f, Timbre::Pad);
        // Bass: driving eighths on the root, an octave jump at the end of the bar.
        for (int e = 0; e < 8; ++e) {
            const int note = e == 7 ? c.root + 12 : c.root;
            AddNote(notes, out, rate, t0 + e * beat * 0.5, beat * 0.4, Midi(note), 0.22f, Timbre::Bass);
        }
        // Arpeggio: sixteenths up and down the chord, from bar 3 on.
        if (b >= 2) {
            const int arp[8] = {c.root + 24, c.third + 24, c.fifth + 24, c.root + 36,
                                c.fifth + 24, c.third + 24, c.root + 24, c.third + 24};
            for (int s = 0; s < 16; ++s)
                AddNote(notes, out, rate, t0 + s * beat * 0.25, beat * 0.18, Midi(arp[s % 8]), 0.07f, Timbre::Pluck);
        }
        // Drums: kick on every beat, snare on two and four, hats on the eighths.
        for (int q = 0; q < 4; ++q) {
            AddKick(out, rate, t0 + q * beat, 0.5f);
            if (q % 2 == 1) AddNoiseHit(out, rate, t0 + q * beat, 0.06, 0.28f, 900.0f, noise);
        }
        for (int e = 0; e < 8; ++e)
            AddNoiseHit(out, rate, t0 + e * beat * 0.5, 0.012, e % 2 ? 0.06f : 0.1f, 6000.0f, noise);
    }
    Normalize(out, 0.7f);
    return out;
}

} // namespace content::synth
