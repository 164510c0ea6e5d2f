#pragma once
// Builders for the services' on-screen panels (house ads, the rate-us
// dialog) and the pause they hold while they are open.

#include <string>

#include "engine/math/Types.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
} // namespace engine

class UIRoundedBox;

namespace services_ui {

inline constexpr int UI_LAYER = 5;
// Above the game's HUD and menus.
inline constexpr int OVERLAY_SORTING_ORDER = 100;

// Gives `object` a screen canvas scaled for a 1280x720 reference, unless it has one.
engine::Canvas* EnsureCanvas(engine::SceneObject* object);

engine::RectTransform* Element(engine::SceneObject* parent, const std::string& name, engine::Vector2 size,
                               engine::Vector2 position = {0, 0}, engine::Vector2 anchorMin = {0.5f, 0.5f},
                               engine::Vector2 anchorMax = {0.5f, 0.5f});
engine::RectTransform* Stretched(engine::SceneObject* parent, const std::string& name);
// An image of an atlas sprite (null: plain colour).
engine::Image* Picture(engine::RectTransform* rt, const char* sprite, const engine::Color& color,
                       bool blocksPointers = false);
engine::Text* Label(engine::RectTransform* rt, const std::string& text, int size, engine::TextAnchor alignment,
                    const engine::Color& color, bool bold = false);
// A rounded box of plain colour.
UIRoundedBox* Box(engine::RectTransform* rt, const engine::Color& color, float cornerRadius, bool blocksPointers = false);
// A button with a centred label: the atlas's button sprite, or a rounded
// box of `fill` when `fill` is given.
engine::Button* LabelButton(engine::SceneObject* parent, const std::string& name, const std::string& label,
                            engine::Vector2 size, engine::Vector2 position, const engine::Color* fill,
                            engine::Text** labelOut = nullptr);

// Pauses game time and sounds while a modal panel is open; panels may
// overlap, and the last one to close puts back what was there before
// (unless something else changed the time scale meanwhile).
void HoldPause();
void ReleasePause();
bool PauseHeld();

} // namespace services_ui
