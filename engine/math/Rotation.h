#pragma once
// Rotation helpers with the engine's conventions: Euler angles in degrees,
// applied roll (z), then pitch (x), then yaw (y); read back in 0..360.

#include "engine/math/Types.h"

namespace engine {

// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Rotation from Euler angles in degrees: z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

// Euler angles (degrees, each in [0, 360)) that Euler() maps back to q.
Vector3 ToEuler(const Quaternion& q);

// Rotation whose forward (+z) is `forward` and whose up is as close to `up`
// as possible. A zero forward gives identity; forward parallel to up picks
// a stable perpendicular up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = axis::Up);

} // namespace engine
