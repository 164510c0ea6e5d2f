#pragma once
// The maths the two on-screen sticks share: turning a pointer into a stick
// value and a knob position, and the per-step knob return and fade.

#include "engine/math/Types.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
struct PointerEventData;
} // namespace engine

namespace stick_core {

// Moves `current` towards `target` by at most `maxDelta` (never past it).
float MoveTowards(float current, float target, float maxDelta);
// The same along a straight line in 2D.
engine::Vector2 MoveTowards(const engine::Vector2& current, const engine::Vector2& target, float maxDelta);

// Whether the element appears mirrored on screen (an odd number of negative
// horizontal scales above it): screen right then points to its local -x.
bool IsMirroredOnScreen(engine::RectTransform* rect, const engine::Camera* camera);

// A pointer on the stick: the point under it relative to the base's centre,
// scaled so the base's edge is 1 and clamped to length 1. The knob goes
// under the finger (up to the base's edge); the value is in screen
// directions, so a mirrored base still reads right as +x. An axis of zero
// size reads 0. Returns false (and changes nothing) when the pointer cannot
// be placed on the base's plane or there is no base.
bool Touch(engine::Image* base, engine::Image* knob, const engine::PointerEventData& e, engine::Vector2& value);

// One physics step of the visuals: while released the knob returns to the
// centre by at most `returnRate`; the group's opacity goes to the pressed or
// released value, at once or by at most `fadeSpeed`.
void Step(engine::Image* knob, engine::CanvasGroup* group, bool pressed, float returnRate, float normalAlpha,
          float pressedAlpha, bool fade, float fadeSpeed);

// Opacity step shared with the button.
void StepAlpha(engine::CanvasGroup* group, float target, bool fade, float fadeSpeed);

} // namespace stick_core
