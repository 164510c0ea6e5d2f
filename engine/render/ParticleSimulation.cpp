/*
 * Stores particles in parallel arrays, moves them over time and writes them out as render
 * instances. Live particles fill slots 0 to m_Count - 1 without gaps; Add appends at the end and
 * Remove fills a hole with the last particle, so an index does not identify a particle for long.
 * SetCapacity has to make room before Add can succeed. Advance ages, removes and moves the
 * particles, and Fill then reads them, using the cached tables from LifetimeTables for colour and
 * size over age.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSimulation::SetCapacity(size_t capacity) {
    if (capacity == m_Capacity) return;
    for (auto* v : {&m_PX, &m_PY, &m_PZ, &m_VX, &m_VY, &m_VZ, &m_Age, &m_Lifetime, &m_Size, &m_Rotation}) {
        v->resize(capacity);
        v->shrink_to_fit();
    }
    m_Color.resize(capacity);
    m_Color.shrink_to_fit();
    // The sort indices are sized with the particles, so Fill can order a full system without
    // allocating.
    m_Order.resize(capacity);
    m_Order.shrink_to_fit();
    m_Capacity = capacity;
    // Shrinking drops the particles in the highest slots, whatever their age.
    m_Count = std::min(m_Count, capacity);
}

bool ParticleSimulation::Add(const NewParticle& p) {
    // Written as a negated comparison so that a NaN age or lifetime is refused too. With ages from
    // 0 up, this also keeps the lifetime above zero for the division in Fill.
    if (m_Count >= m_Capacity || !(p.age < p.lifetime)) return false;
    size_t i = m_Count++;
    m_PX[i] = p.position.x;
    m_PY[i] = p.position.y;
    m_PZ[i] = p.position.z;
    m_VX[i] = p.velocity.x;
    m_VY[i] = p.velocity.y;
    m_VZ[i] = p.velocity.z;
    m_Age[i] = p.age;
    m_Lifetime[i] = p.lifetime;
    m_Size[i] = p.size;
    m_Rotation[i] = p.rotation;
    m_Color[i] = p.color;
    return true;
}

// Requires i to be below m_Count. The order of particles changes, so a loop that removes must look
// at slot i again before moving on.
void ParticleSimulation::Remove(size_t i) {
    size_t last = --m_Count;
    if (i == last) return;
    m_PX[i] = m_PX[last];
    m_PY[i] = m_PY[last];
    m_PZ[i] = m_PZ[last];
    m_VX[i] = m_VX[last];
    m_VY[i] = m_VY[last];
    m_VZ[i] = m_VZ[last];
    m_Age[i] = m_Age[last];
    m_Lifetime[i] = m_Lifetime[last];
    m_Size[i] = m_Size[last];
    m_Rotation[i] = m_Rotation[last];
    m_Color[i] = m_Color[last];
}

void ParticleSimulation::Advance(float dt, const Vector3& acceleration, const ParticleLimitVelocityModule& limits) {
    if (dt <= 0.0f || m_Count == 0) return;
    // Ages first: the dead leave before they are moved.
    for (size_t i = 0; i < m_Count;) {
        m_Age[i] += dt;
        if (m_Age[i] >= m_Lifetime[i]) Remove(i); // the swapped-in particle is looked at next
        else ++i;
    }
    // Read after the removals, so the loops below cover survivors only. Velocity is updated before
    // position, so each move uses the new velocity.
    const size_t n = m_Count;
    const float ax = acceleration.x * dt, ay = acceleration.y * dt, az = acceleration.z * dt;
    if (ax != 0.0f || ay != 0.0f || az != 0.0f) {
        for (size_t i = 0; i < n; ++i) {
            m_VX[i] += ax;
            m_VY[i] += ay;
            m_VZ[i] += az;
        }
    }
    if (limits.enabled) {
        // The exponential makes drag independent of frame rate: two steps of dt / 2 slow a
        // particle as much as one of dt.
        const float drag = limits.drag > 0.0f ? std::exp(-limits.drag * dt) : 1.0f;
        // The share of excess speed kept in this step. With dampen 0.5 and dt 1/60 it is about
        // 0.71, so a speed of 9 over a limit of 5 drops to about 7.8.
        const float keep = std::pow(std::clamp(1.0f - limits.dampen, 0.0f, 1.0f), dt * 30.0f);
        const float limit = std::max(0.0f, limits.limit);
        for (size_t i = 0; i < n; ++i) {
            float vx = m_VX[i] * drag, vy = m_VY[i] * drag, vz = m_VZ[i] * drag;
            float speed = std::sqrt(vx * vx + vy * vy + vz * vz);
            // The limit is at least 0, so a speed above it is never zero and the division is
            // sound. Scaling all three components keeps the direction.
            if (speed > limit && keep < 1.0f) {
                float k = (limit + (speed - limit) * keep) / speed;
                vx *= k;
                vy *= k;
                vz *= k;
            }
            m_VX[i] = vx;
            m_VY[i] = vy;
            m_VZ[i] = vz;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        m_PX[i] += m_VX[i] * dt;
        m_PY[i] += m_VY[i] * dt;
        m_PZ[i] += m_VZ[i] * dt;
    }
}

namespace {
bool SameKeys(const std::vector<Keyframe>& a, const std::vector<Keyframe>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].time != b[i].time || a[i].value != b[i].value || a[i].inTangent != b[i].inTangent ||
            a[i].outTangent != b[i].outTangent)
            return false;
    return true;
}
} // namespace

const Color* ParticleSimulation::LifetimeTables::Colors(const ParticleColorOverLifetimeModule& m) {
    if (!m.enabled) return nullptr;
    // The tables are re-evaluated only when the keys differ from the stored copy. The flag forces
    // the first fill, since an empty key list would otherwise match the initial empty copy.
    if (!m_HasColors || m.color.colorKeys != m_ColorKeys || m.color.alphaKeys != m_AlphaKeys) {
        m_ColorKeys = m.color.colorKeys;
        m_AlphaKeys = m.color.alphaKeys;
        // Runs to SIZE inclusive, giving SIZE + 1 entries so that the last interval has an upper
        // end.
        for (int i = 0; i <= SIZE; ++i) m_Colors[i] = m.color.Evaluate(static_cast<float>(i) / SIZE);
        m_HasColors = true;
    }
    return m_Colors;
}

const float* ParticleSimulation::LifetimeTables::Sizes(const ParticleSizeOverLifetimeModule& m) {
    if (!m.enabled) return nullptr;
    if (!m_HasSizes || !SameKeys(m.size.Keys(), m_SizeKeys)) {
        m_SizeKeys = m.size.Keys();
        for (int i = 0; i <= SIZE; ++i) m_Sizes[i] = m.size.Evaluate(static_cast<float>(i) / SIZE);
        m_HasSizes = true;
    }
    return m_Sizes;
}

// Writes one instance per live particle, so `out` needs room for m_Count of them. A null table
// leaves that property unchanged over age. The matrix affects positions only; size is scaled by
// sizeScale.
size_t ParticleSimulation::Fill(ParticleInstance* out, const Matrix4& toWorld, float sizeScale, const Color* colorTable,
                                const float* sizeTable, ParticleSystemSortMode sort) {
    const size_t n = m_Count;
    const bool ordered = sort == ParticleSystemSortMode::OldestInFront || sort == ParticleSystemSortMode::YoungestInFront;
    if (ordered) {
        for (size_t i = 0; i < n; ++i) m_Order[i] = static_cast<uint32_t>(i);
        // Drawn later is in front: oldest in front draws the youngest first.
        const bool oldestLast = sort == ParticleSystemSortMode::OldestInFront;
        // Only indices are sorted, so the particle arrays stay in place. Slot order cannot stand
        // in for age because Remove reshuffles it.
        std::sort(m_Order.begin(), m_Order.begin() + static_cast<std::ptrdiff_t>(n), [&](uint32_t a, uint32_t b) {
            return oldestLast ? m_Age[a] < m_Age[b] : m_Age[a] > m_Age[b];
        });
    }
    constexpr float SCALE = static_cast<float>(LifetimeTables::SIZE);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = ordered ? m_Order[k] : k;
        ParticleInstance& p = out[k];
        const Vector4 w = toWorld * Vector4(m_PX[i], m_PY[i], m_PZ[i], 1.0f);
        p.position = Vector3(w);
        // Table position, interpolated between the two nearest entries.
        const float x = std::clamp(m_Age[i] / m_Lifetime[i], 0.0f, 1.0f) * SCALE;
        // At the end of life x equals SIZE; capping j at SIZE - 1 makes f 1, which reads the last
        // entry without going past it.
        const int j = std::min(static_cast<int>(x), LifetimeTables::SIZE - 1);
        const float f = x - static_cast<float>(j);
        float size = m_Size[i] * sizeScale;
        if (sizeTable) size *= sizeTable[j] + (sizeTable[j + 1] - sizeTable[j]) * f;
        p.size = size;
        Color c = m_Color[i];
        if (colorTable) {
            const Color& a = colorTable[j];
            const Color& b = colorTable[j + 1];
            c.r *= a.r + (b.r - a.r) * f;
            c.g *= a.g + (b.g - a.g) * f;
            c.b *= a.b + (b.b - a.b) * f;
            c.a *= a.a + (b.a - a.a) * f;
        }
        p.color = c;
        p.rotation = m_Rotation[i];
    }
    return n;
}

} // namespace engine
