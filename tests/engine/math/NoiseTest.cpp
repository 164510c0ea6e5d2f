/*
 * Checks PerlinNoise by its behaviour rather than by stored samples: range, mean and spread over a
 * grid, small changes over small steps, and a fixed 0.5 for input that is not finite.
 */
#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(NoiseTest, StaysInRangeAveragesHalfAndVaries) {
    float lo = 1, hi = 0;
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            // The grid runs from -40 to about 30.9 in x and from -35 to about 22.2 in y, so
            // negative coordinates are covered too.
            float v = PerlinNoise(-40.0f + i * 0.2371f, -35.0f + j * 0.1913f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++count;
        }
    }
    EXPECT_NEAR(sum / count, 0.5, 0.03);
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(NoiseTest, ContinuousIncludingCellEdgesAndWrap) {
    const float step = 1e-3f;
    // Adding the step to 255.9995 crosses 256, and adding it to 7.999 reaches the edge at 8.
    for (float x : {0.0f, 0.5f, 1.0f, 7.999f, -3.0f, 255.9995f, 1000.25f}) {
        for (float y : {0.0f, 0.3f, 2.0f, -1.0f}) {
            float v = PerlinNoise(x, y);
            EXPECT_NEAR(PerlinNoise(x + step, y), v, 0.01f) << x << ", " << y;
            EXPECT_NEAR(PerlinNoise(x, y + step), v, 0.01f) << x << ", " << y;
        }
    }
}

TEST(NoiseTest, DeterministicAndSafeOnBadInput) {
    EXPECT_EQ(PerlinNoise(12.34f, 56.78f), PerlinNoise(12.34f, 56.78f));
    EXPECT_NE(PerlinNoise(12.34f, 56.78f), PerlinNoise(56.78f, 12.34f));
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1), 0.5f);
    EXPECT_EQ(PerlinNoise(1, std::numeric_limits<float>::infinity()), 0.5f);
    // Both values lie outside the 32-bit int range, where a direct float to int cast is undefined.
    float huge = PerlinNoise(3e9f, -7e12f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 1.0f);
}

} // namespace
} // namespace engine
