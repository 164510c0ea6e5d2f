#pragma once
// Scalar, vector and quaternion helpers with the behaviour gameplay code
// expects from a game engine: clamped interpolation, angle wrapping, damped
// following, and rotation steps that never overshoot. Every function is safe
// on degenerate input (zero vectors, zero durations): it returns a sensible
// value, never NaN.

#include <limits>
#include <type_traits>

#include "engine/math/Rotation.h"
#include "engine/math/Types.h"

namespace engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
// Smallest positive float: "greater than EPSILON" means "not exactly zero".
inline constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
// Below this length a vector counts as zero when normalising.
inline constexpr float VECTOR_EPSILON = 1e-5f;
inline constexpr float INFINITE_SPEED = std::numeric_limits<float>::infinity();

// ---- scalars ---------------------------------------------------------------

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
// Mixed argument types (Clamp(x, 0, 1) with a float x) pick the float version.
template <typename T, typename A, typename B>
    requires(std::is_arithmetic_v<T> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
             !(std::is_same_v<T, A> && std::is_same_v<A, B>))
auto Clamp(T value, A min, B max) {
    if constexpr (std::is_floating_point_v<T> || std::is_floating_point_v<A> || std::is_floating_point_v<B>)
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    else
        return Clamp(static_cast<int>(value), static_cast<int>(min), static_cast<int>(max));
}
float Clamp01(float value);

// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Moves current toward target by at most maxDelta, never past it.
// A negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta);

// Wraps t into [0, length).
float Repeat(float t, float length);
// Goes 0 -> length -> 0 as t increases.
float PingPong(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp in degrees along the shortest way round (t clamped).
float LerpAngle(float a, float b, float t);
// MoveTowards in degrees along the shortest way round.
float MoveTowardsAngle(float current, float target, float maxDelta);

// True when a and b differ by less than a relative tolerance of one
// millionth (and an absolute tolerance near zero).
bool Approximately(float a, float b);
// 1 for positive and zero, -1 for negative.
float Sign(float f);

// Critically damped spring toward target. `velocity` carries state between
// calls; smoothTime is roughly the time to reach the target. A deltaTime of
// zero or less leaves current and velocity unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

// ---- vectors ---------------------------------------------------------------

float Magnitude(const Vector2& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
float SqrMagnitude(const Vector3& v);
// Unit vector along v; a vector shorter than VECTOR_EPSILON gives zero.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);
float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);

// Unsigned angle in degrees (0..180); 0 when either vector is ~zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle signed by the side of `axis` that from x to points to: with the
// engine's axes SignedAngle(forward, right, up) is +90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Component of v along onNormal (zero for a zero normal).
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// v with its component along planeNormal removed (v for a zero normal).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// v shortened to maxLength if longer.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// Mirror direction about the plane with normal inNormal (unit length).
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);

Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Moves current toward target by at most maxDistanceDelta, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Rotates the direction and interpolates the length (t clamped to 0..1).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
// Turns current toward target by at most maxRadiansDelta and changes its
// length by at most maxMagnitudeDelta; never overshoots.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);

// ---- quaternions -----------------------------------------------------------
// Rotating a vector is glm's `q * v`.

float Dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two rotations (0..180).
float Angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shortest path; t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shortest path; t clamped.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns from toward to by at most maxDegreesDelta, never past it; a
// negative maxDegreesDelta turns away.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
// Shortest rotation taking direction from onto direction to. Opposite
// vectors give a half turn about a perpendicular axis; a zero vector gives
// identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
// Unit quaternion; a ~zero quaternion gives identity.
Quaternion Normalize(const Quaternion& q);

} // namespace engine
