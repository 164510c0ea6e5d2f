#pragma once
// Puts the animation of a player model together: an Animator with the
// model's controller and the model's animation system, its part settings
// bound to the model's parts (names, axes and inversions from the content
// bindings). The aircraft templates and the picture tool use it.

#include <string>

namespace engine {
class SceneObject;
}
class FighterAnimationSystem;

// Adds both to `model` (the root of a built "F18", "F22" or "F35" model)
// and returns the system; null with an error for other types.
FighterAnimationSystem* AddPlayerAircraftAnimation(engine::SceneObject* model, const std::string& type);

// Sets the part settings of `system` from the content bindings of `type`,
// finding the parts under `model`. Returns how many settings were bound;
// settings whose parts are missing stay unset (and are reported).
int BindPlayerAircraftParts(FighterAnimationSystem* system, engine::SceneObject* model, const std::string& type);
