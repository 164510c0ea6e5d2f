/*
 * Returns gtest assertion results rather than plain bools, so a failed EXPECT_TRUE prints both
 * values.
 */
#pragma once
// Near-equality checks for vectors and rotations in the maths tests.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Types.h"

namespace engine::test {

inline testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    // The tolerance bounds the distance between the points, not each axis. A NaN component makes
    // the comparison false and so fails.
    if (glm::length(actual - expected) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
inline testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    // The dot of unit quaternions is the cosine of half the angle between them, so the default
    // tolerance passes differences up to about 1.6 degrees.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d >= 1.0f - tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ: (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z
                                       << ") vs (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

} // namespace engine::test
