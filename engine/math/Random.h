#pragma once
// Deterministic random numbers. Runs with the same seed draw the same
// sequence on every platform and library version (xorshift128 with our own
// range mapping; no <random> distributions).

#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

// A private random stream, for systems that must not disturb (or be
// disturbed by) the global one.
class Rng {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    static constexpr std::uint32_t DEFAULT_SEED = 0x5EED1234u;

    constexpr explicit Rng(std::uint32_t seed = DEFAULT_SEED) { InitState(seed); }

    constexpr void InitState(std::uint32_t seed) {
        // Spread the seed over the four words with the Mersenne Twister's
        // initialisation multiplier; never all zero because of the +1.
        m_state.s0 = seed;
        m_state.s1 = m_state.s0 * 1812433253u + 1u;
        m_state.s2 = m_state.s1 * 1812433253u + 1u;
        m_state.s3 = m_state.s2 * 1812433253u + 1u;
    }
    State GetState() const { return m_state; }
    // A state of all zeros would stick at zero; it is replaced by the default seed.
    void SetState(const State& state);

    // Next raw 32-bit output.
    std::uint32_t NextUInt();

    // Integer in [min, max): max excluded; min when max <= min.
    int Range(int min, int max);
    // Float in [min, max] with both ends reachable; order of the ends does not matter.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();

    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    // Uniformly distributed rotation.
    Quaternion RotationUniform();

    // Maps a raw 32-bit draw to [0, 1]: 0 gives 0, all ones gives 1.
    static float ToUnitFloat(std::uint32_t bits);

private:
    State m_state;
};

// The game's shared stream. It starts from Rng::DEFAULT_SEED, so a run that
// never seeds it is still repeatable.
class Random {
public:
    static void InitState(std::uint32_t seed) { ms_rng.InitState(seed); }
    static Rng::State GetState() { return ms_rng.GetState(); }
    static void SetState(const Rng::State& state) { ms_rng.SetState(state); }

    static int Range(int min, int max) { return ms_rng.Range(min, max); }
    static float Range(float min, float max) { return ms_rng.Range(min, max); }
    static float Value() { return ms_rng.Value(); }
    static Vector3 InsideUnitSphere() { return ms_rng.InsideUnitSphere(); }
    static Vector2 InsideUnitCircle() { return ms_rng.InsideUnitCircle(); }
    static Vector3 OnUnitSphere() { return ms_rng.OnUnitSphere(); }
    static Quaternion RotationUniform() { return ms_rng.RotationUniform(); }

private:
    static Rng ms_rng;
};

} // namespace engine
