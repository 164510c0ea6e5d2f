#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::SameRotation;
using test::VecNear;

const Vector3 RIGHT = axis::Right, UP = axis::Up, FORWARD = axis::Forward;

TEST(AngleAxisTest, PositiveRotationsFollowLeftHandedConvention) {
    EXPECT_TRUE(VecNear(AngleAxis(90, UP) * FORWARD, RIGHT));          // yaw turns nose right
    EXPECT_TRUE(VecNear(AngleAxis(90, RIGHT) * FORWARD, -UP));         // pitch puts nose down
    EXPECT_TRUE(VecNear(AngleAxis(90, FORWARD) * UP, -RIGHT));         // roll tips up to the left
    EXPECT_TRUE(VecNear(AngleAxis(90, Vector3(0, 5, 0)) * FORWARD, RIGHT)); // axis normalised
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vector3(0)), IdentityRotation()));
}

struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(EulerTest, AppliesRollThenPitchThenYaw) {
    const EulerCase cases[] = {
        {{0, 90, 0}, FORWARD, RIGHT},
        {{90, 0, 0}, FORWARD, -UP},
        {{0, 0, 90}, RIGHT, UP},
        // Pitch before yaw: the nose dips, then swings right staying down.
        {{90, 90, 0}, FORWARD, -UP},
        {{30, 45, 0}, FORWARD, {0.8660254f * 0.7071068f, -0.5f, 0.8660254f * 0.7071068f}},
        // Roll before yaw: right becomes up, and yaw leaves up alone.
        {{0, 90, 90}, RIGHT, UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(VecNear(Euler(c.euler) * c.input, c.expected));
    }
    EXPECT_TRUE(SameRotation(Euler(30, 45, 60), AngleAxis(45, UP) * AngleAxis(30, RIGHT) * AngleAxis(60, FORWARD)));
}

TEST(ToEulerTest, ReadsBackAnglesInZeroTo360) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 370, -20}, {10, 10, 340}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-45, 200, 359}, {315, 200, 359}},
        // Pitch past vertical is read back as the equivalent upright-flipped angles.
        {{120, 0, 0}, {60, 180, 180}},
        {{0, -1e-6f, 0}, {0, 0, 0}}, // never 360
    };
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
        Vector3 out = ToEuler(Euler(in));
        EXPECT_TRUE(VecNear(out, expected, 2e-3f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
        }
    }
}

TEST(ToEulerTest, GimbalLockStillReproducesTheRotation) {
    for (Vector3 in : {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(90, 0, 0)}) {
        Vector3 out = ToEuler(Euler(in));
        EXPECT_TRUE(SameRotation(Euler(out), Euler(in)));
        EXPECT_NEAR(out.x, in.x > 0 ? 90.0f : 270.0f, 1e-2f);
    }
}

TEST(LookRotationTest, PointsForwardAlongTheGivenDirection) {
    Quaternion q = LookRotation({1, 0, 0});
    EXPECT_TRUE(VecNear(q * FORWARD, RIGHT));
    EXPECT_TRUE(VecNear(q * UP, UP));
    EXPECT_TRUE(VecNear(ToEuler(q), {0, 90, 0}, 1e-3f));

    EXPECT_TRUE(VecNear(ToEuler(LookRotation({1, 0, 1})), {0, 45, 0}, 1e-3f));
    EXPECT_TRUE(VecNear(ToEuler(LookRotation({0, 0, -3})), {0, 180, 0}, 1e-3f));
}

TEST(LookRotationTest, StraightDownIsAPurePitch) {
    Quaternion q = LookRotation({0, -1, 0}, {0, 0, 1});
    EXPECT_TRUE(VecNear(q * FORWARD, -UP));
    EXPECT_TRUE(VecNear(q * UP, FORWARD));
    EXPECT_TRUE(VecNear(ToEuler(q), {90, 0, 0}, 1e-3f));
    // Forward parallel to the up hint: still a pitch with no yaw or roll.
    EXPECT_TRUE(VecNear(ToEuler(LookRotation({0, -1, 0})), {90, 0, 0}, 1e-3f));
    EXPECT_TRUE(VecNear(ToEuler(LookRotation({0, 2, 0})), {270, 0, 0}, 1e-3f));
}

TEST(LookRotationTest, UpHintSetsRollAndDegenerateInputIsSafe) {
    // Up leaning right means a roll to the right (negative about +z).
    Quaternion q = LookRotation(FORWARD, {1, 1, 0});
    EXPECT_TRUE(VecNear(ToEuler(q), {0, 0, 315}, 1e-3f));
    EXPECT_TRUE(VecNear(q * UP, glm::normalize(Vector3(1, 1, 0))));

    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0)), IdentityRotation()));
    EXPECT_TRUE(VecNear(LookRotation({1, 0, 0}, Vector3(0)) * FORWARD, RIGHT));
    // Forward along a sideways up hint.
    EXPECT_TRUE(VecNear(LookRotation(RIGHT, RIGHT) * FORWARD, RIGHT));
}

} // namespace
} // namespace engine
