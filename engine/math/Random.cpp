#include "engine/math/Random.h"

#include <cmath>

namespace engine {

// Constant-initialised, so other static initialisers may already draw from it.
constinit Rng Random::ms_rng;

namespace {
constexpr float TWO_PI = 6.28318530717958647692f;
}

void Rng::SetState(const State& state) {
    if (state == State{})
        InitState(DEFAULT_SEED);
    else
        m_state = state;
}

std::uint32_t Rng::NextUInt() {
    // xorshift128 (Marsaglia 2003).
    std::uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ t ^ (t >> 8);
    return m_state.s3;
}

float Rng::ToUnitFloat(std::uint32_t bits) {
    // The top 23 bits over 2^23 - 1: evenly spaced steps, both ends exact.
    return static_cast<float>(bits >> 9) * (1.0f / 8388607.0f);
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps a 32-bit draw onto [0, span) without a division.
    std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

float Rng::Range(float a, float b) {
    float t = Value();
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    float r = a * (1.0f - t) + b * t;
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

float Rng::Value() { return ToUnitFloat(NextUInt()); }

Vector3 Rng::InsideUnitSphere() {
    // Rejection from the cube: exact uniformity, ~1.9 tries on average.
    for (;;) {
        // x, then y, then z: a braced list fixes the order of the draws,
        // which a parenthesised argument list leaves to the compiler.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Rng::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Rng::OnUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere.
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, TWO_PI);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return glm::normalize(Vector3(r * std::cos(phi), r * std::sin(phi), z));
}

Quaternion Rng::RotationUniform() {
    // Shoemake, "Uniform random rotations" (Graphics Gems III).
    float u1 = Value();
    float u2 = Range(0.0f, TWO_PI);
    float u3 = Range(0.0f, TWO_PI);
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

} // namespace engine
