#pragma once
// The three player aircraft ("F18", "F22", "F35") as object templates: the
// generated model with every system of the aircraft on its root, settings
// taken from FighterConfiguration's values where a running system has a
// counterpart, the animation system bound to the model's moving parts, a
// kinematic body with a collider, engine flames and sounds.
//
// Templates are built in code (the models are procedural) into the
// engine's template scene on first use and registered under
// "Assets/AeroDuel/FighterConfigs/Player/<type>", so scenes may name them
// by that path like any other template.

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace player_aircraft {

inline constexpr const char* TEMPLATE_FOLDER = "Assets/AeroDuel/FighterConfigs/Player/";

const std::vector<std::string>& Types(); // "F18", "F22", "F35"
std::string TemplatePath(const std::string& type);

// The template of `type`; built and registered on first use. Null (with an
// error) for other types or without a running engine.
engine::SceneObject* Template(const std::string& type);

// A copy of the template in `scene`, named after the type (the runner's
// trace finds it by that name). Null for unknown types.
engine::SceneObject* Spawn(engine::Scene& scene, const std::string& type,
                           const engine::Vector3& position = engine::Vector3(0.0f),
                           const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0));

} // namespace player_aircraft
