#pragma once
// Writing one angle into one Euler component of a part, for the animation
// systems. Axis 0 = x, 1 = y, 2 = z.

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace surface_writer {

// The part's local Euler angles with the component of `axis` replaced by
// the angle (negated when `invert`); the other two are kept. Zero for no part.
engine::Vector3 WithAngle(const engine::Transform* part, float angle, int axis, bool invert);
// Writes that back into the part; nothing for no part or one that no longer exists.
void Write(engine::SceneObject* part, float angle, int axis, bool invert);
// Logs one warning naming the settings (of `system` on `object`) that have no part.
void ReportMissing(const char* system, const std::string& object, const std::vector<std::string>& missing);

} // namespace surface_writer
