#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// Permutation of 0..255, shuffled at compile time with a fixed seed and
// doubled so corner look-ups need no wrapping.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        int j = static_cast<int>(s % static_cast<std::uint32_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<std::uint8_t, 512> PERM = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot of one of eight gradients (axes and diagonals) with (x, y).
float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Wraps into [0, 256) so the integer cell fits any int and stays precise.
float Wrap256(float v) {
    float r = v - std::floor(v / 256.0f) * 256.0f;
    return r >= 256.0f ? 0.0f : r;
}
} // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    x = Wrap256(x);
    y = Wrap256(y);
    float fx = std::floor(x);
    float fy = std::floor(y);
    int xi = static_cast<int>(fx) & 255;
    int yi = static_cast<int>(fy) & 255;
    x -= fx;
    y -= fy;
    float u = Fade(x);
    float v = Fade(y);
    int a = PERM[xi] + yi;
    int b = PERM[xi + 1] + yi;
    float n = Lerp(Lerp(Grad(PERM[a], x, y), Grad(PERM[b], x - 1.0f, y), u),
                   Lerp(Grad(PERM[a + 1], x, y - 1.0f), Grad(PERM[b + 1], x - 1.0f, y - 1.0f), u), v);
    // n is within [-1, 1] in theory; the clamp guards rounding.
    float r = 0.5f + 0.5f * n;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

} // namespace engine
