#pragma once
// Small builders shared by the map displays' scene set-ups.

#include <string>

#include "engine/math/Types.h"

namespace engine {
class Image;
class RectTransform;
class Scene;
class SceneObject;
} // namespace engine

namespace display_widgets {

engine::RectTransform* Element(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, int layer,
                               engine::Vector2 size, engine::Vector2 pos = {0, 0},
                               engine::Vector2 anchorMin = {0.5f, 0.5f}, engine::Vector2 anchorMax = {0.5f, 0.5f});
// Fills its parent.
engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                                 int layer);
// An image of an atlas sprite (none: plain colour) that takes no pointer events.
engine::Image* Picture(engine::RectTransform* rt, const char* sprite, const engine::Color& color);

} // namespace display_widgets
