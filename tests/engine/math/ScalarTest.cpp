/*
 * Checks the scalar helpers, mostly through tables of arguments and expected results run by
 * ExpectTable. SmoothDamp is tested as a simulation instead, because its velocity argument is
 * state that each call updates for the next one. The vector form of SmoothDamp is covered here as
 * well.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Arguments in call order, then the result. Functions of two arguments leave c at 0 and ignore it.
struct Case3 {
    float a, b, c, expected;
};

// The pointer type selects the float overload of names such as Lerp, and lambdas without captures
// convert to it, which lets two-argument functions share the table.
void ExpectTable(const char* name, float (*f)(float, float, float), std::initializer_list<Case3> cases) {
    for (const auto& c : cases)
        EXPECT_NEAR(f(c.a, c.b, c.c), c.expected, 1e-4f) << name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
}

TEST(ScalarTest, ClampAndInterpolation) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Clamp(1.5f, 0, 1), 1.0f); // mixed types choose the float version
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Clamp01(0.25f), 0.25f);

    ExpectTable("Lerp", Lerp, {{0, 10, 0.5f, 5}, {0, 10, 2, 10}, {0, 10, -1, 0}, {10, 0, 0.25f, 7.5f}});
    ExpectTable("LerpUnclamped", LerpUnclamped, {{0, 10, 2, 20}, {0, 10, -1, -10}});
    // Reversed ends work: (12 - 20) / (10 - 20) = 0.8. Equal ends give 0 rather than a division by
    // zero.
    ExpectTable("InverseLerp", InverseLerp,
                {{10, 20, 15, 0.5f}, {10, 20, 5, 0}, {10, 20, 30, 1}, {20, 10, 12, 0.8f}, {5, 5, 5, 0}, {5, 5, 9, 0}});
}

TEST(ScalarTest, MoveTowardsNeverOvershoots) {
    // A negative step moves away from the target, so 0 towards 10 by -3 gives -3.
    ExpectTable("MoveTowards", MoveTowards,
                {{0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -3, -3}});
}

TEST(ScalarTest, WrappingAndAngles) {
    // Negative input wraps upwards, so -10 becomes 350 where fmod would keep -10. A zero length
    // gives 0.
    ExpectTable("Repeat", [](float t, float l, float) { return Repeat(t, l); },
                {{370, 360, 0, 10}, {-10, 360, 0, 350}, {720, 360, 0, 0}, {0.5f, 1, 0, 0.5f}, {3, 0, 0, 0}});
    // The pattern repeats every twice the length: with length 2, 3 is on the way back at 1 and 5
    // is going up again at 1.
    ExpectTable("PingPong", [](float t, float l, float) { return PingPong(t, l); },
                {{1, 2, 0, 1}, {3, 2, 0, 1}, {4, 2, 0, 0}, {5, 2, 0, 1}, {-1, 2, 0, 1}});
    // The result lies above -180 and up to 180 inclusive, so a half turn either way reads as +180.
    ExpectTable("DeltaAngle", [](float a, float b, float) { return DeltaAngle(a, b); },
                {{10, 350, 0, -20}, {350, 10, 0, 20}, {0, 180, 0, 180}, {0, 181, 0, -179}, {720, 10, 0, 10},
                 {0, -180, 0, 180}});
    // Unwrapped result, like the lerp it is: 350 -> 370 half way is 360.
    ExpectTable("LerpAngle", LerpAngle, {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 2, 90}});
    // A step that covers the gap returns the target as given, 10 and not 370; otherwise the result
    // stays unwrapped, as in -10.
    ExpectTable("MoveTowardsAngle", MoveTowardsAngle,
                {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 270, 10, -10}});
}

TEST(ScalarTest, SignAndApproximately) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);

    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f)); // relative tolerance
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // Any absolute allowance near zero must be smaller than 1e-30.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

TEST(SmoothDampTest, ConvergesWithoutOvershoot) {
    float x = 0, v = 0;
    float previous = x;
    for (int i = 0; i < 250; ++i) { // 5 s at 50 Hz
        // The same v must be passed on every call: SmoothDamp reads and updates it through the
        // reference.
        x = SmoothDamp(x, 10.0f, v, 0.3f, INFINITE_SPEED, 0.02f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(v, 0.0f, 1e-2f);

    // Roughly smoothTime to get most of the way.
    float y = 0, vy = 0;
    // 15 steps of 0.02 s make 0.3 s, exactly one smoothTime.
    for (int i = 0; i < 15; ++i) y = SmoothDamp(y, 10.0f, vy, 0.3f, INFINITE_SPEED, 0.02f);
    EXPECT_GT(y, 5.0f);
    EXPECT_LT(y, 9.5f);
}

TEST(SmoothDampTest, RespectsMaxSpeedAndZeroDeltaTime) {
    float x = 0, v = 0;
    for (int i = 0; i < 50; ++i) x = SmoothDamp(x, 100.0f, v, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(x, 2.0f + 1e-3f); // 1 s at 2 units/s
    EXPECT_GT(x, 1.5f);

    // A paused frame (dt 0) at the target must not produce NaN velocity.
    float w = 3.0f;
    float at = SmoothDamp(5.0f, 5.0f, w, 0.3f, INFINITE_SPEED, 0.0f);
    EXPECT_EQ(at, 5.0f);
    EXPECT_EQ(w, 3.0f);
    Vector3 vel(1, 2, 3);
    Vector3 p = SmoothDamp(Vector3(1), Vector3(1), vel, 0.3f, INFINITE_SPEED, 0.0f);
    EXPECT_EQ(p, Vector3(1));
    EXPECT_EQ(vel, Vector3(1, 2, 3));
}

TEST(SmoothDampTest, VectorConvergesAlongTheLine) {
    Vector3 p(0), v(0);
    const Vector3 target(3, 4, 0);
    for (int i = 0; i < 300; ++i) {
        p = SmoothDamp(p, target, v, 0.5f, INFINITE_SPEED, 0.02f);
        // The target is 5 long (3-4-5), so a greater length would be an overshoot.
        ASSERT_LE(glm::length(p), 5.0f + 1e-4f);
    }
    EXPECT_LT(glm::length(p - target), 1e-3f);

    // Speed limit applies to the vector's length.
    Vector3 q(0), vq(0);
    // One second at 5 units/s. Limiting each axis separately could let the length reach about
    // 7.07.
    for (int i = 0; i < 50; ++i) q = SmoothDamp(q, Vector3(300, 400, 0), vq, 0.1f, 5.0f, 0.02f);
    EXPECT_LE(glm::length(q), 5.0f + 1e-3f);
}

} // namespace
} // namespace engine
