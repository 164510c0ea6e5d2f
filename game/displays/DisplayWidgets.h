#pragma once
// Small builders shared by the map displays' scene set-ups.

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class Camera;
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

// Takes `layer` out of every enabled camera but `own`, so a display's
// world-space panel is filmed by its own camera alone, however late the
// other cameras were made. `scratch` is reused between calls.
void KeepLayerToCamera(int layer, const engine::Camera* own, std::vector<engine::Camera*>& scratch);

} // namespace display_widgets
