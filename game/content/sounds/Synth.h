#pragma once
// Small building blocks for the game's synthesised sounds: seeded noise,
// one-pole and biquad filters, envelopes, and helpers that make loops
// seamless (filters run twice over a periodic input so the end of the loop
// flows into its start).

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Random.h"

namespace content::synth {

inline constexpr double TWO_PI = 6.283185307179586;

// White noise in -1..1 from a seeded stream.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_Rng(seed) {}
    float Next() { return float(int32_t(m_Rng.NextUInt())) * (1.0f / 2147483648.0f); }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * float(m_Rng.NextUInt() >> 8) * (1.0f / 16777216.0f); }
    std::vector<float> Buffer(size_t n) {
        std::vector<float> b(n);
        for (float& x : b) x = Next();
        return b;
    }

private:
    engine::Rng m_Rng;
};

struct OnePole {
    float a = 1.0f, y = 0.0f;
    void SetCutoff(float hz, float rate) { a = 1.0f - std::exp(float(-TWO_PI) * hz / rate); }
    float Lowpass(float x) { return y += a * (x - y); }
    float Highpass(float x) { return x - Lowpass(x); }
};

// Second-order filter (RBJ cookbook), direct form I.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    enum Kind { LOWPASS, HIGHPASS, BANDPASS };
    void Set(Kind kind, float hz, float q, float rate) {
        double w0 = TWO_PI * std::fmin(hz, rate * 0.45f) / rate;
        double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        double nb0, nb1, nb2;
        if (kind == LOWPASS) { nb0 = (1 - c) / 2; nb1 = 1 - c; nb2 = (1 - c) / 2; }
        else if (kind == HIGHPASS) { nb0 = (1 + c) / 2; nb1 = -(1 + c); nb2 = (1 + c) / 2; }
        else { nb0 = alpha; nb1 = 0; nb2 = -alpha; }
        b0 = float(nb0 / a0); b1 = float(nb1 / a0); b2 = float(nb2 / a0);
        a1 = float(-2.0 * c / a0); a2 = float((1.0 - alpha) / a0);
    }
    float Process(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x;
        y2 = y1; y1 = y;
        return y;
    }
};

inline float Sine(double hz, double t, double phase = 0.0) { return float(std::sin(TWO_PI * hz * t + phase)); }

// Scales so the largest magnitude is `peak`.
inline void Normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float x : s) m = std::fmax(m, std::fabs(x));
    if (m > 0.0f)
        for (float& x : s) x *= peak / m;
}

// Adds `src` into `dst` from `start`, wrapping past the end (for loops).
inline void AddWrapped(std::vector<float>& dst, size_t start, const std::vector<float>& src) {
    if (dst.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i];
}

// Short linear ramps at both ends of a one-shot, so it starts and stops without a click.
inline void FadeEdges(std::vector<float>& s, size_t in, size_t out) {
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

} // namespace content::synth
