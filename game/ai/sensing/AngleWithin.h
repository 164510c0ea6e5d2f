#pragma once
// engine::Angle(from, to) <= limitDegrees, with the same answer, but the
// arc cosine is taken only for directions within a hair of the limit: the
// sensing tests run for every pair of fighters every frame.

#include <cmath>

#include "engine/math/Math.h"

namespace ai_sensing {

// engine::Angle calls a direction this short zero.
constexpr float TINY_DENOMINATOR = 1e-15f;

// A limit with its cosine bounds worked out once.
class AngleLimit {
public:
    explicit AngleLimit(float degrees) : m_Degrees(degrees) {
        // 0.05 degrees either side is far beyond float acos error, so outside
        // this band the cosine alone decides.
        if (degrees > 0.1f && degrees < 179.9f) {
            m_CosInside = static_cast<float>(std::cos((degrees - 0.05) * M_PI / 180.0));
            m_CosOutside = static_cast<float>(std::cos((degrees + 0.05) * M_PI / 180.0));
            m_Fast = true;
        }
    }

    bool Contains(const engine::Vector3& from, const engine::Vector3& to) const {
        if (!m_Fast) return engine::Angle(from, to) <= m_Degrees;
        const float denominator = std::sqrt(engine::SqrMagnitude(from) * engine::SqrMagnitude(to));
        if (denominator < TINY_DENOMINATOR) return 0.0f <= m_Degrees;
        const float d = engine::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
        if (d >= m_CosInside) return true;
        if (d <= m_CosOutside) return false;
        return engine::Angle(from, to) <= m_Degrees;
    }

private:
    float m_Degrees;
    float m_CosInside = 1.0f, m_CosOutside = -1.0f;
    bool m_Fast = false;
};

} // namespace ai_sensing
