#pragma once
// The particle store of one system: fixed-capacity structure-of-arrays
// buffers, so a frame's update touches contiguous floats and allocates
// nothing. Capacity changes only when asked (maxParticles changed).
// Positions and velocities are in the system's simulation space.

#include <cstddef>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleModules.h"

namespace engine {

class ParticleSimulation {
public:
    struct NewParticle {
        Vector3 position{0};
        Vector3 velocity{0};
        float lifetime = 1.0f;
        float age = 0.0f;
        float size = 1.0f;
        float rotation = 0.0f; // radians
        Color color = Color::White();
    };

    // Resizes the buffers; keeps the first min(count, capacity) particles.
    void SetCapacity(size_t capacity);
    size_t Capacity() const { return m_Capacity; }
    size_t Count() const { return m_Count; }
    void Clear() { m_Count = 0; }

    // Returns false (adding nothing) when full or the particle is already dead.
    bool Add(const NewParticle& p);

    // Ages every particle by dt, removes those past their lifetime, then
    // applies `acceleration` (gravity, in simulation space), the velocity
    // limits and moves them.
    void Advance(float dt, const Vector3& acceleration, const ParticleLimitVelocityModule& limits);

    // Colour and size over normalised age, sampled into tables: the
    // per-particle cost is one table read instead of a gradient and a curve
    // evaluation. Rebuilt only when the module's keys change.
    class LifetimeTables {
    public:
        static constexpr int SIZE = 128;
        // Null when the module is off.
        const Color* Colors(const ParticleColorOverLifetimeModule& m);
        const float* Sizes(const ParticleSizeOverLifetimeModule& m);

    private:
        std::vector<GradientColorKey> m_ColorKeys;
        std::vector<GradientAlphaKey> m_AlphaKeys;
        std::vector<Keyframe> m_SizeKeys;
        bool m_HasColors = false, m_HasSizes = false;
        Color m_Colors[SIZE + 1];
        float m_Sizes[SIZE + 1];
    };

    // Writes the drawable particles: positions through `toWorld`, sizes
    // times `sizeScale`, colours and sizes over lifetime from the tables
    // (null: off), in the order `sort` asks. `out` must hold Count()
    // entries. Returns the count.
    size_t Fill(ParticleInstance* out, const Matrix4& toWorld, float sizeScale, const Color* colorTable,
                const float* sizeTable, ParticleSystemSortMode sort);

    // Read access (simulation space), for tests and tools.
    Vector3 Position(size_t i) const { return {m_PX[i], m_PY[i], m_PZ[i]}; }
    Vector3 Velocity(size_t i) const { return {m_VX[i], m_VY[i], m_VZ[i]}; }
    float Age(size_t i) const { return m_Age[i]; }
    float Lifetime(size_t i) const { return m_Lifetime[i]; }

private:
    void Remove(size_t i); // swap with the last

    size_t m_Capacity = 0;
    size_t m_Count = 0;
    std::vector<float> m_PX, m_PY, m_PZ, m_VX, m_VY, m_VZ;
    std::vector<float> m_Age, m_Lifetime, m_Size, m_Rotation;
    std::vector<Color> m_Color;
    std::vector<uint32_t> m_Order; // scratch for sorted fills
};

} // namespace engine
