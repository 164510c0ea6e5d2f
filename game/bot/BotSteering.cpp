#include "game/bot/BotSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace bot {

using engine::Vector3;

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }
} // namespace

void SteeringGains::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "rollGain", rollGain);
    engine::Field(v, "rollDamping", rollDamping);
    engine::Field(v, "pitchGain", pitchGain);
    engine::Field(v, "yawGain", yawGain);
    engine::Field(v, "fineAngle", fineAngle);
    engine::Field(v, "levelAngle", levelAngle);
}

StickCommand SteerTowards(const engine::Quaternion& rotation, const Vector3& desired, float rollRate,
                          const SteeringGains& g) {
    StickCommand c;
    const float length = engine::Magnitude(desired);
    if (!Finite(desired) || !(length > 1e-6f)) return c;
    const engine::Quaternion inverse = glm::inverse(rotation);
    const Vector3 local = inverse * (desired / length); // x right, y up, z forward
    const Vector3 worldUpLocal = inverse * Vector3(0.0f, 1.0f, 0.0f);

    const float offAngle = std::acos(std::clamp(local.z, -1.0f, 1.0f)) / DEG;
    // Bank still to go, positive to the right: put the wanted direction
    // straight above the canopy, so that pulling brings the nose onto it.
    const float bankToTarget = std::atan2(local.x, local.y);
    // Bank that levels the wings (sky straight above the canopy).
    const float bankToLevel = std::atan2(worldUpLocal.x, worldUpLocal.y);
    const float w = std::clamp((offAngle - g.levelAngle) / std::max(g.fineAngle - g.levelAngle, 0.1f), 0.0f, 1.0f);
    // Near the nose the bank to the target swings wildly with small errors:
    // there the wings go level and the stick aims directly.
    const float bank = w * bankToTarget + (1.0f - w) * bankToLevel * 0.5f;
    const float ahead = bank + rollRate * DEG * -g.rollDamping; // rolling left lessens a right bank to go
    c.roll = Clamp1(-g.rollGain * ahead);

    if (offAngle > 3.0f * g.fineAngle) {
        // Far off the nose: pull while the wanted direction is above the
        // canopy, ease off while the roll brings it there.
        c.pitch = std::max(0.0f, std::cos(bankToTarget)) * std::clamp(offAngle / (4.0f * g.fineAngle), 0.0f, 1.0f);
        c.yaw = 0.0f;
    } else {
        c.pitch = Clamp1(g.pitchGain * std::atan2(local.y, local.z));
        c.yaw = Clamp1(g.yawGain * std::atan2(local.x, local.z));
    }
    return c;
}

Vector3 LeadPoint(const Vector3& from, const Vector3& targetPosition, const Vector3& targetVelocity, float speed) {
    const Vector3 d = targetPosition - from;
    // |d + v t| = s t  ->  (v.v - s^2) t^2 + 2 d.v t + d.d = 0
    const float a = engine::Dot(targetVelocity, targetVelocity) - speed * speed;
    const float b = 2.0f * engine::Dot(d, targetVelocity);
    const float cc = engine::Dot(d, d);
    float t = -1.0f;
    if (std::fabs(a) < 1e-6f) {
        if (std::fabs(b) > 1e-6f) t = -cc / b;
    } else {
        const float disc = b * b - 4.0f * a * cc;
        if (disc >= 0.0f) {
            const float r = std::sqrt(disc);
            const float t1 = (-b - r) / (2.0f * a);
            const float t2 = (-b + r) / (2.0f * a);
            const float lo = std::min(t1, t2), hi = std::max(t1, t2);
            t = lo > 0.0f ? lo : hi;
        }
    }
    if (!(t > 0.0f) || !std::isfinite(t)) return targetPosition;
    return targetPosition + targetVelocity * t;
}

} // namespace bot
