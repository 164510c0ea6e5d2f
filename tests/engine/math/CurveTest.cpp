#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(CurveTest, MeetsKeysAndHoldsEndValues) {
    Curve curve{{0, 0}, {250, 0.1f}, {2850, 0.8f}, {3000, 0.9f}};
    const std::pair<float, float> table[] = {
        {0, 0}, {250, 0.1f}, {2850, 0.8f}, {3000, 0.9f}, {5000, 0.9f}, {-10, 0},
    };
    for (const auto& [t, expected] : table) EXPECT_NEAR(curve.Evaluate(t), expected, 1e-6f) << "t = " << t;
    // Monotonic keys give a monotonic curve, within the key values.
    float previous = curve.Evaluate(0);
    for (float t = 0; t <= 3000; t += 5) {
        float v = curve.Evaluate(t);
        ASSERT_GE(v, previous - 1e-6f) << "t = " << t;
        ASSERT_LE(v, 0.9f);
        previous = v;
    }
}

TEST(CurveTest, EmptySingleAndTwoKeyCurves) {
    EXPECT_EQ(Curve().Evaluate(3), 0.0f);
    Curve single{{2, 7}};
    for (float t : {-100.0f, 2.0f, 100.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
    // Two keys (and collinear keys) give a straight line.
    EXPECT_NEAR(Curve({{0, 0}, {10, 5}}).Evaluate(2.5f), 1.25f, 1e-5f);
    EXPECT_NEAR(Curve({{0, 0}, {1, 1}, {3, 3}}).Evaluate(2.2f), 2.2f, 1e-5f);
}

TEST(CurveTest, AutoTangentsDoNotOvershootFlatStretchesOrPeaks) {
    Curve steps{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    Curve peak{{0, 0}, {1, 1}, {2, 0}};
    for (float t = 0; t <= 3; t += 0.01f) {
        float v = steps.Evaluate(t);
        ASSERT_GE(v, 0.0f) << t;
        ASSERT_LE(v, 1.0f) << t;
        ASSERT_LE(peak.Evaluate(t), 1.0f + 1e-6f) << t;
    }
    EXPECT_EQ(steps.Evaluate(0.5f), 0.0f); // flat between equal keys
}

TEST(CurveTest, KeysAreSortedAndDuplicatesRejected) {
    Curve curve{{3, 30}, {1, 10}, {2, 20}, {1, 99}};
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 1);
    EXPECT_EQ(curve.Keys()[0].value, 10); // first of the duplicates wins
    EXPECT_EQ(curve.Keys()[2].time, 3);

    EXPECT_EQ(curve.AddKey(2.5f, 25), 2);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(2, 0), -1);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 0), -1);
    ASSERT_EQ(curve.KeyCount(), 5);
    for (int i = 1; i < curve.KeyCount(); ++i) EXPECT_LT(curve.Keys()[i - 1].time, curve.Keys()[i].time);
    for (const auto& k : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
    // All keys lie on v = 10 t, so the auto curve is that line.
    EXPECT_NEAR(curve.Evaluate(1.7f), 17.0f, 1e-4f);
}

TEST(CurveTest, FullKeyframesUseTheirTangents) {
    // Flat tangents: smoothstep between the keys.
    Curve flat(std::vector<Keyframe>{{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Tangents are per unit time, so stretching the segment keeps the shape.
    Curve wide(std::vector<Keyframe>{{0, 0, 0, 0}, {100, 1, 0, 0}});
    EXPECT_NEAR(wide.Evaluate(25), 0.15625f, 1e-6f);
    // An infinite tangent holds the earlier value (a step).
    const float inf = std::numeric_limits<float>::infinity();
    Curve step(std::vector<Keyframe>{{0, 2, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.9f), 2.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

} // namespace
} // namespace engine
