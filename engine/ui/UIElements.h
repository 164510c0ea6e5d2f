#pragma once
// Building UI in code: one call makes an object with its rect transform.

#include <string>

#include "engine/math/Types.h"

namespace engine {

class RectTransform;
class Scene;
class SceneObject;

// A new object `name` under `parent` on `layer`, with a RectTransform of
// the given anchors, size delta and anchored position.
RectTransform* CreateUIElement(Scene& scene, const std::string& name, SceneObject* parent, int layer,
                               const Vector2& size, const Vector2& position = {0, 0},
                               const Vector2& anchorMin = {0.5f, 0.5f}, const Vector2& anchorMax = {0.5f, 0.5f});

} // namespace engine
