// The sensing cone test gives exactly engine::Angle's answer, also for
// directions right at the limit and for degenerate vectors.

#include <gtest/gtest.h>

#include <random>

#include "game/ai/sensing/AngleWithin.h"

namespace {

using engine::Vector3;

TEST(AngleWithin, AgreesWithAngleEverywhereIncludingTheEdge) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const float limits[] = {0.0f, 0.05f, 2.5f, 15.0f, 45.0f, 89.99f, 90.0f, 120.0f, 179.95f, 180.0f};
    for (float limit : limits) {
        SCOPED_TRACE(limit);
        const ai_sensing::AngleLimit cone(limit);
        const Vector3 f = engine::Normalized(Vector3(0.3f, -0.2f, 1.0f));
        for (int i = 0; i < 20000; ++i) {
            Vector3 v(u(rng), u(rng), u(rng));
            if (i % 2) {
                // Put half of them within a hair of the limit.
                const Vector3 side = engine::Normalized(glm::cross(f, v));
                const float a = glm::radians(limit + u(rng) * 0.1f);
                v = (f * std::cos(a) + glm::cross(side, f) * std::sin(a)) * (1.0f + 500.0f * std::abs(u(rng)));
            }
            ASSERT_EQ(cone.Contains(v, f), engine::Angle(v, f) <= limit) << v.x << " " << v.y << " " << v.z;
        }
        EXPECT_EQ(cone.Contains(Vector3(0.0f), f), engine::Angle(Vector3(0.0f), f) <= limit);
    }
}

} // namespace
