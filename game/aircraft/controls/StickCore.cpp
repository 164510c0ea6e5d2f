/*
 * Converts a pointer into a stick value and a knob position, and steps the visuals back to rest.
 * Touch runs on pointer events and writes the knob and the caller's value; Step runs per physics
 * step and moves the knob only while released, so the two do not fight over it. No state is kept
 * here: the callers own the value and the pressed flag.
 */
#include "game/aircraft/controls/StickCore.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;
using engine::Vector3;

namespace stick_core {

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and rounding: 0.9 towards 1 by 0.25 gives
    // exactly 1, while 0.2 gives 0.45.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 d = target - current;
    float len = glm::length(d);
    // The zero test covers a negative maxDelta, which passes the first test and would otherwise
    // lead to a division by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

bool IsMirroredOnScreen(engine::RectTransform* rect, const engine::Camera* camera) {
    if (!rect) return false;
    Vector3 c[4];
    rect->GetWorldCorners(c); // bottom-left, top-left, top-right, bottom-right
    Vector2 bl = engine::RectTransformUtility::WorldToScreenPoint(camera, c[0]);
    Vector2 tl = engine::RectTransformUtility::WorldToScreenPoint(camera, c[1]);
    Vector2 br = engine::RectTransformUtility::WorldToScreenPoint(camera, c[3]);
    // The sign of the cross product gives the orientation: right (100, 0) and up (0, 50) give
    // 5000, but a flipped right of (-100, 0) gives -5000.
    Vector2 right = br - bl, up = tl - bl;
    // A zero-size rect has no orientation: treat it as not mirrored.
    return right.x * up.y - right.y * up.x < 0.0f;
}

namespace {
// 2 p / size on one axis; an axis of no size has no travel and reads 0.
float Normalised(float p, float size) {
    // Written as a negated test so that a NaN size also reads 0.
    if (!(std::fabs(size) > 1e-6f)) return 0.0f;
    // On a base 200 wide, a point 50 from the centre gives 0.5.
    float v = 2.0f * p / size;
    return std::isfinite(v) ? v : 0.0f;
}
} // namespace

bool Touch(engine::Image* base, engine::Image* knob, const engine::PointerEventData& e, Vector2& value) {
    if (!engine::Alive(base)) return false;
    engine::RectTransform* baseRect = base->GetRectTransform();
    if (!baseRect) return false;
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(baseRect, e.position, e.pressEventCamera,
                                                                          local))
        return false;
    engine::Rect r = baseRect->GetRect();
    Vector2 p = local - r.Center(); // relative to the base's centre, whatever its pivot
    Vector2 v{Normalised(p.x, r.width), Normalised(p.y, r.height)};
    float len = glm::length(v);
    // A finger on the corner gives (1, 1), which shortens to about (0.71, 0.71).
    if (len > 1.0f) v /= len;

    if (engine::Alive(knob)) {
        if (engine::RectTransform* knobRect = knob->GetRectTransform())
            knobRect->SetAnchoredPosition({v.x * r.width * 0.5f, v.y * r.height * 0.5f});
    }
    // The knob follows the finger in the base's own space; the value reads in
    // screen directions so a mirrored layout does not steer backwards.
    if (IsMirroredOnScreen(baseRect, e.pressEventCamera)) v.x = -v.x;
    value = v;
    return true;
}

void StepAlpha(engine::CanvasGroup* group, float target, bool fade, float fadeSpeed) {
    if (!group) return;
    // Without fading, the opacity jumps to the target in one step.
    group->alpha = fade ? MoveTowards(group->alpha, target, fadeSpeed) : target;
}

void Step(engine::Image* knob, engine::CanvasGroup* group, bool pressed, float returnRate, float normalAlpha,
          float pressedAlpha, bool fade, float fadeSpeed) {
    float target = pressedAlpha;
    if (!pressed) {
        if (engine::Alive(knob)) {
            if (engine::RectTransform* k = knob->GetRectTransform()) {
                Vector2 pos = k->AnchoredPosition();
                // (0, 0) is the centre because the knob is anchored there; a knob already at rest
                // is not written again.
                if (glm::length(pos) != 0.0f) k->SetAnchoredPosition(MoveTowards(pos, Vector2{0, 0}, returnRate));
            }
        }
        target = normalAlpha;
    }
    StepAlpha(group, target, fade, fadeSpeed);
}

} // namespace stick_core
