/*
 * Covers the vector helpers: lengths, angles, projections, interpolation and limited steps.
 * Expected values are simple enough to work out by hand, such as 3-4-5 triangles and quarter
 * turns. Many cases sit at the edges where a naive formula would divide by zero or have no unique
 * answer: zero vectors, opposite directions and a target already reached.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::VecNear;

const Vector3 RIGHT = axis::Right, UP = axis::Up, FORWARD = axis::Forward;
// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
constexpr float S45 = 0.70710678f;

TEST(VectorTest, LengthsAndNormalisation) {
    EXPECT_FLOAT_EQ(Magnitude(Vector3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(3, 4, 0)), 25.0f);
    EXPECT_FLOAT_EQ(Magnitude(Vector2(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_TRUE(VecNear(Normalized(Vector3(3, 4, 0)), {0.6f, 0.8f, 0}));
    // Zero and tiny vectors normalise to zero, never NaN.
    EXPECT_EQ(Normalized(Vector3(0)), Vector3(0));
    // The length is not zero here, but it is under the cutoff below which a direction is no longer
    // trusted.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), Vector3(0));
    EXPECT_EQ(Normalized(Vector2(0)), Vector2(0));
}

TEST(VectorTest, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // The last two cases have an end with no usable direction, for which the angle is defined as
    // 0.
    const Case cases[] = {
        {RIGHT, UP, 90}, {FORWARD, -FORWARD, 180}, {FORWARD, FORWARD * 3.0f, 0},
        {RIGHT, {1, 1, 0}, 45}, {Vector3(0), UP, 0}, {UP, Vector3(1e-16f, 0, 0), 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-3f);

    EXPECT_NEAR(SignedAngle(FORWARD, RIGHT, UP), 90.0f, 1e-3f); // turning right about up is positive
    EXPECT_NEAR(SignedAngle(RIGHT, FORWARD, UP), -90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(FORWARD, -UP, RIGHT), 90.0f, 1e-3f); // nose down about right is positive
}

TEST(VectorTest, ProjectionsReflectAndClamp) {
    // The target need not be unit length: dot 2 over squared length 4, times (2, 0, 0), gives (1,
    // 0, 0).
    EXPECT_TRUE(VecNear(Project({1, 1, 0}, {2, 0, 0}), {1, 0, 0}));
    EXPECT_EQ(Project({1, 1, 0}, Vector3(0)), Vector3(0));
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 1, 0}, UP * 5.0f), {1, 0, 0}));
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_EQ(ProjectOnPlane({1, 1, 0}, Vector3(0)), Vector3(1, 1, 0));
    // v - 2 * dot(v, n) * n with dot -1 adds (0, 2, 0).
    EXPECT_TRUE(VecNear(Reflect({1, -1, 0}, UP), {1, 1, 0}));
    EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(ClampMagnitude({1, 0, 0}, 2.0f), Vector3(1, 0, 0));
}

TEST(VectorTest, LerpAndMoveTowards) {
    EXPECT_TRUE(VecNear(Lerp(Vector3(0), Vector3(10, 0, 0), 0.3f), {3, 0, 0}));
    EXPECT_TRUE(VecNear(Lerp(Vector3(0), Vector3(10, 0, 0), 1.5f), {10, 0, 0}));
    EXPECT_TRUE(VecNear(LerpUnclamped(Vector3(0), Vector3(10, 0, 0), 1.5f), {15, 0, 0}));
    EXPECT_EQ(Lerp(Vector2(0), Vector2(2, 4), 0.5f), Vector2(1, 2));

    EXPECT_TRUE(VecNear(MoveTowards(Vector3(0), {10, 0, 0}, 3), {3, 0, 0}));
    // The step equals the distance exactly, and the target itself must be returned without
    // rounding.
    EXPECT_EQ(MoveTowards(Vector3(0), {3, 4, 0}, 5), Vector3(3, 4, 0));
    EXPECT_EQ(MoveTowards(Vector3(0), {3, 4, 0}, 100), Vector3(3, 4, 0));
    EXPECT_TRUE(VecNear(MoveTowards(Vector3(0), {10, 0, 0}, -2), {-2, 0, 0}));
    // Already at the target the distance is 0, so normalising the direction would produce NaN.
    EXPECT_EQ(MoveTowards(Vector3(1), Vector3(1), 1), Vector3(1));
}

TEST(VectorTest, SlerpRotatesDirectionAndBlendsLength) {
    Vector3 a = RIGHT * 2.0f, b = FORWARD * 4.0f;
    EXPECT_TRUE(VecNear(Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(VecNear(Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(VecNear(Slerp(a, b, 2.0f), b)); // clamped
    // Halfway, the length is 3 (between 2 and 4) and the direction is at 45 degrees. A straight
    // lerp would give (1, 0, 2).
    EXPECT_TRUE(VecNear(Slerp(a, b, 0.5f), {3 * S45, 0, 3 * S45}));
    // Opposite directions pass through a perpendicular.
    Vector3 mid = Slerp(RIGHT, -RIGHT, 0.5f);
    // A straight lerp would pass through zero here, so the length is checked as well as the
    // direction.
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(mid, RIGHT), 0.0f, 1e-4f);
    // A zero end falls back to a straight lerp.
    EXPECT_TRUE(VecNear(Slerp(Vector3(0), UP * 2.0f, 0.5f), UP));
}

TEST(VectorTest, RotateTowardsLimitsTurnAndLength) {
    // The turn limit is in radians, unlike the degrees taken by the quaternion overload; the last
    // argument limits the change of length.
    Vector3 r = RotateTowards(FORWARD, RIGHT, 45 * DEG2RAD, 0);
    EXPECT_TRUE(VecNear(r, {S45, 0, S45}));
    // Enough turn: lands on the target direction, length limited separately.
    EXPECT_TRUE(VecNear(RotateTowards(FORWARD, RIGHT * 5.0f, PI, 1.0f), RIGHT * 2.0f));
    // The length limit works downwards too: from 3 towards 1 by at most 1 gives 2.
    EXPECT_TRUE(VecNear(RotateTowards(FORWARD * 3.0f, RIGHT, PI, 1.0f), RIGHT * 2.0f));
    // Same direction: only the length moves.
    EXPECT_TRUE(VecNear(RotateTowards(FORWARD, FORWARD * 4.0f, 1.0f, 1.0f), FORWARD * 2.0f));
    // Opposite: turns by the limit about some perpendicular.
    Vector3 o = RotateTowards(FORWARD, -FORWARD, 90 * DEG2RAD, 0);
    // Which perpendicular is chosen is left open, so only the dot and the length are checked.
    EXPECT_NEAR(glm::dot(o, FORWARD), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(o), 1.0f, 1e-4f);
}

} // namespace
} // namespace engine
