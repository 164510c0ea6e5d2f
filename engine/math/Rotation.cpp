#include "engine/math/Rotation.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return IdentityRotation();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(const Vector3& d) {
    // Applied z, then x, then y: q = qy * qx * qz.
    return AngleAxis(d.y, axis::Up) * AngleAxis(d.x, axis::Right) * AngleAxis(d.z, axis::Forward);
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q (column-major m[col][row]).
    glm::mat3 m = glm::mat3_cast(q);
    // For R = Ry * Rx * Rz: R[2][1] (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.9999995f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: pitch at +-90; fold roll into yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    float flen = glm::length(forwardIn);
    if (flen < 1e-12f) return IdentityRotation();
    Vector3 f = forwardIn / flen;
    Vector3 up = upIn;
    if (glm::length(up) < 1e-12f) up = axis::Up;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up. Looking straight down or up, act as if
        // pitched from level with no yaw (up becomes +z or -z, right stays +x);
        // otherwise fall back to world up.
        Vector3 alt = std::fabs(f.y) < 0.9f ? axis::Up : Vector3(0.0f, 0.0f, f.y > 0.0f ? -1.0f : 1.0f);
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: x -> right, y -> up, z -> forward
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine
