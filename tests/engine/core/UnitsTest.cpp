// Layer masks and unit conversions shared by every system.

#include <gtest/gtest.h>

#include "engine/core/Units.h"

using namespace engine;

// Layers wrap into 0 to 31: 44 tests bit 12, and -1 tests bit 31, the sign bit, so its mask is
// INT32_MIN. Mask 4096 is 1 << 12, so layer 10 misses it.
TEST(UnitsTest, LayerMaskUsesLayerModulo32) {
    struct Case {
        int layer;
        int32_t mask;
        bool in;
    };
    const Case cases[] = {
        {0, 1, true},          {1, 1, false},           {12, 4096, true},   {10, 4096, false},
        {31, INT32_MIN, true}, {44, 4096, true},        {-1, INT32_MIN, true}, {5, ALL_LAYERS, true},
        {5, 0, false},         {8, LayerBit(8), true},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerInMask(c.layer, c.mask), c.in) << c.layer << " in " << c.mask;
}

TEST(UnitsTest, SpeedConversions) {
    EXPECT_FLOAT_EQ(100.0f * MS_TO_KMH, 360.0f);
    // 2850 / 3.6 = 791.6667; the tolerance covers float rounding in the factor.
    EXPECT_NEAR(2850.0f * KMH_TO_MS, 791.6667f, 1e-3f);
    EXPECT_NEAR(KMH_TO_MS * MS_TO_KMH, 1.0f, 1e-6f);
}
