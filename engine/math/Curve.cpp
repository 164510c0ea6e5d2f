/*
 * Builds a list of keys with finite, strictly increasing times and interpolates between them with
 * cubics. Construction filters and sorts first; automatic tangents follow once the keys are in
 * place, since each depends on its neighbours. AddKey keeps the order by inserting at the sorted
 * position. Evaluate relies on that order for its binary search and for a non-zero time step
 * between keys.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Finite(float f) { return std::isfinite(f); }

// Sorts by time and drops non-finite entries and repeated times (first wins).
template <typename T, typename TimeOf>
void SortUnique(std::vector<T>& v, TimeOf timeOf) {
    // NaN times must go before the sort, as they compare false with everything and would break the
    // ordering it requires.
    std::erase_if(v, [&](const T& e) { return !Finite(timeOf(e)); });
    // Stability keeps equal times in input order, so unique retains the first: (1,5), (0,2), (1,9)
    // becomes (0,2), (1,5).
    std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return timeOf(a) < timeOf(b); });
    v.erase(std::unique(v.begin(), v.end(), [&](const T& a, const T& b) { return timeOf(a) == timeOf(b); }),
            v.end());
}
} // namespace

Curve::Curve(std::initializer_list<std::pair<float, float>> points) {
    SetPoints(std::vector<std::pair<float, float>>(points));
}

Curve::Curve(const std::vector<std::pair<float, float>>& points) { SetPoints(points); }

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)), m_autoTangents(false) {
    // Bad values go before duplicates are resolved, so a NaN entry cannot displace a finite one at
    // the same time. Tangents are left alone because an infinite one marks a step.
    std::erase_if(m_keys, [](const Keyframe& k) { return !Finite(k.value); });
    SortUnique(m_keys, [](const Keyframe& k) { return k.time; });
}

void Curve::SetPoints(std::vector<std::pair<float, float>> points) {
    std::erase_if(points, [](const auto& p) { return !Finite(p.second); });
    SortUnique(points, [](const auto& p) { return p.first; });
    m_keys.clear();
    m_keys.reserve(points.size());
    for (const auto& [t, v] : points) m_keys.push_back({t, v, 0.0f, 0.0f});
    for (int i = 0; i < KeyCount(); ++i) AutoTangent(i);
}

void Curve::AutoTangent(int i) {
    const int n = KeyCount();
    Keyframe& k = m_keys[i];
    float slope = 0.0f;
    if (n >= 2) {
        if (i == 0) {
            slope = (m_keys[1].value - k.value) / (m_keys[1].time - k.time);
        } else if (i == n - 1) {
            slope = (k.value - m_keys[i - 1].value) / (k.time - m_keys[i - 1].time);
        } else {
            const Keyframe& a = m_keys[i - 1];
            const Keyframe& b = m_keys[i + 1];
            float before = (k.value - a.value) / (k.time - a.time);
            float after = (b.value - k.value) / (b.time - k.time);
            // The product is positive only when both slopes are non-zero and share a sign; peaks,
            // dips and flat stretches keep slope 0.
            if (before * after > 0.0f) {
                slope = (b.value - a.value) / (b.time - a.time);
                // For keys (0,0), (1,1), (2,11) the slopes are 1 and 10. The neighbour slope of
                // 5.5 is cut to 3 times 1, giving 3.
                float limit = 3.0f * std::min(std::fabs(before), std::fabs(after));
                slope = std::clamp(slope, -limit, limit);
            }
        }
    }
    k.inTangent = slope;
    k.outTangent = slope;
}

int Curve::AddKey(float time, float value) {
    if (!Finite(time) || !Finite(value)) return -1;
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == time) return -1;
    // Taken before the insert, which can reallocate and invalidate the iterator.
    int index = static_cast<int>(it - m_keys.begin());
    m_keys.insert(it, Keyframe{time, value, 0.0f, 0.0f});
    AutoTangent(index);
    // Only the adjacent keys have gained a new neighbour; tangents further away do not change.
    if (m_autoTangents) {
        if (index > 0) AutoTangent(index - 1);
        if (index + 1 < KeyCount()) AutoTangent(index + 1);
    }
    return index;
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (!(time > m_keys.front().time)) return m_keys.front().value; // also NaN
    if (time >= m_keys.back().time) return m_keys.back().value;
    // First key strictly after time; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Times at or beyond either end have returned already, so both keys exist.
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    float dt = k1.time - k0.time;
    // Tangents are slopes per unit time; multiplying by dt converts them to the 0..1 range of s.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    if (!Finite(m0) || !Finite(m1)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite weights: at s = 0 only h00 is 1, at s = 1 only h01, so the curve meets both keys.
    // For (0,0) and (2,4) with slopes of 2, time 1 gives s = 0.5 and a result of 2.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

} // namespace engine
