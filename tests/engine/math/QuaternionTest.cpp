/*
 * Exercises the quaternion helpers: angles, interpolation, limited turning, from-to rotations and
 * inverses. Most results are compared through SameRotation or by rotating an axis, since q and -q
 * must both pass. Exact comparisons are kept for results that should be returned unchanged, such
 * as a reached target or the identity for degenerate input.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::SameRotation;
using test::VecNear;

const Vector3 RIGHT = axis::Right, UP = axis::Up, FORWARD = axis::Forward;
const Quaternion ID = IdentityRotation();

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Angle(ID, AngleAxis(90, UP)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(ID, AngleAxis(270, UP)), 90.0f, 1e-3f); // the short way
    EXPECT_NEAR(Angle(AngleAxis(30, RIGHT), AngleAxis(-30, RIGHT)), 60.0f, 1e-3f);
    Quaternion q = Euler(10, 20, 30);
    // Exact zero matters: a dot just one float step below 1 would already read as about 0.04
    // degrees through acos.
    EXPECT_EQ(Angle(q, -q), 0.0f); // same rotation
    EXPECT_EQ(Angle(q, q), 0.0f);
    // The dot is the cosine of half the angle, so a half turn gives cos 90 = 0.
    EXPECT_NEAR(Dot(ID, AngleAxis(180, UP)), 0.0f, 1e-6f);
}

TEST(QuaternionTest, SlerpAndLerpEndpointsAndShortestPath) {
    Quaternion to = AngleAxis(90, UP);
    using Interp = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    // Slerp and Lerp also have vector overloads, so the cast to Interp is needed to pick the
    // quaternion ones.
    for (Interp interp : {Interp(&Slerp), Interp(&Lerp)}) {
        EXPECT_TRUE(SameRotation(interp(ID, to, 0.0f), ID));
        EXPECT_TRUE(SameRotation(interp(ID, to, 1.0f), to));
        EXPECT_TRUE(SameRotation(interp(ID, to, 0.5f), AngleAxis(45, UP)));
        EXPECT_TRUE(SameRotation(interp(ID, to, 3.0f), to));  // clamped
        EXPECT_TRUE(SameRotation(interp(ID, to, -1.0f), ID)); // clamped
        // 270 about up is reached by turning 90 the other way.
        EXPECT_TRUE(SameRotation(interp(ID, AngleAxis(270, UP), 0.5f), AngleAxis(-45, UP)));
        // A plain blend of two unit quaternions is shorter than 1, so Lerp has to renormalise its
        // result.
        EXPECT_NEAR(glm::length(interp(ID, Euler(10, 170, 30), 0.37f)), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(SlerpUnclamped(ID, to, 2.0f), AngleAxis(180, UP)));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(ID, to, -0.5f), AngleAxis(-45, UP)));
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    Quaternion to = AngleAxis(90, UP);
    Quaternion step = RotateTowards(ID, to, 30);
    EXPECT_NEAR(Angle(ID, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Angle(step, to), 60.0f, 1e-2f);
    EXPECT_EQ(RotateTowards(ID, to, 200), to); // exact target, no overshoot
    EXPECT_EQ(RotateTowards(to, to, 5), to);
    // Negative limit turns away.
    Quaternion away = RotateTowards(ID, to, -30);
    // A yaw of -30 takes forward to (-sin 30, 0, cos 30).
    EXPECT_TRUE(VecNear(away * FORWARD, {-0.5f, 0, 0.8660254f}));

    // Repeated steps arrive and stay.
    Quaternion q = Euler(0, 0, 0), target = Euler(40, 120, 10);
    // Two rotations are at most 180 degrees apart, and 40 steps of 5 allow 200, so the target must
    // be reached whatever the start.
    for (int i = 0; i < 40; ++i) q = RotateTowards(q, target, 5);
    EXPECT_EQ(Angle(q, target), 0.0f);
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite pairs have no unique turning axis, and the last pair differs only in length, which
    // must not add any rotation.
    const Case cases[] = {
        {FORWARD, RIGHT}, {FORWARD, -FORWARD}, {UP, -UP}, {RIGHT, -RIGHT},
        {{1, 2, 3}, {-2, 0.5f, 1}}, {{1, 2, 3}, {-1, -2, -3}}, {{0, 0, 2}, {0, 0, 5}},
    };
    for (const auto& c : cases) {
        Quaternion q = FromToRotation(c.from, c.to);
        EXPECT_TRUE(VecNear(q * glm::normalize(c.from), glm::normalize(c.to)))
            << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ")";
        EXPECT_NEAR(Angle(ID, q), Angle(c.from, c.to), 2e-2f); // the shortest rotation
    }
    EXPECT_TRUE(SameRotation(FromToRotation(FORWARD, RIGHT), AngleAxis(90, UP)));
    // Forward to back is a half turn about right (the axis least aligned pick).
    EXPECT_TRUE(VecNear(FromToRotation(FORWARD, -FORWARD) * UP, -UP));
    // A zero vector has no direction, so either end being zero gives the identity.
    EXPECT_EQ(FromToRotation(FORWARD, Vector3(0)), ID);
    EXPECT_EQ(FromToRotation(Vector3(0), UP), ID);
}

TEST(QuaternionTest, InverseAndNormalize) {
    Quaternion q = Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(q * Inverse(q), ID));
    EXPECT_TRUE(VecNear(Inverse(q) * (q * RIGHT), RIGHT));
    // A zero quaternion cannot be scaled to unit length; both helpers answer with the identity
    // instead of dividing by zero.
    EXPECT_EQ(Normalize(Quaternion(0, 0, 0, 0)), ID);
    EXPECT_EQ(Inverse(Quaternion(0, 0, 0, 0)), ID);
    EXPECT_NEAR(glm::length(Normalize(Quaternion(2, 0, 0, 0))), 1.0f, 1e-6f);
}

} // namespace
} // namespace engine
