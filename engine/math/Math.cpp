/*
 * Clamps, blends, steps and rotates floats, vectors and quaternions. The functions keep no state;
 * SmoothDamp alone writes to an argument, the velocity its caller must carry from one call to the
 * next. Lerp and Slerp limit t to 0..1, while the Unclamped forms extrapolate. Inputs too short to
 * have a direction get a fallback such as zero, identity or a straight-line blend. Angles are in
 * degrees, except for the radian step of the vector RotateTowards.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Below this, the product of two squared lengths counts as zero in Angle().
constexpr float NORMAL_SQRT_EPSILON = 1e-15f;
// Quaternion dot above 1 - this counts as the same rotation.
constexpr float QUAT_DOT_EPSILON = 1e-6f;

// A unit vector perpendicular to unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // Cross with the coordinate axis least aligned with n.
    Vector3 a = std::fabs(n.x) < std::fabs(n.y)
                    ? (std::fabs(n.x) < std::fabs(n.z) ? axis::Right : axis::Forward)
                    : (std::fabs(n.y) < std::fabs(n.z) ? axis::Up : axis::Forward);
    // The smallest component of a unit vector is at most about 0.58, so this cross product is at
    // least about 0.82 long and can be normalised.
    return glm::normalize(glm::cross(n, a));
}

// Steps a length towards another without passing it: 5 towards 2 by at most 1 gives 4.
float ClampedMove(float from, float to, float maxDelta) {
    float delta = to - from;
    if (delta > 0.0f) return from + std::min(delta, maxDelta);
    return from - std::min(-delta, maxDelta);
}
} // namespace

// ---- scalars ---------------------------------------------------------------

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero for an empty range. A reversed range works: from 20 to 10, the value
    // 15 gives 0.5.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself within reach, so repeated steps settle there. A negative maxDelta
    // moves away from it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // Written as a negation so that a NaN length is caught along with zero and negative ones.
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds down for negative t too, so -30 with length 360 wraps to 330 and not to -30.
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // Folds a double-length cycle into a rise and a fall: t = 5 with length 3 stays 5 within the
    // cycle of 6, then gives 3 - 2 = 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // Wraps the difference to 0..360, then takes the short way round: 350 to 10 gives 20, and 10
    // to 350 gives 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: half-way from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta rather than target, so 350 towards 10 by 5 heads for 370 and gives
    // 355.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about 1 at a million; the fixed minimum takes
    // over near zero, where a relative one would vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
}

// Zero counts as positive, so SignedAngle gives +180 for exactly opposite vectors, whose cross
// product is zero.
float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Critically damped spring (Game Programming Gems 4, ch. 1.10) with a cubic
// approximation of exp(-omega * dt).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // With no time elapsed, both the value and the velocity stay as they were.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the gap the spring sees. With maxSpeed 10 and smoothTime 0.5 the
    // gap is at most 5, so moving from 0 to 100 uses a temporary target of 5; originalTo keeps the
    // real one.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // The two tests agree when a rising value has gone above the target or a falling one has
        // reached or gone below it. Clearing the velocity stops the next call from carrying on
        // past it.
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - targetIn;
    Vector3 originalTo = targetIn;
    float maxChange = maxSpeed * smoothTime;
    float sqrMag = glm::dot(change, change);
    // Scales the whole vector rather than each component, so the speed limit does not bend the
    // direction.
    if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
    Vector3 target = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target along the direction of
    // approach.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = Vector3(0.0f);
    }
    return output;
}

// ---- vectors ---------------------------------------------------------------

float Magnitude(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Magnitude(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrMagnitude(const Vector2& v) { return v.x * v.x + v.y * v.y; }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector2 Normalized(const Vector2& v) {
    float m = Magnitude(v);
    // Vectors too short for a reliable direction give exactly zero, which FromToRotation tests
    // for.
    return m > VECTOR_EPSILON ? v / m : Vector2(0.0f);
}

Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > VECTOR_EPSILON ? v / m : Vector3(0.0f);
}

float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < NORMAL_SQRT_EPSILON) return 0.0f;
    // Rounding can push the cosine slightly outside -1..1, where acos returns NaN.
    float d = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(d) * RAD2DEG;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axisV) {
    float unsignedAngle = Angle(from, to);
    // The sign is positive when axisV is on the side of from x to: x to y gives +90 about +z and
    // -90 about -z.
    return unsignedAngle * Sign(glm::dot(axisV, glm::cross(from, to)));
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = SqrMagnitude(onNormal);
    if (sqrMag < std::numeric_limits<float>::min()) return Vector3(0.0f);
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) onto
    // (2,0,0) gives (3,0,0).
    return onNormal * (glm::dot(v, onNormal) / sqrMag);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = SqrMagnitude(planeNormal);
    // A normal this short defines no plane, so there is nothing to remove from v.
    if (sqrMag < std::numeric_limits<float>::min()) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrMag);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    if (SqrMagnitude(v) > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}

Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // Expects a unit normal, as nothing here divides by its length: (1,-1,0) against (0,1,0) gives
    // (1,1,0).
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqrDist = SqrMagnitude(to);
    // Zero distance is caught first to avoid dividing by it. The sign check is needed because
    // squaring would hide a negative step, which moves away from the target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float magA = Magnitude(a);
    float magB = Magnitude(b);
    if (magA < VECTOR_EPSILON || magB < VECTOR_EPSILON) return Lerp(a, b, t);
    // Length and direction are blended separately: (2,0,0) to (0,4,0) at 0.5 has length 3 at 45
    // degrees.
    float length = LerpUnclamped(magA, magB, t);
    Vector3 dirA = a / magA;
    float d = glm::dot(a, b) / (magA * magB);
    // For nearly parallel vectors the cross product is too small to give an axis, and a straight
    // blend is practically the same.
    if (d > 1.0f - VECTOR_EPSILON) return Lerp(a, b, t);
    Vector3 rotationAxis;
    float angle;
    if (d < -1.0f + VECTOR_EPSILON) {
        // Opposite vectors have no unique plane of rotation, so any perpendicular axis serves for
        // the half turn.
        rotationAxis = AnyPerpendicular(dirA);
        angle = PI * t;
    } else {
        rotationAxis = glm::normalize(glm::cross(a, b));
        angle = std::acos(d) * t;
    }
    return (glm::angleAxis(angle, rotationAxis) * dirA) * length;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    float magC = Magnitude(current);
    float magT = Magnitude(target);
    // Without two usable directions there is nothing to rotate, so the vector moves in a straight
    // line, limited by the magnitude step alone.
    if (magC <= VECTOR_EPSILON || magT <= VECTOR_EPSILON) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirC = current / magC;
    Vector3 dirT = target / magT;
    float d = glm::dot(dirC, dirT);
    if (d > 1.0f - VECTOR_EPSILON) return MoveTowards(current, target, maxMagnitudeDelta);
    float length = ClampedMove(magC, magT, maxMagnitudeDelta);
    if (d < -1.0f + VECTOR_EPSILON)
        return (glm::angleAxis(maxRadiansDelta, AnyPerpendicular(dirC)) * dirC) * length;
    float angle = std::acos(d);
    Vector3 rotationAxis = glm::normalize(glm::cross(dirC, dirT));
    // Capping the step at the remaining angle stops the turn at the target direction.
    return (glm::angleAxis(std::min(maxRadiansDelta, angle), rotationAxis) * dirC) * length;
}

// ---- quaternions -----------------------------------------------------------

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, so 0.707 gives 45 degrees, doubled to 90.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - QUAT_DOT_EPSILON ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        // Flipping the sign keeps the rotation but selects the shorter arc.
        b = -b;
        cosTheta = -cosTheta;
    }
    // sin(theta) is close to zero here and is a divisor below, so nearly equal rotations are
    // blended linearly.
    if (cosTheta > 1.0f - QUAT_DOT_EPSILON) {
        Quaternion q(LerpUnclamped(a.w, b.w, t), LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t),
                     LerpUnclamped(a.z, b.z, t));
        return Normalize(q);
    }
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize(Quaternion(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Clamp01(t);
    // Same shorter-arc choice as SlerpUnclamped. Blending components avoids the trigonometry, but
    // the turning speed is not constant over t.
    Quaternion b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;
    return Normalize(Quaternion(LerpUnclamped(a.w, b.w, t), LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t),
                                LerpUnclamped(a.z, b.z, t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Arrive exactly, so repeated steps settle on the target.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    // Angle returns exactly 0 for near-equal rotations, which has already been handled, so the
    // divisor is not zero. A 30-degree step across 90 degrees uses t = 1/3.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = Normalized(from);
    Vector3 t = Normalized(to);
    if (f == Vector3(0.0f) || t == Vector3(0.0f)) return IdentityRotation();
    float d = glm::dot(f, t);
    if (d >= 1.0f - QUAT_DOT_EPSILON) return IdentityRotation();
    // For opposite directions both 1 + d and the cross product vanish, leaving nothing to
    // normalise, so a half turn about any perpendicular is used.
    if (d <= -1.0f + QUAT_DOT_EPSILON) return glm::angleAxis(PI, AnyPerpendicular(f));
    // Half-way quaternion: (1 + cos, sin * axis) normalised.
    Vector3 c = glm::cross(f, t);
    // From x to y, d is 0 and c is (0,0,1), which normalises to w = z = 0.707, a quarter turn
    // about z.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Inverse(const Quaternion& q) {
    float sqr = glm::dot(q, q);
    if (sqr < std::numeric_limits<float>::min()) return IdentityRotation();
    return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    // A near-zero quaternion holds no rotation, so identity stands in and the division below stays
    // finite.
    if (len < VECTOR_EPSILON) return IdentityRotation();
    return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

} // namespace engine
